/*
 * Turns file times, sizes and attributes into display texts, handing the formatting to the
 * portable functions with ProgramText as their source of words. The path form of FileInfoTexts
 * looks the entry up and passes it to the entry form.
 */
#include "folderview/file_info.h"

#include "settings/message_box.h"

namespace qm {

namespace {

std::string ProgramText(unsigned id) {
  return LoadText(id);
}

}  // namespace

bool ToLocalTime(const FILETIME& utc, LocalTime* local) {
  FILETIME local_time;
  SYSTEMTIME st;
  // The fields are filled only after both conversions succeed; on failure `local` keeps the
  // caller's values.
  if (!FileTimeToLocalFileTime(&utc, &local_time) || !FileTimeToSystemTime(&local_time, &st))
    return false;
  local->year = st.wYear;
  local->month = st.wMonth;
  local->day = st.wDay;
  local->weekday = st.wDayOfWeek;
  local->hour = st.wHour;
  local->minute = st.wMinute;
  local->second = st.wSecond;
  return true;
}

std::string FormatDate(const FILETIME& utc, const DateStyle& style) {
  LocalTime t;  // a time the platform cannot convert shows as its earliest date
  ToLocalTime(utc, &t);
  return FormatDate(t, style, ProgramText);
}

std::string FormatSize(uint64_t size, const SizeStyle& style) {
  return FormatSize(size, style, ProgramText);
}

FileInfo FileInfoTexts(const WIN32_FIND_DATAA& entry, const FormatStyle& style) {
  FileInfo info;
  // The platform splits the size into two 32-bit halves: high 1 and low 0 give 4294967296 bytes.
  // Widening before the shift keeps the high half.
  info.size = (uint64_t{entry.nFileSizeHigh} << 32) | entry.nFileSizeLow;
  info.last_write = entry.ftLastWriteTime;
  info.attributes = entry.dwFileAttributes;
  LocalTime t;
  ToLocalTime(entry.ftLastWriteTime, &t);
  FileEntryTexts texts = EntryTexts(info.size, t, info.attributes, style, ProgramText);
  info.size_text = std::move(texts.size);
  info.date_text = std::move(texts.date);
  info.attribute_text = std::move(texts.attributes);
  return info;
}

bool FileInfoTexts(const std::string& path, const FormatStyle& style, FileInfo* info) {
  WIN32_FIND_DATAA entry;
  HANDLE h = FindFirstFileA(path.c_str(), &entry);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  *info = FileInfoTexts(entry, style);
  return true;
}

}  // namespace qm
