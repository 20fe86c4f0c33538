#include "folderview/portable/sorting.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "commands/command_ids.h"
#include "folderview/portable/item_store.h"

namespace qm {

namespace {

bool IsLead(bool (*is_lead_byte)(unsigned char), unsigned c) {
  return is_lead_byte && c <= 0xFF && is_lead_byte(static_cast<unsigned char>(c));
}

// The first token of a text: a character below '0' (blank, "!", "-", "." ...) or a run of ASCII
// digits. Double-byte characters are stepped over whole.
struct Token {
  bool found = false;
  size_t start = 0;
  size_t length = 0;
  int64_t value = 0;  // the digits' value, or the character's code minus that of '0'
};

// `origin` is where text[0] stands in the text being split (the digit-run limit counts from
// there); t.start is relative to text.
template <class Char>
Token FirstToken(std::basic_string_view<Char> text, bool (*is_lead_byte)(unsigned char),
                 size_t origin = 0) {
  Token t;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<std::make_unsigned_t<Char>>(text[i]);
    if (sizeof(Char) == 1 && IsLead(is_lead_byte, c) && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (c < '0') {
      t = {true, i, 1, static_cast<int64_t>(c) - '0'};
      return t;
    }
    if (c <= '9') {
      // A run that starts in the first ten characters ends by the tenth; a later one takes at
      // most eleven digits. Either way the value fits in 64 bits.
      const size_t at = origin + i;
      const size_t limit = at < 10 ? 10 - origin : i + 11;
      size_t j = i;
      int64_t v = 0;
      while (j < text.size() && j < limit && text[j] >= '0' && text[j] <= '9') {
        v = v * 10 + (text[j] - '0');
        ++j;
      }
      t = {true, i, j - i, v};
      return t;
    }
  }
  return t;
}

int Sign64(int64_t v) { return (v > 0) - (v < 0); }

// After equal tokens the comparison goes on with the texts left once the tokens are taken out,
// and those begin with the texts before the tokens, which just compared equal. Comparing them
// again and again costs the square of the name's length ("a1a1a1...", 70,000 bytes). A collation
// that finds two texts equal only when nothing tells them apart gives, for two texts that begin
// with equal parts, the order of what follows them; so each round compares only the part after
// the previous token, and the texts are never copied. Sort keys rest on the same property.
template <class Char, class Compare>
int CompareNumeric(std::basic_string_view<Char> a, std::basic_string_view<Char> b,
                   bool (*is_lead_byte)(unsigned char), Compare compare) {
  size_t origin_a = 0, origin_b = 0;  // where a and b stand in the texts being split
  for (;;) {
    const Token ta = FirstToken<Char>(a, is_lead_byte, origin_a);
    const Token tb = FirstToken<Char>(b, is_lead_byte, origin_b);
    const int prefix = compare(a.substr(0, ta.found ? ta.start : a.size()),
                               b.substr(0, tb.found ? tb.start : b.size()));
    if (prefix != 0) return prefix;
    if (!ta.found || !tb.found) return compare(a, b);
    if (ta.value != tb.value) return Sign64(ta.value - tb.value);
    origin_a += ta.start;
    origin_b += tb.start;
    a.remove_prefix(ta.start + ta.length);
    b.remove_prefix(tb.start + tb.length);
  }
}

// Key bytes of one collation key inside a longer key: 0x00 and 0x01 are escaped so that the
// piece contains no zero, and a zero ends it. A piece thus sorts exactly as its key does, and a
// piece that is the beginning of another still sorts first.
void AppendPiece(const std::string& key, std::string& out) {
  for (char c : key) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 1) {
      out.push_back('\x01');
      out.push_back(static_cast<char>(u + 1));
    } else {
      out.push_back(c);
    }
  }
  out.push_back('\0');
}

// The numeric key: per token the key of the text before it, a marker and the value (big-endian,
// offset so that negative values sort first), then the key of what is left with a smaller marker.
// A text without further token thus sorts before one whose text before the token has the same
// key; that is where the comparison would compare the whole texts, and a text that is the
// beginning of another sorts first there.
//
// The comparison compares, after equal tokens, the whole texts before the next tokens, which
// begin with everything compared so far. Keying those whole texts makes a key that grows with the
// square of the name ("a1a1a1..."). But a later piece is only ever compared when everything
// before it was equal, and a collation that tells every two different texts apart then sees the
// same text in front of both pieces: the piece after the previous token decides alone. So each
// piece is keyed once, on its own, and the key stays linear in the name.
template <class Char, class AppendKey>
std::string NumericKey(std::basic_string_view<Char> text, bool (*is_lead_byte)(unsigned char),
                       AppendKey append_key) {
  std::string out, piece;
  size_t origin = 0;  // length of the pieces already keyed: where `text` starts once they are cut
  for (;;) {
    const Token t = FirstToken<Char>(text, is_lead_byte, origin);
    piece.clear();
    append_key(text.substr(0, t.found ? t.start : text.size()), piece);
    AppendPiece(piece, out);
    if (!t.found) {
      out.push_back('\x01');
      return out;
    }
    out.push_back('\x02');
    const uint64_t biased = static_cast<uint64_t>(t.value) ^ (uint64_t{1} << 63);
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>(biased >> shift));
    origin += t.start;
    text.remove_prefix(t.start + t.length);
  }
}

