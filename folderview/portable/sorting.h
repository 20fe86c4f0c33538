#pragma once
// The order of a tab's rows: folder placement, the five sort columns, the numeric comparison of
// names, and the column click rule.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/sort_collation.h"

namespace qm {

enum SortColumn : int {
  kSortByName = 0,
  kSortBySize = 1,
  kSortByType = 2,
  kSortByModified = 3,
  kSortByAttributes = 4,
  kSortColumns = 5,
};

// Direction, the low two bits of the tab flags. None (a list never sorted yet) counts as
// ascending and is stored as ascending at the next sort.
enum SortDirection : uint32_t {
  kSortNone = 0,
  kSortAscending = 1,
  kSortDescending = 2,
};
constexpr uint32_t kSortDirectionMask = 0x3;

// Option bits that change the order.
constexpr uint32_t kFlagFoldersOnTop = 0x20000000;  // Flag
constexpr uint32_t kFlag6NumericNames = 0x20000;    // Flag6
constexpr uint32_t kFlag6MixedFolders = 0x40000;    // Flag6

struct SortOptions {
  bool folders_on_top = false;  // folders first in both directions
  bool mixed_folders = false;   // folders and files sorted together
  bool numeric_names = false;   // runs of digits compare by value
  // The code page is 932: with numeric names, full-width digits count as the ASCII ones.
  bool full_width_digits = false;
  // Unicode mode outside archive contents: names compare as their UTF-16 spelling.
  bool wide_names = false;
  bool (*is_lead_byte)(unsigned char) = nullptr;  // null: a single-byte code page
};

SortOptions SortOptionsFromFlags(uint32_t flag, uint32_t flag6);

// What the comparison reads of a row.
struct SortRecord {
  std::string_view name;
  std::u16string_view wide_name;
  std::string_view type_text;
  uint64_t size = 0;
  uint64_t modified = 0;  // file time
  uint32_t attributes = 0;
};

struct SortOrder {
  int column = kSortByName;
  uint32_t direction = kSortNone;
};

// The direction actually used: none becomes ascending, and so does the unused value 3.
uint32_t EffectiveDirection(uint32_t direction);

// Locale order of two texts; with numeric, digit runs and the characters below '0' split the
// texts and compare by value (file2 < file10, "a b" < a1, x-1 < x1). Negative, 0 or positive.
int CompareNames(std::string_view a, std::string_view b, bool numeric, const Collation& collation,
                 bool (*is_lead_byte)(unsigned char));
int CompareNamesWide(std::u16string_view a, std::u16string_view b, bool numeric,
                     const Collation& collation);

// Every full-width digit (0x82 0x4F .. 0x82 0x58 in code page 932; U+FF10 .. U+FF19) becomes its
// ASCII digit. Double-byte aware: a trail byte is never taken for the start of a character.
std::string NarrowFullWidthDigits(std::string_view text, bool (*is_lead_byte)(unsigned char));
std::u16string NarrowFullWidthDigits(std::u16string_view text);

// Negative when a goes before b in the list, 0 for rows that the order cannot tell apart.
int CompareItems(const SortRecord& a, const SortRecord& b, const SortOrder& order,
                 const SortOptions& options, const Collation& collation);

// Sort key of a name or type text: the byte order of two keys is the order of CompareNames
// (after the full-width digits of a name were narrowed, as CompareItems does).
std::string NameSortKey(std::string_view text, bool numeric, const Collation& collation,
                        bool (*is_lead_byte)(unsigned char));
std::string NameSortKeyWide(std::u16string_view text, bool numeric, const Collation& collation);

using SortRecordAt = std::function<SortRecord(uint32_t row)>;

// Returns the rows 0 .. count-1 in the order of CompareItems; rows it cannot tell apart keep
// their relative order. Each row is read once and every text gets one key, so the collation's
// comparison is never called per pair.
std::vector<uint32_t> SortItems(uint32_t count, const SortRecordAt& row_at, const SortOrder& order,
                                const SortOptions& options, const Collation& collation);

// Where rows went: `order` lists the old row of each new row (as SortItems returns it); the
// answer holds the new rows of `old_rows`, ascending. Rows outside the order are dropped.
std::vector<int> RowsAfterOrder(std::span<const uint32_t> order, std::span<const int> old_rows);

// What a click on a column header (or a sort command) does.
struct ColumnClick {
  bool switch_pane = false;   // the click was on the inactive pane's header: switch panes only
  SortOrder order;            // the new sort column and direction
  bool remove_old_arrow = false;  // the sort column changed: the old header loses its arrow
};
// The split rule applies when the window shows two panes and more than one tab exists.
ColumnClick ClickColumn(const SortOrder& current, int column, bool split_with_two_tabs,
                        bool over_inactive_header);

// The sort order that UM_SET_SORT carries to the other instances when the default view is applied
// to every folder: wParam 2 for descending and 0 otherwise, lParam the column. A receiver takes
// a column outside 0..4 as the name column; direction 0 becomes ascending at the sort.
struct SetSortMessage {
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
};
SetSortMessage SetSortMessageOf(const SortOrder& order);
SortOrder SortOrderOfSetSort(uintptr_t wparam, intptr_t lparam);

// The sort command of a column (32809 name, 32812 size, 32810 type, 32811 date, 32846
// attributes) and back; -1 / 0 for anything else.
int SortColumnOfCommand(int command);
int SortCommandOfColumn(int column);

}  // namespace qm
