/*
 * Builds the main window's menu bar and popups, sets which items are greyed or checked, and shows
 * the popups. PrepareMainMenu edits the menu bar, and RefreshMenuSettings later replaces the Tools
 * items that depend on settings. When a menu opens, OnMenuOpening collects a snapshot of tabs,
 * selection and clipboard, turns it into states and writes them onto the live items. Popups either
 * send their choice to the main window as a command or return its number to the function that
 * showed them. Several submenu handles hang in more than one menu, so they must be detached before
 * a menu holding them is destroyed. app.menus remembers the inserted items and the popup that sets
 * its own states.
 */
#include "commands/menus.h"

#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "commands/command_list.h"
#include "commands/favorites.h"
#include "commands/keys.h"
#include "commands/portable/command_table.h"
#include "commands/portable/menu_states.h"
#include "core/app_context.h"
#include "core/main_window_commands.h"
#include "core/shell_menu.h"
#include "fileops/clipboard.h"
#include "fileops/recycle_bin.h"
#include "fileops/trash.h"
#include "folderview/drive_name.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/sorting.h"
#include "folderview/portable/view_style.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/settings_store.h"
#include "tabs/navigate.h"
#include "tabs/panes_window.h"
#include "tabs/portable/navigation.h"
#include "tabs/portable/tab_set.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

// Bits 11 to 16. TabShowsArchive is satisfied by any one of them and does not ask for all six.
constexpr uint32_t kFlag2Archives = 0x1F800;
// Chooses in GatherMainMenuInput whether back and forward are judged by the tab's own history or
// by the shared address history.
constexpr uint32_t kFlag4HistoryPerTab = 0x1;
constexpr int kFixedDrive = 3;
// A right click that waits for the button to come up gives up after this long.
constexpr int kReleaseWaitLimitMs = 10000;
// Serves both as the sleep between two looks at the button and as the longest wait of one round,
// so 30 rounds take roughly 300 ms at most.
constexpr DWORD kWaitRoundMs = 10;

// Loads the popups on first use and keeps them, so a change made to one of them, such as the
// shared favourites submenu, is still there at the next showing. A failed load gives null and is
// tried again by the next call.
HMENU PopupMenus(AppContext& app) {
  if (!app.popup_menus.get())
    app.popup_menus.Reset(LoadMenuA(app.instance, MAKEINTRESOURCEA(IDR_POPUP_MENUS)));
  return app.popup_menus.get();
}

HMENU MenuBar(const AppContext& app) { return app.main_window ? GetMenu(app.main_window) : nullptr; }

// Looks in the menu bar and in the popups alike, and loads the popups as a side effect if they are
// not there yet.
HMENU Place(AppContext& app, MenuPlace place) {
  return FindMenuPlace(MenuBar(app), PopupMenus(app), place);
}


// Searches the top level of `menu` only and skips submenus. A null menu has a count of -1, so the
// loop does not run and the answer is -1, as for a missing command.
int PositionOfCommand(HMENU menu, UINT id) {
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i)
    if (!GetSubMenu(menu, i) && GetMenuItemID(menu, i) == id) return i;
  return -1;
}

// Goes by the item type, because a number of 0 alone does not prove a separator. An item that
// cannot be read counts as no separator.
bool IsSeparatorAt(HMENU menu, int position) {
  MENUITEMINFOA item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE | MIIM_SUBMENU;
  return GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &item) &&
         (item.fType & MFT_SEPARATOR) && !item.hSubMenu;
}