int FolderRank(const SortRecord& r, uint32_t direction, const SortOptions& options) {
  if (!(r.attributes & kAttrDirectory)) return 1;
  return (options.folders_on_top && direction == kSortDescending) ? 2 : 0;
}

template <class T>
int CompareValues(T a, T b) {
  return (a > b) - (a < b);
}

int CompareRowNames(const SortRecord& a, const SortRecord& b, const SortOptions& options,
                    const Collation& collation) {
  const bool narrow = options.numeric_names && options.full_width_digits;
  if (options.wide_names) {
    if (!narrow) return CompareNamesWide(a.wide_name, b.wide_name, options.numeric_names, collation);
    return CompareNamesWide(NarrowFullWidthDigits(a.wide_name), NarrowFullWidthDigits(b.wide_name),
                            true, collation);
  }
  if (!narrow) {
    return CompareNames(a.name, b.name, options.numeric_names, collation, options.is_lead_byte);
  }
  return CompareNames(NarrowFullWidthDigits(a.name, options.is_lead_byte),
                      NarrowFullWidthDigits(b.name, options.is_lead_byte), true, collation,
                      options.is_lead_byte);
}

// Numeric keys are made of the keys of the texts before each token, and the names of one folder
// share those texts ("IMG_", "IMG_JPG") far more often than not; keying each once spares most of
// the system calls. Bounded, so that a folder of unlike names cannot make it grow without end.
class PieceKeys {
 public:
  explicit PieceKeys(const Collation& collation) : collation_(collation) {}
  void Append(std::string_view text, std::string& out) {
    Lookup(narrow_, text, out, collation_.append_key);
  }
  void AppendWide(std::u16string_view text, std::string& out) {
    Lookup(wide_, text, out, collation_.append_key_wide);
  }

 private:
  static constexpr size_t kLimit = 4096;
  template <class Map, class Text, class Make>
  static void Lookup(Map& map, Text text, std::string& out, Make make) {
    auto it = map.find(typename Map::key_type(text));
    if (it == map.end()) {
      if (map.size() >= kLimit) map.clear();
      std::string key;
      make(text, key);
      it = map.emplace(typename Map::key_type(text), std::move(key)).first;
    }
    out += it->second;
  }
  const Collation& collation_;
  std::unordered_map<std::string, std::string> narrow_;
  std::unordered_map<std::u16string, std::string> wide_;
};

std::string RowNameKey(const SortRecord& r, const SortOptions& options,
                       const Collation& collation, PieceKeys& pieces) {
  if (!options.numeric_names) {
    return options.wide_names ? NameSortKeyWide(r.wide_name, false, collation)
                              : NameSortKey(r.name, false, collation, options.is_lead_byte);
  }
  if (options.wide_names) {
    auto append = [&](std::u16string_view t, std::string& out) { pieces.AppendWide(t, out); };
    if (!options.full_width_digits) return NumericKey<char16_t>(r.wide_name, nullptr, append);
    return NumericKey<char16_t>(NarrowFullWidthDigits(r.wide_name), nullptr, append);
  }
  auto append = [&](std::string_view t, std::string& out) { pieces.Append(t, out); };
  if (!options.full_width_digits) return NumericKey<char>(r.name, options.is_lead_byte, append);
  return NumericKey<char>(NarrowFullWidthDigits(r.name, options.is_lead_byte),
                          options.is_lead_byte, append);
}

}  // namespace

SortOptions SortOptionsFromFlags(uint32_t flag, uint32_t flag6) {
  SortOptions o;
  o.folders_on_top = (flag & kFlagFoldersOnTop) != 0;
  o.mixed_folders = (flag6 & kFlag6MixedFolders) != 0;
  o.numeric_names = (flag6 & kFlag6NumericNames) != 0;
  return o;
}

