/*
 * Creates the scratch folder of an instance and deletes whole folder trees. PrepareWorkFolder
 * builds the path from app.instance_key, so the key must be set before. RemoveFolderTree and
 * RemoveEntry call each other for nested folders.
 */
#include "core/work_folder.h"

#include <windows.h>

#include "core/file_queries.h"
#include "folderview/system_code_page.h"
#include "core/portable/instance_rules.h"
#include "core/scoped_handle.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/settings_store.h"

namespace qm {
namespace {

constexpr int kLocationWorkFolder = 43;

// The read-only mark is taken off first, because DeleteFileA refuses such files.
bool RemoveEntry(const std::string& path, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileA(path.c_str()) != 0;
  // A link to a folder elsewhere goes itself; what it points to is not ours.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return RemoveDirectoryA(path.c_str()) != 0;
  return RemoveFolderTree(path);
}

}  // namespace

bool PrepareWorkFolder(AppContext& app) {
  // The top bit of GetVersion is clear on NT-based systems.
  app.is_nt = (GetVersion() & 0x80000000u) == 0;
  char temp[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathA(sizeof temp, temp);
  // GetTempPathA returns 0 on failure and the needed size when the buffer is too small, so both
  // ends are checked.
  if (n > 0 && n < sizeof temp) {
    app.work_folder = WorkFolderPath(SystemCodePage(), temp, app.instance_key);
    if (!FolderExists(app.work_folder)) CreateDirectoryA(app.work_folder.c_str(), nullptr);
  }
  // Existence decides, not the result of CreateDirectoryA, so a folder that is already there will
  // do.
  if (app.work_folder.empty() || !FolderExists(app.work_folder)) {
    ErrorBox(app, IDS_WORK_FOLDER_FAILED, kLocationWorkFolder, GetLastError());
    return false;
  }
  return true;
}

bool RemoveFolderTree(const std::string& folder) {
  // An empty name would turn the search into "\*", the root of the current drive.
  if (folder.empty() || folder.size() > kMaxPath) return false;
  WIN32_FIND_DATAA found;
  {
    ScopedFindHandle find(FindFirstFileA((folder + "\\*").c_str(), &found));
    if (find.valid()) {
      do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        RemoveEntry(folder + "\\" + name, found.dwFileAttributes);
      } while (FindNextFileA(find.get(), &found));
    }
  }  // the search handle closes before the folder itself is removed
  RemoveDirectoryA(folder.c_str());
  // Results of single entries are not collected: one that stays keeps the folder in place, and
  // that shows here. A folder that never existed counts as gone.
  return GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace qm
