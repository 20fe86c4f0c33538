#pragma once
// The formatters take their user-visible texts (units, era and month names of the string table)
// from the caller by string number: the program passes its string table, tests a table of their
// own.
#include <string>

namespace qm {

using TextSource = std::string (*)(unsigned id);

// String numbers used by the formatters.
enum DisplayTextId : unsigned {
  kTextBytes = 113,       // "%d バイト"
  kTextKb = 114,          // "%s KB"
  kTextMb = 115,          // "%s MB"
  kTextGb = 116,          // "%s GB"
  kTextTb = 193,          // "%s TB"
  kTextPb = 194,          // "%s PB"
  kTextEb = 195,          // "%s EB"
  kTextEbOver = 196,      // "16.00 EB Over"
  kTextShowa = 365,       // "昭和%s年"
  kTextHeisei = 366,      // "平成%s年"
  kTextMonthDay = 367,    // "%s月%s日"
  kTextOldMonth1 = 368,   // "睦月%s日" .. 379 "師走%s日"
  kTextMonth1 = 380,      // " Jan %02d " .. 391 " Dec %02d "
  kTextHourMinute = 392,  // "%s時%s分"
  kTextSecond = 393,      // "%s秒"
  kTextGannen = 394,      // "　　元"
  kTextAm = 395,          // "午前"
  kTextPm = 396,          // "午後"
  kTextYear = 397,        // "年"
  kTextWeekdayJa = 398,   // "(日)" .. 404 "(土)"
  kTextWeekdayEn = 405,   // "Sun." .. 411 "Sat."
};

// snprintf into a 1024-byte buffer (every formatted text fits in one).
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with a format that comes from the string table. A template rather than a second
// variadic function: a variable argument list cannot start after a reference parameter.
template <class... Args>
std::string FormatLoaded(const std::string& format, Args... args) {
  return Printf(format.c_str(), args...);
}

}  // namespace qm
