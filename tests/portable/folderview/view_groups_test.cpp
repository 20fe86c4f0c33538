/*
 * Checks how a sorted file list is split into runs of similar rows. The first tests pin down the
 * single comparisons: a size maps to a class number, and two dates or two names either match or
 * not. The last test feeds whole rows through the assignment, where a callback delivers one record
 * per row and a second one turns a stored time into a local date. The sort column picks the
 * property that counts, and the option word decides whether that column is grouped.
 */
#include "folderview/portable/view_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::LocalTime;

// Sizes come in pairs on both sides of a limit: 1023 is still class 1 and 1024 is class 2, 51199
// is class 2 and 51200 class 3. Zero has a class of its own, and class 10 has no upper end, so the
// largest 64-bit value must land there too. The limit for class 9 is 524289500, which is 1500
// bytes more than 500 times 1048576.
TEST(SizeClass, Boundaries) {
  struct Case { uint64_t size; int want; };
  const Case cases[] = {
      {0, 0},           {1, 1},           {1023, 1},        {1024, 2},
      {51199, 2},       {51200, 3},       {102399, 3},      {102400, 4},
      {511999, 4},      {512000, 5},      {1048575, 5},     {1048576, 6},
      {0x9FFFFF, 6},    {0xA00000, 7},    {0x63FFFFF, 7},   {0x6400000, 8},
      {524289499, 8},   {524289500, 9},   {0x3FFFFFFF, 9},  {0x40000000, 10},
      {uint64_t{1} << 40, 10},            {~uint64_t{0}, 10},
  };
  for (const Case& c : cases) EXPECT_EQ(qm::SizeClass(c.size), c.want) << c.size;
}

// The weekday is given by hand, 0 for Sunday to 6 for Saturday, and nothing checks it against the
// date. A new week case needs the true weekday or it tests an impossible date.
LocalTime Date(int year, int month, int day, int weekday) {
  LocalTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.weekday = weekday;
  return t;
}

// The week pairs vary distance and weekday separately. 2024-02-24 and 2024-03-02 are both
// Saturdays but seven days apart, so equal weekdays must not be enough. The pair 02-29 and 03-02
// is listed in both orders because the answer must not depend on which date comes first.
TEST(SameDateGroup, YearMonthDayAndWeek) {
  struct Case { LocalTime a, b; uint32_t mode; bool want; };
  const Case cases[] = {
      {Date(2020, 1, 5, 0), Date(2020, 12, 31, 4), qm::kGroupDateYear, true},
      {Date(2020, 12, 31, 4), Date(2021, 1, 1, 5), qm::kGroupDateYear, false},
      {Date(2020, 3, 1, 0), Date(2020, 3, 31, 2), qm::kGroupDateMonth, true},
      {Date(2020, 3, 31, 2), Date(2020, 4, 1, 3), qm::kGroupDateMonth, false},
      {Date(2019, 3, 1, 5), Date(2020, 3, 1, 0), qm::kGroupDateMonth, false},
      {Date(2020, 3, 5, 4), Date(2020, 3, 5, 4), qm::kGroupDateDay, true},
      {Date(2020, 3, 5, 4), Date(2020, 4, 5, 0), qm::kGroupDateDay, false},
      {Date(2020, 3, 5, 4), Date(2020, 3, 6, 5), qm::kGroupDateDay, false},
      // 2024-03-03 is a Sunday, 03-09 the Saturday after it, 03-10 the next Sunday.
      {Date(2024, 3, 3, 0), Date(2024, 3, 9, 6), qm::kGroupDateWeek, true},
      {Date(2024, 3, 9, 6), Date(2024, 3, 10, 0), qm::kGroupDateWeek, false},
      // Across a month end: Thursday 2024-02-29 and Saturday 2024-03-02 share a week.
      {Date(2024, 2, 29, 4), Date(2024, 3, 2, 6), qm::kGroupDateWeek, true},
      {Date(2024, 3, 2, 6), Date(2024, 2, 29, 4), qm::kGroupDateWeek, true},
      {Date(2024, 2, 24, 6), Date(2024, 3, 2, 6), qm::kGroupDateWeek, false},
      // February of a common year has 28 days: Tuesday 02-28 and Wednesday 03-01.
      {Date(2023, 2, 28, 2), Date(2023, 3, 1, 3), qm::kGroupDateWeek, true},
      {Date(2023, 4, 30, 0), Date(2023, 5, 1, 1), qm::kGroupDateWeek, true},
      {Date(2023, 4, 29, 6), Date(2023, 5, 1, 1), qm::kGroupDateWeek, false},
      {Date(2023, 3, 31, 5), Date(2023, 5, 1, 1), qm::kGroupDateWeek, false},
      // The same week across a year end is still two years.
      {Date(2023, 12, 31, 0), Date(2024, 1, 1, 1), qm::kGroupDateWeek, false},
      // No date mode, or a value that is none of the four.
      {Date(2020, 3, 5, 4), Date(2020, 3, 5, 4), qm::kGroupDateOff, false},
      {Date(2020, 3, 5, 4), Date(2020, 3, 5, 4), 0x40, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qm::SameDateGroup(c.a, c.b, c.mode), c.want)
        << c.a.year << '-' << c.a.month << '-' << c.a.day << " / " << c.b.year << '-'
        << c.b.month << '-' << c.b.day << " mode " << c.mode;
  }
}

