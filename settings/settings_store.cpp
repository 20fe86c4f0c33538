/*
 * Finds the settings folder, loads and saves the qm.ini in it, and moves the folder between
 * placements. LocateSettings is the start-up path: it sets the defaults, learns the placement from
 * the locator file or from the user, sets settings_folder and ends in a full LoadSettings. The
 * settings path is built from that folder, so it must be set before a load or save. Saves of the
 * settings file share one pattern: EnsureFolder, a ProfileSave, the key writes, then CommitSave,
 * which reports a failure.
 */
#include "settings/settings_store.h"

#include <shellapi.h>
#include <shlobj.h>

#include "core/app_context.h"
#include "core/tray.h"
#include "folderview/portable/parse_number.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"
#include "resources/resource_ids.h"
#include "settings/fonts.h"
#include "settings/message_box.h"
#include "settings/portable/settings_paths.h"
#include "settings/profile_ini.h"
#include "settings/profile_save.h"
#include "settings/settings_place_dialog.h"

namespace qm {
namespace {

// Location numbers for ErrorBox; both reports show IDS_NOT_WRITABLE, so the number tells them
// apart.
constexpr int kLocNotWritable = 108;
constexpr int kLocSaveFailed = 121;

std::string UserName() {
  char name[257] = {};
  DWORD size = sizeof name;
  // An empty name counts as a failure too, and the data folder's text stands in for it.
  if (GetUserNameA(name, &size) && name[0]) return name;
  return LoadText(IDS_DATA_FOLDER);
}

PlacementSources Sources(const AppContext& app) {
  PlacementSources s;
  s.program_folder = app.program_folder;
  s.data_name = LoadText(IDS_DATA_FOLDER);
  s.user_name = UserName();
  s.app_data = SpecialFolder(CSIDL_APPDATA);
  s.documents = SpecialFolder(CSIDL_PERSONAL);
  // A shell folder that is missing or not on disk is replaced by the program folder, so the
  // placements that use it still give a path. Two placements may then lead to the same folder.
  if (!FolderExists(s.app_data)) s.app_data = app.program_folder;
  if (!FolderExists(s.documents)) s.documents = app.program_folder;
  return s;
}

// Valid only once settings_folder is set. The locator has the same file name but always lies in
// the program folder.
std::string SettingsPath(const AppContext& app) {
  return JoinPath(app.settings.settings_folder, "qm.ini");
}

// The program folder must take files at the first start (NT family only: 9x has no rights).
bool ProgramFolderWritable(AppContext& app) {
  if (GetVersion() & 0x80000000u) return true;
  const std::string probe = JoinPath(app.program_folder, "qmwc.tmp");
  // Creating a file is the test itself; FILE_FLAG_DELETE_ON_CLOSE removes the probe when its
  // handle is closed.
  HANDLE h = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    ErrorBox(app, IDS_NOT_WRITABLE, app.program_folder, kLocNotWritable, GetLastError());
    return false;
  }
  CloseHandle(h);
  return true;
}

bool ShellMoveOrDelete(UINT op, const std::string& from, const std::string& to) {
  // The shell takes a list of names that ends with two nulls: the one added here and the one
  // c_str() supplies. With a single null it would read on past the name.
  std::string src = from + '\0';
  std::string dst = to + '\0';
  SHFILEOPSTRUCTA fo = {};
  fo.wFunc = op;
  fo.pFrom = src.c_str();
  fo.pTo = op == FO_DELETE ? nullptr : dst.c_str();
  fo.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_SILENT | FOF_NOERRORUI;
  // The call can return 0 although part of the work was aborted, so both results are checked.
  return SHFileOperationA(&fo) == 0 && !fo.fAnyOperationsAborted;
}

// The settings folder's place is taken: back it up under a free numbered name, or delete it.
bool ClearMoveTarget(AppContext& app, const std::string& target) {
  if (GetFileAttributesA(target.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
  if (QuestionBox(app, IDS_MOVE_TARGET_EXISTS) == kBoxYes) {
    // Takes the first free number: with "data" and "data1" present, "data" becomes "data2". A
    // failed rename ends the search at once, because a higher number would not help with a locked
    // folder.
    for (int n = 1; n < 10000; ++n) {
      const std::string backup = target + std::to_string(n);
      if (GetFileAttributesA(backup.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
      if (!MoveFileA(target.c_str(), backup.c_str())) return false;
      std::string text = LoadText(IDS_MOVE_TARGET_BACKED_UP);
      char buffer[2200];
      snprintf(buffer, sizeof buffer, text.c_str(), target.c_str(), backup.c_str());
      InfoBox(app, std::string(buffer));
      return true;
    }
    return false;
  }
  return ShellMoveOrDelete(FO_DELETE, target, "");
}

void ReportMove(AppContext& app, UINT id, const std::string& a, const std::string& b) {
  std::string format = LoadText(id);
  // The inserted texts replace their "%s" marks, so the summed lengths plus 16 leave room for the
  // terminator. "%s -> %s" with texts of 3 and 5 characters gets 32 bytes and yields 12; the
  // resize drops the rest, and a formatting error gives an empty text.
  std::string text(format.size() + a.size() + b.size() + 16, '\0');
  const int n = snprintf(text.data(), text.size(), format.c_str(), a.c_str(), b.c_str());
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  InfoBox(app, text);
}

// After a full load: the runtime state that mirrors settings.
void MirrorRuntime(AppContext& app) {
  if (app.settings.union_windows >= 1)
    app.runtime |= kRtUnion;
  else
    app.runtime &= ~static_cast<uint32_t>(kRtUnion);
  if (app.settings.flag4 & kFlag4TrayIcon)
    app.runtime |= kRtTrayActive;
  else
    app.runtime &= ~static_cast<uint32_t>(kRtTrayActive);
}

// Builds the first settings from the defaults LocateSettings has set plus the user's answer. The
// full save at the end creates qm.ini, so the next start takes the normal load; if it fails, the
// start fails with it.
bool FirstStartLoad(AppContext& app) {
  if (QuestionBox(app, IDS_ASK_UNION) == kBoxYes) app.settings.union_windows = 1;
  app.settings.fonts[kTabFont].ResetToStock();
  app.settings.fonts[kListFont].ResetToStock();
  app.settings.tit_format = LoadText(IDS_DEFAULT_TITLE_FORMAT);
  MirrorRuntime(app);
  return SaveSettings(app, 0);
}

}  // namespace

std::string SpecialFolder(int csidl) {
  LPITEMIDLIST list = nullptr;
  std::string path;
  if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) && list) {
    char buffer[MAX_PATH] = {};
    if (SHGetPathFromIDListA(list, buffer)) path = buffer;
    // The shell allocated the item list and the caller owns it; the path has been copied out by
    // now.
    CoTaskMemFree(list);
  }
  return path;
}

bool PathExists(const std::string& path) {
  return !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FolderExists(const std::string& path) {
  if (path.empty()) return false;
  const DWORD a = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so a missing path would
  // pass as a folder without the first test.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

SettingsEnv MakeSettingsEnv() {
  SettingsEnv env;
  env.text = [](int id) { return LoadText(static_cast<UINT>(id)); };
  env.folder_exists = FolderExists;
  env.file_exists = FileExists;
  env.is_lead_byte = SystemCodePage().is_lead_byte;
  env.alpha_supported = LOBYTE(LOWORD(GetVersion())) >= 5;  // Windows 2000 and later
  return env;
}

std::string LocatorFileName(const AppContext& app) { return JoinPath(app.program_folder, "qm.ini"); }

std::string SettingsFolderFor(const AppContext& app, uint32_t placement) {
  return PlacementFolder(placement, Sources(app));
}

std::string SettingsFileName(const AppContext& app, int page) {
  WindowFileOwner owner;
  owner.union_windows = (app.runtime & kRtUnion) != 0;
  owner.network = (app.runtime & kRtNetworkInstance) != 0;
  // The folder the instance was opened for comes first; the current folder, which changes as the
  // user browses, is only the fallback.
  owner.drive_text = !app.instance_root.empty() ? app.instance_root : app.current_folder;
  return SettingsFileNameFor(app.settings.settings_folder, page, owner);
}

bool EnsureFolder(AppContext& app, const std::string& path) {
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  // The parent ends at the last backslash that is a character of its own.
  const size_t cut = FindLastChar(SystemCodePage(), path, '\\');
  std::string parent = cut == std::string::npos ? std::string() : path.substr(0, cut);
  // "C:\qm.ini" gives the parent "C:", which means the current folder of that drive; the backslash
  // makes it the root.
  if (parent.size() == 2 && parent[1] == ':') parent += '\\';
  if (!parent.empty() && (FolderExists(parent) || CreateDirectoryA(parent.c_str(), nullptr)))
    return true;
  // Read before ErrorBox, whose own system calls could replace the code.
  const DWORD error = GetLastError();
  ErrorBox(app, IDS_FOLDER_CREATE_FAILED, parent.empty() ? path : parent, 109, error);
  return false;
}

bool CommitSave(AppContext& app, ProfileSave& save) {
  if (save.Commit()) return true;
  ErrorBox(app, IDS_NOT_WRITABLE, save.path(), kLocSaveFailed, save.error());
  return false;
}

bool SaveLocator(AppContext& app) {
  ProfileSave save(LocatorFileName(app));
  // Only the placement bits are written, so app.settings.flag must already hold the new placement.
  // The result is not looked at here; CommitSave decides whether the save as a whole succeeded.
  save.ini().Write("IniDir", "DirPlaceID",
                   SignedText(static_cast<int32_t>(PlacementOf(app.settings.flag))));
  return CommitSave(app, save);
}

bool LoadSettings(AppContext& app, uint32_t group_mask) {
  const std::string path = SettingsPath(app);
  // Only a full load treats a missing file as the first start; a load of single groups goes on
  // without it.
  if (group_mask == 0 && !FileExists(path)) return FirstStartLoad(app);
  // A load removes keys whose options are off; those removals are a save of their own. One that
  // fails loses nothing that was asked to be kept, so it is not reported.
  ProfileSave save(path);
  const SettingsEnv env = MakeSettingsEnv();
  LoadSettingsGroups(app.settings, save.ini(), env, group_mask);
  // The fonts follow the load because they are built from the settings it has just filled, and
  // only for the groups that were asked for.
  if (group_mask == 0 || (group_mask & kGroupTabFont)) ApplyFontFields(app.settings, kTabFont);
  if (group_mask == 0 || (group_mask & kGroupListFont)) ApplyFontFields(app.settings, kListFont);
  if (group_mask == 0) MirrorRuntime(app);
  save.Commit();
  return true;
}

bool SaveSettings(AppContext& app, uint32_t group_mask) {
  const std::string path = SettingsPath(app);
  // The folder has to exist before the ProfileSave, which puts its copy beside the file.
  if (!EnsureFolder(app, path)) return false;
  ProfileSave save(path);
  SaveSettingsGroups(app.settings, save.ini(), MakeSettingsEnv(), group_mask);
  for (int which : {kTabFont, kListFont}) {
    const uint32_t group = which == kTabFont ? kGroupTabFont : kGroupListFont;
    if (group_mask != 0 && !(group_mask & group)) continue;
    FontFields fields;
    // A font whose fields cannot be captured is skipped, and the rest of the save goes on.
    if (CaptureFontFields(app.settings, which, &fields)) SaveFontFields(fields, which, save.ini());
  }
  return CommitSave(app, save);
}

bool SaveTabStyle(AppContext& app) {
  const std::string path = SettingsPath(app);
  if (!EnsureFolder(app, path)) return false;
  ProfileSave save(path);
  // The save works on a copy of the whole file, so the other keys are carried over unchanged.
  SaveTabStyleKey(app.settings, save.ini());
  return CommitSave(app, save);
}

bool SaveListStyle(AppContext& app) {
  const std::string path = SettingsPath(app);
  if (!EnsureFolder(app, path)) return false;
  ProfileSave save(path);
  SaveListStyleKey(app.settings, save.ini());
  return CommitSave(app, save);
}

bool MoveSettingsFolder(AppContext& app, uint32_t old_placement, uint32_t new_placement, HWND) {
  const std::string from = SettingsFolderFor(app, old_placement);
  const std::string to = SettingsFolderFor(app, new_placement);
  if (lstrcmpiA(from.c_str(), to.c_str()) == 0) return true;
  app.settings.moving_settings = true;
  // The order matters: the target name is cleared, its parent made, the folder moved and the
  // result looked up on disk. The first step that fails stops the rest, so nothing is moved onto a
  // target that is still in the way.
  bool ok = ClearMoveTarget(app, to) && EnsureFolder(app, to) &&
            ShellMoveOrDelete(FO_MOVE, from, to) && FolderExists(to);
  ReportMove(app, ok ? IDS_SETTINGS_MOVED : IDS_SETTINGS_MOVE_FAILED, from, to);
  app.settings.moving_settings = false;
  return ok;
}

bool LocateSettings(AppContext& app) {
  Settings& s = app.settings;
  SetSettingsDefaults(s, MakeSettingsEnv());
  const std::string locator = LocatorFileName(app);
  if (FileExists(locator)) {
    ProfileIni ini(locator);
    auto value = ini.Read("IniDir", "DirPlaceID");
    // Only the placement is taken: other bits of a damaged code would reach the per-window
    // options (direct delete, no confirmation) of a window that has no state file of its own.
    s.flag = value ? PlacementOf(static_cast<uint32_t>(ParseNumber(*value))) : 0;
    const uint32_t placement = PlacementOf(s.flag);
    s.settings_folder = SettingsFolderFor(app, placement);
    // The locator names a place without a qm.ini, so the other placements are searched and the
    // first folder that has one is moved here. With 0x2000 in the locator and the file found under
    // 0x4000, the move goes from 0x4000 to 0x2000. If the file is still missing afterwards, the
    // full load below takes the first-start path.
    if (!FileExists(SettingsPath(app))) {
      for (uint32_t other : kPlacementSearchOrder) {
        if (other == placement) continue;
        if (FileExists(JoinPath(SettingsFolderFor(app, other), "qm.ini"))) {
          MoveSettingsFolder(app, other, placement, nullptr);
          break;
        }
      }
    }
    s.settings_folder = SettingsFolderFor(app, placement);
    if (!EnsureFolder(app, SettingsPath(app))) return false;
  } else {
    if (ConfirmBox(app, IDS_FIRST_START) != kBoxOk) return false;
    if (!ProgramFolderWritable(app)) return false;
    int placement = ChooseSettingsPlacement(app);
    // Tested before the cast to unsigned, which would turn -1 into a flag with all bits set.
    if (placement < 0) return false;
    s.flag = static_cast<uint32_t>(placement);
    s.settings_folder = SettingsFolderFor(app, s.flag);
    if (!EnsureFolder(app, SettingsPath(app))) return false;
    // Written last, so a first start that is cancelled or fails earlier leaves no locator and the
    // next start asks again.
    if (!SaveLocator(app)) return false;
  }
  s.trash = s.settings_folder;
  return LoadSettings(app, 0);
}

}  // namespace qm