// Gives the raw text, with its "&" and any key text after a tab. Text beyond 255 bytes is cut, and
// an item without text gives an empty string.
std::string CaptionAt(HMENU menu, int position) {
  char text[256] = {};
  const int n = GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

bool InsertCommand(HMENU menu, int position, UINT id, const std::string& caption) {
  return InsertMenuA(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, id,
                     caption.c_str()) != 0;
}

bool InsertSeparator(HMENU menu, int position) {
  return InsertMenuA(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_SEPARATOR, 0,
                     nullptr) != 0;
}

// The menu does not become the only holder of `sub`: the same handle may hang in another menu too,
// and destroying either menu destroys it for both.
bool InsertSubmenu(HMENU menu, int position, HMENU sub, const std::string& caption) {
  return InsertMenuA(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP | MF_STRING,
                     reinterpret_cast<UINT_PTR>(sub), caption.c_str()) != 0;
}

// The caption of the submenu `sub` as its parent in the menu bar shows it.
std::string BarCaptionOf(HMENU bar, HMENU sub) {
  const int n = bar ? GetMenuItemCount(bar) : 0;
  for (int i = 0; i < n; ++i)
    if (GetSubMenu(bar, i) == sub) return CaptionAt(bar, i);
  return {};
}

// Takes `sub` out of `menu` without destroying it; false when it is not there.
bool DetachSubmenu(HMENU menu, HMENU sub) {
  const int n = menu && sub ? GetMenuItemCount(menu) : 0;
  // RemoveMenu leaves the handle alive, whereas DeleteMenu would destroy the submenu that another
  // menu still shows.
  for (int i = 0; i < n; ++i)
    if (GetSubMenu(menu, i) == sub) return RemoveMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
  return false;
}

// The submenus the states grey as a whole, known by a command of their own.
struct SubmenuKey {
  // The place is what the states are asked about; the command is how ApplyToItems, which has only
  // a handle, recognises the submenu.
  MenuPlace place;
  UINT command;
};
constexpr SubmenuKey kSubmenuKeys[] = {
    {MenuPlace::kFileNew, CMD_NEW_FOLDER},
    {MenuPlace::kFileRename, CMD_NAMES_TO_LOWER},
    {MenuPlace::kFileArchive, CMD_ARCHIVE_CREATE},
    {MenuPlace::kToolsRecycle, CMD_RECYCLE_OPEN},
};

// Reads type and state first so that only the check and the kind of mark change, while greying and
// the other bits stay. Setting a radio mark does not clear it on the neighbouring items, so each
// one needs its own call.
void SetCheckMark(HMENU menu, int position, bool checked, bool radio) {
  MENUITEMINFOA item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE | MIIM_STATE;
  if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &item)) return;
  item.fType = radio ? (item.fType | MFT_RADIOCHECK) : (item.fType & ~MFT_RADIOCHECK);
  item.fState = checked ? (item.fState | MFS_CHECKED) : (item.fState & ~MFS_CHECKED);
  SetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &item);
}

// Only the program's fixed numbers take states: the shell's items, the run-time entries and
// the drop menus' cancel keep theirs.
bool IsFixedCommand(UINT id, bool shell_menu_open) {
  // While a shell menu is open, the two commands outside the range are not claimed, so an item
  // with one of those numbers keeps the state it has.
  return (id >= CMD_HELP && id <= CMD_KEY_CONTEXT_MENU) ||
         (!shell_menu_open && (id == CMD_ABOUT || id == CMD_CLOSE_ALL_INSTANCES));
}

// Searches nested submenus too and stops at the first hit. A submenu that is empty or holds only
// run-time entries gives false, and ApplyToItems then leaves it untouched.
bool HoldsFixedCommand(HMENU menu, bool shell_menu_open) {
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      if (HoldsFixedCommand(sub, shell_menu_open)) return true;
    } else if (!IsSeparatorAt(menu, i) && IsFixedCommand(GetMenuItemID(menu, i), shell_menu_open)) {
      return true;
    }
  }
  return false;
}

// The states of the items of `menu` and of its submenus. A submenu of ours left with nothing to
// choose is greyed as a whole, like the ones the states name. True when something in `menu`
// can be chosen.
bool ApplyToItems(HMENU menu, const MenuStates& s, bool shell_menu_open) {
  bool usable = false;
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    const UINT at = static_cast<UINT>(i);
    if (HMENU sub = GetSubMenu(menu, i)) {
      // The shell's own submenus keep the state the shell gave them.
      if (!HoldsFixedCommand(sub, shell_menu_open)) {
        usable = true;
        continue;
      }
      // The recursion comes first, so the inner items get their states even when the whole submenu
      // is greyed afterwards. The table below can only add greying and does not lift it.
      bool greyed = !ApplyToItems(sub, s, shell_menu_open);
      for (const SubmenuKey& key : kSubmenuKeys)
        if (GetMenuState(sub, key.command, MF_BYCOMMAND) != static_cast<UINT>(-1) &&
            s.IsSubmenuGreyed(key.place))
          greyed = true;
      // Enabling is written out as well, because these menus live on and would otherwise keep the
      // grey of an earlier opening.
      EnableMenuItem(menu, at, MF_BYPOSITION | (greyed ? MF_GRAYED : MF_ENABLED));
      usable = usable || !greyed;
      continue;
    }
    if (IsSeparatorAt(menu, i)) continue;
    const UINT id = GetMenuItemID(menu, i);
    // An item that is not ours counts as something to choose. One run-time entry among greyed
    // commands is therefore enough to keep its submenu enabled.
    if (!IsFixedCommand(id, shell_menu_open)) {
      usable = true;
      continue;
    }
    // A command that CommandComesLater names is greyed whatever the states say about it.
    const bool greyed = s.IsGreyed(id) || CommandComesLater(id);
    EnableMenuItem(menu, at, MF_BYPOSITION | (greyed ? MF_GRAYED : MF_ENABLED));
    SetCheckMark(menu, i, s.IsChecked(id), s.IsRadioItem(id));
    usable = usable || !greyed;
  }
  return usable;
}

