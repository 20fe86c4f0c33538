/*
 * Gives each row of a sorted list a group number by comparing it with the row before. AssignGroups
 * asks GroupOptionOn whether the sort column is grouped at all, then lets Similar pick the test
 * for that column. The rows must already be sorted by that column, since equal rows that aren't
 * neighbours would land in different groups.
 */
#include "folderview/portable/view_groups.h"

#include <string>

namespace qm {

namespace {

bool LeapYear(int year) { return year % 4 == 0; }

int DaysInMonth(int year, int month) {
  switch (month) {
    case 2: return LeapYear(year) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
  }
}

// The day of the month of the Sunday that starts the date's week (may be 0 or negative).
int WeekStart(const LocalTime& t) { return t.day - t.weekday; }

// Expects both dates in the same year, which SameDateGroup checks first. Tuesday 30 January has
// week start 28; Friday 2 February has 2 - 5 = -3, and -3 + 31 = 28, so they share a week.
bool SameWeek(const LocalTime& a, const LocalTime& b) {
  if (a.month == b.month) return WeekStart(a) == WeekStart(b);
  const LocalTime& early = a.month < b.month ? a : b;
  const LocalTime& late = a.month < b.month ? b : a;
  // A week spans at most two neighbouring months.
  if (late.month - early.month != 1) return false;
  // Count the later date's week start in days of the earlier month.
  return WeekStart(late) + DaysInMonth(early.year, early.month) == WeekStart(early);
}

bool Similar(const SortRecord& a, const SortRecord& b, int column, uint32_t flag6,
             const CodePage& cp, LocalTimeOf local_time) {
  switch (column) {
    case kSortByName: return SameFirstCharacter(cp, a.name, b.name);
    case kSortBySize: return SizeClass(a.size) == SizeClass(b.size);
    case kSortByType: return a.type_text == b.type_text;
    case kSortByModified:
    {
      LocalTime ta, tb;
      // Grouping goes by calendar fields, so both times are converted before they are compared.
      local_time(a.modified, &ta);
      local_time(b.modified, &tb);
      return SameDateGroup(ta, tb, flag6 & kFlag6GroupDateMask);
    }
    default: return false;
  }
}

bool GroupOptionOn(int column, uint32_t flag6) {
  switch (column) {
    case kSortByName: return flag6 & kFlag6GroupByName;
    case kSortBySize: return flag6 & kFlag6GroupBySize;
    case kSortByType: return flag6 & kFlag6GroupByType;
    case kSortByModified: {
      // The date mode is one value within the mask, not a set of independent bits, so it is
      // compared whole; a value matching none of the modes means no grouping.
      const uint32_t mode = flag6 & kFlag6GroupDateMask;
      return mode == kGroupDateYear || mode == kGroupDateMonth || mode == kGroupDateDay ||
             mode == kGroupDateWeek;
    }
    default: return false;
  }
}

}  // namespace

// Each bound is the first size beyond its class: 0 gives class 0, 1023 gives 1, 1024 gives 2, and
// 1 GiB or more gives 10.
int SizeClass(uint64_t size) {
  static constexpr uint64_t kBounds[] = {1,       1024,      51200,     102400,
                                         512000,  1u << 20,  0xA00000,  0x6400000,
                                         524289500, 1u << 30};
  int k = 0;
  for (uint64_t bound : kBounds) {
    if (size < bound) return k;
    ++k;
  }
  return k;
}

bool SameDateGroup(const LocalTime& a, const LocalTime& b, uint32_t date_mode) {
  // Applies to week mode too, so 31 December and 1 January are always in different groups.
  if (a.year != b.year) return false;
  switch (date_mode) {
    case kGroupDateYear: return true;
    case kGroupDateMonth: return a.month == b.month;
    case kGroupDateDay: return a.month == b.month && a.day == b.day;
    case kGroupDateWeek: return SameWeek(a, b);
    default: return false;
  }
}

bool SameFirstCharacter(const CodePage& cp, std::string_view a, std::string_view b) {
  // Two empty names belong together; an empty and a non-empty one don't. This also keeps the index
  // 0 reads below in range.
  if (a.empty() || b.empty()) return a.empty() && b.empty();
  const size_t la = CharLength(cp, a.data(), a.size(), 0);
  const size_t lb = CharLength(cp, b.data(), b.size(), 0);
  if (la == 2 && lb == 2) {
    std::string x(a.substr(0, 2)), y(b.substr(0, 2));
    cp.lower(x.data(), x.size());
    cp.lower(y.data(), y.size());
    return x == y;
  }
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  return upper(a[0]) == upper(b[0]);
}

std::vector<int32_t> AssignGroups(uint32_t count, const SortRecordAt& row_at, int sort_column,
                                  uint32_t flag6, const CodePage& cp, LocalTimeOf local_time) {
  std::vector<int32_t> groups(count);
  if (count == 0) return groups;
  if (!GroupOptionOn(sort_column, flag6)) {
    // Without grouping each row gets its own index, so no two rows share a number.
    for (uint32_t i = 0; i < count; ++i) groups[i] = static_cast<int32_t>(i);
    return groups;
  }
  SortRecord previous = row_at(0);
  for (uint32_t i = 1; i < count; ++i) {
    const SortRecord current = row_at(i);
    // The number rises by one at each change and never falls: sizes 0, 500, 900, 2000 have classes
    // 0, 1, 1, 2 and get groups 0, 1, 1, 2. Row 0 keeps the zero the vector was filled with.
    groups[i] = groups[i - 1] + (Similar(previous, current, sort_column, flag6, cp, local_time) ? 0 : 1);
    previous = current;
  }
  return groups;
}

}  // namespace qm
