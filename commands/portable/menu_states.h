#pragma once
// Which items of a menu are greyed and which carry a check mark when it opens. The window side
// applies the record to the real menu; the decisions live here so that they can be tested
// without one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "commands/portable/command_table.h"

namespace qm {

// A set of items of which at most one carries the dot (`checked` 0: none).
struct RadioGroup {
  std::vector<uint32_t> items;
  uint32_t checked = 0;
};

struct MenuStates {
  std::vector<uint32_t> greyed;
  std::vector<uint32_t> checked;
  std::vector<RadioGroup> radios;
  // Submenus that have no command of their own, greyed as a whole.
  std::vector<MenuPlace> greyed_submenus;

  bool IsGreyed(uint32_t id) const;
  bool IsChecked(uint32_t id) const;
  bool IsRadioItem(uint32_t id) const;
  bool IsSubmenuGreyed(MenuPlace place) const;
};

// The tab menu, opened for the tab at `position` of `tab_count`.
struct TabMenuInput {
  size_t tab_count = 0;
  int position = 0;
  bool tab_locked = false;
  bool folder_locked = false;
  uint32_t flag = 0;            // bit 3 manual tab order, bit 19 folder lock available
  bool listing_running = false;  // a folder listing worker still runs
  int tab_style = 0;             // 0 "TAB_NOR", 1 "TAB_BTN", 2 "TAB_FLT"
};

MenuStates TabMenuStates(const TabMenuInput& in);

// The title-bar menu of a pane: only the folder lock item depends on anything.
MenuStates TitleBarMenuStates(uint32_t flag, bool tab_locked, bool folder_locked);

// Everything the main menu's items (and the popups that carry main menu commands) depend on.
struct MainMenuInput {
  uint32_t flag = 0, flag2 = 0, flag3 = 0, flag4 = 0;
  bool in_archive = false;  // the current tab shows the inside of an archive
  // The selection of the current list.
  int selected = 0;
  bool selected_folder = false;        // a selected item is a folder
  bool selected_archive = false;       // a selected item is an archive
  bool selected_archive_1_or_3 = false;  // a selected item is an archive of kind 1 or 3
  bool selected_executable = false;    // the one selected item has the executable extension
  bool network_location = false;       // the current folder is on the network
  bool drive_root = false;             // the current folder is a drive root
  bool folder_empty = false;           // the current list has no rows
  // Tabs and panes.
  size_t tab_count = 0;
  int tab_position = 0;
  bool split = false;
  bool listing_running = false;
  bool tab_locked = false, folder_locked = false;
  int tab_style = 0;
  // The clipboard.
  bool clipboard_files = false;     // CF_HDROP
  bool clipboard_linkable = false;  // something a shortcut can be made to
  // The view of the current list: its sort and mode commands (0: none of them).
  uint32_t sort_command = 0;
  uint32_t view_command = 0;
  // Back and forward from where the history stands now.
  bool can_go_back = false, can_go_forward = false;
  // The recycle bin and the program's own trash of the current drive.
  bool bin_empty = true;
  bool trash_holds_deletions = false;
  bool viewer_configured = false;
};

// Archive support is on and the current tab shows the inside of an archive.
bool InArchiveView(const MainMenuInput& in);

// The states of every main menu item, by the rules of each item. Commands that are not built
// yet are greyed as well, so that no item of ours does nothing when chosen.
MenuStates MainMenuStates(const MainMenuInput& in);

// Commands of the program's menus that are not built yet. Every menu of the program greys
// them, so that no item does nothing when chosen; a command leaves this list when the dispatch
// carries it out.
bool CommandComesLater(uint32_t command);

// The right-click choice of a list.
enum class RightClickMenu : uint8_t { kNone, kItemMenu, kNewItemMenu, kFavoritesMenu };

struct RightClickInput {
  uint32_t rbtn_menu[3] = {1, 2, 3};  // RbtnMenu0 (no button), 1 (left held), 2 (wheel held)
  bool left_held = false;
  bool middle_held = false;
  bool selection = false;
  bool in_archive = false;  // the list shows the inside of an archive
};

struct RightClickPlan {
  RightClickMenu menu = RightClickMenu::kNone;
  // Rounds of 10 ms to watch for a second press before the menu (0: no watch).
  uint32_t wait_rounds = 0;
};

// Which setting the held button selects and what it shows. The wait for a second click only
// belongs to the setting of a plain right click (RbtnMenu0).
RightClickPlan PlanRightClick(const RightClickInput& in, uint32_t rbtn_wait);

// The right-button drop menu: which of its three items stay, and the default one.
struct RightDropMenu {
  bool copy = true, move = true, shortcut = true;
  uint32_t default_item = 0;
};
// `default_move`: the drop would move without the menu; `allowed`: the DROPEFFECT bits the
// source offers (1 copy, 2 move, 4 link).
RightDropMenu PlanRightDropMenu(bool default_move, uint32_t allowed);

// The paste kind of a chosen drop item (2 copy, 1 move, 120 shortcut), 0 for cancel or nothing.
int PasteKindOfDropChoice(uint32_t command);

// The archive item menu, item by item in the order shown.
enum class ArchiveMenuSubmenu : uint8_t { kNone, kView, kTab, kFavorites, kTools, kSendTo };

struct ArchiveMenuItem {
  uint32_t command = 0;  // 0 with kNone: a separator
  ArchiveMenuSubmenu submenu = ArchiveMenuSubmenu::kNone;
  uint16_t caption_string = 0;  // a caption from the string table instead of the menus
  bool is_default = false;
  bool operator==(const ArchiveMenuItem&) const = default;
};

struct ArchiveMenuInput {
  int selected = 0;
  bool one_folder_entry = false;  // one item, a folder entry or a browsable archive
  int archive_kind = 0;           // 7: RAR
  uint32_t menu_flag = 0;
  uint32_t flag = 0;
  bool clipboard_files = false;
  bool send_to = false;  // the item context menu passed the shell's menu of the extracted items
};

inline constexpr int kArchiveKindRar = 7;

std::vector<ArchiveMenuItem> PlanArchiveItemMenu(const ArchiveMenuInput& in);

// The Tools menu items the settings put in before 32872, in order; a separator (0) follows
// each group that went in.
std::vector<uint32_t> PlanToolsInsertions(uint32_t menu_flag, uint32_t flag);

// The restore items of the recycle bin submenu stay (after a separator) unless the window is
// one of a fixed drive's own.
bool KeepTrashRestoreItems(bool union_mode, bool fixed_drive);

}  // namespace qm
