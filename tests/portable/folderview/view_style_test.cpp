/*
 * Checks the text forms in which a folder view is stored, and the helpers around them. A view code
 * has optional order digits, a keyword for the view mode, then column, sort direction and widths;
 * a column layout is a plain string of digits with a fixed length. Encoding replaces values that
 * would not read back, and decoding writes over a view the caller has already filled, so what that
 * view held before shows wherever a field is unusable. The remaining tests cover the repair of
 * columns and the mapping from commands and options to list styles.
 */
#include "folderview/portable/view_style.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_ids.h"

namespace {

using qm::ViewDecode;
using qm::ViewStyle;

// Both vectors are read without a bounds check, so each must have at least kColumnCount entries.
ViewStyle View(uint32_t style, int column, uint32_t flags, std::vector<int32_t> widths,
               std::vector<int32_t> order = {0, 1, 2, 3, 4}) {
  ViewStyle v;
  v.style = style;
  v.sort_column = column;
  v.flags = flags;
  for (int i = 0; i < qm::kColumnCount; ++i) {
    v.widths[i] = widths[i];
    v.order[i] = order[i];
  }
  return v;
}

void ExpectSameView(const ViewStyle& got, const ViewStyle& want, const std::string& label) {
  EXPECT_EQ(got.style, want.style) << label;
  EXPECT_EQ(got.sort_column, want.sort_column) << label;
  EXPECT_EQ(got.flags, want.flags) << label;
  for (int i = 0; i < qm::kColumnCount; ++i) {
    EXPECT_EQ(got.widths[i], want.widths[i]) << label << " width " << i;
    EXPECT_EQ(got.order[i], want.order[i]) << label << " order " << i;
  }
}

// The code for small icons splits into 10234, LV_SICO, column 3, direction 1, then widths 0001,
// 080, 120, 120 and 080. Column 0 gets four digits and the others three, so 1000 in a later column
// is written as 999. The order digits are left out when the order is the natural one. Width 0 is
// valid in columns 1 to 4 but not in column 0, where it becomes 120.
TEST(EncodeViewStyle, WritesEachField) {
  struct Case { ViewStyle view; const char* want; };
  const Case cases[] = {
      {ViewStyle{}, "LV_REPORT000120080120120080"},
      {View(qm::kStyleDetails, 0, 1, {120, 80, 120, 120, 80}), "LV_REPORT010120080120120080"},
      {View(qm::kStyleLargeIcons, 1, 2 | 0x100, {200, 0, 5, 999, 1}), "LV_ICL120200000005999001"},
      {View(qm::kStyleSmallIcons, 3, 1, {1, 80, 120, 120, 80}, {1, 0, 2, 3, 4}),
       "10234LV_SICO310001080120120080"},
      {View(qm::kStyleList, 4, 2 | 0x80, {9999, 1000, 9999, 80, 80}, {4, 3, 2, 1, 0}),
       "43210LV_LIST429999999999080080"},  // only the folder lock selects the locked keyword
      {View(qm::kStyleList, 4, 0x180, {120, 80, 120, 120, 80}), "LV_LISL400120080120120080"},
      {View(qm::kStyleDetails, 2, 0x100 | 3, {120, 80, 120, 120, 80}),
       "LV_REPORL200120080120120080"},  // direction 3 is no direction
      // Values that would not read back are written as the built-in defaults.
      {View(qm::kStyleDetails, 7, 1, {0, -5, 10000, 120, 80}, {0, 0, 2, 3, 4}),
       "LV_REPORT010120080120120080"},
      {View(0x12345678, 0, 1, {120, 80, 120, 120, 80}), "LV_REPORT010120080120120080"},
  };
  for (const Case& c : cases) EXPECT_EQ(qm::EncodeViewStyle(c.view), c.want);
}

TEST(DecodeViewStyle, RoundTripsEveryField) {
  const uint32_t styles[] = {qm::kStyleLargeIcons, qm::kStyleSmallIcons, qm::kStyleList,
                             qm::kStyleDetails};
  // These widths stay within what the digits can hold, 9999 for column 0 and 999 for the rest;
  // larger ones would be cut and could not round trip.
  const std::vector<std::vector<int32_t>> widths = {
      {120, 80, 120, 120, 80}, {1, 0, 0, 0, 0}, {9999, 999, 999, 999, 999}, {999, 1, 2, 3, 4}};
  const std::vector<std::vector<int32_t>> orders = {
      {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {1, 0, 2, 3, 4}, {0, 2, 4, 1, 3}};
  for (uint32_t style : styles) {
    // The two lock bits are tested together because one locked keyword stands for both: decoding
    // it sets 0x180, so a view with 0x100 alone would come back different.
    for (uint32_t locks : {0u, 0x180u}) {
      for (int column = 0; column < 5; ++column) {
        for (uint32_t direction : {0u, 1u, 2u}) {
          for (size_t k = 0; k < widths.size(); ++k) {
            const ViewStyle v = View(style, column, locks | direction, widths[k], orders[k]);
            const std::string code = qm::EncodeViewStyle(v);
            // It has to start with the natural order, as that order is not written into the code
            // and so cannot be restored from it.
            ViewStyle back;  // the defaults
            EXPECT_EQ(qm::DecodeViewStyle(code, back), ViewDecode::kFull) << code;
            ExpectSameView(back, v, code);
          }
        }
      }
    }
  }
}

// The tail length alone decides how widths are read: 18 characters mean a four-digit column 0, 17
// mean three digits, and with other lengths only the mode counts. In the tail 1xa5b0c02d00a3xyz
// the column is 1, the direction x reads as 0, and the widths are a5b, 0c0, 2d0, 0a3 and xyz,
// giving 5, 0, 20, 3 and 0. The order 4321x keeps the old last entry 4, so a decoded order can
// name a column twice.
TEST(DecodeViewStyle, ReadsModeOnlyCodesAndTails) {
  const ViewStyle d{};  // defaults: details, widths 120 80 120 120 80, order 0 1 2 3 4
  struct Case { const char* code; ViewDecode want; ViewStyle view; };
  const Case cases[] = {
      {"LV_ICL", ViewDecode::kModeOnly, View(qm::kStyleLargeIcons, 0, 0x180, {120, 80, 120, 120, 80})},
      {"lv_sico", ViewDecode::kModeOnly, View(qm::kStyleSmallIcons, 0, 0, {120, 80, 120, 120, 80})},
      {"Lv_Lisl", ViewDecode::kModeOnly, View(qm::kStyleList, 0, 0x180, {120, 80, 120, 120, 80})},
      {"LV_REPORL", ViewDecode::kModeOnly, View(qm::kStyleDetails, 0, 0x180, {120, 80, 120, 120, 80})},
      // 18-character tail: four-digit width 0.
      {"LV_LIST121234001002003004", ViewDecode::kFull, View(qm::kStyleList, 1, 2, {1234, 1, 2, 3, 4})},
      // 17-character tail: three-digit width 0.
      {"LV_ICO21555001002003004", ViewDecode::kFull, View(qm::kStyleLargeIcons, 2, 1, {555, 1, 2, 3, 4})},
      // Tails of other lengths leave column, direction and widths at the defaults.
      {"LV_ICO2155500100200300", ViewDecode::kModeOnly, View(qm::kStyleLargeIcons, 0, 0, {120, 80, 120, 120, 80})},
      {"LV_ICO2155500100200300400", ViewDecode::kModeOnly, View(qm::kStyleLargeIcons, 0, 0, {120, 80, 120, 120, 80})},
      {"LV_ICO215550010020030040x5", ViewDecode::kModeOnly, View(qm::kStyleLargeIcons, 0, 0, {120, 80, 120, 120, 80})},
      // A leading digit 0 to 4 starts the order digits.
      {"30124LV_REPORT010120080120120080", ViewDecode::kFull,
       View(qm::kStyleDetails, 0, 1, {120, 80, 120, 120, 80}, {3, 0, 1, 2, 4})},
      // Non-digits inside a field are skipped; an empty width 0 keeps the old value.
      {"LV_REPORT1xa5b0c02d00a3xyz", ViewDecode::kFull, View(qm::kStyleDetails, 1, 0, {5, 0, 20, 3, 0})},
      {"LV_REPORTz2abcd080080080080", ViewDecode::kFull, View(qm::kStyleDetails, 0, 2, {120, 80, 80, 80, 80})},
      // Out-of-range column and direction read as 0; order digits out of range keep the old.
      {"LV_REPORT790120080120120080", ViewDecode::kFull, View(qm::kStyleDetails, 0, 0, {120, 80, 120, 120, 80})},
      {"4x9a0LV_LIST", ViewDecode::kModeOnly, View(qm::kStyleList, 0, 0, {120, 80, 120, 120, 80}, {4, 1, 2, 3, 0})},
      {"4321xLV_LIST", ViewDecode::kModeOnly, View(qm::kStyleList, 0, 0, {120, 80, 120, 120, 80}, {4, 3, 2, 1, 4})},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, since decoding keeps old values for unusable fields and would
    // otherwise carry them over from the case before.
    ViewStyle v = d;
    EXPECT_EQ(qm::DecodeViewStyle(c.code, v), c.want) << c.code;
    ExpectSameView(v, c.view, c.code);
  }
}

// In 0123LV_ICO the leading 0 announces five order characters, which takes the L as well and
// leaves V_ICO, no keyword. In 5LV_ICO the 5 starts no order, so the keyword is not at the front.
// The starting view differs from the defaults in every field, which would reveal an unwanted
// reset.
TEST(DecodeViewStyle, RejectsCodesWithoutKeyword) {
  const char* codes[] = {"", "LV_", "LV_REPOR", "REPORT010120080120120080", "5LV_ICO", "9",
                         "0123", "01234", "0123LV_ICO", " LV_ICO", "LV-ICO"};
  for (const char* code : codes) {
    ViewStyle v = View(qm::kStyleList, 3, 0x2, {10, 20, 30, 40, 50}, {4, 3, 2, 1, 0});
    EXPECT_EQ(qm::DecodeViewStyle(code, v), ViewDecode::kRejected) << '"' << code << '"';
    // Details view is assumed; nothing else is taken from the code.
    ExpectSameView(v, View(qm::kStyleDetails, 3, 0x2, {10, 20, 30, 40, 50}, {4, 3, 2, 1, 0}), code);
  }
}

// A locked keyword sets the lock bits but an unlocked one does not clear them. The direction in
// the low bits is replaced even by a code without a tail, here from 2 to 0.
TEST(DecodeViewStyle, KeepsOtherFlagBitsAndUnlockedCodesDoNotUnlock) {
  ViewStyle v;
  v.flags = 0x80000000u | 0x180 | 2;
  EXPECT_EQ(qm::DecodeViewStyle("LV_ICO", v), ViewDecode::kModeOnly);
  EXPECT_EQ(v.flags, 0x80000000u | 0x180);  // direction 0, the rest untouched
}

TEST(DecodeViewStyle, LongAndBrokenInputIsSafe) {
  // The string with the embedded zero byte needs its explicit length of 8, or it would end at that
  // byte. Its literal is split so that the digit 1 does not become part of the octal escape.
  const std::string junk[] = {std::string(600, '4'), "LV_REPORT" + std::string(600, '9'),
                              "0000" + std::string(1, '\x82'), std::string("LV_ICO\0" "1", 8),
                              "43210LV_SICL" + std::string(17, '\xFF')};
  // The return value does not matter here, only that the view stays within its ranges. The order
  // is checked entry by entry because duplicates are allowed at this stage.
  for (const std::string& code : junk) {
    ViewStyle v;
    qm::DecodeViewStyle(code, v);
    EXPECT_TRUE(qm::IsViewModeStyle(v.style));
    EXPECT_GE(v.sort_column, 0);
    EXPECT_LT(v.sort_column, qm::kColumnCount);
    for (int i = 0; i < qm::kColumnCount; ++i) {
      EXPECT_TRUE(qm::ValidColumnWidth(i, v.widths[i]));
      EXPECT_TRUE(qm::ValidColumnOrderEntry(v.order[i]));
    }
  }
}

// A layout has 21 characters: five order digits, four for column 0 and three for each other
// column. Unlike a view code it includes the natural order. The first text splits into 01234,
// 1234, 999, 000, 045 and 999, with the width 1000 cut to 999.
TEST(ColumnLayout, WritesAllFieldsAndReadsBack) {
  const int32_t widths[] = {1234, 1000, 0, 45, 999};
  const int32_t order[] = {0, 1, 2, 3, 4};
  EXPECT_EQ(qm::EncodeColumnLayout(widths, order), "012341234999000045999");
  const int32_t widths2[] = {7, 8, 9, 10, 11};
  const int32_t order2[] = {2, 1, 0, 4, 3};
  const std::string text = qm::EncodeColumnLayout(widths2, order2);
  EXPECT_EQ(text, "210430007008009010011");
  int32_t w[5] = {120, 80, 120, 120, 80}, o[5] = {0, 1, 2, 3, 4};
  ASSERT_TRUE(qm::DecodeColumnLayout(text, w, o));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(w[i], widths2[i]);
    EXPECT_EQ(o[i], order2[i]);
  }
}

// A text of 20 or 22 characters is refused as a whole and changes nothing. With the right length
// each field is judged alone: in the fourth case 0000 leaves column 0 at 120, while 00a, 12b, 1cc
// and 0dd read as 0, 12, 1 and 0. Fields made up of letters count as 0, which column 0 refuses and
// the others accept.
TEST(ColumnLayout, BadTextKeepsOldValues) {
  struct Case { const char* text; bool ok; std::vector<int32_t> widths; std::vector<int32_t> order; };
  const Case cases[] = {
      {"", false, {120, 80, 120, 120, 80}, {0, 1, 2, 3, 4}},
      {"01234012008012012008", false, {120, 80, 120, 120, 80}, {0, 1, 2, 3, 4}},
      {"0123401200801201200800", false, {120, 80, 120, 120, 80}, {0, 1, 2, 3, 4}},
      // Width 0 of zero, an order digit 7 and letters: those fields keep their values.
      {"71234000000a12b1cc0dd", true, {120, 0, 12, 1, 0}, {0, 1, 2, 3, 4}},
      {"43210xxxxxxxxxxxxxxxx", true, {120, 0, 0, 0, 0}, {4, 3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    int32_t w[5] = {120, 80, 120, 120, 80}, o[5] = {0, 1, 2, 3, 4};
    EXPECT_EQ(qm::DecodeColumnLayout(c.text, w, o), c.ok) << c.text;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(w[i], c.widths[i]) << c.text << " width " << i;
      EXPECT_EQ(o[i], c.order[i]) << c.text << " order " << i;
    }
  }
}

// A bad width takes the given default for its column, and if that is bad too, the built-in one: -7
// with default -3 ends as 80. Order entries are replaced first and checked for duplicates
// afterwards. In the last case 7 becomes the default 3, which is already there, so the whole order
// falls back to 0 1 2 3 4.
TEST(SanitiseColumns, InvalidValuesBecomeDefaults) {
  struct Case {
    std::vector<int32_t> widths, order, default_widths, default_order, want_widths, want_order;
  };
  const Case cases[] = {
      {{0, -1, 10000, 5, 9999}, {0, 1, 2, 3, 4}, {130, 70, 60, 50, 40}, {0, 1, 2, 3, 4},
       {130, 70, 60, 5, 9999}, {0, 1, 2, 3, 4}},
      // The default width of column 0 is itself invalid: 120.
      {{0, 1, 1, 1, 1}, {0, 1, 2, 3, 4}, {0, 70, 60, 50, 40}, {0, 1, 2, 3, 4},
       {120, 1, 1, 1, 1}, {0, 1, 2, 3, 4}},
      {{5, 1, 1, 1, -7}, {9, 1, 2, 3, -1}, {120, 80, 120, 120, -3}, {4, 1, 2, 3, 0},
       {5, 1, 1, 1, 80}, {4, 1, 2, 3, 0}},
      // An order that names a column twice cannot go to the header: natural order.
      {{5, 1, 1, 1, 1}, {0, 0, 2, 3, 4}, {120, 80, 120, 120, 80}, {0, 1, 2, 3, 4},
       {5, 1, 1, 1, 1}, {0, 1, 2, 3, 4}},
      {{5, 1, 1, 1, 1}, {3, 1, 2, 7, 4}, {120, 80, 120, 120, 80}, {0, 1, 2, 3, 4},
       {5, 1, 1, 1, 1}, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    ViewStyle defaults = View(qm::kStyleDetails, 0, 0, c.default_widths, c.default_order);
    int32_t w[5], o[5];
    for (int i = 0; i < 5; ++i) {
      w[i] = c.widths[i];
      o[i] = c.order[i];
    }
    qm::SanitiseColumns(w, o, defaults);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(w[i], c.want_widths[i]) << i;
      EXPECT_EQ(o[i], c.want_order[i]) << i;
    }
  }
}

// The style word is matched as a whole. 0x50800340 has the same low two bits as large icons but
// lacks bit 0x8, so it is no view mode. An unknown command or style maps to 0.
TEST(ViewModes, CommandsAndStyles) {
  struct Case { int command; uint32_t style; };
  const Case cases[] = {{CMD_VIEW_LARGE_ICONS, 0x50800348}, {CMD_VIEW_SMALL_ICONS, 0x5080034A},
                        {CMD_VIEW_LIST, 0x5080034B}, {CMD_VIEW_DETAILS, 0x50800349}};
  for (const Case& c : cases) {
    EXPECT_EQ(qm::ViewStyleOfCommand(c.command), c.style);
    EXPECT_EQ(qm::ViewCommandOfStyle(c.style), c.command);
    EXPECT_TRUE(qm::IsViewModeStyle(c.style));
  }
  EXPECT_EQ(qm::ViewStyleOfCommand(CMD_SORT_BY_NAME), 0u);
  EXPECT_EQ(qm::ViewCommandOfStyle(0x50800340), 0);
  EXPECT_FALSE(qm::IsViewModeStyle(0x50800340));
}

// The results are extended styles of the Windows list view: 0x1 grid lines, 0x4 check boxes, 0x10
// header drag and drop, 0x20 full row selection and 0x400 info tips. Grid and row selection appear
// in details view only, check boxes in icon view too, and the no_tips bit takes 0x400 away.
TEST(ListExtendedStyle, DetailsOnlyOptionsAndTips) {
  struct Case { uint32_t style, flag3, flag4, flag6, want; };
  // Each option is read from its own word: grid and row from flag3, checks from flag4, no_tips
  // from flag6. The same bit in another word is not the same option.
  const uint32_t grid = 0x800000, row = 0x1000000, checks = 0x10000000, no_tips = 0x400000;
  const Case cases[] = {
      {qm::kStyleDetails, 0, 0, 0, 0x10 | 0x400},
      {qm::kStyleDetails, grid | row, 0, 0, 0x10 | 0x400 | 0x1 | 0x20},
      {qm::kStyleList, grid | row, 0, 0, 0x10 | 0x400},
      {qm::kStyleLargeIcons, grid, checks, no_tips, 0x10 | 0x4},
      {qm::kStyleDetails, row, checks, no_tips, 0x10 | 0x4 | 0x20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qm::ListExtendedStyle(c.style, c.flag3, c.flag4, c.flag6), c.want)
        << std::hex << c.style << ' ' << c.flag3 << ' ' << c.flag4 << ' ' << c.flag6;
  }
}

}  // namespace