uint32_t EffectiveDirection(uint32_t direction) {
  return (direction & kSortDirectionMask) == kSortDescending ? kSortDescending : kSortAscending;
}

int CompareNames(std::string_view a, std::string_view b, bool numeric, const Collation& collation,
                 bool (*is_lead_byte)(unsigned char)) {
  if (!numeric) return collation.compare(a, b);
  return CompareNumeric<char>(a, b, is_lead_byte, collation.compare);
}

int CompareNamesWide(std::u16string_view a, std::u16string_view b, bool numeric,
                     const Collation& collation) {
  if (!numeric) return collation.compare_wide(a, b);
  return CompareNumeric<char16_t>(a, b, nullptr, collation.compare_wide);
}

std::string NarrowFullWidthDigits(std::string_view text, bool (*is_lead_byte)(unsigned char)) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsLead(is_lead_byte, c) && i + 1 < text.size()) {
      const unsigned char trail = static_cast<unsigned char>(text[i + 1]);
      if (c == 0x82 && trail >= 0x4F && trail <= 0x58) {
        out.push_back(static_cast<char>('0' + (trail - 0x4F)));
      } else {
        out.push_back(text[i]);
        out.push_back(text[i + 1]);
      }
      ++i;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

std::u16string NarrowFullWidthDigits(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& u : out) {
    if (u >= 0xFF10 && u <= 0xFF19) u = static_cast<char16_t>(u'0' + (u - 0xFF10));
  }
  return out;
}

int CompareItems(const SortRecord& a, const SortRecord& b, const SortOrder& order,
                 const SortOptions& options, const Collation& collation) {
  const uint32_t d = EffectiveDirection(order.direction);
  int result = 0;
  if (!options.mixed_folders) {
    result = CompareValues(FolderRank(a, d, options), FolderRank(b, d, options));
  }
  if (result == 0) {
    switch (order.column) {
      case kSortBySize: result = CompareValues(a.size, b.size); break;
      case kSortByType:
        result = CompareNames(a.type_text, b.type_text, options.numeric_names, collation,
                              options.is_lead_byte);
        break;
      case kSortByModified: result = CompareValues(a.modified, b.modified); break;
      case kSortByAttributes: result = CompareValues(a.attributes, b.attributes); break;
      default: break;
    }
    if (result == 0) result = CompareRowNames(a, b, options, collation);
  }
  result = (result > 0) - (result < 0);
  return d == kSortDescending ? -result : result;
}

std::string NameSortKey(std::string_view text, bool numeric, const Collation& collation,
                        bool (*is_lead_byte)(unsigned char)) {
  if (!numeric) {
    std::string key;
    collation.append_key(text, key);
    return key;
  }
  return NumericKey<char>(text, is_lead_byte, collation.append_key);
}

std::string NameSortKeyWide(std::u16string_view text, bool numeric, const Collation& collation) {
  if (!numeric) {
    std::string key;
    collation.append_key_wide(text, key);
    return key;
  }
  return NumericKey<char16_t>(text, nullptr, collation.append_key_wide);
}