// The code page is part of each case because the same bytes can give both answers: 83 61 against
// 83 41 differs as double-byte characters, but matches on a single-byte page where only 83 is
// compared.
TEST(SameFirstCharacter, SingleAndDoubleByte) {
  struct Case { const char* a; const char* b; bool cp932; bool want; };
  const Case cases[] = {
      {"abc", "Axe", true, true},              {"abc", "bcd", true, false},
      {"1a", "1b", true, true},                {"", "", true, true},
      {"", "a", true, false},
      {"\x83\x41x", "\x83\x41y", true, true},  // ア.. / ア..
      {"\x83\x41", "\x83\x42", true, false},   // ア / ィ
      {"\x83\x61", "\x83\x41", true, false},   // the trail byte is no letter to fold
      {"\x83", "\x83\x41", true, true},        // a lone lead byte is a single-byte character
      {"\x83\x61", "\x83\x41", false, true},   // single-byte page: only the first byte counts
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qm::SameFirstCharacter(c.cp932 ? qm::kCp932 : qm::kSingleByte, c.a, c.b), c.want)
        << c.a << " / " << c.b;
  }
}

struct Row {
  std::string name;
  uint64_t size;
  std::string type;
  uint64_t modified;  // index into kDates
};

// Each neighbouring pair differs by one larger step: same week, next week in the same month, next
// month, next year. Changing a date shifts the expected week, month and year runs below.
const LocalTime kDates[] = {Date(2024, 3, 3, 0), Date(2024, 3, 9, 6), Date(2024, 3, 10, 0),
                            Date(2024, 4, 1, 1), Date(2025, 4, 1, 2)};
// The index is not checked, so a row may only use 0 to 4 as its time.
bool DateOf(uint64_t index, LocalTime* local) {
  *local = kDates[index];
  return true;
}

std::vector<int32_t> Groups(const std::vector<Row>& rows, int column, uint32_t flag6) {
  return qm::AssignGroups(
      static_cast<uint32_t>(rows.size()),
      [&](uint32_t i) {
        qm::SortRecord r;
        r.name = rows[i].name;
        r.size = rows[i].size;
        r.type_text = rows[i].type;
        r.modified = rows[i].modified;
        return r;
      },
      column, flag6, qm::kCp932, DateOf);
}

// A group number rises by one wherever a row differs from the one before it, so only neighbours
// are compared. With the type column, Text, Text, Bin, Text, text gives 0, 0, 1, 2, 3: the second
// run of Text gets a new number. When the column's option is off, each row is its own group.
TEST(AssignGroups, RunsOfSimilarRowsShareAGroup) {
  const std::vector<Row> rows = {
      {"apple", 0, "Text", 0},     {"Avocado", 0, "Text", 1}, {"banana", 5, "Bin", 2},
      {"Blue", 1000, "Text", 3},   {"cherry", 2000, "text", 4},
  };
  using V = std::vector<int32_t>;
  struct Case { int column; uint32_t flag6; V want; };
  const Case cases[] = {
      {0, 0x2, {0, 0, 1, 1, 2}},
      {0, 0x4 | 0x8 | 0x70, {0, 1, 2, 3, 4}},  // other columns' options do not count
      {1, 0x4, {0, 0, 1, 1, 2}},
      {2, 0x8, {0, 0, 1, 2, 3}},               // type texts compare case-sensitively
      {3, 0x70, {0, 0, 1, 2, 3}},              // weeks
      {3, 0x10, {0, 0, 0, 1, 2}},              // months
      {3, 0x20, {0, 0, 0, 0, 1}},              // years
      {3, 0x30, {0, 1, 2, 3, 4}},              // days
      {3, 0x40, {0, 1, 2, 3, 4}},              // no such date mode
      {4, 0x7F, {0, 1, 2, 3, 4}},              // attributes have no groups
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Groups(rows, c.column, c.flag6), c.want) << c.column << ' ' << c.flag6;
  }
  // An empty list gives an empty result, and a single row starts at group 0.
  EXPECT_TRUE(Groups({}, 0, 0x2).empty());
  EXPECT_EQ(Groups({{"x", 0, "", 0}}, 0, 0x2), V{0});
}

}  // namespace
