/*
 * Keeps the roots of the open drive windows in the main settings file and starts their processes
 * again from it. Writers open a ProfileSave, change its ini and hand it to CommitSave; readers
 * open a ProfileIni on the same file. DriveWindowsToRelaunch serves both to drop this instance's
 * root from the stored list and to pick the processes to start.
 */
#include "core/drive_windows_file.h"

#include <windows.h>

#include "core/file_queries.h"
#include "core/portable/drive_windows.h"
#include "core/portable/instance_rules.h"
#include "core/scoped_handle.h"
#include "folderview/portable/path_parts.h"
#include "settings/profile_ini.h"
#include "settings/profile_save.h"
#include "settings/settings_store.h"

namespace qm {
namespace {


ProfileIni MainSettingsFile(const AppContext& app) {
  return ProfileIni(SettingsFileName(app, 0));
}

bool Remembered(const AppContext& app) {
  return !(app.runtime & kRtUnion) && !(app.settings.flag & kFlagForgetDriveWindows) &&
         !app.settings.settings_folder.empty();
}

}  // namespace

std::string FirstStoredDriveWindow(AppContext& app) {
  // Union is not tested here, unlike in Remembered, so a stored root is still looked up with it
  // on.
  if ((app.settings.flag & kFlagForgetDriveWindows) || app.settings.settings_folder.empty())
    return {};
  ProfileIni ini = MainSettingsFile(app);
  return FirstExistingDriveWindow(
      ini, [](const std::string& root) { return IsDriveWindowRoot(root) && FolderExists(root); });
}

void SaveDriveWindows(AppContext& app) {
  if (Remembered(app)) {
    ProfileSave save(SettingsFileName(app, 0));
    if (app.gathered_drive_windows.empty())
      WriteDriveWindows(save.ini(), {app.instance_root});
    else
      WriteDriveWindows(save.ini(), app.gathered_drive_windows);
    CommitSave(app, save);
  }
  // Emptied even when nothing was written, so that roots gathered for one close do not reach a
  // later save.
  app.gathered_drive_windows.clear();
}

void ForgetDriveWindow(AppContext& app) {
  if (!Remembered(app)) return;
  ProfileSave save(SettingsFileName(app, 0));
  WriteDriveWindows(save.ini(),
                    DriveWindowsToRelaunch(ReadDriveWindows(save.ini()), app.instance_root));
  CommitSave(app, save);
}

void RelaunchDriveWindows(AppContext& app) {
  if (!Remembered(app)) return;
  ProfileIni ini = MainSettingsFile(app);
  char exe[MAX_PATH + 1] = {};
  if (!GetModuleFileNameA(nullptr, exe, MAX_PATH)) return;
  for (const std::string& root : DriveWindowsToRelaunch(ReadDriveWindows(ini), app.instance_root)) {
    // The program path is quoted because it may contain spaces.
    std::string command = "\"" + std::string(exe) + "\" " + RelaunchArgument(root);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       app.program_folder.c_str(), &si, &pi)) {
      // Closing both handles does not end the new process. A start that fails is passed over and
      // the next root is tried.
      ScopedHandle thread(pi.hThread), process(pi.hProcess);
    }
  }
}

}  // namespace qm
