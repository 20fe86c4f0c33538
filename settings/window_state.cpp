/*
 * Reads one window's state file into settings.window and writes it back. ReadWindowState gathers
 * the facts about drive, command line and viewers, lets ReadWindowStateFile fill the flags and the
 * state, then fits the rectangle to the screen and merges the tabs into the start list. Both
 * public writers go through Write, which first refreshes settings.window from the live window and,
 * for a full write, from the open tabs. The settings must be loaded before the read, because the
 * file name and the viewers depend on them.
 */
#include "settings/window_state.h"

#include <windows.h>

#include <algorithm>

#include "core/app_context.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/profile_save.h"
#include "settings/settings_store.h"
#include "tabs/panes_window.h"
#include "tabs/portable/pane_layout.h"

namespace qm {
namespace {

bool IsNetworkShareRoot(const std::string& path) {
  if (path.size() < 3 || path[0] != '\\' || path[1] != '\\') return false;
  const size_t slashes = CountChar(SystemCodePage(), path, '\\');
  const bool trailing = path.back() == '\\';
  // "\\server\share" has three backslashes and "\\server\share\" four, the last one at the end;
  // "\\server\share\dir" also has four but is a folder inside the share.
  return slashes == 3 || (slashes == 4 && trailing);
}

// "C:\Users\x" gives "C:\"; a folder without a drive letter, such as a network path, is returned
// whole.
std::string DriveRoot(const AppContext& app) {
  if (!app.instance_root.empty()) return app.instance_root;
  if (app.current_folder.size() >= 2 && app.current_folder[1] == ':')
    return app.current_folder.substr(0, 2) + "\\";
  return app.current_folder;
}

bool FixedDrive(const AppContext& app) {
  const std::string root = DriveRoot(app);
  // With no root to ask about, the drive counts as fixed.
  if (root.empty()) return true;
  return GetDriveTypeA(root.c_str()) == DRIVE_FIXED;
}

// The window's current rectangle and show state, from the main window when there is one. The
// window's height decides "rolled up", not the last shade: a rolled-up window pulled back to
// its size by hand is a normal window again.
void TakePlacementFromWindow(AppContext& app, WindowState* state) {
  if (!app.main_window || !IsWindow(app.main_window)) return;
  WINDOWPLACEMENT wp = {};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(app.main_window, &wp)) return;
  if (IsIconic(app.main_window))
    state->win_mode = kWinModeMinimized;
  else if (IsZoomed(app.main_window))
    state->win_mode = kWinModeMaximized;
  else if (RolledUp(app))
    state->win_mode = kWinModeRolledUp;
  else
    state->win_mode = kWinModeNormal;
  // A minimized or maximized window keeps the stored rectangle, so its normal size is not lost. A
  // rolled-up one updates position and width only: 800 by 600 rolled up to 30 high is still stored
  // with height 600.
  if (state->win_mode == kWinModeNormal || state->win_mode == kWinModeRolledUp) {
    RECT r;
    GetWindowRect(app.main_window, &r);
    state->rect.left = r.left;
    state->rect.top = r.top;
    state->rect.width = r.right - r.left;
    if (state->win_mode == kWinModeNormal) state->rect.height = r.bottom - r.top;
  }
}

void TabsFromStartList(const AppContext& app, WindowState* state) {
  // Keep the lock and filter of a tab that was read and is still in the list.
  std::vector<TabEntry> tabs;
  // The new list is built aside because the old one is searched for each folder. Names match
  // without regard to case, and among several matches the last one wins.
  for (const std::string& folder : app.start_list) {
    TabEntry entry;
    entry.folder = folder;
    for (const TabEntry& known : state->tabs)
      if (lstrcmpiA(known.folder.c_str(), folder.c_str()) == 0) entry = known;
    tabs.push_back(entry);
  }
  state->tabs = std::move(tabs);
  if (state->main_tab.empty() && !state->tabs.empty()) state->main_tab = state->tabs[0].folder;
}

bool Write(AppContext& app, bool placement_only) {
  const std::string path = SettingsFileName(app, 1);
  if (!EnsureFolder(app, path)) return false;
  Settings& s = app.settings;
  // Set only after EnsureFolder has succeeded, so the early return above has no flag to clear.
  s.writing_window_state = true;
  TakePlacementFromWindow(app, &s.window);
  if (!placement_only) {
    if (s.collect_tabs)
      s.collect_tabs(app, &s.window);
    else
      TabsFromStartList(app, &s.window);
  }
  ProfileSave save(path);
  WindowStateWriteEnv env;
  env.flag = s.flag;
  env.flag5 = s.flag5;
  env.placement_only = placement_only;
  WriteWindowStateFile(save.ini(), WindowSections(app), env, s.window);
  const bool saved = CommitSave(app, save);
  s.writing_window_state = false;
  return saved;
}

}  // namespace

