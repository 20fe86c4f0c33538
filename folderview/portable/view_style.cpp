/*
 * Translates between a tab's view settings, the compact text code that stores them and the
 * commands that choose a view mode. Encoding repairs a copy of the input with SanitiseColumns
 * before printing it, so the text meets the checks that decoding applies field by field. Decoding
 * works over values the caller has already filled in, and a field that fails its check leaves the
 * old value standing. Since decoding checks the entries singly, it is SanitiseColumns that makes
 * sure the order names each column once.
 */
#include "folderview/portable/view_style.h"

#include <cstdio>

#include "commands/command_ids.h"

namespace qm {

namespace {

struct Keyword {
  // Upper case, because StartsWithIgnoringCase folds the text it tests but not the keyword.
  const char* text;
  uint32_t style;
  bool locked;
};
// Matched in this order; no keyword is the beginning of one tried before it.
constexpr Keyword kKeywords[] = {
    {"LV_REPORT", kStyleDetails, false}, {"LV_ICO", kStyleLargeIcons, false},
    {"LV_SICO", kStyleSmallIcons, false}, {"LV_LIST", kStyleList, false},
    {"LV_REPORL", kStyleDetails, true},  {"LV_ICL", kStyleLargeIcons, true},
    {"LV_SICL", kStyleSmallIcons, true}, {"LV_LISL", kStyleList, true},
};

const Keyword* KeywordOfStyle(uint32_t style, bool locked) {
  for (const Keyword& k : kKeywords) {
    if (k.style == style && k.locked == locked) return &k;
  }
  return nullptr;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Upper(text[i]) != prefix[i]) return false;
  }
  return true;
}

// A field of the code: its decimal digits, anything else skipped.
int32_t FieldValue(std::string_view field) {
  // The callers pass four characters at most, so the value cannot overflow. 0080 gives 80, and a
  // field without digits gives 0.
  int32_t v = 0;
  for (char c : field) {
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  }
  return v;
}

void TakeWidth(int column, int32_t width, int32_t widths[kColumnCount]) {
  if (ValidColumnWidth(column, width)) widths[column] = width;
}

void TakeOrderDigits(std::string_view digits, int32_t order[kColumnCount]) {
  for (int i = 0; i < kColumnCount; ++i) {
    // Callers hand over exactly five characters, so the index stays inside. A letter such as 'A'
    // gives 17, fails the check and leaves the old entry.
    const int32_t entry = digits[i] - '0';
    if (ValidColumnOrderEntry(entry)) order[i] = entry;
  }
}

std::string OrderDigits(const int32_t order[kColumnCount]) {
  std::string s;
  for (int i = 0; i < kColumnCount; ++i) s.push_back(static_cast<char>('0' + order[i]));
  return s;
}

std::string WidthDigits(const int32_t widths[kColumnCount]) {
  char buffer[32];
  // Without the cap a width of 1200 in column 1 would take four digits, making the tail 19
  // characters long, which DecodeViewStyle does not read as widths.
  auto narrow = [](int32_t w) { return w > 999 ? 999 : w; };
  std::snprintf(buffer, sizeof buffer, "%04d%03d%03d%03d%03d", static_cast<int>(widths[0]),
                static_cast<int>(narrow(widths[1])), static_cast<int>(narrow(widths[2])),
                static_cast<int>(narrow(widths[3])), static_cast<int>(narrow(widths[4])));
  return buffer;
}

}  // namespace

bool IsViewModeStyle(uint32_t style) {
  return style == kStyleLargeIcons || style == kStyleSmallIcons || style == kStyleList ||
         style == kStyleDetails;
}

uint32_t ViewStyleOfCommand(int command) {
  switch (command) {
    case CMD_VIEW_LARGE_ICONS: return kStyleLargeIcons;
    case CMD_VIEW_SMALL_ICONS: return kStyleSmallIcons;
    case CMD_VIEW_LIST: return kStyleList;
    case CMD_VIEW_DETAILS: return kStyleDetails;
    default: return 0;
  }
}

int ViewCommandOfStyle(uint32_t style) {
  switch (style) {
    case kStyleLargeIcons: return CMD_VIEW_LARGE_ICONS;
    case kStyleSmallIcons: return CMD_VIEW_SMALL_ICONS;
    case kStyleList: return CMD_VIEW_LIST;
    case kStyleDetails: return CMD_VIEW_DETAILS;
    default: return 0;
  }
}

bool ValidColumnWidth(int column, int32_t width) {
  return width >= (column == 0 ? 1 : 0) && width <= kMaxColumnWidth;
}

bool ValidColumnOrderEntry(int32_t entry) { return entry >= 0 && entry < kColumnCount; }

void SanitiseColumns(int32_t widths[kColumnCount], int32_t order[kColumnCount],
                     const ViewStyle& defaults) {
  for (int c = 0; c < kColumnCount; ++c) {
    if (ValidColumnWidth(c, widths[c])) continue;
    widths[c] = ValidColumnWidth(c, defaults.widths[c]) ? defaults.widths[c] : kDefaultWidths[c];
  }
  bool seen[kColumnCount] = {};
  bool permutation = true;
  for (int i = 0; i < kColumnCount; ++i) {
    // With natural defaults, 0 1 9 3 4 is repaired to 0 1 2 3 4, while 2 1 9 3 4 becomes 2 1 2,
    // where the repeated 2 stops the loop and leads to the reset below.
    if (!ValidColumnOrderEntry(order[i])) order[i] = defaults.order[i];
    // The range check must come first, since the entry indexes seen. Five valid entries without a
    // repeat name all five columns, so a missing one needs no search.
    if (!ValidColumnOrderEntry(order[i]) || seen[order[i]]) {
      permutation = false;
      break;
    }
    seen[order[i]] = true;
  }
  // The header control needs each column exactly once; a repeated entry would leave a column
  // unreachable, so the whole order goes back to the natural one.
  if (!permutation) {
    for (int i = 0; i < kColumnCount; ++i) order[i] = i;
  }
}

