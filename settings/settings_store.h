#pragma once
// The settings store: where the settings folder is, the first-start choice of it, loading and
// saving the groups of qm.ini, and moving the folder to another placement. Every function that
// fails has already shown its report.
#include <windows.h>

#include <cstdint>
#include <string>

#include "settings/portable/settings_keys.h"

namespace qm {

struct AppContext;
class ProfileSave;

// Start-up: sets the defaults, finds (or, at the first start, lets the user choose) the settings
// folder, writes the locator file, then loads everything. False ends the program.
bool LocateSettings(AppContext& app);

// Loads the groups of `group_mask` (SettingsGroup bits; 0: a full load, which also asks the
// first-start question and creates the file when it does not exist).
bool LoadSettings(AppContext& app, uint32_t group_mask);
// Saves the groups of `group_mask` (0: all). Nothing is written when the folder cannot be made.
bool SaveSettings(AppContext& app, uint32_t group_mask);
bool SaveTabStyle(AppContext& app);
bool SaveListStyle(AppContext& app);
// Writes [IniDir] DirPlaceID of the locator file from the placement bits of Flag.
bool SaveLocator(AppContext& app);
// Ends a save of one file: replaces the file with what the save wrote, or, when that cannot be
// done, keeps the file as it was and reports string 329 with the file's name (location 121).
bool CommitSave(AppContext& app, ProfileSave& save);

// Page 0: the settings file; page 1: this window's state file; page n: style page n - 1.
std::string SettingsFileName(const AppContext& app, int page);
// "qm.ini" in the program folder.
std::string LocatorFileName(const AppContext& app);
// The settings folder that a placement code stands for on this machine.
std::string SettingsFolderFor(const AppContext& app, uint32_t placement);

// Makes sure the folder that holds `path` exists: true when `path` exists, when its parent does,
// or when the parent (one level only) can be created; otherwise reports string 176 (location
// 109) with the folder and fails.
bool EnsureFolder(AppContext& app, const std::string& path);

// Moves the whole settings folder from one placement to another and reports the outcome
// (string 173 or 174). The same folder for both is success without any move.
bool MoveSettingsFolder(AppContext& app, uint32_t old_placement, uint32_t new_placement,
                        HWND owner);

// What the key tables need from this platform.
SettingsEnv MakeSettingsEnv();

// The file system folder of a shell special folder (CSIDL_...); empty when it has none.
std::string SpecialFolder(int csidl);

// The plain existence checks every subsystem uses: anything at the path, a folder, a file.
bool PathExists(const std::string& path);
bool FolderExists(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace qm
