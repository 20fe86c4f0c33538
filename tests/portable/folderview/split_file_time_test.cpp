#include <gtest/gtest.h>

#include <vector>

#include "folderview/portable/format_date.h"

namespace qm {
namespace {

constexpr int64_t kTicksPerDay = 864000000000;

// Days after 1601-01-01 of known dates, with their weekdays (0 Sunday).
TEST(SplitLocalFileTime, GivesTheCalendarDateTimeAndWeekday) {
  struct Case {
    int64_t days;
    int64_t seconds;
    LocalTime expected;
  };
  const Case cases[] = {
      {0, 0, {1601, 1, 1, 1, 0, 0, 0}},                 // a Monday
      {58, 0, {1601, 2, 28, 3, 0, 0, 0}},               // 1601 is no leap year
      {59, 0, {1601, 3, 1, 4, 0, 0, 0}},
      {109207, 0, {1900, 1, 1, 1, 0, 0, 0}},            // a Monday; 1900 is no leap year
      {109207 + 59, 0, {1900, 3, 1, 4, 0, 0, 0}},
      {134774, 0, {1970, 1, 1, 4, 0, 0, 0}},            // a Thursday
      {145731, 0, {2000, 1, 1, 6, 0, 0, 0}},            // a Saturday
      {145731 + 59, 0, {2000, 2, 29, 2, 0, 0, 0}},      // 2000 is a leap year
      {148045, 79503, {2006, 5, 3, 3, 22, 5, 3}},       // Wed. 2006-05-03 22:05:03
      {154556, 86399, {2024, 2, 29, 4, 23, 59, 59}},  // Thursday, the last second
  };
  for (const Case& c : cases) {
    LocalTime t;
    ASSERT_TRUE(SplitLocalFileTime(c.days * kTicksPerDay + c.seconds * 10000000 + 9999999, &t));
    const LocalTime& e = c.expected;
    EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.weekday, t.hour, t.minute, t.second}),
              std::vector<int>({e.year, e.month, e.day, e.weekday, e.hour, e.minute, e.second}))
        << c.days;
  }
  LocalTime untouched;
  EXPECT_FALSE(SplitLocalFileTime(-1, &untouched));
  EXPECT_EQ(untouched.year, 1601);
}

}  // namespace
}  // namespace qm
