#pragma once
// The window state file of one window: per-window option bits, placement and show state, the
// address bar history, the filter masks, the open tabs and the viewer window positions.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/portable/ini_access.h"

namespace qm {

// Show states as kept in WinMode.
constexpr int kWinModeNormal = 1;
constexpr int kWinModeMaximized = 3;
constexpr int kWinModeMinimized = 7;
constexpr int kWinModeRolledUp = 12;

constexpr int kHistLimit = 32;
constexpr int kMaskLimit = 64;

struct TabEntry {
  std::string folder;
  std::string filter;  // empty unless filters are kept per tab
  bool locked = false;
};

struct WindowRect {
  int left = 0, top = 0, width = 0, height = 0;
};

struct WindowState {
  WindowRect rect;  // the normal (not minimised, not maximised) rectangle
  int win_mode = kWinModeNormal;
  int hist_max = 10;
  std::vector<std::string> history;  // newest first
  std::string filter_mask = "*.*";
  int mask_save_max = 10;
  std::vector<std::string> masks;  // the current mask first, then the mask history
  int style_pages = 1;
  std::vector<TabEntry> tabs;  // tab order
  std::string main_tab, sub_tab;
  int act_win = 0;
};

// Section names: "Config" and "Tab", or "<location><Config>" and "<location><Tab>" for a network
// window while each drive has its own window, so that all network windows share one file.
struct WindowStateSections {
  std::string config = "Config";
  std::string tab = "Tab";
};
WindowStateSections SectionsFor(bool network_window, const std::string& location);

struct WindowStateReadEnv {
  bool file_exists = false;
  bool fixed_drive = true;           // the window's drive is a fixed drive
  const WindowRect* placement = nullptr;  // read the placement with these defaults
  bool start_folder_given = false;   // a start folder came from the command line
  std::string drive_root;            // replaces a tab folder that is gone
  uint32_t flag5 = 0;                // 0x10: filters per tab
  bool viewer_set[4] = {false, false, false, false};
  bool (*is_lead_byte)(unsigned char) = nullptr;
  std::function<bool(const std::string&)> folder_exists;
  // Set while the user holds the restore question key down: whether to read tabs at all, then
  // whether to open each one.
  std::function<bool()> ask_restore;
  std::function<bool(const std::string&)> ask_tab;
};

// Reads the file into `state` and the per-window bits of `*flag`; returns the show state.
int ReadWindowStateFile(IniAccess& ini, const WindowStateSections& sections,
                        const WindowStateReadEnv& env, uint32_t* flag, WindowState* state);

// The address bar history, newest first, at most `hist_max` entries; empty keys are skipped and
// each entry is cut to a text field's capacity without splitting a character.
std::vector<std::string> ReadHistory(IniAccess& ini, const WindowStateSections& sections,
                                     int hist_max, bool (*is_lead_byte)(unsigned char));

// "folder", "folder|filter", either with a trailing ">" for a locked tab.
TabEntry ParseTabPath(const std::string& value, bool (*is_lead_byte)(unsigned char));
std::string FormatTabPath(const TabEntry& tab, bool filters_per_tab);

// Restored tabs join the start list: after the command-line folders, or in place of the start
// list when no start folder was given.
void MergeRestoredTabs(const std::vector<TabEntry>& tabs, bool start_folder_given,
                       std::vector<std::string>* start_list);

struct WindowStateWriteEnv {
  uint32_t flag = 0;
  uint32_t flag5 = 0;
  bool placement_only = false;
};
void WriteWindowStateFile(IniAccess& ini, const WindowStateSections& sections,
                          const WindowStateWriteEnv& env, const WindowState& state);

// Viewer window positions ([TView], [GView], [BView], [EView] by slot 0 to 3). Reading gives
// false when no placement was stored (width and height both 0).
bool ReadViewerRect(IniAccess& ini, int slot, WindowRect* rect);
void WriteViewerRect(IniAccess& ini, int slot, const WindowRect& rect);

}  // namespace qm
