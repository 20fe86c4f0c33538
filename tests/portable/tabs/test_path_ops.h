/*
 * Builds a PathOps whose callbacks scan byte strings from left to right and step over the second
 * byte of each double-byte character, so a trail byte 0x5C is not taken for a backslash. The
 * callbacks combine these scans with IsLocalRoot and IsNetworkPath to tell roots, parents and
 * names apart.
 */
#pragma once
// Path rules of code page 932 for the tab model tests: the models take them as a seam.
#include <string>
#include <string_view>

#include "tabs/portable/path_ops.h"

namespace qm::test {

inline bool Cp932Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

inline std::string Lowered(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    // The trail byte stays as it is: it may fall in 'A' to 'Z', and lowering it would make another
    // character.
    if (Cp932Lead(static_cast<unsigned char>(out[i]))) { ++i; continue; }
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
  }
  return out;
}

// Index of the last single-byte backslash, or npos.
inline size_t LastBackslash(std::string_view s) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < s.size(); ++i) {
    if (Cp932Lead(static_cast<unsigned char>(s[i]))) { ++i; continue; }
    if (s[i] == '\\') last = i;
  }
  return last;
}

inline size_t CountBackslashes(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (Cp932Lead(static_cast<unsigned char>(s[i]))) { ++i; continue; }
    n += s[i] == '\\';
  }
  return n;
}

inline PathOps Cp932PathOps() {
  PathOps ops;
  ops.is_lead_byte = Cp932Lead;
  ops.same_text = [](std::string_view a, std::string_view b) { return Lowered(a) == Lowered(b); };
  ops.is_root = [](std::string_view p) {
    if (IsLocalRoot(p)) return true;
    return IsNetworkPath(p) && CountBackslashes(p) == 3 && p.back() != '\\';
  };
  ops.parent_of = [](std::string_view p) {
    const size_t at = LastBackslash(p);
    if (at == std::string_view::npos) return std::string(p);
    // Index 2 is the backslash of "Z:\", which the parent of "Z:\a" must keep.
    if (at == 2) return std::string(p.substr(0, 3));
    return std::string(p.substr(0, at));
  };
  ops.root_of = [](std::string_view p) {
    if (IsNetworkPath(p)) {
      size_t seen = 0;
      for (size_t i = 0; i < p.size(); ++i) {
        if (Cp932Lead(static_cast<unsigned char>(p[i]))) { ++i; continue; }
        // In \\srv\share\x the fourth backslash ends the root \\srv\share.
        if (p[i] == '\\' && ++seen == 4) return std::string(p.substr(0, i));
      }
      return std::string(p);
    }
    return std::string(p.substr(0, 3));
  };
  ops.name_part = [](std::string_view p) {
    const size_t at = LastBackslash(p);
    return std::string(at == std::string_view::npos ? p : p.substr(at + 1));
  };
  return ops;
}

}  // namespace qm::test
