/*
 * Checks that each place that shows file details derives its style from its own option bits, and
 * that such a style then controls an entry's texts. Option words go into the style functions, and
 * EntryTexts combines the resulting style with size, time, attribute bits and the fixture's string
 * lookup.
 */
#include "folderview/portable/file_info_texts.h"

#include <gtest/gtest.h>

#include "tests/portable/folderview/display_texts_fixture.h"
#include "tests/portable/folderview/sjis.h"

namespace {

using qmtest::FixtureText;
using qmtest::Sj;

TEST(FormatAttributes, LettersInFixedOrder) {
  struct Case {
    uint32_t bits;
    const char* text;
  };
  // Letters follow ascending bit order: 0x21 is 0x1 plus 0x20, so R then A. The directory bit 0x10
  // has no letter, and the all-ones case shows that other bits add nothing.
  const Case cases[] = {
      {0, ""},    {0x21, "RA"},   {0x1 | 0x2 | 0x4 | 0x20 | 0x800 | 0x4000, "RHSACE"},
      {0x10, ""}, {0x4800, "CE"}, {0xFFFFFFFF, "RHSACE"}};
  for (const auto& c : cases) EXPECT_EQ(qm::FormatAttributes(c.bits), c.text) << c.bits;
}

TEST(StyleSets, EachUseReadsItsOwnBits) {
  qm::OptionWords s;
  s.flag2 = 0x80000000;             // list: below-1KB
  s.flag3 = 0x8 | 0x200;            // list: Japanese separators, weekday
  s.flag4 = 0x1000000;              // export bytes: commas
  s.flag5 = 0x400000 | 0x10000000;  // overwrite: bytes, month names
  s.flag6 = 0x100;                  // tooltip: commas
  const qm::FormatStyle list = qm::ListColumnStyle(s);
  EXPECT_TRUE(list.size.below_1kb);
  EXPECT_FALSE(list.size.bytes || list.size.commas);
  EXPECT_TRUE(list.date.japanese && list.date.weekday);
  EXPECT_FALSE(list.date.era || list.date.month_names || list.date.no_seconds);

  // The export style takes its date options from flag3 like the list, but must ignore the list's
  // below-1KB bit in flag2.
  const qm::FormatStyle export_bytes = qm::ExportBytesStyle(s);
  EXPECT_TRUE(export_bytes.size.bytes && export_bytes.size.commas);
  EXPECT_FALSE(export_bytes.size.below_1kb);
  EXPECT_TRUE(export_bytes.date.japanese);

  const qm::FormatStyle overwrite = qm::OverwriteStyle(s);
  EXPECT_TRUE(overwrite.size.bytes && overwrite.date.month_names);
  EXPECT_FALSE(overwrite.size.below_1kb || overwrite.date.japanese);

  const qm::FormatStyle tip = qm::TooltipStyle(s);
  EXPECT_TRUE(tip.size.commas && !tip.size.bytes && !tip.dates);
  const qm::FormatStyle bar = qm::StatusBarStyle();
  EXPECT_TRUE(bar.size.below_1kb && !bar.size.bytes && !bar.dates);
}

TEST(EntryTexts, FoldersGetNoSizeText) {
  qm::LocalTime t;
  t.year = 2006, t.month = 5, t.day = 3, t.hour = 22, t.minute = 5, t.second = 3, t.weekday = 3;
  qm::OptionWords s;
  s.flag3 = 0x8;
  const qm::FormatStyle style = qm::ListColumnStyle(s);
  const qm::FileEntryTexts file = qm::EntryTexts(1536, t, 0x21, style, FixtureText);
  EXPECT_EQ(file.size, "2 KB");
  EXPECT_EQ(file.date, Sj("2006年05月03日 22時05分03秒"));
  EXPECT_EQ(file.attributes, "RA");
  // The directory bit 0x10 empties the size text, yet the date must stay the same as the file's.
  const qm::FileEntryTexts folder = qm::EntryTexts(0, t, 0x10, style, FixtureText);
  EXPECT_EQ(folder.size, "");
  EXPECT_EQ(folder.date, file.date);
  // Tooltip styles have dates off, so even a valid time gives an empty date.
  EXPECT_EQ(qm::EntryTexts(5, t, 0, qm::TooltipStyle(s), FixtureText).date, "");
}

}  // namespace