std::string EncodeViewStyle(const ViewStyle& view) {
  ViewStyle v = view;
  SanitiseColumns(v.widths, v.order, ViewStyle{});
  std::string out = OrderDigits(v.order);
  // Reading a code without order digits keeps whatever order the view already holds.
  if (out == "01234") out.clear();
  const Keyword* k = KeywordOfStyle(v.style, (v.flags & kViewFolderLock) != 0);
  // The table holds details both locked and unlocked, so this second search finds an entry.
  if (!k) k = KeywordOfStyle(kStyleDetails, (v.flags & kViewFolderLock) != 0);
  out += k->text;
  const int column = (v.sort_column >= 0 && v.sort_column < kColumnCount) ? v.sort_column : 0;
  // Column and direction take one character each, which with the 16 width characters makes the
  // 18-character tail.
  const uint32_t direction = v.flags & 0x3;
  out.push_back(static_cast<char>('0' + column));
  out.push_back(static_cast<char>('0' + (direction == 1 || direction == 2 ? direction : 0)));
  out += WidthDigits(v.widths);
  return out;
}

ViewDecode DecodeViewStyle(std::string_view code, ViewStyle& view) {
  size_t pos = 0;
  int32_t order[kColumnCount];
  // The order is read into a copy, so that a code with order digits but no known keyword leaves
  // view.order as it was.
  for (int i = 0; i < kColumnCount; ++i) order[i] = view.order[i];
  if (!code.empty() && code[0] >= '0' && code[0] <= '4') {
    if (code.size() < 5) {
      view.style = kStyleDetails;
      return ViewDecode::kRejected;
    }
    TakeOrderDigits(code.substr(0, 5), order);
    pos = 5;
  }
  const Keyword* keyword = nullptr;
  for (const Keyword& k : kKeywords) {
    if (StartsWithIgnoringCase(code.substr(pos), k.text)) {
      keyword = &k;
      break;
    }
  }
  if (!keyword) {
    view.style = kStyleDetails;
    return ViewDecode::kRejected;
  }
  for (int i = 0; i < kColumnCount; ++i) view.order[i] = order[i];
  view.style = keyword->style;
  // Locks are only added here: an unlocked keyword leaves the lock bits the view already has.
  if (keyword->locked) view.flags |= kViewFolderLock | kViewTabLock;
  const std::string_view tail = code.substr(pos + std::string_view(keyword->text).size());
  int32_t column = 0;
  int32_t direction = 0;
  ViewDecode result = ViewDecode::kModeOnly;
  if (tail.size() == 18 || tail.size() == 17) {
    column = FieldValue(tail.substr(0, 1));
    direction = FieldValue(tail.substr(1, 1));
    // The last 12 characters are the four three-digit widths. In 010120080120120080, 18 characters
    // long, end0 is 6, so column 0 reads 0120 and column 1 reads 080; with 17 characters end0 is 5
    // and column 0 has three digits.
    const size_t end0 = tail.size() - 12;
    TakeWidth(0, FieldValue(tail.substr(2, end0 - 2)), view.widths);
    for (int c = 1; c < kColumnCount; ++c) {
      TakeWidth(c, FieldValue(tail.substr(end0 + 3 * (c - 1), 3)), view.widths);
    }
    result = ViewDecode::kFull;
  }
  // Anything but a real column or direction would index past the columns later.
  view.sort_column = (column >= 0 && column < kColumnCount) ? column : 0;
  view.flags = (view.flags & ~0x3u) | ((direction == 1 || direction == 2) ? direction : 0);
  return result;
}

std::string EncodeColumnLayout(const int32_t widths[kColumnCount],
                               const int32_t order[kColumnCount]) {
  int32_t w[kColumnCount], o[kColumnCount];
  for (int i = 0; i < kColumnCount; ++i) {
    w[i] = widths[i];
    o[i] = order[i];
  }
  // After this the order takes five characters and the widths 16, together the 21 that
  // DecodeColumnLayout insists on.
  SanitiseColumns(w, o, ViewStyle{});
  return OrderDigits(o) + WidthDigits(w);
}

bool DecodeColumnLayout(std::string_view text, int32_t widths[kColumnCount],
                        int32_t order[kColumnCount]) {
  if (text.size() != 21) return false;
  // The order sits at 0 to 4, column 0 at 5 to 8, and the others follow in threes from 9, so
  // column 4 ends at 20. The result is true even when invalid fields kept their old values.
  TakeOrderDigits(text.substr(0, 5), order);
  TakeWidth(0, FieldValue(text.substr(5, 4)), widths);
  for (int c = 1; c < kColumnCount; ++c) TakeWidth(c, FieldValue(text.substr(9 + 3 * (c - 1), 3)), widths);
  return true;
}

uint32_t ListExtendedStyle(uint32_t style, uint32_t flag3, uint32_t flag4, uint32_t flag6) {
  uint32_t ex = kExHeaderDragDrop;
  const bool details = style == kStyleDetails;
  if (details && (flag3 & kFlag3GridLines)) ex |= kExGridLines;
  if (details && (flag3 & kFlag3FullRowSelect)) ex |= kExFullRowSelect;
  if (flag4 & kFlag4CheckBoxes) ex |= kExCheckBoxes;
  if (!(flag6 & kFlag6NoTooltips)) ex |= kExInfoTip;
  return ex;
}

}  // namespace qm
