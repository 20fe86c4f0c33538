/*
 * Answers questions about paths from the attributes Windows reports, and reads shortcuts through
 * ReadShortcutTarget.
 */
#include "core/file_queries.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "core/portable/instance_rules.h"
#include "core/scoped_handle.h"
#include "fileops/shortcut_link.h"

namespace qm {
namespace {

// An empty path, one longer than kMaxPath and one Windows cannot report on all give
// INVALID_FILE_ATTRIBUTES.
DWORD Attributes(const std::string& path) {
  if (path.empty() || path.size() > kMaxPath) return INVALID_FILE_ATTRIBUTES;
  // "C:" alone would name the drive's current folder; the program means its root.
  const std::string asked = IsBareDrive(path) ? path + "\\" : path;
  return GetFileAttributesA(asked.c_str());
}

}  // namespace

bool FileSystemQueries::Exists(const std::string& path) const {
  return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool FileSystemQueries::IsFolder(const std::string& path) const {
  const DWORD a = Attributes(path);
  // The invalid value has every bit set, the folder bit included, so it must be ruled out first.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileSystemQueries::IsArchive(const std::string&) const { return false; }

std::string FileSystemQueries::ShortcutTarget(const std::string& path) const {
  return ReadShortcutTarget(path);
}

}  // namespace qm
