#pragma once
// Date texts built from a time already converted to local time; the conversion from a file time
// is the platform's.
#include <cstdint>
#include <string>

#include "folderview/portable/display_texts.h"

namespace qm {

struct LocalTime {
  int year = 1601, month = 1, day = 1;
  int weekday = 0;  // 0 Sunday .. 6 Saturday
  int hour = 0, minute = 0, second = 0;
};

// The platform's conversion of a UTC file time (100 ns since 1601) to local time; false when it
// cannot be converted. Platform-free code takes it as a parameter.
using LocalTimeOf = bool (*)(uint64_t utc_file_time, LocalTime* local);

struct DateStyle {
  bool japanese = false;  // 年 月 日 時 分 秒 and 午前/午後 instead of "/", ":" and AM/PM
  bool era = false;       // Japanese era years
  bool short_year = false;   // two-digit year; with era and Japanese separators: kanji numbers
  bool month_names = false;  // English month names, or the old Japanese ones
  bool twelve_hour = false;
  bool no_seconds = false;
  bool weekday = false;
  bool Any() const {
    return japanese || era || short_year || month_names || twelve_hour || no_seconds || weekday;
  }
};

std::string FormatDate(const LocalTime& t, const DateStyle& style, TextSource texts);
// A file time already in local time (100 ns since 1601-01-01) split into its fields, as the
// platform's FileTimeToSystemTime does; false (and nothing changes) for a negative time.
bool SplitLocalFileTime(int64_t local_time, LocalTime* t);
// 0..99 in kanji digits padded with full-width blanks to width 2 or 3 (see the .cpp); values
// outside 0..99 are written digit by digit without padding.
std::string KanjiNumber(int n, int width);
// The era name and year of a date, or false for dates that the Showa and Heisei rows cover.
bool EraTableYear(const LocalTime& t, std::string* era, int* year);

}  // namespace qm