WindowStateSections WindowSections(const AppContext& app) {
  // A united window uses the common sections even when it is a network instance.
  const bool network = (app.runtime & kRtNetworkInstance) && !(app.runtime & kRtUnion);
  return SectionsFor(network, app.server_name);
}

WindowRect FitToWorkArea(const WindowRect& rect) {
  RECT area;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  WindowRect r = rect;
  const int aw = area.right - area.left, ah = area.bottom - area.top;
  // The lower limit is cut down to the work area, since std::clamp needs low <= high. Size goes
  // before position because the position limits use it: in an area from 0 to 1024, a width of 300
  // at left 900 moves to left 724.
  r.width = std::clamp(r.width, std::min(200, aw), aw);
  r.height = std::clamp(r.height, std::min(150, ah), ah);
  r.left = std::clamp(r.left, static_cast<int>(area.left), static_cast<int>(area.right) - r.width);
  r.top = std::clamp(r.top, static_cast<int>(area.top), static_cast<int>(area.bottom) - r.height);
  return r;
}

WindowRect DefaultWindowRect() {
  RECT area;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  const Rect first = FirstWindowRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                     {area.left, area.top, area.right, area.bottom});
  WindowRect r;
  r.left = first.left;
  r.top = first.top;
  r.width = first.width();
  r.height = first.height();
  return r;
}

int ReadWindowState(AppContext& app) {
  Settings& s = app.settings;
  const std::string path = SettingsFileName(app, 1);
  // Reading removes the sections of viewers that are gone; those removals are a save of their own
  // (not reported when it fails: the sections only stay).
  ProfileSave save(path);
  const WindowRect defaults = DefaultWindowRect();
  WindowStateReadEnv env;
  env.file_exists = FileExists(path);
  env.fixed_drive = FixedDrive(app);
  // env keeps only a pointer to this local, which therefore has to live until ReadWindowStateFile
  // returns.
  env.placement = &defaults;
  env.start_folder_given =
      (app.runtime & kRtCommandLineFolder) && !IsNetworkShareRoot(app.current_folder);
  env.drive_root = DriveRoot(app);
  env.flag5 = s.flag5;
  for (int i = 0; i < 4; ++i) env.viewer_set[i] = !s.viewer[i].program.empty();
  env.is_lead_byte = SystemCodePage().is_lead_byte;
  env.folder_exists = FolderExists;
  // The high bit says the key is down at this moment. Otherwise both callbacks stay empty.
  if (GetAsyncKeyState(VK_F8) & 0x8000) {
    env.ask_restore = [&app] { return QuestionBox(app, IDS_ASK_RESTORE_TABS) == kBoxYes; };
    env.ask_tab = [&app](const std::string& tab) {
      return QuestionBox(app, IDS_ASK_OPEN_TAB, tab) == kBoxYes;
    };
  }
  const int mode = ReadWindowStateFile(save.ini(), WindowSections(app), env, &s.flag, &s.window);
  save.Commit();
  // The saved rectangle may come from a larger screen or another taskbar position, so it is fitted
  // before a window uses it.
  s.window.rect = FitToWorkArea(s.window.rect);
  MergeRestoredTabs(s.window.tabs, env.start_folder_given, &app.start_list);
  return mode;
}

bool WriteWindowState(AppContext& app) { return Write(app, false); }
bool WriteWindowPlacement(AppContext& app) { return Write(app, true); }

}  // namespace qm
