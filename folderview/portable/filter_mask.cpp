#include "folderview/portable/filter_mask.h"

#include <cstdint>
#include <vector>

#include "folderview/portable/text_search.h"

namespace qm {

namespace {

bool SameByte(char text, char mask) {
  return mask == '?' || mask == text;
}

// The first place of a piece of mask ('?' for any byte, no '*') in the text, or npos. Short
// pieces are compared at each start; a long one would cost its length at every start (a piece of
// 30,000 bytes that nearly matches everywhere in a name of 40,000), so it runs as one pass over
// the text with a bit per piece position, set while the piece matches up to there.
size_t FindPiece(std::string_view text, std::string_view piece) {
  const size_t k = piece.size();
  if (k > text.size()) return std::string_view::npos;
  constexpr size_t kShortPiece = 64;
  if (k <= kShortPiece) {
    for (size_t start = 0; start + k <= text.size(); ++start) {
      size_t j = 0;
      while (j < k && SameByte(text[start + j], piece[j])) ++j;
      if (j == k) return start;
    }
    return std::string_view::npos;
  }
  const size_t words = (k + 63) / 64;
  // accepts[c * words ...]: the positions of the piece that byte c matches.
  std::vector<uint64_t> accepts(256 * words, 0);
  for (size_t j = 0; j < k; ++j) {
    const uint64_t bit = uint64_t{1} << (j % 64);
    if (piece[j] == '?') {
      for (size_t c = 0; c < 256; ++c) accepts[c * words + j / 64] |= bit;
    } else {
      accepts[static_cast<unsigned char>(piece[j]) * words + j / 64] |= bit;
    }
  }
  const uint64_t last = uint64_t{1} << ((k - 1) % 64);
  std::vector<uint64_t> state(words, 0);  // bit j: piece[0..j] ends at the current byte
  for (size_t i = 0; i < text.size(); ++i) {
    const uint64_t* row = &accepts[static_cast<unsigned char>(text[i]) * words];
    uint64_t carry = 1;  // a match of piece[0] may start at every byte
    for (size_t w = 0; w < words; ++w) {
      const uint64_t next_carry = state[w] >> 63;
      state[w] = ((state[w] << 1) | carry) & row[w];
      carry = next_carry;
    }
    if (state[words - 1] & last) return i + 1 - k;
  }
  return std::string_view::npos;
}

// A mask that begins with '*'. Every step hands the rest of the work on without coming back to
// it, so the steps run as a loop: a mask of many thousands of '*' costs no stack.
bool MatchStarred(std::string_view text, std::string_view mask) {
  for (;;) {
    if (mask == "*") return true;
    if (mask.back() != '*') {
      // The tail after the last '*' is anchored at the end of the text.
      size_t t = text.size();
      size_t m = mask.size();
      while (mask[m - 1] != '*') {
        if (t == 0 || !SameByte(text[t - 1], mask[m - 1])) return false;
        --t;
        --m;
      }
      if (m == 1) return true;  // only the leading '*' is left
      text = text.substr(0, t);
      mask = mask.substr(0, m);
    }
    // Beginning and ending with '*': the piece up to the next '*' must occur somewhere in the
    // text. At an inner '*' the rest is decided by the rest of the mask, once: the first place
    // of the piece is the only one tried.
    const std::string_view middle = mask.substr(1, mask.size() - 2);
    const size_t star = middle.find('*');
    const std::string_view piece = middle.substr(0, star);
    const size_t at = FindPiece(text, piece);
    if (star == std::string_view::npos) return at != std::string_view::npos;
    if (at == std::string_view::npos) return false;
    text = text.substr(at + piece.size());
    mask = mask.substr(1 + star);
  }
}

FilterMaskEntry MakeEntry(const CodePage& cp, std::string_view mask) {
  FilterMaskEntry entry;
  entry.text = std::string(mask);
  const std::string low = Lowered(cp, mask);
  std::string_view base, ext;
  SplitAtExtension(cp, low, base, ext);
  entry.base = std::string(base);
  entry.ext = std::string(ext);
  return entry;
}

bool EntryMatches(std::string_view base, std::string_view ext, const FilterMaskEntry& mask) {
  return MatchLowered(base, mask.base) && MatchLowered(ext, mask.ext);
}

}  // namespace

bool MatchLowered(std::string_view text, std::string_view mask) {
  if (mask == "*") return true;
  if (text.empty()) return mask.empty();
  if (!mask.empty() && mask[0] == '*') return MatchStarred(text, mask);
  for (size_t i = 0;; ++i) {
    if (i == mask.size()) return i == text.size();
    if (i == text.size()) return mask[i] == '*';
    if (mask[i] == '*') return MatchStarred(text.substr(i), mask.substr(i));
    if (!SameByte(text[i], mask[i])) return false;
  }
}

bool MatchMask(const CodePage& cp, std::string_view text, std::string_view mask) {
  return MatchLowered(Lowered(cp, text), Lowered(cp, mask));
}

void SplitAtExtension(const CodePage& cp, std::string_view name, std::string_view& base,
                      std::string_view& ext) {
  const size_t dot = FindChar(cp, name, '.', false);
  base = name.substr(0, dot);
  ext = dot < name.size() ? name.substr(dot + 1) : std::string_view();
}

bool ParseFilter(const CodePage& cp, std::string_view text, Filter& filter, FilterGate& gate) {
  gate.parsing.fetch_add(1);
  std::vector<FilterMaskEntry> include, exclude;
  bool ok = true;
  size_t start = 0;
  while (start < text.size()) {
    const std::string_view rest = text.substr(start);
    const size_t cut = FindChar(cp, rest, '|', true);
    std::string_view piece = rest.substr(0, cut);
    if (piece.empty()) break;
    start += cut + 1;
    if (piece[0] != '!') {
      include.push_back(MakeEntry(cp, piece));
      continue;
    }
    piece.remove_prefix(1);
    if (piece.empty()) {
      ok = false;
      break;
    }
    // "!!x": the first '!' escapes the second, so the mask "!x" is an inclusion.
    (piece[0] == '!' ? include : exclude).push_back(MakeEntry(cp, piece));
  }
  if (ok && include.empty()) {
    include.push_back(MakeEntry(cp, "*.*"));
    if (exclude.empty()) filter.text = "*.*";
  }
  filter.include.swap(include);
  filter.exclude.swap(exclude);
  gate.parsing.fetch_sub(1);
  return ok;
}

bool TakeFilterText(const CodePage& cp, std::string_view text, std::string_view previous,
                    Filter& target, FilterGate& gate) {
  if (SameText(cp, text, previous) == 0) return false;
  target.text = std::string(text);
  ParseFilter(cp, text, target, gate);
  return true;
}

std::string DialogFilterText(std::string_view text) {
  return text.empty() ? std::string("*.*") : std::string(text);
}

bool FilterAccepts(const CodePage& cp, std::string_view name, const Filter& filter,
                   const FilterGate& gate) {
  if (gate.parsing.load() > 0) return true;
  const std::string low = Lowered(cp, name);
  std::string_view base, ext;
  SplitAtExtension(cp, low, base, ext);
  for (const auto& mask : filter.exclude)
    if (EntryMatches(base, ext, mask)) return false;
  if (filter.include.empty()) return !filter.exclude.empty();
  for (const auto& mask : filter.include)
    if (EntryMatches(base, ext, mask)) return true;
  return false;
}

}  // namespace qm
