#pragma once
// Questions to the file system about paths: existence, folders, writability, short names.
#include <string>
#include <vector>

namespace qm {

struct AppContext;

// True when the platform reports attributes for the path. False for an empty text, a name part
// of ".", and while the program is closing (outside its final save).
bool Exists(const AppContext& app, const std::string& path);
// True for an existing folder. With make_current the path becomes the process's current folder
// instead and the result tells whether that worked.
bool IsFolder(const AppContext& app, const std::string& path, bool make_current = false);
// A local folder that the shell reports as shared (never a UNC path).
bool IsShared(const std::string& path);
// Creates and deletes a scratch file in each folder (a file path stands for its parent); false
// at the first folder where that fails. With report_to the failure is shown as an error.
bool IsWritableFolder(const std::vector<std::string>& folders, AppContext* report_to);
// The temporary folder without its trailing backslash (unless it is a root).
std::string TempFolder();
// For an existing path whose short (8.3) form differs: the path in double quotes (quote) or its
// short form; any other path unchanged.
std::string QuoteIfLong(const std::string& path, bool quote);
// For an existing path with a blank: the short form of the path when its name has a blank,
// else the short form of its parent joined with the name; any other path unchanged.
std::string NoBlanks(const std::string& path);
// The root of a path and whether it exists as a folder.
std::string RootOfPath(const std::string& path, bool* exists);
// IsDriveRoot against the real file system.
bool IsDriveRoot(std::string& path);

}  // namespace qm
