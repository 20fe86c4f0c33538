/*
 * Searches, replaces and compares texts in a code page where a character takes one or two bytes.
 * The searches and in-place edits go through ForEachSingleByte or step by CharLength, while
 * case-insensitive work compares copies made by Lowered. InList builds on FindChar and SameText,
 * and relies on FindChar giving the text's length when nothing is found.
 */
#include "folderview/portable/text_search.h"

#include <algorithm>
#include <vector>

namespace qm {

// Walks the whole text from the front and keeps the latest hit. Going backwards wouldn't work,
// because whether a byte is a trail byte depends on the bytes before it.
size_t FindLastChar(const CodePage& cp, std::string_view text, char c) {
  size_t found = std::string_view::npos;
  ForEachSingleByte(cp, text, [&](size_t i) {
    if (text[i] == c) found = i;
    return true;
  });
  return found;
}

size_t FindChar(const CodePage& cp, std::string_view text, char c, bool first) {
  if (!first) {
    const size_t last = FindLastChar(cp, text, c);
    // "a.txt" gives 1 for '.', but ".txt" gives 4, its length, although FindLastChar finds the dot
    // at 0.
    return (last == std::string_view::npos || last == 0) ? text.size() : last;
  }
  size_t found = text.size();
  ForEachSingleByte(cp, text, [&](size_t i) {
    if (text[i] != c) return true;
    found = i;
    return false;
  });
  return found;
}

size_t CountChar(const CodePage& cp, std::string_view text, char c) {
  size_t count = 0;
  ForEachSingleByte(cp, text, [&](size_t i) {
    if (text[i] == c) ++count;
    return true;
  });
  return count;
}

void ReplaceCharByText(const CodePage& cp, std::string& text, char c, std::string_view s) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = CharLength(cp, text.data(), text.size(), i);
    // Inserted text goes to the output only and isn't scanned again, so s may itself contain c.
    if (n == 1 && text[i] == c)
      out.append(s);
    else
      out.append(text, i, n);
    i += n;
  }
  text.swap(out);
}

void ReplaceChar(const CodePage& cp, std::string& text, char c, char d) {
  // The one-character view points at the parameter d, which outlives the call.
  ReplaceCharByText(cp, text, c, d == 0 ? std::string_view() : std::string_view(&d, 1));
}

int ReplaceText(const CodePage& cp, std::string& text, std::string_view s, std::string_view r,
                bool find_only) {
  if (s.empty()) return -1;
  // Lowering happens in place and keeps the byte count, so an index means the same position in
  // text and low_text.
  const std::string low_text = Lowered(cp, text);
  const std::string low_s = Lowered(cp, s);
  // A match starts and ends between characters: a lone lead byte in s must not take the first
  // half of a double-byte character and leave its trail byte (perhaps a '\\') behind.
  std::vector<bool> boundary(text.size() + 1, false);
  for (size_t i = 0; i < text.size(); i += CharLength(cp, text.data(), text.size(), i))
    boundary[i] = true;
  // The loop stops before the end, which must count as a boundary too or a match closing the text
  // would be refused.
  boundary[text.size()] = true;
  std::string out;
  int first = -1;
  size_t i = 0;
  while (i < text.size()) {
    if (low_text.compare(i, low_s.size(), low_s) == 0 && i + low_s.size() <= text.size() &&
        boundary[i + low_s.size()]) {
      if (first < 0) first = static_cast<int>(i);
      if (find_only) return first;
      out.append(r);
      // Continues behind the match, so matches don't overlap: replacing "aa" by "b" in "aaa" gives
      // "ba" and returns 0.
      i += low_s.size();
      continue;
    }
    const size_t n = CharLength(cp, text.data(), text.size(), i);
    out.append(text, i, n);
    i += n;
  }
  if (!find_only && first >= 0) text.swap(out);
  return first;
}

void BlankOutNameChars(const CodePage& cp, std::string& text) {
  static constexpr std::string_view kForbidden = "\\/<>:?*\"|";
  ForEachSingleByte(cp, text, [&](size_t i) {
    // Writes one byte over another, so the length and the walk's position stay valid.
    if (kForbidden.find(text[i]) != std::string_view::npos) text[i] = ' ';
    return true;
  });
}

std::string Lowered(const CodePage& cp, std::string_view text) {
  std::string copy(text);
  if (!copy.empty()) cp.lower(copy.data(), copy.size());
  return copy;
}

void UpperInPlace(const CodePage& cp, std::string& text) {
  ForEachSingleByte(cp, text, [&](size_t i) {
    // A trail byte can have the value of a lower-case letter; changing it would make a different
    // character, hence the walk over single bytes.
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
    return true;
  });
}

int SameText(const CodePage& cp, std::string_view a, std::string_view b) {
  return SameExact(Lowered(cp, a), Lowered(cp, b));
}

int SameExact(std::string_view a, std::string_view b) {
  // Bytes compare unsigned, as strcmp does.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Where char is signed, bytes from 0x80 up would otherwise sort before ASCII.
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // When one text begins with the other the shorter sorts first: "ab" against "abc" gives -1.
  return a.size() < b.size() ? -1 : 1;
}

bool StartsWith(const CodePage& cp, std::string_view text, std::string_view prefix,
                std::string_view* rest) {
  if (prefix.empty() || text.size() < prefix.size()) return false;
  if (SameText(cp, text.substr(0, prefix.size()), prefix) != 0) return false;
  // Written only on success; after a failed test the caller's view keeps its old value.
  if (rest) *rest = text.substr(prefix.size());
  return true;
}

bool InList(const CodePage& cp, std::string_view list, std::string_view item, char separator) {
  size_t start = 0;
  while (start < list.size()) {
    const size_t cut = FindChar(cp, list.substr(start), separator, true);
    const std::string_view piece = list.substr(start, cut);
    // In "txt;;log" the search ends at the empty piece and never reaches "log". An empty item
    // therefore matches nothing.
    if (piece.empty()) return false;
    if (SameText(cp, piece, item) == 0) return true;
    // For the last piece cut is the remaining length, so start passes the end and the loop stops.
    start += cut + 1;
  }
  return false;
}

}  // namespace qm
