/*
 * Builds date and time texts from split local time fields, with Japanese parts as Shift_JIS bytes.
 * FormatDate is the entry: with no style flag set it writes a fixed numeric form, otherwise
 * YearPart makes the year, DatePart sets it before or after month and day, and TimePart follows
 * after a blank. Words and patterns come through the texts callback, kanji numerals from
 * KanjiNumber, and era years before Showa from EraTableYear. SplitLocalFileTime stands apart and
 * fills a LocalTime from a tick count. Nothing is kept between calls; the tables are constant.
 */
#include "folderview/portable/format_date.h"

namespace qm {

namespace {

// Shift_JIS bytes; note that 十 (0x8F 0x5C) and 元禄 end in a byte equal to '\\'.
constexpr const char* kKanjiDigits[] = {"\x81\x5a", "\x88\xea", "\x93\xf1", "\x8e\x4f",
                                        "\x8e\x6c", "\x8c\xdc", "\x98\x5a", "\x8e\xb5",
                                        "\x94\xaa", "\x8b\xe3"};  // 〇一二三四五六七八九
constexpr const char* kKanjiTen = "\x8f\x5c";                     // 十
constexpr const char* kWideBlank = "\x81\x40";                    // U+3000
constexpr const char* kTaisho = "\x91\xe5\x90\xb3";               // 大正

// A table row: the era name and the year that counts as its year 1. Rows must stay in ascending
// order, because EraTableYear keeps the last one that has begun.
struct Era {
  const char* name;
  int first_year;
};

// Pre-Meiji eras change on 1 January of their first year.
constexpr Era kEras[] = {
    {"\x8c\x63\x92\xb7", 1596},  // 慶長
    {"\x8c\xb3\x98\x61", 1615},  // 元和
    {"\x8a\xb0\x89\x69", 1624},  // 寛永
    {"\x90\xb3\x95\xdb", 1644},  // 正保
    {"\x8c\x63\x88\xc0", 1648},  // 慶安
    {"\x8f\xb3\x89\x9e", 1652},  // 承応
    {"\x96\xbe\x97\xef", 1655},  // 明暦
    {"\x96\x9c\x8e\xa1", 1658},  // 万治
    {"\x8a\xb0\x95\xb6", 1661},  // 寛文
    {"\x89\x84\x95\xf3", 1673},  // 延宝
    {"\x93\x56\x98\x61", 1681},  // 天和
    {"\x92\xe5\x8b\x9d", 1684},  // 貞享
    {"\x8c\xb3\x98\x5c", 1688},  // 元禄
    {"\x95\xf3\x89\x69", 1704},  // 宝永
    {"\x90\xb3\x93\xbf", 1711},  // 正徳
    {"\x8b\x9d\x95\xdb", 1716},  // 享保
    {"\x8c\xb3\x95\xb6", 1736},  // 元文
    {"\x8a\xb0\x95\xdb", 1741},  // 寛保
    {"\x89\x84\x8b\x9d", 1744},  // 延享
    {"\x8a\xb0\x89\x84", 1748},  // 寛延
    {"\x95\xf3\x97\xef", 1751},  // 宝暦
    {"\x96\xbe\x98\x61", 1764},  // 明和
    {"\x88\xc0\x89\x69", 1772},  // 安永
    {"\x93\x56\x96\xbe", 1781},  // 天明
    {"\x8a\xb0\x90\xad", 1789},  // 寛政
    {"\x8b\x9d\x98\x61", 1801},  // 享和
    {"\x95\xb6\x89\xbb", 1804},  // 文化
    {"\x95\xb6\x90\xad", 1818},  // 文政
    {"\x93\x56\x95\xdb", 1830},  // 天保
    {"\x8d\x4f\x89\xbb", 1844},  // 弘化
    {"\x89\xc3\x89\x69", 1848},  // 嘉永
    {"\x88\xc0\x90\xad", 1854},  // 安政
    {"\x96\x9c\x89\x84", 1860},  // 万延
    {"\x95\xb6\x8b\x76", 1861},  // 文久
    {"\x8c\xb3\x8e\xa1", 1864},  // 元治
    {"\x8c\x63\x89\x9e", 1865},  // 慶応
    {"\x96\xbe\x8e\xa1", 1868},  // 明治
};

// Comparable date number.
int DateKey(int year, int month, int day) {
  // 8 January 1989 becomes 19890108, so comparing two keys as integers compares the dates in
  // calendar order.
  return year * 10000 + month * 100 + day;
}

std::string TwoDigits(int n) {
  return Printf("%02d", n);
}

// Does not look at s.japanese: YearPart tests that itself, while DatePart and TimePart ask only
// once their non-Japanese case is done.
bool KanjiStyle(const DateStyle& s) {
  return s.era && s.short_year;
}

// With era years the tests run from the newest era to the oldest, and each relies on the ones
// above having returned. Reordering them would put dates into the wrong era.
std::string YearPart(const LocalTime& t, const DateStyle& s, TextSource texts) {
  if (!s.era) {
    std::string y = s.short_year ? TwoDigits(t.year % 100) : Printf("%04d", t.year);
    if (s.japanese) y += texts(kTextYear);
    return y;
  }
  const int key = DateKey(t.year, t.month, t.day);
  const bool kanji = s.japanese && KanjiStyle(s);
  // Showa and Heisei: "H18" / "平成18年", the first year written 元 in the Japanese style.
  const auto modern = [&](char letter, unsigned format, int year, bool first) -> std::string {
    if (!s.japanese) return std::string(1, letter) + TwoDigits(year);
    // A first year has a word in place of the number and carries the trailing blank in both number
    // styles.
    if (first) return FormatLoaded(texts(format), texts(kTextGannen).c_str()) + " ";
    const std::string number = kanji ? KanjiNumber(year, 3) : TwoDigits(year);
    return FormatLoaded(texts(format), number.c_str()) + (kanji ? " " : "");
  };
  // 2006 - 1988 = 18, which gives "H18". Only 1989 and 1926 are divided within the year and need
  // the full date key.
  if (t.year > 1989) return modern('H', kTextHeisei, t.year - 1988, false);
  if (key >= DateKey(1989, 1, 8)) return modern('H', kTextHeisei, 1, true);
  // The first seven days of 1989 are still Showa 64.
  if (key >= DateKey(1989, 1, 1)) {
    if (!s.japanese) return "S64";
    return FormatLoaded(texts(kTextShowa), (kanji ? KanjiNumber(64, 3) : TwoDigits(64)).c_str()) +
           " ";
  }
  if (t.year >= 1927) return modern('S', kTextShowa, t.year - 1925, false);
  // Showa 1 lasts only from 25 to 31 December 1926, so 1927 is already year 2 (1927 - 1925).
  if (key >= DateKey(1926, 12, 25)) return modern('S', kTextShowa, 1, true);
  std::string era;
  int year = 0;
  // The result needs no test: dates from 25 December 1926 on have returned above, so both outputs
  // are filled.
  EraTableYear(t, &era, &year);
  return era + TwoDigits(year) + texts(kTextYear);
}

std::string DatePart(const LocalTime& t, const DateStyle& s, const std::string& y,
                     TextSource texts) {
  // Month and weekday are added to text ids below, so a value out of range falls back to January
  // or Sunday instead of picking an unrelated text. The numeric forms still print t.month as it
  // is.
  const int month = (t.month >= 1 && t.month <= 12) ? t.month : 1;
  const int weekday = (t.weekday >= 0 && t.weekday <= 6) ? t.weekday : 0;
  std::string d;
  if (!s.japanese) {
    if (s.month_names) {
      const std::string m = FormatLoaded(texts(kTextMonth1 + month - 1), t.day);
      // The one form in which the year comes after the day.
      d = (s.weekday ? texts(kTextWeekdayEn + weekday) : std::string()) + m + y;
    } else {
      d = y + Printf("/%02d/%02d", t.month, t.day);
    }
  } else if (KanjiStyle(s)) {
    const std::string day = KanjiNumber(t.day, 3);
    if (s.month_names) {
      // Day 5 is two blanks and a digit from KanjiNumber; a third blank goes in front except in
      // months 6 and 10.
      const std::string padded = (month == 6 || month == 10) ? day : kWideBlank + day;
      d = y + FormatLoaded(texts(kTextOldMonth1 + month - 1), padded.c_str());
    } else {
      d = y + FormatLoaded(texts(kTextMonthDay), KanjiNumber(t.month, 2).c_str(), day.c_str());
    }
  } else {
    d = y +
        FormatLoaded(texts(kTextMonthDay), TwoDigits(t.month).c_str(), TwoDigits(t.day).c_str());
  }
  if (s.weekday && (s.era || !s.month_names)) d += texts(kTextWeekdayJa + weekday);
  return d;
}

std::string TimePart(const LocalTime& t, const DateStyle& s, TextSource texts) {
  int hour = t.hour;
  std::string marker;
  if (s.twelve_hour) {
    // 13:30 becomes 01:30 PM and 12:30 stays 12:30 PM. Hour 0 is not changed, so half past
    // midnight reads 00:30 AM. The Japanese marker goes before the time, the English one after it.
    const bool pm = hour >= 12;
    if (hour > 12) hour -= 12;
    if (s.japanese)
      marker = texts(pm ? kTextPm : kTextAm);
    else
      marker = pm ? " PM" : " AM";
    if (s.era && s.short_year) marker += " ";
  }
  if (!s.japanese) {
    std::string time = Printf("%02d:%02d", hour, t.minute);
    if (!s.no_seconds) time += Printf(":%02d", t.second);
    return time + marker;
  }
  const bool kanji = KanjiStyle(s);
  // A twelve-hour value reaches 12 at most, two kanji, so width 2 is enough; hour 23 takes three.
  const std::string h = kanji ? KanjiNumber(hour, s.twelve_hour ? 2 : 3) : TwoDigits(hour);
  const std::string m = kanji ? KanjiNumber(t.minute, 3) : TwoDigits(t.minute);
  std::string time = FormatLoaded(texts(kTextHourMinute), h.c_str(), m.c_str());
  if (!s.no_seconds) {
    const std::string sec = kanji ? KanjiNumber(t.second, 3) : TwoDigits(t.second);
    time += FormatLoaded(texts(kTextSecond), sec.c_str());
  }
  return marker + time;
}

}  // namespace

// On false neither output is touched. From 30 July 1912 on the year is counted from 1911, so 1912
// is year 1; earlier dates take the last table row whose first year has come, so 1867 falls in the
// row of 1865 as year 3.
bool EraTableYear(const LocalTime& t, std::string* era, int* year) {
  const int key = DateKey(t.year, t.month, t.day);
  if (key >= DateKey(1926, 12, 25)) return false;
  if (key >= DateKey(1912, 7, 30)) {
    *era = kTaisho;
    *year = t.year - 1911;
    return true;
  }
  // Starting at the first row keeps the pointer valid for years before 1596 too.
  const Era* found = &kEras[0];
  for (const auto& e : kEras)
    if (t.year >= e.first_year) found = &e;
  *era = found->name;
  *year = t.year - found->first_year + 1;
  return true;
}

// Width counts full-width characters, two bytes each. With width 3, 5 gets two blanks, 10 two
// blanks and 15 one; with width 2, 5 and 10 get one and 15 none.
std::string KanjiNumber(int n, int width) {
  if (n < 0 || n > 99) {
    // Outside the range the padded forms are defined for (a Heisei year from 2088 on).
    std::string out = n < 0 ? "-" : "";
    // Widened before the sign is changed, since the smallest int has no positive counterpart in an
    // int.
    for (char c : std::to_string(n < 0 ? -static_cast<long long>(n) : n))
      out += kKanjiDigits[c - '0'];
    return out;
  }
  const int tens = n / 10, units = n % 10;
  const std::string blank = kWideBlank;
  if (n < 10) return (width == 3 ? blank + blank : blank) + kKanjiDigits[n];
  if (n == 10) return (width == 3 ? blank + blank : blank) + kKanjiTen;
  if (n < 20) return (width == 3 ? blank : std::string()) + kKanjiTen + kKanjiDigits[units];
  // From 20 on the width no longer matters: the result is three characters, with a blank standing
  // in for the missing unit.
  if (units == 0) return blank + kKanjiDigits[tens] + kKanjiTen;
  return std::string(kKanjiDigits[tens]) + kKanjiTen + kKanjiDigits[units];
}

bool SplitLocalFileTime(int64_t local_time, LocalTime* t) {
  if (local_time < 0) return false;
  constexpr int64_t kTicksPerSecond = 10000000;
  const int64_t seconds = local_time / kTicksPerSecond;
  const int64_t days = seconds / 86400;
  const int64_t in_day = seconds % 86400;
  // Days to a civil date of the proleptic Gregorian calendar, counted from 0000-03-01 in eras of
  // 400 years (146097 days), so that the leap day ends a year.
  const int64_t z = days + 584694;  // 1601-01-01 counted from 0000-03-01
  // Day 0 gives z = 584694, era 4 and doe 306; then yoe is 0, doy 306 and mp 10, which comes out
  // as 1 January 1601.
  const int64_t era = z / 146097;
  const int64_t doe = z - era * 146097;
  // Year within the era: the leap days passed so far are taken out first, so that the division by
  // 365 does not run ahead near the end of a year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months are counted from March, where each run of five has 153 days; mp 0 is March and mp 10 is
  // January.
  const int64_t mp = (5 * doy + 2) / 153;
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the year that began in March, so their calendar year is one higher.
  t->year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  t->month = month;
  t->day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t->weekday = static_cast<int>((days + 1) % 7);  // 1601-01-01 was a Monday
  t->hour = static_cast<int>(in_day / 3600);
  t->minute = static_cast<int>(in_day / 60 % 60);
  t->second = static_cast<int>(in_day % 60);
  return true;
}

std::string FormatDate(const LocalTime& t, const DateStyle& s, TextSource texts) {
  if (!s.Any()) {
    // "%04d/%02d/%02d %02d:%02d:%02d" written digit by digit: an export formats this for every
    // row, and the formatted print costs several times the rest of the row.
    const int fields[] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    // The digit writer handles exactly two digits per field and would produce other characters
    // beyond 99, so unusual values go to Printf below.
    bool plain = t.year >= 0 && t.year <= 9999;
    for (int i = 1; i < 6; ++i) plain = plain && fields[i] >= 0 && fields[i] <= 99;
    if (plain) {
      // 19 characters are written; the twentieth byte stays unset and is left out of the returned
      // string.
      char text[20];
      const auto two = [&text](int at, int v) {
        text[at] = static_cast<char>('0' + v / 10);
        text[at + 1] = static_cast<char>('0' + v % 10);
      };
      two(0, t.year / 100);
      two(2, t.year % 100);
      text[4] = '/';
      two(5, t.month);
      text[7] = '/';
      two(8, t.day);
      text[10] = ' ';
      two(11, t.hour);
      text[13] = ':';
      two(14, t.minute);
      text[16] = ':';
      two(17, t.second);
      return std::string(text, sizeof text - 1);
    }
    return Printf("%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
  }
  const std::string y = YearPart(t, s, texts);
  return DatePart(t, s, y, texts) + " " + TimePart(t, s, texts);
}

}  // namespace qm
