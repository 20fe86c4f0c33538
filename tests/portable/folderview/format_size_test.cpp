/*
 * Checks how byte counts become text, from complete strings down to the helpers that compute
 * hundredths and insert commas. Tables of sizes go through FormatSize with the style constants
 * below and FixtureText as the source of its texts. Expected strings that hold Japanese are
 * written in UTF-8 and pass through Sj before they are compared. Hundredths and InsertCommas are
 * then tested directly, so a rounding or grouping error can be told apart from a wrong choice of
 * unit.
 */
#include "folderview/portable/format_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/portable/folderview/display_texts_fixture.h"
#include "tests/portable/folderview/sjis.h"

namespace {

using qmtest::FixtureText;
using qmtest::Sj;

// The first two flags act as a pair. For 500 bytes the second alone gives "500 バイト" and both
// together give "500", while the first alone gives plain bytes at the large sizes too. The third
// flag adds commas and is used here only with plain bytes.
const qm::SizeStyle kStandard{false, false, false};  // 標準
const qm::SizeStyle kBelow1{false, true, false};     // 1KB未満も表示1
const qm::SizeStyle kBelow2{true, true, false};      // 1KB未満も表示2
const qm::SizeStyle kBytes{true, false, false};      // すべてバイト表示
const qm::SizeStyle kBytesCommas{true, false, true};

constexpr uint64_t kHighAllOnes = 0xFFFFFFFF00000000ull;

TEST(FormatSize, EveryStyleAtTheBoundaries) {
  struct Case {
    uint64_t size;
    const char* standard;
    const char* below1;  // UTF-8
    const char* below2;
    const char* bytes;
    const char* commas;
  };
  // The standard style rounds kilobytes up by hundredths, not by bytes: 1029 leaves 5 bytes, which
  // is .00, so it stays 1 KB, while 1030 leaves 6, which is .01, and becomes 2 KB.
  const Case cases[] = {
      {0, "0 KB", "0 バイト", "0", "0", "0"},
      {1, "1 KB", "1 バイト", "1", "1", "1"},
      {1023, "1 KB", "1023 バイト", "1023", "1023", "1,023"},
      {1024, "1 KB", "1 KB", "1 KB", "1024", "1,024"},
      {1029, "1 KB", "1 KB", "1 KB", "1029", "1,029"},
      {1030, "2 KB", "1.01 KB", "1.01 KB", "1030", "1,030"},
      {1048575, "1024 KB", "1023.99 KB", "1023.99 KB", "1048575", "1,048,575"},
      {1048576, "1.00 MB", "1.00 MB", "1.00 MB", "1048576", "1,048,576"},
      {(1ull << 30) - 1, "1023.99 MB", "1023.99 MB", "1023.99 MB", "1073741823", "1,073,741,823"},
      {5000000000ull, "4.66 GB", "4.66 GB", "4.66 GB", "5000000000", "5,000,000,000"},
      {kHighAllOnes, "16.00 EB Over", "16.00 EB Over", "16.00 EB Over", "18446744069414584320",
       "18,446,744,069,414,584,320"},
      {~0ull, "16.00 EB Over", "16.00 EB Over", "16.00 EB Over", "18446744073709551615",
       "18,446,744,073,709,551,615"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::FormatSize(c.size, kStandard, FixtureText), c.standard) << c.size;
    EXPECT_EQ(qm::FormatSize(c.size, kBelow1, FixtureText), Sj(c.below1)) << c.size;
    EXPECT_EQ(qm::FormatSize(c.size, kBelow2, FixtureText), c.below2) << c.size;
    EXPECT_EQ(qm::FormatSize(c.size, kBytes, FixtureText), c.bytes) << c.size;
    EXPECT_EQ(qm::FormatSize(c.size, kBytesCommas, FixtureText), c.commas) << c.size;
  }
}

TEST(FormatSize, DecimalsOfKilobytesAndLargerUnits) {
  struct Case {
    uint64_t size;
    qm::SizeStyle style;
    const char* text;
  };
  const Case cases[] = {
      {500, kBelow1, "500 バイト"},
      {500, kBelow2, "500"},
      {1536, kBelow1, "1.5 KB"},  // a trailing zero of kilobytes is dropped
      {1034, kBelow1, "1.01 KB"},
      {12 * 1024 + 51, kBelow1, "12.05 KB"},
      {12 * 1024 + 563, kBelow1, "12.55 KB"},
      {2 * 1048576 - 1, kBelow1, "1.99 MB"},  // never rounds up into the next whole unit
      {1ull << 40, kStandard, "1.00 TB"},
      {1ull << 50, kStandard, "1.00 PB"},
      {1ull << 60, kStandard, "1.00 EB"},
      {(1ull << 60) + (1ull << 59), kStandard, "1.50 EB"},
      {0xFFFFFFFEFFFFFFFFull, kBelow2, "15.99 EB"},
      {(1ull << 20) + 1023, kStandard, "1.00 MB"},  // below a 1024th of the unit: .00
      {1234567, kBytesCommas, "1,234,567"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qm::FormatSize(c.size, c.style, FixtureText), Sj(c.text)) << c.size;
}

TEST(Hundredths, RoundsHalfDownAndStopsAt99) {
  struct Case {
    uint32_t x;
    int h;
  };
  // The value is x * 100 / 1024: 128 gives exactly 12.5 and goes down to 12, 129 gives 12.6 and
  // goes up to 13. 1023 gives 99.9, which is held at 99 so that no carry into the whole part is
  // needed.
  const Case cases[] = {{0, 0},    {5, 0},    {6, 1},     {128, 12},
                        {129, 13}, {512, 50}, {1013, 99}, {1023, 99}};
  for (const auto& c : cases) EXPECT_EQ(qm::Hundredths(c.x), c.h) << c.x;
}

TEST(InsertCommas, GroupsInThreesFromTheRight) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {{"", ""},
                        {"1", "1"},
                        {"123", "123"},
                        {"1234", "1,234"},
                        {"123456", "123,456"},
                        {"1234567", "1,234,567"},
                        {std::string(255, '9'), ""}};
  for (const auto& c : cases) {
    std::string t = c.in;
    qm::InsertCommas(t);
    if (c.in.size() == 255) {
      // 255 digits make 85 groups and so 84 commas. This row's expected text is left empty because
      // only the length and both ends are compared.
      EXPECT_EQ(t.size(), 255u + 84u);
      EXPECT_EQ(t.substr(0, 4), "999,");
      EXPECT_EQ(t.substr(t.size() - 4), ",999");
    } else {
      EXPECT_EQ(t, c.out);
    }
  }
}

}  // namespace
