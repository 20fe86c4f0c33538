#pragma once
// The wildcard rules of filter masks written out as they read, one function per rule, recursing
// where a rule hands the rest on: the yardstick for the matcher, which loops. Small inputs only
// (one call frame per '*'). Used by the mask tests and the filter fuzz target.
#include <string_view>

namespace qmtest {

inline bool RuleStarred(std::string_view text, std::string_view mask);

inline bool RuleFloating(std::string_view text, std::string_view mask) {
  const std::string_view middle = mask.substr(1, mask.size() - 2);
  for (size_t start = 0; start <= text.size(); ++start) {
    size_t j = 0;
    for (; j < middle.size(); ++j) {
      if (middle[j] == '*') return RuleStarred(text.substr(start + j), mask.substr(1 + j));
      if (start + j >= text.size() || (middle[j] != '?' && middle[j] != text[start + j])) break;
    }
    if (j == middle.size()) return true;
  }
  return false;
}

inline bool RuleStarred(std::string_view text, std::string_view mask) {
  if (mask == "*") return true;
  if (mask.back() == '*') return RuleFloating(text, mask);
  size_t t = text.size(), m = mask.size();
  for (;; --t, --m) {
    if (m == 1) return true;
    if (mask[m - 1] == '*') return RuleFloating(text.substr(0, t), mask.substr(0, m));
    if (t == 0 || (mask[m - 1] != '?' && mask[m - 1] != text[t - 1])) return false;
  }
}

inline bool RuleMatch(std::string_view text, std::string_view mask) {
  if (mask == "*") return true;
  if (text.empty()) return mask.empty();
  if (mask[0] == '*') return RuleStarred(text, mask);
  for (size_t i = 0;; ++i) {
    if (i == mask.size()) return i == text.size();
    if (i == text.size()) return mask[i] == '*';
    if (mask[i] == '*') return RuleStarred(text.substr(i), mask.substr(i));
    if (mask[i] != '?' && mask[i] != text[i]) return false;
  }
}

}  // namespace qmtest
