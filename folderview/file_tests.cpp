/*
 * Answers questions about paths by asking the file system at the time of the call; nothing is
 * cached. The forms that take the application context refuse while the program is closing, the
 * others do not. The writability test really creates a file, and the short-name helpers fall back
 * to the path they were given.
 */
#include "folderview/file_tests.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include "core/app_context.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/settings_store.h"

namespace qm {

namespace {

constexpr int kWritableCheckLocation = 120;

// While closing, listings and checks stop touching the disk, except for the final save.
bool Refused(const AppContext& app) {
  return (app.runtime & kRtClosing) && !(app.runtime & kRtFinalSave);
}


std::string ShortForm(const std::string& path) {
  char buffer[MAX_PATH * 2];
  // On success the length comes without the final NUL; with a buffer too small it is the size
  // needed. Zero or a value not below the buffer size therefore means failure, and the path is
  // returned as it was.
  const DWORD n = GetShortPathNameA(path.c_str(), buffer, sizeof buffer);
  return (n == 0 || n >= sizeof buffer) ? path : std::string(buffer, n);
}

// A file that is created new, so that a user's own file of that name is never replaced or
// deleted; when the name is taken, the platform picks a free one.
bool CanWriteIn(const std::string& folder, DWORD* error) {
  const std::string probe = JoinPath(folder, "qmwc.tmp");
  HANDLE h = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    DeleteFileA(probe.c_str());
    return true;
  }
  *error = GetLastError();
  // Only a taken probe name leads to the second attempt; other errors already say that the folder
  // cannot be written.
  if (*error != ERROR_FILE_EXISTS) return false;
  char unique[MAX_PATH * 2];
  if (folder.size() >= MAX_PATH - 14 || !GetTempFileNameA(folder.c_str(), "qmw", 0, unique)) {
    *error = GetLastError();
    return false;
  }
  // With 0 as its number GetTempFileNameA creates the file as well as naming it, so it has to be
  // deleted.
  DeleteFileA(unique);
  return true;
}

}  // namespace

bool Exists(const AppContext& app, const std::string& path) {
  if (Refused(app) || path.empty()) return false;
  if (NamePart(SystemCodePage(), path) == ".") return false;
  return PathExists(path);
}

bool IsFolder(const AppContext& app, const std::string& path, bool make_current) {
  if (Refused(app) || path.empty()) return false;
  // The current folder belongs to the whole process, so this changes how relative paths resolve in
  // all its threads.
  if (make_current) return SetCurrentDirectoryA(path.c_str()) != FALSE;
  return FolderExists(path);
}

bool IsShared(const std::string& path) {
  if (path.empty() || IsUncPath(path) || !FolderExists(path)) return false;
  SHFILEINFOA info = {};
  // With SHGFI_ATTR_SPECIFIED this field is also an input: it limits the query to the one
  // attribute asked for.
  info.dwAttributes = SFGAO_SHARE;
  if (!SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED))
    return false;
  return (info.dwAttributes & SFGAO_SHARE) != 0;
}

bool IsWritableFolder(const std::vector<std::string>& folders, AppContext* report_to) {
  const CodePage& cp = SystemCodePage();
  std::string previous;
  for (const std::string& entry : folders) {
    // An empty entry ends the list: of "C:\a", "" and "D:\b" only "C:\a" is checked.
    if (entry.empty()) break;
    // Skips only neighbours that are equal; the same folder further down the list is probed again.
    if (!previous.empty() && SameText(cp, entry, previous) == 0) continue;
    previous = entry;
    std::string folder = entry;
    if (!FolderExists(folder)) ParentInPlace(cp, folder);
    // The error reported when neither the entry nor its parent is a folder, as CanWriteIn is then
    // not called.
    DWORD error = ERROR_PATH_NOT_FOUND;
    if (FolderExists(folder) && CanWriteIn(folder, &error)) continue;
    if (report_to) ErrorBox(*report_to, IDS_NOT_WRITABLE, folder, kWritableCheckLocation, error);
    return false;
  }
  return true;
}

std::string TempFolder() {
  char buffer[MAX_PATH * 2];
  const DWORD n = GetTempPathA(sizeof buffer, buffer);
  std::string folder = (n == 0 || n >= sizeof buffer) ? std::string() : std::string(buffer, n);
  TrimTrailingBackslashes(SystemCodePage(), folder);
  return folder;
}

std::string QuoteIfLong(const std::string& path, bool quote) {
  if (path.empty() || !PathExists(path)) return path;
  const std::string short_form = ShortForm(path);
  if (short_form == path) return path;
  return quote ? "\"" + path + "\"" : short_form;
}

// Shortens as little as it can: for "C:\My Files\a.txt" only the parent is replaced, so the name
// keeps its spelling. Where ShortForm finds no short name, the blank remains.
std::string NoBlanks(const std::string& path) {
  const CodePage& cp = SystemCodePage();
  if (CountChar(cp, path, ' ') == 0 || !PathExists(path)) return path;
  const std::string name(NamePart(cp, path));
  if (CountChar(cp, name, ' ') > 0) return ShortForm(path);
  std::string parent = path;
  ParentInPlace(cp, parent);
  return JoinPath(ShortForm(parent), name);
}

std::string RootOfPath(const std::string& path, bool* exists) {
  const std::string root = RootOf(SystemCodePage(), path);
  if (exists) *exists = FolderExists(root);
  return root;
}

bool IsDriveRoot(std::string& path) {
  return IsDriveRoot(SystemCodePage(), path, FolderExists);
}

}  // namespace qm
