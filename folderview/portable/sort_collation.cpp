#include "folderview/portable/sort_collation.h"

namespace qm {

namespace {

char FoldByte(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The folded text, a zero, then the text itself: the zero makes a text that folds to the
// beginning of another sort first, whatever its own bytes are.
void AppendFoldedKey(std::string_view text, std::string& out) {
  for (char c : text) out.push_back(FoldByte(c));
  out.push_back('\0');
  out.append(text);
}

void PushUnit(char16_t u, std::string& out) {
  out.push_back(static_cast<char>(u >> 8));
  out.push_back(static_cast<char>(u & 0xFF));
}

void AppendFoldedKeyWide(std::u16string_view text, std::string& out) {
  for (char16_t u : text) PushUnit((u >= u'A' && u <= u'Z') ? char16_t(u - u'A' + u'a') : u, out);
  out.push_back('\0');
  out.push_back('\0');
  for (char16_t u : text) PushUnit(u, out);
}

int Sign(int v) { return (v > 0) - (v < 0); }

int CompareFolded(std::string_view a, std::string_view b) {
  std::string ka, kb;
  AppendFoldedKey(a, ka);
  AppendFoldedKey(b, kb);
  return Sign(ka.compare(kb));
}

int CompareFoldedWide(std::u16string_view a, std::u16string_view b) {
  std::string ka, kb;
  AppendFoldedKeyWide(a, ka);
  AppendFoldedKeyWide(b, kb);
  return Sign(ka.compare(kb));
}

}  // namespace

const Collation kFoldedByteCollation{CompareFolded, AppendFoldedKey, CompareFoldedWide,
                                     AppendFoldedKeyWide};

}  // namespace qm