std::vector<uint32_t> SortItems(uint32_t count, const SortRecordAt& row_at, const SortOrder& order,
                                const SortOptions& options, const Collation& collation) {
  const uint32_t d = EffectiveDirection(order.direction);
  // Per row: the folder rank, the column's value and the name key, all made once.
  struct Row {
    int rank;
    uint64_t value;
    uint32_t key_offset;
    uint32_t key_length;
  };
  std::vector<Row> rows(count);
  std::string keys;
  PieceKeys pieces(collation);
  // Type texts are few and shared by many rows: each distinct one is keyed once, and a row
  // carries the rank of its type's key among them.
  std::map<std::string, uint32_t> type_of_text;
  std::vector<std::string> type_keys;
  std::vector<uint32_t> type_index(order.column == kSortByType ? count : 0);
  for (uint32_t i = 0; i < count; ++i) {
    const SortRecord r = row_at(i);
    Row& row = rows[i];
    row.rank = options.mixed_folders ? 0 : FolderRank(r, d, options);
    switch (order.column) {
      case kSortBySize: row.value = r.size; break;
      case kSortByModified: row.value = r.modified; break;
      case kSortByAttributes: row.value = r.attributes; break;
      default: row.value = 0; break;
    }
    if (order.column == kSortByType) {
      auto [it, added] = type_of_text.emplace(std::string(r.type_text), type_keys.size());
      if (added) {
        type_keys.push_back(
            NameSortKey(r.type_text, options.numeric_names, collation, options.is_lead_byte));
      }
      type_index[i] = it->second;
    }
    const std::string key = RowNameKey(r, options, collation, pieces);
    row.key_offset = static_cast<uint32_t>(keys.size());
    row.key_length = static_cast<uint32_t>(key.size());
    keys += key;
  }
  if (order.column == kSortByType) {
    std::vector<uint32_t> by_key(type_keys.size());
    for (uint32_t t = 0; t < by_key.size(); ++t) by_key[t] = t;
    std::sort(by_key.begin(), by_key.end(),
              [&](uint32_t x, uint32_t y) { return type_keys[x] < type_keys[y]; });
    std::vector<uint64_t> rank_of_type(type_keys.size());
    uint64_t rank = 0;
    for (size_t k = 0; k < by_key.size(); ++k) {
      if (k > 0 && type_keys[by_key[k]] != type_keys[by_key[k - 1]]) ++rank;
      rank_of_type[by_key[k]] = rank;
    }
    for (uint32_t i = 0; i < count; ++i) rows[i].value = rank_of_type[type_index[i]];
  }

  const std::string_view all_keys(keys);
  auto ascending = [&](uint32_t x, uint32_t y) {
    const Row& a = rows[x];
    const Row& b = rows[y];
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.value != b.value) return a.value < b.value;
    return all_keys.substr(a.key_offset, a.key_length) < all_keys.substr(b.key_offset, b.key_length);
  };
  std::vector<uint32_t> result(count);
  for (uint32_t i = 0; i < count; ++i) result[i] = i;
  if (d == kSortDescending) {
    std::stable_sort(result.begin(), result.end(),
                     [&](uint32_t x, uint32_t y) { return ascending(y, x); });
  } else {
    std::stable_sort(result.begin(), result.end(), ascending);
  }
  return result;
}

ColumnClick ClickColumn(const SortOrder& current, int column, bool split_with_two_tabs,
                        bool over_inactive_header) {
  ColumnClick click;
  click.order = current;
  if (split_with_two_tabs && over_inactive_header) {
    click.switch_pane = true;
    return click;
  }
  // A column the list does not have (a stray notification) leaves the order as it is.
  if (column < 0 || column >= kSortColumns) return click;
  if (column == current.column) {
    click.order.direction = (current.direction & kSortDirectionMask) == kSortAscending
                                ? kSortDescending
                                : kSortAscending;
  } else {
    click.remove_old_arrow = true;
    click.order.column = column;
    click.order.direction = kSortAscending;
  }
  return click;
}

SetSortMessage SetSortMessageOf(const SortOrder& order) {
  SetSortMessage m;
  m.wparam = EffectiveDirection(order.direction) == kSortDescending ? 2 : 0;
  m.lparam = (order.column >= 0 && order.column < kSortColumns) ? order.column : 0;
  return m;
}

SortOrder SortOrderOfSetSort(uintptr_t wparam, intptr_t lparam) {
  SortOrder order;
  order.column = (lparam >= 0 && lparam < kSortColumns) ? static_cast<int>(lparam) : 0;
  order.direction = wparam == 2 ? kSortDescending : kSortNone;
  return order;
}

int SortColumnOfCommand(int command) {
  switch (command) {
    case CMD_SORT_BY_NAME: return kSortByName;
    case CMD_SORT_BY_SIZE: return kSortBySize;
    case CMD_SORT_BY_TYPE: return kSortByType;
    case CMD_SORT_BY_DATE: return kSortByModified;
    case CMD_SORT_BY_ATTRIBUTES: return kSortByAttributes;
    default: return -1;
  }
}

int SortCommandOfColumn(int column) {
  switch (column) {
    case kSortByName: return CMD_SORT_BY_NAME;
    case kSortBySize: return CMD_SORT_BY_SIZE;
    case kSortByType: return CMD_SORT_BY_TYPE;
    case kSortByModified: return CMD_SORT_BY_DATE;
    case kSortByAttributes: return CMD_SORT_BY_ATTRIBUTES;
    default: return 0;
  }
}

std::vector<int> RowsAfterOrder(std::span<const uint32_t> order, std::span<const int> old_rows) {
  std::vector<int> new_of_old(order.size(), -1);
  for (size_t row = 0; row < order.size(); ++row)
    if (order[row] < order.size()) new_of_old[order[row]] = static_cast<int>(row);
  std::vector<int> rows;
  rows.reserve(old_rows.size());
  for (int old_row : old_rows)
    if (old_row >= 0 && static_cast<size_t>(old_row) < new_of_old.size() && new_of_old[old_row] >= 0)
      rows.push_back(new_of_old[old_row]);
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace qm
