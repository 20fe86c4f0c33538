/*
 * Parses the title format once into pieces, each a literal followed by at most one token, and
 * later joins those pieces with the current token values. ParseTitleFormat stores a token as its
 * position in the name table and ExpandTitle indexes the values with the same number, so the two
 * must agree in order. The remaining functions work out texts and key rules that can feed those
 * values.
 */
#include "tabs/portable/title_format.h"

#include "folderview/portable/text_search.h"

namespace qm {

namespace {

// The order must match TitleToken: "dv" at 1 is filled from values[1], kDrive.
constexpr const char* kTokenNames[kTitleTokenCount] = {"tt", "dv", "fp", "ff", "cp", "cf", "st"};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The token starting at i (a '$' with two ASCII letters), or -1.
int TokenAt(std::string_view text, size_t i) {
  if (i + 3 > text.size() || text[i] != '$') return -1;
  const char a = Lower(text[i + 1]), b = Lower(text[i + 2]);
  for (size_t t = 0; t < kTitleTokenCount; ++t)
    if (a == kTokenNames[t][0] && b == kTokenNames[t][1]) return static_cast<int>(t);
  return -1;
}

// Cuts to at most `max` bytes without splitting a double-byte character.
std::string_view Truncate(std::string_view text, size_t max, const CodePage& cp) {
  // With max 127 and a double-byte character starting at byte 126, 126 + 2 exceeds the limit and
  // 126 bytes remain.
  size_t end = 0;
  while (end < text.size()) {
    const size_t len = CharLength(cp, text.data(), text.size(), end);
    if (end + len > max) break;
    end += len;
  }
  return text.substr(0, end);
}

}  // namespace

TitleFormat ParseTitleFormat(std::string_view format, const CodePage& cp) {
  format = Truncate(format, kTitleFormatMax, cp);
  // First pass: which tokens appear, in order of first appearance.
  std::vector<int> used;
  ForEachSingleByte(cp, format, [&](size_t i) {
    const int t = TokenAt(format, i);
    if (t < 0) return true;
    for (int u : used)
      if (u == t) return true;
    if (used.size() < kTitleTokensUsed) used.push_back(t);
    return true;
  });
  auto honoured = [&](int t) {
    for (int u : used)
      if (u == t) return true;
    return false;
  };
  TitleFormat out;
  TitleFormat::Piece piece;
  size_t copied = 0;
  size_t skip_until = 0;
  // "$tt - $fp" becomes ("", 0) and (" - ", 2). A token past the fifth distinct one is passed over
  // here and so stays in the literal.
  ForEachSingleByte(cp, format, [&](size_t i) {
    if (i < skip_until) return true;
    const int t = TokenAt(format, i);
    if (t < 0 || !honoured(t)) return true;
    piece.literal.append(format.substr(copied, i - copied));
    piece.token = t;
    out.pieces.push_back(std::move(piece));
    piece = {};
    copied = skip_until = i + 3;
    return true;
  });
  piece.literal.append(format.substr(copied));
  // Even an empty format yields one piece, so an empty list can mean that nothing was parsed yet.
  if (!piece.literal.empty() || out.pieces.empty()) out.pieces.push_back(std::move(piece));
  return out;
}

std::string ExpandTitle(const TitleFormat& format, const TitleValues& values) {
  std::string title;
  for (const auto& piece : format.pieces) {
    title += piece.literal;
    if (piece.token >= 0) title += values[piece.token];
  }
  return title;
}

std::string WithFilter(std::string_view path, std::string_view mask) {
  std::string out(path);
  if (mask.empty()) return out;
  const bool local_root = path.size() == 3 && path[1] == ':' && path[2] == '\\';
  if (!local_root) out += '\\';
  out += mask;
  return out;
}

bool NewTabActivates(uint32_t flag4, bool caps_on, bool num_on) {
  if (!(flag4 & (1u << 3))) return true;
  const bool caps_rule = (flag4 & (1u << 4)) != 0;
  const bool num_rule = (flag4 & (1u << 5)) != 0;
  if (!caps_rule && !num_rule) return false;
  // With bits 4 and 5 both set Caps Lock decides alone. With bit 6 clear the key has to be off for
  // the tab to activate.
  const bool key_on = caps_rule ? caps_on : num_on;
  return (flag4 & (1u << 6)) ? key_on : !key_on;
}

std::string StatusMarks(bool viewer_open, uint32_t flag4, bool caps_on, bool num_on) {
  std::string marks;
  if (viewer_open) marks += 'V';
  if ((flag4 & (3u << 4)) && NewTabActivates(flag4, caps_on, num_on)) marks += 'A';
  const bool mode_caps = (flag4 & (1u << 1)) != 0, mode_num = (flag4 & (1u << 2)) != 0;
  // With both mode bits set, Num Lock off turns the mode on and Caps Lock has no say.
  if ((mode_caps && !mode_num && caps_on) || (mode_num && !mode_caps && num_on) ||
      (mode_caps && mode_num && !num_on))
    marks += 'S';
  return marks.empty() ? marks : "[" + marks + "]";
}

}  // namespace qm
