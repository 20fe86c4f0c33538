#pragma once
// Character search, counting, replacing and case-insensitive comparison over ANSI texts. Every
// search steps over double-byte characters, so a trail byte that equals '\\', '.' or '|' is never
// taken for that character.
#include <cstddef>
#include <string>
#include <string_view>

#include "folderview/portable/code_page.h"

namespace qm {

// Calls f(index) for every single-byte character of text, stepping over double-byte ones; f
// returns false to end the walk.
template <typename F>
void ForEachSingleByte(const CodePage& cp, std::string_view text, F f) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = CharLength(cp, text.data(), text.size(), i);
    if (n == 1 && !f(i)) return;
    i += n;
  }
}

// Index of the first (first = true) or last occurrence of the single-byte character c. Not found
// gives the text's length; in the last-occurrence search a match at index 0 also gives the length,
// so a leading '.' never separates an extension.
size_t FindChar(const CodePage& cp, std::string_view text, char c, bool first);
// Plain index of the last single-byte c, or npos.
size_t FindLastChar(const CodePage& cp, std::string_view text, char c);
size_t CountChar(const CodePage& cp, std::string_view text, char c);
// Every single-byte c becomes d; with d = 0 every c is removed.
void ReplaceChar(const CodePage& cp, std::string& text, char c, char d);
void ReplaceCharByText(const CodePage& cp, std::string& text, char c, std::string_view s);
// Every occurrence of s (ignoring case, starting on a character boundary) becomes r; in find-only
// mode the text is left alone. Returns the byte index of the first occurrence, -1 when none (also
// for an empty s, which has no occurrences to replace).
int ReplaceText(const CodePage& cp, std::string& text, std::string_view s, std::string_view r,
                bool find_only);
// Each of \ / < > : ? * " | becomes a blank.
void BlankOutNameChars(const CodePage& cp, std::string& text);

std::string Lowered(const CodePage& cp, std::string_view text);
// ASCII letters to upper case, double-byte characters untouched.
void UpperInPlace(const CodePage& cp, std::string& text);

// Three-way comparisons (0 means equal) of lowered copies, and of the plain bytes.
int SameText(const CodePage& cp, std::string_view a, std::string_view b);
int SameExact(std::string_view a, std::string_view b);
// True when text begins with prefix ignoring case; `rest` receives the text after it. An empty
// prefix counts as missing and gives false.
bool StartsWith(const CodePage& cp, std::string_view text, std::string_view prefix,
                std::string_view* rest = nullptr);
// True when item equals one of the separator-delimited pieces of list; an empty piece ends it.
bool InList(const CodePage& cp, std::string_view list, std::string_view item, char separator);

}  // namespace qm
