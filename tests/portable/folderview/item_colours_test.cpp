/*
 * Checks which text and background colour a list cell gets. ColourOptionsFromFlags reads three
 * switches out of the option words, and ItemColours combines them with the row's attributes, its
 * group number and whether the cell is in the sort column. Background and text are decided
 * separately, each with its own flag saying whether it was set, so an unset colour must not be
 * read. The tests switch on one side at a time and check that the other stays unset.
 */
#include "folderview/portable/item_colours.h"

#include <gtest/gtest.h>

namespace {

// Gives every colour a different value, so that an expected number shows exactly which one was
// picked.
qm::ListColours Colours(uint32_t text) {
  qm::ListColours c;
  c.text = text;
  c.a = 0xA0;
  c.b = 0xB0;
  c.c = 0xC0;
  for (int i = 0; i < qm::ListColours::kRows; ++i) c.file[i] = 1 + i;  // P S H R C E = 1..6
  return c;
}

TEST(ItemColours, BackgroundBySortColumnAndGroups) {
  struct Case { bool sort_colour, alternating; int32_t group; bool in_sort; bool set; uint32_t want; };
  // With both options on, an odd group and the sort column each move the colour one step along
  // 0xA0, 0xB0, 0xC0. Group 3 in the sort column takes both steps and gets 0xC0, group 2 there
  // takes one and gets 0xB0. An option that is off adds no step.
  const Case cases[] = {
      {false, false, 0, true, false, 0},
      // Sort column colour alone: every row counts as even.
      {true, false, 1, false, true, 0xA0},  {true, false, 1, true, true, 0xB0},
      {true, false, 0, true, true, 0xB0},
      // Alternating alone: the sort column is not special.
      {false, true, 0, false, true, 0xA0},  {false, true, 1, false, true, 0xB0},
      {false, true, 1, true, true, 0xB0},   {false, true, 4, true, true, 0xA0},
      // Both: even and odd groups inside and outside the sort column.
      {true, true, 2, true, true, 0xB0},    {true, true, 3, true, true, 0xC0},
      {true, true, 3, false, true, 0xB0},   {true, true, 2, false, true, 0xA0},
  };
  for (const Case& c : cases) {
    qm::ColourOptions o;
    o.sort_column_colour = c.sort_colour;
    o.alternating = c.alternating;
    const qm::CellColours cell = qm::ItemColours(Colours(0), o, 0x20, c.group, c.in_sort);
    EXPECT_EQ(cell.set_background, c.set) << c.sort_colour << c.alternating << c.group << c.in_sort;
    // The background is compared only where it was set; the first row states no value for it.
    if (c.set) {
      EXPECT_EQ(cell.background, c.want) << c.sort_colour << c.alternating << c.group;
    }
    EXPECT_FALSE(cell.set_text);
  }
}

TEST(ItemColours, TextByFirstMatchingAttribute) {
  struct Case { uint32_t attributes; bool set; uint32_t want; };
  // The order of the tests decides when several bits are set: hidden with system, system, hidden,
  // read-only, compressed (0x800), encrypted (0x4000). So 0x2 | 0x4000 gets the hidden colour 3,
  // not 6. Archive, directory and no attributes at all leave the text alone.
  const Case cases[] = {
      {0x6, true, 1},          // hidden and system: protected
      {0x6 | 0x1, true, 1},
      {0x4, true, 2},          {0x4 | 0x1, true, 2},  // system before read-only
      {0x2, true, 3},          {0x2 | 0x4000, true, 3},
      {0x1, true, 4},          {0x1 | 0x800, true, 4},
      {0x800, true, 5},        {0x800 | 0x4000, true, 5},
      {0x4000, true, 6},
      {0x20, false, 0},        {0x10, false, 0},      {0, false, 0},
  };
  qm::ColourOptions on;
  on.by_attributes = true;
  for (const Case& c : cases) {
    const qm::CellColours cell = qm::ItemColours(Colours(0x999), on, c.attributes, 0, false);
    EXPECT_EQ(cell.set_text, c.set) << std::hex << c.attributes;
    if (c.set) {
      EXPECT_EQ(cell.text, c.want) << std::hex << c.attributes;
    }
    EXPECT_FALSE(cell.set_background);
  }
  // Off: no colour; and a colour equal to the normal text colour is not set.
  EXPECT_FALSE(qm::ItemColours(Colours(0x999), qm::ColourOptions{}, 0x2, 0, false).set_text);
  // Here the normal text is 3, the same value Colours gives to hidden files, so there is nothing
  // to set.
  EXPECT_FALSE(qm::ItemColours(Colours(3), on, 0x2, 0, false).set_text);
}

TEST(ItemColours, OptionsFromWords) {
  struct Case { uint32_t flag3, flag4, flag6; bool sort_colour, alternating, by_attributes; };
  // One bit in each word matters. The last row sets every other bit of all three words and must
  // still give no option.
  const Case cases[] = {
      {0, 0, 0, false, false, false},
      {0x2000000, 0, 0, true, false, false},
      {0, 0, 0x1, false, true, false},
      {0, 0x80000000, 0, false, false, true},
      {~0x2000000u, 0x7FFFFFFF, ~0x1u, false, false, false},
  };
  for (const Case& c : cases) {
    const qm::ColourOptions o = qm::ColourOptionsFromFlags(c.flag3, c.flag4, c.flag6);
    EXPECT_EQ(o.sort_column_colour, c.sort_colour);
    EXPECT_EQ(o.alternating, c.alternating);
    EXPECT_EQ(o.by_attributes, c.by_attributes);
  }
}

}  // namespace
