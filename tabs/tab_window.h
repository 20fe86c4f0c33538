#pragma once
// The window side of the tab set: the model of open tabs and the children of the main window
// that mirror it (tab row, address bar, pane captions and close buttons, status bar, the list
// window of each tab). One record per instance, the `tabs` member of the AppContext.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/scoped_handle.h"
#include "folderview/status_bar.h"
#include "tabs/portable/navigation.h"
#include "tabs/portable/tab_history.h"
#include "tabs/portable/tab_set.h"
#include "tabs/portable/tab_state.h"
#include "tabs/portable/tab_text.h"
#include "tabs/portable/title_format.h"

namespace qm {

// Control identifiers of the main window's children. The pane close buttons carry the numbers
// of their commands so that a click arrives as that command.
constexpr int kIdAddressBar = 1001;
constexpr int kIdCaptionMain = 1002;
constexpr int kIdCaptionSub = 1003;
constexpr int kIdTabRow = 1004;
constexpr int kIdStatusBar = 1005;
constexpr int kIdFirstList = 2000;

// The start list (command-line folders, then the restored tabs) opens a slice at a time
// together with the handed-over folders; what is left of it until its last entry is open.
struct StartListOpening {
  bool active = false;
  std::vector<std::string> entries;
  size_t next = 0;
  int mode = 0;
  bool select_first = false;  // a command-line folder at start: its tab becomes current
  uint32_t first_id = 0;
  bool opening = false;       // an entry is being opened right now
};

struct TabWindowState {
  TabSet set;
  AddressHistory address;
  TitleFormat title_format;

  HWND tab_row = nullptr;
  std::vector<TabLabel> row_labels;  // what the tab row's items show, in position order
  HWND tab_tooltip = nullptr;
  HWND address_bar = nullptr;
  std::vector<std::string> address_shown;  // the entries the address bar's list holds
  RECT address_bar_placed = {0, 0, 0, 0};  // where the bar was put last, list included
  HWND address_edit = nullptr;
  HWND caption[2] = {nullptr, nullptr};
  HWND close_button[2] = {nullptr, nullptr};
  HWND service_window = nullptr;
  StatusBar status_bar;

  // The list window of each tab by tab id, and the one it replaced after navigating in place.
  std::map<uint32_t, HWND> lists;
  std::map<uint32_t, HWND> replaced_lists;
  int next_list_id = kIdFirstList;

  // The restored set waits for the first listing before its panes are applied.
  SavedTabSet restored;
  bool restore_pending = false;
  std::vector<std::string> lock_marks;  // saved with ">": locked again once open
  StartListOpening start;

  bool first_shown = false;    // the main window was shown after the first listing
  int normal_height = 0;       // window shade
  int shade_height = 0;
  PreviousFolder previous_folder;  // left by the latest move up, until selected in the parent
  int context_tab = -1;        // the tab a tab menu or tab-row mouse command was made for

  // Dragging a tab along the row: the pressed tab and where the press was, until the button
  // goes up; `dragging` once the pointer left the drag rectangle.
  int drag_from = -1;
  POINT drag_start = {0, 0};
  bool dragging = false;
  ScopedImageList tab_images;  // the tab row's icons while tabs show them
};

// The current tab of a set seen read-only.
inline const Tab* CurrentTab(const TabWindowState& tabs) {
  const int pos = tabs.set.current_position();
  return pos >= 0 ? &tabs.set.at(static_cast<size_t>(pos)) : nullptr;
}

}  // namespace qm
