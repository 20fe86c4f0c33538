#pragma once
// The main menu put together at start and kept current by the settings, the item states when a
// menu opens, the right-click choice of a list and the program's own popups.
#include <windows.h>

#include <cstdint>
#include <string>

#include "commands/portable/menu_states.h"

namespace qm {

struct AppContext;

// Once, when the main window is created: the items the settings and the system ask for, the
// favourites menu in the tab menu, the recycle bin submenu, the favourites and template folders.
void PrepareMainMenu(AppContext& app);
// MenuFlag or Flag changed: the items they decide are taken out and put in again.
void RefreshMenuSettings(AppContext& app);
// Before the window and its menu go: the menus that share a submenu with the main menu let go
// of it, so that it is destroyed once.
void DetachSharedMenus(AppContext& app);

// WM_INITMENUPOPUP of the main window: the templates and favourites are brought up to date and
// every item of ours takes its state.
void OnMenuOpening(AppContext& app, HMENU menu);

// The context-menu request of a tab's list, from the mouse (NM_RCLICK, WM_CONTEXTMENU) or the
// keyboard (`from_keyboard`: shown at the list's top-left corner). False when `list` is no tab
// list.
bool OnListContextMenu(AppContext& app, HWND list, bool from_keyboard);

// The File menu's new-item submenu and the favourites menu, shown at a screen point; the choice
// goes to the main window as a command.
void ShowNewItemMenu(AppContext& app, POINT screen);
void ShowFavoritesMenu(AppContext& app, POINT screen);

// The title-bar menu of a pane (0 main, 1 sub): its current tab is the target.
void ShowTitleBarMenu(AppContext& app, int pane, POINT screen);
// The drive selection popup: a drive opens its root, the browsers their choice, in a new tab.
void ShowDriveMenu(AppContext& app, POINT screen);
// The Tools menu's recycle bin submenu (nothing while deletions bypass the bin).
void ShowRecycleMenu(AppContext& app, POINT screen);

// The right-button drop menu. `default_move`: the drop would move; `allowed`: DROPEFFECT bits.
// Returns the paste kind chosen (2 copy, 1 move, 120 shortcut) or 0 for cancel.
int ChooseRightDrop(AppContext& app, bool default_move, uint32_t allowed, POINT screen);

// The association menu of a file with an own association named `menu_name`: 32846 for the own
// association, 32845 for the standard one, 0 when nothing was chosen.
uint32_t ChooseAssociation(AppContext& app, const std::string& menu_name, POINT screen);

// The menu of items inside an archive. `shell_menu`: the shell's menu of the extracted items
// (null: none). Returns the command chosen, 0 for none.
struct ArchiveMenuRequest {
  int selected = 0;
  bool one_folder_entry = false;
  int archive_kind = 0;
  HMENU shell_menu = nullptr;
};
uint32_t ShowArchiveItemMenu(AppContext& app, const ArchiveMenuRequest& request, POINT screen);

// Gives the items of a popup of ours (and of its submenus) the states; commands not built yet
// are greyed too.
void ApplyMenuStates(HMENU menu, const MenuStates& s);

// Popup `index` of the program's popup menus (loaded once, kept in the process record).
HMENU ProgramPopup(AppContext& app, int index);

// Shows a popup of ours whose states its caller gave it and returns the number chosen (0: none);
// the main menu's states stay off it while it shows.
UINT ShowOwnPopup(AppContext& app, HMENU menu, POINT screen);

// Answers UM_MENU_ITEM_STATE: the state of item `command` in `menu` (null: the menu bar) and
// its submenus as GetMenuState gives it, plus one; 0 when there is no such item.
LRESULT MenuItemStateAnswer(AppContext& app, UINT command, HMENU menu);

}  // namespace qm
