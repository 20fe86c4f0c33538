/*
 * Keeps two folder lists whose positions run in opposite directions. AddressHistory holds the
 * newest entry at index 0, so going back raises the selection; TabHistory appends, so going back
 * lowers the current index. In both, adding a new folder after going back discards the newer
 * entries. Path equality is left to PathOps::same_text, and -1 stands for no position.
 */
#include "tabs/portable/tab_history.h"

#include <algorithm>

namespace qm {

namespace {

int IndexOf(const std::vector<std::string>& list, const std::string& path, const PathOps& ops) {
  for (size_t i = 0; i < list.size(); ++i)
    if (ops.same_text(list[i], path)) return static_cast<int>(i);
  return -1;
}

}  // namespace

void AddressHistory::Add(const std::string& path, bool only_if_new, const PathOps& ops) {
  if (only_if_new && IndexOf(entries_, path, ops) >= 0) return;
  // Going back and then opening a new folder forgets the entries that were newer.
  const size_t k = selected_ > 0 ? std::min<size_t>(selected_, entries_.size()) : 0;
  // With A, B, C, D listed and C selected, k is 2: adding E drops A and B and leaves E, C, D.
  entries_.erase(entries_.begin(), entries_.begin() + k);
  // Room is made before the insertion, so the list stays within kMaxEntries.
  if (entries_.size() >= kMaxEntries) entries_.pop_back();
  const int same = IndexOf(entries_, path, ops);
  if (same >= 0) entries_.erase(entries_.begin() + same);
  entries_.insert(entries_.begin(), path);
  selected_ = 0;
}

void AddressHistory::Remove(const std::string& path, const PathOps& ops) {
  const int at = IndexOf(entries_, path, ops);
  if (at < 0) return;
  entries_.erase(entries_.begin() + at);
  if (entries_.empty()) {
    selected_ = -1;
  } else if (selected_ > at || selected_ >= static_cast<int>(entries_.size())) {
    // Either a newer entry went, or the selected one was the last: of three entries with index 2
    // selected, removing index 2 leaves two, so the selection becomes 1.
    --selected_;
  }
}

std::optional<std::string> AddressHistory::Back() {
  if (entries_.size() < 2) return std::nullopt;
  // After Load nothing is selected, which counts as standing on entry 0, so the first step back
  // opens entry 1.
  const int next = std::max(selected_, 0) + 1;
  if (next >= static_cast<int>(entries_.size())) return std::nullopt;
  selected_ = next;
  return entries_[next];
}

std::optional<std::string> AddressHistory::Forward() {
  if (entries_.size() < 2 || selected_ <= 0) return std::nullopt;
  --selected_;
  return entries_[selected_];
}

std::vector<std::string> AddressHistory::EntriesToSave(int hist_max) const {
  const size_t limit = static_cast<size_t>(std::clamp(hist_max, 0, kMaxSaved));
  return {entries_.begin(), entries_.begin() + std::min(limit, entries_.size())};
}

void AddressHistory::Load(const std::vector<std::string>& saved, const PathOps& ops) {
  entries_.clear();
  for (const auto& path : saved) {
    if (path.empty() || IndexOf(entries_, path, ops) >= 0) continue;
    if (entries_.size() >= kMaxEntries) break;
    entries_.push_back(path);
  }
  selected_ = -1;
}

void TabHistory::Record(const std::string& path, const PathOps& ops) {
  if (entries_.empty()) {
    entries_.push_back(path);
    current_ = 0;
    return;
  }
  if (ops.same_text(entries_[current_], path)) return;
  // After visiting A, B, C and going back to A, recording D leaves A, D.
  entries_.erase(entries_.begin() + current_ + 1, entries_.end());
  entries_.push_back(path);
  current_ = static_cast<int>(entries_.size()) - 1;
}

std::optional<std::string> TabHistory::Back() {
  if (current_ <= 0) return std::nullopt;
  return entries_[--current_];
}

std::optional<std::string> TabHistory::Forward() {
  if (current_ < 0 || current_ + 1 >= static_cast<int>(entries_.size())) return std::nullopt;
  return entries_[++current_];
}

void TabHistory::PruneWith(const std::vector<bool>& keep, const std::string& tab_path,
                           const PathOps& ops) {
  std::vector<std::string> kept;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (keep[i]) kept.push_back(std::move(entries_[i]));
  entries_ = std::move(kept);
  current_ = IndexOf(entries_, tab_path, ops);
  // When nothing was kept this gives -1, the value for an empty history.
  if (current_ < 0) current_ = static_cast<int>(entries_.size()) - 1;
}

}  // namespace qm
