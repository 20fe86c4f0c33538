#pragma once
// Setting the times of a file or folder: the one routine the date dialog, the copy engine and
// the archive commands use.
#include <windows.h>

#include <cstdint>
#include <string>

#include "fileops/portable/stamp_rules.h"

namespace qm {

struct AppContext;

// Location codes of the time reports.
constexpr int kLocationItemTime = 1;    // an item of the date dialog
constexpr int kLocationFolderTime = 2;  // a folder that cannot be opened for its times

struct TimeFailure {
  DWORD error = ERROR_SUCCESS;
  bool reported = false;  // already shown to the user
};

// Gives `path` the time `utc` as its creation time (kFlagSetCreationTime in `switches`) and as
// its last-access and last-write times (kFlagSetWriteTime). The path is opened for its
// attributes only, so read-only files and files another program holds open get their times
// too. A folder that cannot be opened is reported here, to `owner`: a shared folder with the
// advice to stop sharing it first, any other with the system's reason (its contents are never
// moved into a new folder to fake a time). A file's failure is left to the caller, with the
// system's error in `failure`.
bool SetPathTime(AppContext& app, HWND owner, const std::string& path, const FILETIME& utc,
                 uint32_t switches, TimeFailure* failure = nullptr);

// The local date and time of the fields as a UTC file time. False for a date no file time can
// hold: past the year 30827, or before the first moment of 1601 once the local zone's offset
// is taken off.
bool LocalDateToUtc(const DateFields& local, FILETIME* utc);
// A UTC file time as the local date and time the fields show; false when it cannot be shown.
bool UtcToLocalDate(const FILETIME& utc, DateFields* local);

}  // namespace qm
