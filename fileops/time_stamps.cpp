/*
 * Sets the creation, access and write times of a file or folder through a handle opened just for
 * its attributes, and converts between local date fields and UTC file times. A folder that cannot
 * be opened is reported in a message box at once, while other failures go back to the caller as an
 * error code. The two conversions share no state with the setter, which takes a time already in
 * UTC.
 */
#include "fileops/time_stamps.h"

#include <shellapi.h>
#include <shlobj.h>

#include "core/app_context.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"

namespace qm {
namespace {

bool IsSharedFolder(const std::string& path) {
  SHFILEINFOA info{};
  // With SHGFI_ATTR_SPECIFIED this field is also input: the shell is asked for the share attribute
  // alone.
  info.dwAttributes = SFGAO_SHARE;
  if (!SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED))
    return false;
  return (info.dwAttributes & SFGAO_SHARE) != 0;
}

void ReportFolder(AppContext& app, HWND owner, const std::string& path, DWORD error) {
  std::string message = FormatText(IDS_STAMP_TIME_FAILED, path);
  if (IsSharedFolder(path)) message = LoadText(IDS_STAMP_SHARED_FOLDER) + "\n" + message;
  BoxRequest box;
  box.kind = BoxKind::kError;
  box.title = ErrorTitle(error, kLocationFolderTime);
  box.text = ErrorText(message, error);
  box.owner = owner;
  ShowMessageDialog(app, box);
}

}  // namespace

bool SetPathTime(AppContext& app, HWND owner, const std::string& path, const FILETIME& utc,
                 uint32_t switches, TimeFailure* failure) {
  TimeFailure local;
  TimeFailure& f = failure ? *failure : local;
  f = TimeFailure();
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // A path whose attributes cannot be read counts as a file, so its failure is returned without a
  // message box.
  const bool folder =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  // CreateFileA opens a directory only with FILE_FLAG_BACKUP_SEMANTICS.
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, folder ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    f.error = GetLastError();
    if (folder) {
      ReportFolder(app, owner, path, f.error);
      f.reported = true;
    }
    // Set again because the calls made for the report may have changed the thread's last error.
    SetLastError(f.error);
    return false;
  }
  // A null pointer makes SetFileTime leave that time as it is.
  const FILETIME* creation = (switches & kFlagSetCreationTime) ? &utc : nullptr;
  const FILETIME* written = (switches & kFlagSetWriteTime) ? &utc : nullptr;
  const bool ok = SetFileTime(h, creation, written, written) != FALSE;
  // Read before CloseHandle, which could replace it.
  if (!ok) f.error = GetLastError();
  CloseHandle(h);
  if (!ok) SetLastError(f.error);
  return ok;
}

namespace {

constexpr int kLastFileTimeYear = 30827;

uint64_t Value(const FILETIME& t) {
  return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// Fails for fields that form no real date, such as 30 February.
bool FileTimeOf(const DateFields& d, FILETIME* t) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(d.year);
  st.wMonth = static_cast<WORD>(d.month);
  st.wDay = static_cast<WORD>(d.day);
  st.wHour = static_cast<WORD>(d.hour);
  st.wMinute = static_cast<WORD>(d.minute);
  st.wSecond = static_cast<WORD>(d.second);
  return SystemTimeToFileTime(&st, t) != FALSE;
}

}  // namespace

bool LocalDateToUtc(const DateFields& d, FILETIME* utc) {
  if (d.year < 1601 || d.year > kLastFileTimeYear) return false;
  FILETIME local, last;
  if (!FileTimeOf(d, &local) || !LocalFileTimeToFileTime(&local, utc)) return false;
  if (!FileTimeOf(DateFields{kLastFileTimeYear, 12, 31, 23, 59, 59}, &last)) return false;
  // The zone's offset can carry the time past either end; the conversion then wraps.
  constexpr uint64_t kDay = 864000000000ull;
  // At UTC+9, local midnight of 1 January 1601 (l = 0) wraps to a huge v, which the first test
  // refuses. That test also keeps v + kDay from overflowing.
  const uint64_t v = Value(*utc), l = Value(local);
  return v <= Value(last) && v + kDay >= l && v <= l + kDay;
}

bool UtcToLocalDate(const FILETIME& utc, DateFields* d) {
  FILETIME local;
  SYSTEMTIME st;
  // `d` is written only after both conversions succeed.
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) return false;
  *d = DateFields{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
  return true;
}

}  // namespace qm
