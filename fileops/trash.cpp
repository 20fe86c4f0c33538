/*
 * Keeps deleted items in one folder per drive, where each deletion has a stamp folder and a script
 * of the same name plus ".bat". MakeTrashEntry writes the pair, TrashScripts finds deletions by
 * their scripts, and RestoreTrashScript reads the source folder back out of the script and moves
 * the items itself. The pair on disk is the only record: a stamp folder without its script is not
 * listed, and a script without its stamp folder cannot be restored. The commands at the end choose
 * between this trash and the system bin by asking whether the active folder is on a hard disk.
 */
#include "fileops/trash.h"

#include <windows.h>
#include <shlobj.h>

#include "core/app_context.h"
#include "fileops/portable/numbered_name.h"
#include "fileops/portable/trash_rules.h"
#include "fileops/recycle_bin.h"
#include "fileops/transfer.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "tabs/change_monitor.h"
#include "tabs/portable/navigation.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

constexpr int kLocOpenTrash = 31;
constexpr int kLocRestoreOneOfAll = 41;
constexpr int kLocRestoreLatest = 42;
// Upper bound for one read, 65536 bytes; ReadSmallFile returns no more than this much of a longer
// file.
constexpr DWORD kLongestScript = 64 * 1024;

bool IsFolder(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Writes the whole file or leaves none. CREATE_NEW fails on a name already taken, and that return
// comes before the delete below, so an existing file is neither overwritten nor removed.
bool WriteNewFile(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                            nullptr) && written == bytes.size();
  // A close that fails counts as a failed write, and the file is then deleted like a partly
  // written one.
  const bool closed = CloseHandle(file) != 0;
  if (!ok || !closed) DeleteFileA(path.c_str());
  return ok && closed;
}

bool ReadSmallFile(const std::string& path, std::string* bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The buffer gets its full size first because ReadFile writes straight into it; afterwards it is
  // cut to the bytes that arrived, or to nothing on failure.
  bytes->assign(kLongestScript, '\0');
  DWORD got = 0;
  const bool ok = ReadFile(file, bytes->data(), kLongestScript, &got, nullptr) != 0;
  CloseHandle(file);
  bytes->resize(ok ? got : 0);
  return ok;
}

