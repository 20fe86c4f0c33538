#pragma once
// The order in which running instances are visited, and the visiting rules that need nothing
// but "find the window of a key" and "send it a message". Instances keep no list of each other:
// every visit finds them afresh.
#include <string>

#include "core/portable/instance_rules.h"

namespace qm {

// Network numbers tried at most; the network part ends at the first number without a window.
constexpr unsigned kMaxNetworkNumbers = 65535;

// Calls visit(window) for every running instance in order: drive letters A to Z, then Net0,
// Net1, ... up to the first gap. `find(key)` returns the window of that key or a null handle.
// visit returns false to end the walk early.
template <class Find, class Visit>
void VisitInstances(Find find, Visit visit) {
  for (char c = 'A'; c <= 'Z'; ++c) {
    auto w = find(DriveKey(c));
    if (w && !visit(w)) return;
  }
  for (unsigned n = 0; n < kMaxNetworkNumbers; ++n) {
    auto w = find(NetworkKey(n));
    if (!w) return;
    if (!visit(w)) return;
  }
}

// The smallest network number whose key has no window yet: the key a new network instance takes.
template <class Find>
unsigned FirstFreeNetworkNumber(Find find) {
  unsigned n = 0;
  while (n < kMaxNetworkNumbers && find(NetworkKey(n))) ++n;
  return n;
}

// Visiting modes that only enumerate or ask.
enum class VisitMode {
  kAlone = 0,        // true when no other instance runs
  kAskAll = 1,       // true unless another instance answers non-zero
  kFirstIsSelf = 3,  // true when this instance comes first in the order
  kAnyAnswers = 6,   // true when another instance answers non-zero
};

// `send(window)` delivers the question and returns the answer. Windows equal to `self` are this
// instance's own.
template <class Handle, class Find, class Send>
bool VisitInstancesAsking(VisitMode mode, Handle self, Find find, Send send) {
  bool result = mode != VisitMode::kAnyAnswers;
  VisitInstances(find, [&](Handle w) {
    if (mode == VisitMode::kFirstIsSelf) {
      result = w == self;
      return false;
    }
    if (w == self) return true;
    switch (mode) {
      case VisitMode::kAlone: result = false; return false;
      case VisitMode::kAskAll:
        if (send(w) != 0) { result = false; return false; }
        return true;
      case VisitMode::kAnyAnswers:
        if (send(w) != 0) { result = true; return false; }
        return true;
      default: return false;
    }
  });
  return result;
}

}  // namespace qm