bool TabShowsArchive(AppContext& app) {
  const Tab* tab = app.tabs.set.current();
  return tab && tab->archive_kind != 0 && (app.settings.flag2 & kFlag2Archives);
}

// Collects everything the state rules need in one pass, so they can be worked out without touching
// the window. Without a current tab or view, the fields that depend on it keep their defaults.
MainMenuInput GatherMainMenuInput(AppContext& app) {
  MainMenuInput in;
  const Settings& st = app.settings;
  in.flag = st.flag;
  in.flag2 = st.flag2;
  in.flag3 = st.flag3;
  in.flag4 = st.flag4;
  TabSet& set = app.tabs.set;
  in.tab_count = set.count();
  in.tab_position = set.current_position();
  in.split = (st.flag & kFlagSplit) != 0;
  in.listing_running = app.tab_views.running_listings > 0;
  in.tab_style = st.tab_style;
  Tab* tab = set.current();
  if (tab) {
    in.in_archive = tab->archive_kind != 0;
    in.tab_locked = tab->locked();
    in.folder_locked = tab->folder_locked();
    in.drive_root = SystemPathOps().is_root(tab->path);
    // Either sign is enough: the form of the path, or the runtime bit, which also covers a path
    // that does not look like a network one.
    in.network_location = IsUncPath(tab->path) || (app.runtime & kRtNetworkDrive);
  }
  if (TabView* view = CurrentView(app)) {
    // Brings the stored selection up to date with the list; the count and entries read below would
    // otherwise be those of an earlier moment.
    CollectViewSelection(*view);
    in.selected = view->selection.count;
    const CodePage& cp = SystemCodePage();
    for (const SelectionEntry& e : view->selection.entries) {
      // An entry may carry a row that is negative or past the end of the items. It cannot be
      // looked up as a folder, but it still counts in `selected`.
      if (e.row >= 0 && static_cast<size_t>(e.row) < view->items.count() &&
          (view->items.ItemAt(static_cast<size_t>(e.row)).attributes & FILE_ATTRIBUTE_DIRECTORY))
        in.selected_folder = true;
    }
    // Archives are not read yet, so no selected item counts as one (selected_archive stays
    // false and the conversions stay greyed).
    in.selected_executable =
        in.selected == 1 && !view->selection.entries.empty() &&
        ExecutableClass(cp, view->selection.entries.front().path) == 1;
    in.folder_empty = view->items.count() == 0;
    in.view_command = static_cast<uint32_t>(ViewCommandOfStyle(view->view.style));
    for (uint32_t id : {CMD_SORT_BY_NAME, CMD_SORT_BY_TYPE, CMD_SORT_BY_SIZE, CMD_SORT_BY_DATE,
                        CMD_SORT_BY_ATTRIBUTES})
      if (SortColumnOfCommand(static_cast<int>(id)) == view->view.sort_column) in.sort_command = id;
  }
  in.clipboard_files = IsClipboardFormatAvailable(CF_HDROP) != 0;
  // What 32800 can link to: a file list, or an address with the name of its descriptor.
  in.clipboard_linkable = ClipboardState() != 0;
  // The commands' own rules, tried on copies.
  if ((st.flag4 & kFlag4HistoryPerTab) && tab) {
    TabHistory back = tab->history, forward = tab->history;
    in.can_go_back = back.Back().has_value();
    in.can_go_forward = forward.Forward().has_value();
  } else if (!(st.flag4 & kFlag4HistoryPerTab)) {
    // The history shared by all tabs. When the history is per tab but there is no current tab,
    // neither branch runs and both answers keep their defaults.
    AddressHistory back = app.tabs.address, forward = app.tabs.address;
    in.can_go_back = back.Back().has_value();
    in.can_go_forward = forward.Forward().has_value();
  }
  // With direct deletion set, neither the bin nor the trash is queried, and both fields keep their
  // defaults.
  if (!(st.flag & kFlagDirectDelete)) {
    in.bin_empty = RecycleState(app) != 2;
    in.trash_holds_deletions = TrashStateOf(app) == TrashFolder::kHoldsScript;
  }
  in.viewer_configured = !st.no_viewer;
  return in;
}

// Shows `menu` at the point and gives back the number chosen (0: none). The main window owns
// it, so it hears of its submenus opening.
UINT TrackReturning(AppContext& app, HMENU menu, POINT screen) {
  // The owner must be the foreground window, or the menu stays open after a click elsewhere.
  SetForegroundWindow(app.main_window);
  // TPM_RETURNCMD makes the call return the number instead of posting WM_COMMAND, so nothing
  // happens until the caller runs the choice.
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, app.main_window, nullptr));
  // The companion of SetForegroundWindow: an empty message after the menu keeps the next showing
  // from closing at once.
  PostMessageA(app.main_window, WM_NULL, 0, 0);
  return chosen;
}

