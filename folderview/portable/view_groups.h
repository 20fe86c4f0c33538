#pragma once
// Groups of similar neighbouring rows, which the alternating backgrounds colour alike.
#include <cstdint>
#include <vector>

#include "folderview/portable/code_page.h"
#include "folderview/portable/format_date.h"
#include "folderview/portable/sorting.h"

namespace qm {

// Flag6 bits of the group options.
constexpr uint32_t kFlag6GroupByName = 0x2;
constexpr uint32_t kFlag6GroupBySize = 0x4;
constexpr uint32_t kFlag6GroupByType = 0x8;
constexpr uint32_t kFlag6GroupDateMask = 0x70;
enum GroupDate : uint32_t {
  kGroupDateOff = 0x00,
  kGroupDateMonth = 0x10,
  kGroupDateYear = 0x20,
  kGroupDateDay = 0x30,
  kGroupDateWeek = 0x70,
};

// 0 for empty files, then the classes below 1 KB, 50 KB, 100 KB, 500 KB, 1 MB, 10 MB, 100 MB,
// about 500 MB, 1 GB, and 10 for 1 GB and above.
int SizeClass(uint64_t size);

// Whether two dates (local time) fall into the same group of the date mode; every mode needs
// the same year, and an unknown mode never groups.
bool SameDateGroup(const LocalTime& a, const LocalTime& b, uint32_t date_mode);

// Whether two names begin with the same character: a double-byte first character compared as
// its two bytes, a single-byte one in upper case.
bool SameFirstCharacter(const CodePage& cp, std::string_view a, std::string_view b);

// Group numbers of the rows in display order (row_at(i) is the i-th row shown): row 0 is group
// 0 and each further row takes the group of the row above when it is similar to it in the sort
// column's sense, else the next number. When the sort column has no group option on, every row
// is its own group (plain alternating rows).
std::vector<int32_t> AssignGroups(uint32_t count, const SortRecordAt& row_at, int sort_column,
                                  uint32_t flag6, const CodePage& cp, LocalTimeOf local_time);

}  // namespace qm
