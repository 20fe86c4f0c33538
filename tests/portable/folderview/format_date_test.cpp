/*
 * Checks date formatting byte for byte against Shift_JIS texts. At and Style build the two inputs,
 * and FormatDate combines them with strings looked up by id through FixtureText. An id absent from
 * the fixture yields a "<missing ...>" text, so it shows up in the failed comparison. Cases move
 * from option combinations to month names, the clock and era limits, then to KanjiNumber and
 * broken fields.
 */
#include "folderview/portable/format_date.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/portable/folderview/display_texts_fixture.h"
#include "tests/portable/folderview/sjis.h"

namespace {

using qmtest::FixtureText;
using qmtest::Hex;
using qmtest::Sj;

// The weekday is passed in and not derived from the date, so a test that prints it must supply the
// matching number, counted from 0 for Sunday.
qm::LocalTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int wd = 0) {
  qm::LocalTime t;
  t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s, t.weekday = wd;
  return t;
}

// Option letters: J Japanese separators, E era, K short year / kanji, M month names,
// H 12-hour, N no seconds, W weekday.
qm::DateStyle Style(const char* letters) {
  // Letters may come in any order, and one without a case leaves the style unchanged.
  qm::DateStyle s;
  for (const char* p = letters; *p; ++p) {
    switch (*p) {
      case 'J': s.japanese = true; break;
      case 'E': s.era = true; break;
      case 'K': s.short_year = true; break;
      case 'M': s.month_names = true; break;
      case 'H': s.twelve_hour = true; break;
      case 'N': s.no_seconds = true; break;
      case 'W': s.weekday = true; break;
    }
  }
  return s;
}