// A popup whose choice goes to the main window as a command.
void TrackAsCommand(AppContext& app, HMENU menu, POINT screen) {
  if (!menu) return;
  SetForegroundWindow(app.main_window);
  // Without TPM_RETURNCMD the choice is posted as WM_COMMAND, so this returns before the command
  // has run.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, app.main_window, nullptr);
  PostMessageA(app.main_window, WM_NULL, 0, 0);
}

// A fresh popup with the items of `source` that `keep` takes (no submenus).
template <typename Keep>
HMENU CopyItems(HMENU source, Keep keep) {
  // The caller owns the copy and must destroy it. A null source gives an empty popup; null comes
  // back only when the popup could not be created.
  HMENU out = CreatePopupMenu();
  const int n = source && out ? GetMenuItemCount(source) : 0;
  for (int i = 0; i < n; ++i) {
    // A submenu taken over here would be shared with the source, and destroying the copy would
    // destroy it there too.
    if (GetSubMenu(source, i)) continue;
    if (IsSeparatorAt(source, i)) {
      AppendMenuA(out, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const UINT id = GetMenuItemID(source, i);
    // Only number and caption are carried over. Greying, checks and a default item of the source
    // are not.
    if (keep(id)) AppendMenuA(out, MF_STRING, id, CaptionAt(source, i).c_str());
  }
  return out;
}

// Removes the Tools items the settings put in earlier.
void RemoveToolsInsertions(AppContext& app, HMENU tools) {
  MenuState& m = app.menus;
  int separators = 0;
  for (int i = 0; i < m.tools_inserted_count; ++i) {
    // Commands are found by their number. Separators have none, so they are only counted here and
    // removed by position afterwards.
    if (m.tools_inserted[i]) DeleteMenu(tools, m.tools_inserted[i], MF_BYCOMMAND);
    else ++separators;
  }
  // Works because the commands are gone by now. With A, separator, B put in before the key
  // settings item, deleting A and B leaves the separator directly above that item. Anything else
  // found there ends the loop, so a foreign item is not deleted.
  for (; separators > 0; --separators) {
    const int before = PositionOfCommand(tools, CMD_KEY_SETTINGS) - 1;
    if (before < 0 || !IsSeparatorAt(tools, before)) break;
    DeleteMenu(tools, static_cast<UINT>(before), MF_BYPOSITION);
  }
  m.tools_inserted_count = 0;
}

void InsertToolsItems(AppContext& app, HMENU tools) {
  MenuState& m = app.menus;
  for (uint32_t id : PlanToolsInsertions(app.settings.menu_flag, app.settings.flag)) {
    // Looked up again in each pass, since every insertion moves the key settings item down by one.
    // Inserting just before it each time keeps the order of the plan.
    const int at = PositionOfCommand(tools, CMD_KEY_SETTINGS);
    // Stops when the record is full, because an item that is not recorded could not be taken out
    // again by RemoveToolsInsertions.
    if (at < 0 || m.tools_inserted_count >= static_cast<int>(std::size(m.tools_inserted))) break;
    // The command's number is also the number of its caption string; 0 stands for a separator.
    const bool done = id ? InsertCommand(tools, at, id, LoadText(id)) : InsertSeparator(tools, at);
    if (done) m.tools_inserted[m.tools_inserted_count++] = id;
  }
}

// The restore items stay for windows that can hold the program's trash.
void PrepareRecycleSubmenu(AppContext& app) {
  HMENU recycle = Place(app, MenuPlace::kToolsRecycle);
  if (!recycle) return;
  // The items are deleted, not greyed, so they stay away for as long as this menu exists.
  if (!KeepTrashRestoreItems((app.runtime & kRtUnion) != 0, app.drive_kind == kFixedDrive)) {
    DeleteMenu(recycle, CMD_TRASH_RESTORE, MF_BYCOMMAND);
    DeleteMenu(recycle, CMD_TRASH_RESTORE_ALL, MF_BYCOMMAND);
    return;
  }
  const int at = PositionOfCommand(recycle, CMD_TRASH_RESTORE);
  // Adds a separator only when something stands above and it is not one already, so a repeated
  // call does not double it.
  if (at > 0 && !IsSeparatorAt(recycle, at - 1)) InsertSeparator(recycle, at);
}

// The favourites menu of the menu bar goes into the tab menu too, before "新規タブ".
void ShareFavoritesWithTabMenu(AppContext& app) {
  HMENU bar = MenuBar(app);
  HMENU favorites = Place(app, MenuPlace::kFavorites);
  HMENU tab = ProgramPopup(app, kPopupIndexTab);
  if (!favorites || !tab) return;
  const int at = PositionOfCommand(tab, CMD_TAB_NEW);
  if (at < 0) return;
  // Both insertions use the same position, so the later one ends up on top. With "新規タブ" at 2, the
  // separator goes to 2, then the favourites push it to 3 and "新規タブ" to 4.
  InsertSeparator(tab, at);
  InsertSubmenu(tab, at, favorites, BarCaptionOf(bar, favorites));
}

// Waits for the right button to come up, then watches the list for a second press. True when
// one came within the rounds given.
bool SecondPressWithin(AppContext& app, HWND list, uint32_t rounds) {
  // OnListContextMenu reads this mark and swallows requests that reach it while the wait is
  // running, so no second wait starts inside the first.
  app.menus.right_wait_running = true;
  // The high bit means the button is down now. At 10 ms a step, the limit is reached after 1000
  // sleeps.
  for (int waited = 0; (GetAsyncKeyState(VK_RBUTTON) & 0x8000) && waited < kReleaseWaitLimitMs;
       waited += static_cast<int>(kWaitRoundMs))
    Sleep(kWaitRoundMs);
  bool pressed = false;
  // A plan of 0 rounds still looks once. The message range also takes in WM_RBUTTONUP, which is
  // not a press and is ruled out by the second test. New mouse button input ends the wait of a
  // round early.
  for (uint32_t round = 0; round < std::max<uint32_t>(rounds, 1) && !pressed; ++round) {
    MSG msg;
    // The press stays in the queue: the list handles it, and the request it makes is the one
    // marked as consumed.
    if (PeekMessageA(&msg, list, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, PM_NOREMOVE) &&
        msg.message != WM_RBUTTONUP)
      pressed = true;
    else
      MsgWaitForMultipleObjects(0, nullptr, FALSE, kWaitRoundMs, QS_MOUSEBUTTON);
  }
  app.menus.right_wait_running = false;
  return pressed;
}

// The place for a menu asked for by key, when the pointer may be anywhere on the screen.
POINT ListTopLeft(HWND list) {
  POINT p{0, 0};
  ClientToScreen(list, &p);
  return p;
}

POINT Pointer() {
  POINT p{};
  GetCursorPos(&p);
  return p;
}

}  // namespace

// Meant to run once for a menu bar: a second run would put the favourites into the tab menu and
// the Tools items in again.
void PrepareMainMenu(AppContext& app) {
  HMENU bar = MenuBar(app);
  if (!bar) return;
  // MF_BYCOMMAND searches the submenus too, so naming the bar is enough to reach an item deep
  // inside it.
  DeleteMenu(bar, CMD_UNDO, MF_BYCOMMAND);
  DeleteMenu(bar, CMD_UNDO_SELECTED, MF_BYCOMMAND);
  SetOpenOtherWayCaption(app.instance, bar, app.settings.flag);
  if (!app.is_nt) {
    const std::string prompt = LoadText(IDS_MSDOS_PROMPT);
    ModifyMenuA(bar, CMD_COMMAND_PROMPT, MF_BYCOMMAND | MF_STRING, CMD_COMMAND_PROMPT,
                prompt.c_str());
  }
  ShareFavoritesWithTabMenu(app);
  if (HMENU tools = Place(app, MenuPlace::kTools)) InsertToolsItems(app, tools);
  PrepareRecycleSubmenu(app);
  PrepareFavoriteFolders(app);
  // Comes after the insertions and the changed captions, since new text put in later would lack
  // its key.
  RewriteMenuKeyTexts(app);
  DrawMenuBar(app.main_window);
}

void RefreshMenuSettings(AppContext& app) {
  HMENU bar = MenuBar(app);
  if (!bar) return;
  // The caption of 32880 follows Flag where the broadcast of the word is taken in.
  if (HMENU tools = Place(app, MenuPlace::kTools)) {
    // The old items must go first. Removal relies on the record and resets it, and inserting over
    // a filled record would show items twice.
    RemoveToolsInsertions(app, tools);
    InsertToolsItems(app, tools);
  }
  RewriteMenuKeyTexts(app);  // the items put in show their keys too
}

void DetachSharedMenus(AppContext& app) {
  // Asks for the stored handle directly, so that popups not loaded so far are not loaded just to
  // be taken apart. Call this before the menu bar or the popups are destroyed, since DestroyMenu
  // takes every submenu with it.
  HMENU tab = app.popup_menus.get() ? GetSubMenu(app.popup_menus.get(), kPopupIndexTab) : nullptr;
  if (tab && MenuBar(app)) DetachSubmenu(tab, Place(app, MenuPlace::kFavorites));
}

void OnMenuOpening(AppContext& app, HMENU menu) {
  if (!menu) return;
  // Runs before the states are applied, so that items rebuilt for this showing receive theirs.
  RebuildMenusBeforeShowing(app, menu);
  // Compares the exact handle. A submenu opened from that popup is a different menu and still gets
  // the main menu's states.
  if (menu == app.menus.own_states_popup) return;
  ApplyToItems(menu, MainMenuStates(GatherMainMenuInput(app)), app.shell_menu.open != nullptr);
}

// False means only that the list belongs to no known tab view. A request that shows no menu still
// gives true, so the caller treats it as handled.
bool OnListContextMenu(AppContext& app, HWND list, bool from_keyboard) {
  TabView* view = app.tab_views.FindByList(list);
  if (!view) return false;
  // The request that follows a right double click is the one it used up.
  if (app.menus.context_menu_consumed) {
    app.menus.context_menu_consumed = false;
    return true;
  }
  if (app.menus.right_wait_running) return true;
  TabSet& set = app.tabs.set;
  // A click in the other pane's list makes that pane the active one first.
  if (set.other() && set.other()->id == view->tab_id && set.current() &&
      set.current()->id != view->tab_id)
    ActivatePane(app, 1 - set.active_pane());
  CollectViewSelection(*view);
  RightClickInput in;
  std::copy(std::begin(app.settings.rbtn_menu), std::end(app.settings.rbtn_menu), in.rbtn_menu);
  // Held buttons count only for a mouse request; a key press reports both as up and also passes a
  // wait of 0 below.
  in.left_held = !from_keyboard && (GetAsyncKeyState(VK_LBUTTON) & 0x8000);
  in.middle_held = !from_keyboard && (GetAsyncKeyState(VK_MBUTTON) & 0x8000);
  in.selection = view->selection.count > 0;
  // Looks at the current tab, which is why the clicked pane had to be made active beforehand.
  in.in_archive = TabShowsArchive(app);
  const RightClickPlan plan = PlanRightClick(in, from_keyboard ? 0 : app.settings.rbtn_wait);
  if (plan.wait_rounds && SecondPressWithin(app, list, plan.wait_rounds)) {
    // Set before the command runs, because the request made by the second press may arrive while
    // the command is still busy.
    app.menus.context_menu_consumed = true;
    ExecuteCommand(app, CMD_KEY_OPEN_OPPOSITE_ASSOCIATION);
    return true;
  }
  const POINT at = from_keyboard ? ListTopLeft(list) : Pointer();
  switch (plan.menu) {
    case RightClickMenu::kItemMenu: ShellItemsMenu(app, list, {}, 0, -1); break;
    case RightClickMenu::kNewItemMenu: ShowNewItemMenu(app, at); break;
    case RightClickMenu::kFavoritesMenu: ShowFavoritesMenu(app, at); break;
    case RightClickMenu::kNone: break;
  }
  return true;
}

void ShowNewItemMenu(AppContext& app, POINT screen) {
  TrackAsCommand(app, Place(app, MenuPlace::kFileNew), screen);
}

void ShowFavoritesMenu(AppContext& app, POINT screen) {
  TrackAsCommand(app, Place(app, MenuPlace::kFavorites), screen);
}

void ShowTitleBarMenu(AppContext& app, int pane, POINT screen) {
  TabSet& set = app.tabs.set;
  HMENU menu = ProgramPopup(app, kPopupIndexTitleBar);
  const int pos = set.SelectedPosition(pane);
  if (!menu || pos < 0 || pos >= static_cast<int>(set.count())) return;
  const Tab& tab = set.at(static_cast<size_t>(pos));
  // The number is kept instead of the position or the reference, since tabs can be moved or closed
  // while the menu is open.
  const uint32_t id = tab.id;
  // The states describe the tab shown in this pane, which need not be the current one.
  ApplyMenuStates(menu, TitleBarMenuStates(app.settings.flag, tab.locked(), tab.folder_locked()));
  const UINT chosen = ShowOwnPopup(app, menu, screen);
  // The pane's tab may have gone while the menu was open.
  app.tabs.context_tab = set.PositionOfId(id);
  // context_tab names the tab for the command and is cleared right after it. If the tab is gone,
  // the position is negative and the choice is dropped.
  if (chosen && app.tabs.context_tab >= 0) ExecuteCommand(app, chosen);
  app.tabs.context_tab = -1;
}

void ShowDriveMenu(AppContext& app, POINT screen) {
  HMENU source = ProgramPopup(app, kPopupIndexDrive);
  if (!source) return;
  // Works on a copy, so the drives of this showing do not pile up in the kept popup.
  HMENU menu = CopyItems(source, [](UINT) { return true; });
  if (!menu) return;
  const DWORD drives = GetLogicalDrives();
  int at = 0;
  for (int letter = 0; letter < 26; ++letter) {
    // Bit 0 is A. A mask of binary 1100 lists C and D at positions 0 and 1, yet their numbers
    // follow the letter: CMD_DRIVE_BASE + 2 and + 3.
    if (!(drives & (1u << letter))) continue;
    const std::string root = std::string(1, static_cast<char>('A' + letter)) + ":\\";
    const DriveName name = DriveDisplayName(root, "");
    if (InsertCommand(menu, at, CMD_DRIVE_BASE + static_cast<UINT>(letter),
                      name.name.empty() ? root : name.name))
      ++at;
  }
  if (at > 0) InsertSeparator(menu, at);
  const UINT chosen = ShowOwnPopup(app, menu, screen);
  DestroyMenu(menu);
  // Turns the number back into a root: CMD_DRIVE_BASE + 2 gives "C:\". A dismissed menu matches no
  // branch.
  if (chosen >= CMD_DRIVE_BASE && chosen < CMD_DRIVE_BASE + 26) {
    OpenFolder(app, std::string(1, static_cast<char>('A' + chosen - CMD_DRIVE_BASE)) + ":\\",
               kOpenDefault);
  } else if (chosen == CMD_DRIVE_BROWSE_NETWORK || chosen == CMD_DRIVE_BROWSE_FOLDER) {
    const bool network = chosen == CMD_DRIVE_BROWSE_NETWORK;
    const std::string folder =
        BrowseForFolder(app, app.main_window, network ? ":" : "",
                        network ? IDS_BROWSE_NETWORK_TITLE : IDS_BROWSE_FOLDER_TITLE, network);
    // A drive opens with the default way, a browsed folder in a new tab, and only if it exists at
    // this moment.
    if (!folder.empty() && FolderExists(folder)) OpenFolder(app, folder, kOpenNewTab);
  }
}

void ShowRecycleMenu(AppContext& app, POINT screen) {
  if (app.settings.flag & kFlagDirectDelete) return;
  HMENU menu = Place(app, MenuPlace::kToolsRecycle);
  if (!menu) return;
  // Shown without ShowOwnPopup, so OnMenuOpening does not pass this menu over and can give it the
  // main menu's states.
  const UINT chosen = TrackReturning(app, menu, screen);
  if (chosen) ExecuteCommand(app, chosen);
}

int ChooseRightDrop(AppContext& app, bool default_move, uint32_t allowed, POINT screen) {
  const RightDropMenu plan = PlanRightDropMenu(default_move, allowed);
  // The filter drops only the drop actions the plan rules out; other numbers, such as the cancel
  // item, pass.
  HMENU menu = CopyItems(ProgramPopup(app, kPopupIndexRightDrag), [&plan](UINT id) {
    if (id == CMD_DROP_COPY_HERE) return plan.copy;
    if (id == CMD_DROP_MOVE_HERE) return plan.move;
    if (id == CMD_DROP_SHORTCUT_HERE) return plan.shortcut;
    return true;
  });
  if (!menu) return 0;
  if (plan.default_item) SetMenuDefaultItem(menu, plan.default_item, FALSE);
  const UINT chosen = ShowOwnPopup(app, menu, screen);
  DestroyMenu(menu);
  return PasteKindOfDropChoice(chosen);
}

uint32_t ChooseAssociation(AppContext& app, const std::string& menu_name, POINT screen) {
  HMENU menu = CopyItems(ProgramPopup(app, kPopupIndexAssociation), [](UINT) { return true; });
  if (!menu) return 0;
  const int at = PositionOfCommand(menu, CMD_OPEN_STANDARD_ASSOCIATION);
  // The number is borrowed as a mark for the added item: the menu returns it and no sort command
  // runs. ShowOwnPopup also keeps the sort command's check and greying off it. Without the
  // standard item, it goes to the top.
  InsertCommand(menu, at < 0 ? 0 : at, CMD_SORT_BY_ATTRIBUTES, menu_name);
  const UINT chosen = ShowOwnPopup(app, menu, screen);
  DestroyMenu(menu);
  // Anything but the two associations, a dismissed menu included, is reported as 0.
  return chosen == CMD_SORT_BY_ATTRIBUTES || chosen == CMD_OPEN_STANDARD_ASSOCIATION ? chosen : 0;
}

uint32_t ShowArchiveItemMenu(AppContext& app, const ArchiveMenuRequest& request, POINT screen) {
  HMENU source = ProgramPopup(app, kPopupIndexArchive);
  HMENU bar = MenuBar(app);
  if (!source || !bar) return 0;
  ArchiveMenuInput in;
  in.selected = request.selected;
  in.one_folder_entry = request.one_folder_entry;
  in.archive_kind = request.archive_kind;
  in.menu_flag = app.settings.menu_flag;
  in.flag = app.settings.flag;
  in.clipboard_files = IsClipboardFormatAvailable(CF_HDROP) != 0;
  // The shell's "send to" submenu, lent for the time the menu shows.
  HMENU send_to = nullptr;
  std::string send_to_caption;
  if (request.shell_menu && request.selected > 0 && (app.settings.menu_flag & kMenuArchiveShellMenu)) {
    const std::string prefix = LoadText(IDS_SEND_TO_PREFIX);
    const int n = GetMenuItemCount(request.shell_menu);
    // The first submenu whose caption starts with the prefix is taken, and the search ends there.
    for (int i = 0; i < n && !send_to; ++i) {
      const std::string caption = CaptionAt(request.shell_menu, i);
      if (GetSubMenu(request.shell_menu, i) && caption.compare(0, prefix.size(), prefix) == 0) {
        send_to = GetSubMenu(request.shell_menu, i);
        send_to_caption = caption;
      }
    }
  }
  in.send_to = send_to != nullptr;
  // Turns a planned submenu into its live handle. Null makes the loop below leave that entry out.
  const auto live = [&](ArchiveMenuSubmenu which) -> HMENU {
    switch (which) {
      case ArchiveMenuSubmenu::kView: return Place(app, MenuPlace::kView);
      case ArchiveMenuSubmenu::kTab: return ProgramPopup(app, kPopupIndexTab);
      case ArchiveMenuSubmenu::kFavorites: return Place(app, MenuPlace::kFavorites);
      case ArchiveMenuSubmenu::kTools: return Place(app, MenuPlace::kTools);
      case ArchiveMenuSubmenu::kSendTo: return send_to;
      case ArchiveMenuSubmenu::kNone: break;
    }
    return nullptr;
  };
  HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  // The submenus are the live ones of the menu bar and the popups: they are only lent.
  std::vector<HMENU> lent;
  for (const ArchiveMenuItem& item : PlanArchiveItemMenu(in)) {
    // The current count as position means appending, so the menu follows the plan's order even
    // when entries are skipped.
    const int at = GetMenuItemCount(menu);
    if (item.submenu != ArchiveMenuSubmenu::kNone) {
      HMENU sub = live(item.submenu);
      if (!sub) continue;
      std::string caption = item.submenu == ArchiveMenuSubmenu::kSendTo ? send_to_caption
                            : item.submenu == ArchiveMenuSubmenu::kTab
                                ? CaptionAt(PopupMenus(app), kPopupIndexTab)
                                : BarCaptionOf(bar, sub);
      // Only submenus that really went in are noted, so the detaching below matches what the menu
      // holds.
      if (InsertSubmenu(menu, at, sub, caption)) lent.push_back(sub);
    } else if (!item.command) {
      InsertSeparator(menu, at);
    } else {
      // A string of the plan's own comes first. Otherwise the text is taken from the archive
      // popup, except for CMD_COPY_TO_FOLDER, whose text comes from the menu bar.
      std::string caption = item.caption_string ? LoadText(item.caption_string)
                            : item.command == CMD_COPY_TO_FOLDER
                                ? MenuItemText(bar, CMD_COPY_TO_FOLDER)
                                : MenuItemText(source, static_cast<CommandId>(item.command));
      InsertCommand(menu, at, item.command, caption);
      if (item.is_default) SetMenuDefaultItem(menu, item.command, FALSE);
    }
  }
  // The tab menu's commands act on the current tab.
  app.tabs.context_tab = app.tabs.set.current_position();
  const UINT chosen = TrackReturning(app, menu, screen);
  // Must come before DestroyMenu, which would otherwise destroy the menu bar's own submenus and
  // the shell's along with this popup.
  for (HMENU sub : lent) DetachSubmenu(menu, sub);
  DestroyMenu(menu);
  app.tabs.context_tab = -1;
  return chosen;
}

HMENU ProgramPopup(AppContext& app, int index) {
  HMENU popups = PopupMenus(app);
  return popups ? GetSubMenu(popups, index) : nullptr;
}

UINT ShowOwnPopup(AppContext& app, HMENU menu, POINT screen) {
  // The earlier mark is put back afterwards, so a popup shown while another is open does not cost
  // the outer one its exemption.
  void* before = app.menus.own_states_popup;
  app.menus.own_states_popup = menu;
  const UINT chosen = TrackReturning(app, menu, screen);
  app.menus.own_states_popup = before;
  return chosen;
}

void ApplyMenuStates(HMENU menu, const MenuStates& s) {
  if (menu) ApplyToItems(menu, s, false);
}

// Adds 1 so that 0 can mean "no such item or menu". An enabled, unchecked item has state 0 and
// answers 1; a greyed one has state 1 and answers 2.
LRESULT MenuItemStateAnswer(AppContext& app, UINT command, HMENU menu) {
  HMENU where = menu ? menu : MenuBar(app);
  if (!where || !IsMenu(where)) return 0;
  const UINT state = GetMenuState(where, command, MF_BYCOMMAND);
  return state == static_cast<UINT>(-1) ? 0 : static_cast<LRESULT>(state) + 1;
}

}  // namespace qm
