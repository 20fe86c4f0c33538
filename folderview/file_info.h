#pragma once
// File times to local time, and the size, date and attribute texts of one file.
#include <windows.h>

#include <cstdint>
#include <string>

#include "folderview/portable/file_info_texts.h"
#include "folderview/portable/format_date.h"

namespace qm {

// The platform's conversion to local time (its current time-zone rules), split into fields.
bool ToLocalTime(const FILETIME& utc, LocalTime* local);
// The date text of a file time in UTC.
std::string FormatDate(const FILETIME& utc, const DateStyle& style);
// The size text in the program's texts.
std::string FormatSize(uint64_t size, const SizeStyle& style);

struct FileInfo {
  std::string size_text;  // empty for folders
  std::string date_text;
  std::string attribute_text;
  uint64_t size = 0;
  FILETIME last_write = {};
  uint32_t attributes = 0;
};

// From an entry the caller already has, or read from the file system (false when the path
// cannot be found).
FileInfo FileInfoTexts(const WIN32_FIND_DATAA& entry, const FormatStyle& style);
bool FileInfoTexts(const std::string& path, const FormatStyle& style, FileInfo* info);

}  // namespace qm