TEST(FormatDate, OptionsOnOneDate) {
  const qm::LocalTime t = At(2006, 5, 3, 22, 5, 3, 3);  // a Wednesday
  struct Case {
    const char* style;
    const char* text;
  };
  // Options interact, so combinations matter. K alone shortens 2006 to 06, but with E and J it
  // switches the numbers to kanji. The weekday follows the date in parentheses, while M puts an
  // English one in front; E, M and W together give both.
  const Case cases[] = {
      {"", "2006/05/03 22:05:03"},
      {"JW", "2006年05月03日(水) 22時05分03秒"},
      {"E", "H18/05/03 22:05:03"},
      {"MWHN", "Wed. May 03 2006 10:05 PM"},
      {"M", " May 03 2006 22:05:03"},
      {"K", "06/05/03 22:05:03"},
      {"JK", "06年05月03日 22時05分03秒"},
      {"JN", "2006年05月03日 22時05分"},
      {"JH", "2006年05月03日 午後10時05分03秒"},
      {"EJ", "平成18年05月03日 22時05分03秒"},
      {"EJK", "平成　十八年 　五月　　三日 二十二時　　五分　　三秒"},
      {"EJKM", "平成　十八年 皐月　　　三日 二十二時　　五分　　三秒"},
      {"EJKHW", "平成　十八年 　五月　　三日(水) 午後 　十時　　五分　　三秒"},
      {"EJM", "平成18年05月03日 22時05分03秒"},  // old month names only with kanji
      {"EMW", "Wed. May 03 H18(水) 22:05:03"},
      {"W", "2006/05/03(水) 22:05:03"},
      {"EHN", "H18/05/03 10:05 PM"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qm::FormatDate(t, Style(c.style), FixtureText), Sj(c.text)) << c.style;
}

// A two-character name such as the one for January gets one full-width blank, and the
// three-character June name gets none. The day then adds its own padding to three characters,
// which is why three blanks precede the day in January but two in June.
TEST(FormatDate, OldMonthNamesArePaddedToThreeCharacters) {
  struct Case {
    int month;
    const char* text;
  };
  const Case cases[] = {
      {1, "平成　十八年 睦月　　　一日 　　〇時　　〇分　　〇秒"},
      {6, "平成　十八年 水無月　　一日 　　〇時　　〇分　　〇秒"},
      {10, "平成　十八年 神無月　　一日 　　〇時　　〇分　　〇秒"},
      {12, "平成　十八年 師走　　　一日 　　〇時　　〇分　　〇秒"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qm::FormatDate(At(2006, c.month, 1), Style("EJKM"), FixtureText), Sj(c.text))
        << c.month;
}

// Only hours past 12 are reduced, so 13 becomes 01 while noon stays 12 and midnight stays 00. In
// kanji the hour is padded to two characters here, against three on the 24-hour clock.
TEST(FormatDate, TwelveHourClock) {
  struct Case {
    int hour, minute;
    const char* style;
    const char* text;
  };
  const Case cases[] = {
      {0, 30, "H", "2006/05/03 00:30:00 AM"},  // midnight is hour 00
      {12, 0, "H", "2006/05/03 12:00:00 PM"},
      {11, 59, "HN", "2006/05/03 11:59 AM"},
      {13, 1, "JH", "2006年05月03日 午後01時01分00秒"},
      {0, 0, "EJKH", "平成　十八年 　五月　　三日 午前 　〇時　　〇分　　〇秒"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qm::FormatDate(At(2006, 5, 3, c.hour, c.minute), Style(c.style), FixtureText),
              Sj(c.text))
        << c.hour << ":" << c.minute << " " << c.style;
}

// Pairs of neighbouring days pin the era changes: January 7, 1989 is still year 64, and the next
// day is year 1. A first year in the two newest eras uses a special character instead of a number
// when J is set. Earlier eras keep their full name and two-digit year under all three styles, even
// with slashes or kanji.
TEST(FormatDate, EraBoundaries) {
  struct Case {
    int y, m, d;
    const char* era;
    const char* japanese;
    const char* kanji;
  };
  // era: option E; japanese: EJ; kanji: EJK (dates only: the time part is cut off below).
  const Case cases[] = {
      {1989, 1, 7, "S64/01/07", "昭和64年 01月07日", "昭和六十四年 　一月　　七日"},
      {1989, 1, 8, "H01/01/08", "平成　　元年 01月08日", "平成　　元年 　一月　　八日"},
      {1989, 12, 31, "H01/12/31", "平成　　元年 12月31日", "平成　　元年 十二月三十一日"},
      {1990, 1, 1, "H02/01/01", "平成02年01月01日", "平成　　二年 　一月　　一日"},
      {2087, 1, 1, "H99/01/01", "平成99年01月01日", "平成九十九年 　一月　　一日"},
      {1988, 12, 31, "S63/12/31", "昭和63年12月31日", "昭和六十三年 十二月三十一日"},
      {1927, 1, 1, "S02/01/01", "昭和02年01月01日", "昭和　　二年 　一月　　一日"},
      {1926, 12, 25, "S01/12/25", "昭和　　元年 12月25日", "昭和　　元年 十二月二十五日"},
      {1926, 12, 24, "大正15年/12/24", "大正15年12月24日", "大正15年十二月二十四日"},
      {1925, 12, 31, "大正14年/12/31", "大正14年12月31日", "大正14年十二月三十一日"},
      {1912, 7, 30, "大正01年/07/30", "大正01年07月30日", "大正01年　七月　三十日"},
      {1912, 7, 29, "明治45年/07/29", "明治45年07月29日", "明治45年　七月二十九日"},
      {1868, 1, 1, "明治01年/01/01", "明治01年01月01日", "明治01年　一月　　一日"},
      {1867, 12, 31, "慶応03年/12/31", "慶応03年12月31日", "慶応03年十二月三十一日"},
      {1688, 1, 1, "元禄01年/01/01", "元禄01年01月01日", "元禄01年　一月　　一日"},
      {1601, 1, 1, "慶長06年/01/01", "慶長06年01月01日", "慶長06年　一月　　一日"},
  };
  // The last space separates date and time, since the date may contain one itself. This needs a
  // 24-hour style: AM or PM would add a later space. Full-width blanks are other bytes and do not
  // match.
  const auto date_only = [](std::string text) { return text.substr(0, text.rfind(' ')); };
  for (const auto& c : cases) {
    const qm::LocalTime t = At(c.y, c.m, c.d);
    EXPECT_EQ(date_only(qm::FormatDate(t, Style("E"), FixtureText)), Sj(c.era))
        << c.y << c.m << c.d;
    EXPECT_EQ(date_only(qm::FormatDate(t, Style("EJN"), FixtureText)), Sj(c.japanese))
        << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(date_only(qm::FormatDate(t, Style("EJKN"), FixtureText)), Sj(c.kanji))
        << c.y << "-" << c.m << "-" << c.d << " "
        << Hex(qm::FormatDate(t, Style("EJKN"), FixtureText));
  }
}

// The width is a minimum in double-byte characters and never cuts: 64 takes three at either width.
// At width 2, 11 fills the field without a blank, but 20 still keeps one. Values outside 0 to 99
// are spelled digit by digit without padding, as 100 and -3 show.
TEST(KanjiNumber, WidthsTwoAndThree) {
  struct Case {
    int n;
    const char* w3;
    const char* w2;
  };
  const Case cases[] = {
      {0, "　　〇", "　〇"},     {7, "　　七", "　七"},    {10, "　　十", "　十"},
      {11, "　十一", "十一"},    {18, "　十八", "十八"},   {20, "　二十", "　二十"},
      {90, "　九十", "　九十"},  {64, "六十四", "六十四"}, {99, "九十九", "九十九"},
      {100, "一〇〇", "一〇〇"}, {-3, "-三", "-三"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::KanjiNumber(c.n, 3), Sj(c.w3)) << c.n;
    EXPECT_EQ(qm::KanjiNumber(c.n, 2), Sj(c.w2)) << c.n;
  }
}

TEST(FormatDate, OutOfRangeFieldsGiveTextNotACrash) {
  // A broken record (month 13, weekday 9, year 30827) still formats inside the buffer.
  const qm::LocalTime t = At(30827, 13, 40, 25, 61, 61, 9);
  // These styles use the month and weekday to pick strings, where 13 and 9 have no entry. Only a
  // non-empty result is required of them; the plain style below is pinned exactly, as it prints
  // the fields unclamped and lets the year grow to five digits.
  for (const char* style : {"", "JW", "EJKMW", "MW", "EJKHW"})
    EXPECT_FALSE(qm::FormatDate(t, Style(style), FixtureText).empty()) << style;
  EXPECT_EQ(qm::FormatDate(t, Style(""), FixtureText), "30827/13/40 25:61:61");
}

}  // namespace