// The names in a folder that match `mask`, in listing order; folders too unless files_only.
std::vector<std::string> EntriesOf(const std::string& folder, const char* mask, bool files_only) {
  // The names are collected and the search closed before the caller acts on them, so
  // RestoreTrashScript can move items out of the folder without disturbing a running enumeration.
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(JoinPath(folder, mask).c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (files_only && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    names.push_back(name);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return names;
}

// After the program's own changes on a network folder, which no notification reports.
void AfterTrashChange(AppContext& app) {
  TabView* view = CurrentView(app);
  if (!view) return;
  if (view->network && !(app.settings.flag3 & kFlag3NetworkRefresh)) OnMonitorTimer(app);
  // The view is asked for again instead of reusing the pointer from before OnMonitorTimer.
  if ((view = CurrentView(app))) RefreshStatusBar(app, *view);
}

}  // namespace

std::string ActiveTrashDriveFolder(const AppContext& app) {
  const std::string folder = ActiveFolder(app);
  // A folder such as "D:\Data" is filed under "D".
  if (folder.size() >= 2 && folder[1] == ':') return TrashDriveFolder(app.settings.trash, folder.substr(0, 1));
  if (!IsUncPath(folder)) return {};
  // A network folder goes under the instance key, but a key of one character or none gives "Net",
  // so it cannot be mixed up with a drive letter's folder.
  const std::string name = app.instance_key.size() > 1 ? app.instance_key : "Net";
  return TrashDriveFolder(app.settings.trash, name);
}

// CreateDirectoryA makes only the last part of a path, so at most two levels are made here; the
// trash base itself must already exist.
bool MakeTrashDriveFolder(const std::string& folder) {
  if (folder.empty()) return false;
  if (IsFolder(folder)) return true;
  std::string parent = folder;
  ParentInPlace(SystemCodePage(), parent);
  if (!IsFolder(parent) && !CreateDirectoryA(parent.c_str(), nullptr)) return false;
  // The second test accepts a folder that came into being between the first test and the creation.
  return CreateDirectoryA(folder.c_str(), nullptr) || IsFolder(folder);
}

std::vector<std::string> TrashScripts(const std::string& drive_folder) {
  std::vector<std::string> scripts;
  for (const std::string& name : EntriesOf(drive_folder, "*.bat", true))
    scripts.push_back(JoinPath(drive_folder, name));
  return scripts;
}

// Not a pure query: asking for the state creates the drive folder when it is missing. Only scripts
// count, so stamp folders alone still give kEmpty.
TrashFolder TrashStateOf(const AppContext& app) {
  const std::string folder = ActiveTrashDriveFolder(app);
  if (!MakeTrashDriveFolder(folder)) return TrashFolder::kCannotMake;
  return TrashScripts(folder).empty() ? TrashFolder::kEmpty : TrashFolder::kHoldsScript;
}

bool MakeTrashEntry(const std::string& drive_folder, const std::string& first_item,
                    std::string* stamp_folder) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  const LocalStamp stamp{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
  // Deletions within the same second would share a stamp, so up to 100 names are tried, with extra
  // from 0 to 99, before giving up.
  for (int extra = 0; extra <= 99; ++extra) {
    const std::string folder = JoinPath(drive_folder, StampName(stamp, extra));
    const std::string script = folder + ".bat";
    if (Exists(script)) continue;  // a stamp folder restored or emptied by hand
    if (!CreateDirectoryA(folder.c_str(), nullptr)) {
      // Only a taken name is worth another try; a different error, such as a refused access, would
      // come back for the next name too.
      if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
      return false;
    }
    const std::string text =
        RestoreScript(SourceFolderOf(SystemCodePage(), first_item), folder, script);
    if (!WriteNewFile(script, text)) {
      // The folder is still empty here, so RemoveDirectoryA is enough to undo the first step.
      RemoveDirectoryA(folder.c_str());
      return false;
    }
    *stamp_folder = folder;
    return true;
  }
  return false;
}

// An item that fails does not stop the loop: the others are still moved, and what has arrived
// stays in the source folder. False then means that the script is kept, so the restore can be run
// again for the rest.
bool RestoreTrashScript(AppContext& app, const std::string& script) {
  const CodePage& cp = SystemCodePage();
  std::string text;
  if (!ReadSmallFile(script, &text)) return false;
  const std::string source = ScriptSourceFolder(text);
  const std::string stamp = StampFolderOfScript(cp, script);
  if (source.empty() || stamp.empty() || !IsFolder(stamp)) return false;
  // Makes missing parent folders as well, since the whole source path may have gone since the
  // deletion; zero means success.
  if (!IsFolder(source) && SHCreateDirectoryExA(app.main_window, source.c_str(), nullptr) != 0)
    return false;
  bool ok = true;
  for (const std::string& name : EntriesOf(stamp, "*.*", false)) {
    const std::string from = JoinPath(stamp, name);
    std::string to = JoinPath(source, name);
    // Changes `to` in place before the move, so the checks after the move look at the name the
    // item really got.
    MakeNumberedName(cp, to, 1, 0, false, false, [](const std::string& p) { return Exists(p); });
    // The shell may answer success for a move it did not finish: the item must have arrived and
    // left the trash.
    if (!SyncShellOperation(app, app.main_window, from, &to, kOpMove) || Exists(from) ||
        !Exists(to))
      ok = false;
  }
  // RemoveDirectoryA refuses a folder that still holds something, which keeps the script whenever
  // an item was left behind.
  if (!ok || !RemoveDirectoryA(stamp.c_str())) return false;
  // Last on purpose: without the script TrashScripts would no longer list this deletion.
  DeleteFileA(script.c_str());
  return true;
}

void OpenRecycleBin(AppContext& app) {
  if (app.settings.flag & kFlagDirectDelete) return;
  if (ActiveOnHardDisk(app)) {
    OpenSystemBin(app);
    return;
  }
  const std::string folder = ActiveTrashDriveFolder(app);
  if (!MakeTrashDriveFolder(folder)) {
    ErrorBox(app, IDS_RECYCLE_OPEN_FAILED, kLocOpenTrash, GetLastError());
    return;
  }
  OpenFolder(app, folder, kOpenNewTab);
}

// The time of the question depends on the shell. Otherwise than on an old shell it comes once,
// before anything is emptied. On an old shell it comes only ahead of deleting the program's own
// trash, and with `all` only when the system bin had nothing to empty.
void EmptyRecycleBin(AppContext& app, bool all) {
  if (RecycleState(app) != 2) return;
  const bool old_shell = OldShell();
  const bool ask = !(app.settings.flag3 & kFlag3NoEmptyQuestion);
  const UINT question = all ? IDS_EMPTY_ALL_QUESTION : IDS_EMPTY_QUESTION;
  if (!old_shell && ask && QuestionBox(app, question) != kBoxYes) return;
  if (all) {
    if (SystemBinHasContents(app)) EmptySystemBin(app);
    else if (old_shell && ask && QuestionBox(app, question) != kBoxYes) return;
    const std::string trash = JoinPath(app.settings.trash, "Trash");
    // Takes the parent of the drive folders, so the trash of every drive goes in one operation;
    // MakeTrashDriveFolder makes the folders again when they are next needed.
    if (IsFolder(trash)) SyncShellOperation(app, app.main_window, trash, nullptr, kOpDelete);
  } else if (!ActiveOnHardDisk(app)) {
    if (old_shell && ask && QuestionBox(app, question) != kBoxYes) return;
    const std::string folder = ActiveTrashDriveFolder(app);
    if (IsFolder(folder)) SyncShellOperation(app, app.main_window, folder, nullptr, kOpDelete);
  } else if (SystemBinHasContents(app)) {
    EmptySystemBin(app);
  }
  if (TabView* view = CurrentView(app)) RefreshStatusBar(app, *view);
}

// Restores the latest deletion or, with `all`, each one in listing order. With `all`, a failure is
// reported for its script and the loop goes on to the next.
void RestoreTrash(AppContext& app, bool all) {
  const CodePage& cp = SystemCodePage();
  const std::string folder = ActiveTrashDriveFolder(app);
  MakeTrashDriveFolder(folder);
  std::vector<std::string> scripts = TrashScripts(folder);
  if (!all) {
    // Kept from right after the listing, so that later calls cannot change the code reported when
    // there is no script.
    const DWORD none = GetLastError();
    const std::string* latest = nullptr;
    // Listing order is up to the file system, so the latest is found by comparing: the path that
    // sorts highest wins, which relies on the stamp names sorting by time.
    for (const std::string& s : scripts)
      if (!latest || SameText(cp, s, *latest) > 0) latest = &s;
    if (!latest || !RestoreTrashScript(app, *latest))
      ErrorBox(app, IDS_RESTORE_FAILED, kLocRestoreLatest, latest ? GetLastError() : none);
  } else {
    for (const std::string& s : scripts)
      if (!RestoreTrashScript(app, s))
        ErrorBox(app, IDS_RESTORE_FAILED, kLocRestoreOneOfAll, GetLastError());
  }
  AfterTrashChange(app);
}

}  // namespace qm
