#pragma once
// Character walks for the few single-byte searches the tab models make. A lead byte always takes
// the following byte with it, so a trail byte equal to '\\', '|' or '&' is never taken for one.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qm {

using LeadByteTest = std::function<bool(unsigned char)>;

// Calls visit(index) for each single-byte character; returns the number of characters seen.
template <typename Visit>
void ForEachSingleByte(std::string_view text, const LeadByteTest& is_lead, Visit visit) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (is_lead(static_cast<unsigned char>(text[i]))) {
      ++i;  // the trail byte (a lone lead byte at the end simply ends the walk)
      continue;
    }
    visit(i);
  }
}

inline size_t CountSingleByte(std::string_view text, char c, const LeadByteTest& is_lead) {
  size_t n = 0;
  ForEachSingleByte(text, is_lead, [&](size_t i) { n += text[i] == c; });
  return n;
}

// Index of the first single-byte c, or npos.
inline size_t FindSingleByte(std::string_view text, char c, const LeadByteTest& is_lead) {
  size_t found = std::string_view::npos;
  ForEachSingleByte(text, is_lead, [&](size_t i) {
    if (found == std::string_view::npos && text[i] == c) found = i;
  });
  return found;
}

// Every single-byte c replaced by the text r.
inline std::string ReplaceSingleByte(std::string_view text, char c, std::string_view r,
                                     const LeadByteTest& is_lead) {
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  ForEachSingleByte(text, is_lead, [&](size_t i) {
    if (text[i] != c) return;
    out.append(text.substr(copied, i - copied));
    out.append(r);
    copied = i + 1;
  });
  out.append(text.substr(copied));
  return out;
}

}  // namespace qm
