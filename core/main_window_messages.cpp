/*
 * Reacts to the messages of the main window, from its creation to the requests that worker threads
 * and other instances send it. OnMainCreate makes the children first and then connects the parts
 * that use them, ending the start if an indispensable one fails. Commands from menus, buttons and
 * mouse keys end in ExecuteCommand, while notifications are sorted by the control that sent them.
 * OnProgramMessage handles the program's own messages: it stores received settings and redoes what
 * depends on them, or passes the message to the module concerned.
 */
#include "core/main_window_messages.h"

#include <commctrl.h>

#include "commands/command_ids.h"
#include "commands/favorites.h"
#include "commands/portable/favorite_menu.h"
#include "commands/command_list.h"
#include "commands/keys.h"
#include "commands/menus.h"
#include "core/instances.h"
#include "core/main_window.h"
#include "core/main_window_children.h"
#include "core/main_window_broadcasts.h"
#include "core/main_window_commands.h"
#include "core/main_window_status.h"
#include "core/messages.h"
#include "core/tray.h"
#include "fileops/engine_requests.h"
#include "core/shell_menu.h"
#include "fileops/transfer.h"
#include "fileops/clipboard.h"
#include "fileops/drop_target.h"
#include "folderview/portable/sorting.h"
#include "folderview/tab_list.h"
#include "settings/settings_store.h"
#include "tabs/address_bar.h"
#include "tabs/change_monitor.h"
#include "tabs/panes_window.h"
#include "tabs/tab_actions.h"
#include "tabs/tab_menu.h"
#include "tabs/tab_row.h"
#include "tabs/tab_views.h"
#include "tabs/tab_worker.h"

namespace qm {
namespace {

// The high word of WM_APPCOMMAND's lParam joins the device, 0x8000 for the mouse, with the
// command, 1 for back and 2 for forward. The zero low word means that no key or button is held.
constexpr LPARAM kAppCommandMouseBack = 0x80010000;
constexpr LPARAM kAppCommandMouseForward = 0x80020000;

bool address_entry_chosen = false;  // a list entry was taken while the list was down

// Null when there is no tab or the current tab has no list window; callers test for it.
HWND CurrentList(AppContext& app) {
  const Tab* t = app.tabs.set.current();
  if (!t) return nullptr;
  auto it = app.tabs.lists.find(t->id);
  return it == app.tabs.lists.end() ? nullptr : it->second;
}

// Taking an entry only sets the flag; the folder opens at CBN_CLOSEUP, when the list is going
// away. A cancelled choice clears the flag, and so does CBN_DROPDOWN, so that nothing left from an
// earlier round opens a folder.
void OnAddressBarNotify(AppContext& app, int code) {
  if (code == CBN_SELENDOK) address_entry_chosen = true;
  if (code == CBN_SELENDCANCEL || code == CBN_DROPDOWN) address_entry_chosen = false;
  if (code == CBN_CLOSEUP && address_entry_chosen) {
    // Cleared before the call, so that a further CBN_CLOSEUP arriving while the folder opens does
    // not open it again.
    address_entry_chosen = false;
    OpenChosenEntry(app);
  }
}

// The start ends with the code of the part that failed.
LRESULT FailCreation(AppContext& app, int exit_code) {
  app.start_exit_code = exit_code;
  return -1;
}

}  // namespace

LRESULT OnMainCreate(AppContext& app, HWND hwnd) {
  // Set first, because most steps below get only app and can reach the window through it alone.
  // Any return of -1 from here makes Windows destroy the window and CreateWindowEx return null.
  app.main_window = hwnd;
  switch (CreateMainWindowChildren(app, hwnd)) {
    case ChildrenMade::kAll: break;
    case ChildrenMade::kNoStatusBar: return FailCreation(app, kExitWindowPartFailed);
    case ChildrenMade::kNoTabRow: return FailCreation(app, 0);
  }
  if (!ConnectTabViews(app, hwnd)) return FailCreation(app, kExitWindowPartFailed);
  ConnectStatusBar(app);
  PrepareTray(app);
  ReadTitleFormat(app);
  PrepareMainMenu(app);
  RegisterDropTarget(app);
  // 255 is fully opaque and needs no change. Below that, WS_CLIPCHILDREN keeps the main window
  // from painting over its children.
  if (app.settings.alpha < 255) {
    SetWindowLongPtrA(hwnd, GWL_STYLE, GetWindowLongPtrA(hwnd, GWL_STYLE) | WS_CLIPCHILDREN);
    SetOpacity(hwnd, app.settings.alpha, true);
  }
  if (app.settings.flag4 & kFlag4AlwaysOnTop) SetTopmost(hwnd, true);
  return 0;
}

void OnMainSize(AppContext& app, int width, int height) {
  if (HWND bar = app.tabs.status_bar.hwnd()) {
    // A status bar works out its place from its parent when it gets WM_SIZE, so zeros are enough.
    // The parts are set again afterwards for the new width.
    SendMessageA(bar, WM_SIZE, 0, 0);
    app.tabs.status_bar.SetParts(app.settings.sbar_width);
  }
  LayoutChildren(app, width, height);
}

void OnMainActivate(AppContext& app, WPARAM state) {
  // Losing the activation is passed on even while the window is being made or closed; gaining it
  // is ignored then.
  if (LOWORD(state) == WA_INACTIVE) {
    OnMainWindowActivation(app, false);
    return;
  }
  if (app.runtime & (kRtClosing | kRtCreatingWindow)) return;
  OnMainWindowActivation(app, true);
  // Another program may have put itself above every window: all instances take the top again.
  if (app.settings.flag4 & kFlag4AlwaysOnTop) {
    // The word is sent whole: taken outside the turn, it could undo another instance's change
    // of any of its bits made meanwhile.
    const SettingsChangeTurn turn(app);
    // Tested again because another instance may have switched the option off before this one got
    // its turn; without the test the broadcast would go out for an option that is no longer on.
    if (app.settings.flag4 & kFlag4AlwaysOnTop) {
      SetTopmost(app.main_window, true);
      ForEachInstance(app, app.main_window, UM_SET_FLAG4, 0,
                      static_cast<LPARAM>(app.settings.flag4), kModeBroadcast);
    }
  }
  if (HWND list = CurrentList(app)) SetFocus(list);
  UpdateTitle(app);
}

bool OnMainCommand(AppContext& app, WPARAM wp, LPARAM lp) {
  const int id = LOWORD(wp);
  const int code = HIWORD(wp);
  HWND from = reinterpret_cast<HWND>(lp);
  if (from && from == app.tabs.address_bar) {
    OnAddressBarNotify(app, code);
    return true;
  }
  const int pane = PaneOfCaption(app, from);
  if (pane >= 0) {
    if (code == STN_CLICKED) ActivatePane(app, pane);
    return true;
  }
  // What is left comes from a menu or key, with no sender window, or from a control. Of the
  // controls only the two close buttons send commands; the id of another one must not be run as a
  // command number.
  if (from && id != CMD_PANE_CLOSE_MAIN && id != CMD_PANE_CLOSE_SUB) return false;
  const bool done = ExecuteCommand(app, static_cast<uint32_t>(id));
  // The tab that was clicked serves one command. It is forgotten only after ExecuteCommand, which
  // may still need it to find the context position.
  app.tabs.context_tab = -1;
  return done;
}

LRESULT OnMainNotify(AppContext& app, const NMHDR& header) {
  LRESULT result = 0;
  if (OnTabListNotify(app, const_cast<NMHDR*>(&header), &result)) return result;
  // The first test keeps a header without a sender from matching a status bar that has no window.
  if (header.hwndFrom && header.hwndFrom == app.tabs.status_bar.hwnd())
    return OnStatusBarNotify(app, header);
  if (header.hwndFrom == app.tabs.tab_row) {
    // The tab control sends this after its selection has changed, so the new tab can already be
    // read from it.
    if (header.code == TCN_SELCHANGE) ActivateSelected(app);
    if (header.code == NM_RCLICK) {
      OnTabRowMouse(app, kKeyRightClick);  // by default the tab menu of the tab clicked
      return TRUE;  // the row's own handling of the click is done
    }
  }
  return 0;
}

bool OnWindowContextMenu(AppContext& app, HWND from, LPARAM lp) {
  const bool from_keyboard = lp == -1;
  const int pane = PaneOfCaption(app, from);
  if (pane >= 0) {
    // The casts to short keep the sign: on a monitor left of the primary one, x = -100 arrives as
    // 0xFF9C, which would otherwise be read as 65436.
    POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    if (from_keyboard) GetCursorPos(&at);
    ShowTitleBarMenu(app, pane, at);
    return true;
  }
  // A list's request was decided by the list itself; what it passed on shows nothing.
  return app.tab_views.FindByList(from) != nullptr;
}

// The whole lParam is compared, so the same command from a keyboard, or with a key held down, is
// not taken here.
bool OnAppCommand(AppContext& app, LPARAM lp) {
  if (lp == kAppCommandMouseBack) return ExecuteCommand(app, CMD_GO_BACK);
  if (lp == kAppCommandMouseForward) return ExecuteCommand(app, CMD_GO_FORWARD);
  return false;
}

// Maximising goes through ExecuteCommand and is refused without a tab or while closing; Shade is
// called directly and skips that gate.
void OnTitleDoubleClick(AppContext& app) {
  if (app.settings.flag4 & kFlag4TitleDoubleClickMaximises)
    ExecuteCommand(app, CMD_KEY_TOGGLE_MAXIMISE);
  else
    Shade(app);
}

void OnMouseWheel(AppContext& app, WPARAM wp, LPARAM lp) {
  if (HWND list = CurrentList(app)) SendMessageA(list, WM_MOUSEWHEEL, wp, lp);
}

void AfterSysCommand(AppContext& app, WPARAM command) {
  // Windows uses the low four bits of the command itself: a double click on the title gives
  // 0xF032, which becomes SC_MAXIMIZE (0xF030) only after masking.
  const WPARAM system = command & 0xFFF0;
  if (system == SC_MAXIMIZE) RefreshTabTexts(app);
  if (system == SC_RESTORE) Relayout(app);
  TrayAfterSysCommand(app, command);
}

// True means the message was one of the program's, and *result is its answer, 0 unless a case sets
// another. False leaves the message to the caller.
bool OnProgramMessage(AppContext& app, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  *result = 0;
  Settings& s = app.settings;
  switch (msg) {
    case UM_WORKER_DONE:
      OnWorkerDone(app, wp, lp);
      // RunCloseSequence stops while a worker is running. Once the last one has ended, this
      // WM_DESTROY starts the sequence again; kRtClosed keeps a finished close from being
      // repeated.
      if ((app.runtime & kRtClosing) && !(app.runtime & kRtClosed) && !AnyWorkerRunning(app))
        PostMessageA(app.main_window, WM_DESTROY, 0, 0);
      return true;
    // A window can be destroyed only by the thread that made it, so the request comes here as a
    // message.
    case UM_DESTROY_LIST: DestroyTabListWindow(app, reinterpret_cast<HWND>(lp)); return true;
    case UM_ENGINE_REQUEST: *result = OnEngineRequest(app, wp, lp); return true;
    case UM_TRANSFER_ENDING: *result = OnTransferEnding(app, lp); return true;
    case UM_TRANSFER_ENDED: OnTransferEnded(app, lp); return true;
    case UM_SET_TITLE_TO_FOLDER:
      if (const Tab* t = app.tabs.set.current()) SetWindowTextA(app.main_window, t->path.c_str());
      return true;
    case UM_RESTORE_TITLE: UpdateTitle(app); return true;
    case UM_SET_TAB_STYLE:
      // A number outside the style ids is ignored. The style is neither saved nor broadcast again
      // here, as the sender has done both.
      if (lp >= CMD_TAB_STYLE_NORMAL && lp <= CMD_TAB_STYLE_FLAT_BUTTONS) {
        s.tab_style = static_cast<int>(lp - CMD_TAB_STYLE_NORMAL);
        RefreshTabTexts(app);
      }
      return true;
    case UM_SET_FLAG: OnSetFlag(app, lp); return true;
    case UM_SET_FLAG2: {
      // Compared before the new word is stored: a bit is set in changed where old and new differ,
      // so 5 against 4 gives 1, and only those bits cause extra work.
      const uint32_t changed = s.flag2 ^ static_cast<uint32_t>(lp);
      s.flag2 = static_cast<uint32_t>(lp);
      if (changed & kFlag2TabIcons) ApplyTabIcons(app);
      if (changed & kFlag2ShortcutNames) MarkFavoriteMenusStale(app);
      RefreshTabTexts(app);
      return true;
    }
    case UM_SET_FLAG3: OnSetFlag3(app, lp); return true;
    case UM_SET_FLAG4: OnSetFlag4(app, lp); return true;
    case UM_SET_FLAG5: OnSetFlag5(app, lp); return true;
    case UM_SET_FLAG6: OnSetFlag6(app, lp); return true;
    case UM_SET_MENUFLAG:
      s.menu_flag = static_cast<uint32_t>(lp);
      RefreshMenuSettings(app);
      return true;
    case UM_MENU_ITEM_STATE:
      *result = MenuItemStateAnswer(app, static_cast<UINT>(wp), reinterpret_cast<HMENU>(lp));
      return true;
    case UM_DROP_EVENT:
      // lp is the address of a block, so the sender must be in this process and keep the block
      // alive until the event has been handled.
      OnDropEvent(app, static_cast<int>(wp), *reinterpret_cast<DropEventBlock*>(lp));
      return true;
    case UM_IS_DRAGGING: *result = (app.runtime & (kRtTabDrag | kRtDragDrop)) ? 1 : 0; return true;
    case UM_REFRESH_STATUS:
      if (const Tab* t = app.tabs.set.current())
        if (TabView* view = app.tab_views.Find(t->id)) RefreshStatusBar(app, *view);
      return true;
    case UM_RELOAD_SETTINGS:
      app.runtime |= kRtApplyingOptions;
      LoadSettings(app, static_cast<uint32_t>(lp));
      app.tabs.status_bar.SetParts(app.settings.sbar_width);
      app.runtime &= ~kRtApplyingOptions;
      // Posted, so the refresh runs after kRtApplyingOptions has been cleared and the sender need
      // not wait for it.
      PostMessageA(app.main_window, UM_REFRESH_STATUS, 0, 0);
      return true;
    case UM_SET_SORT: {
      const SortOrder order = SortOrderOfSetSort(wp, lp);
      SortAllTabs(app, order.column, order.direction, true);
      return true;
    }
    case UM_SET_SETTINGS_PLACE: OnSetSettingsPlace(app, lp); return true;
    case UM_SET_LIST_STYLE: OnSetListStyle(app, lp); return true;
    case UM_SET_COLUMNS: OnSetColumns(app, lp); return true;
    case UM_SET_VIEW_MODE: OnSetViewMode(app, lp); return true;
    case UM_RELOAD_KEYS: OnReloadKeys(app); return true;
    case UM_LAST_KEY_COMMAND: *result = TakeLastKeyCommand(app); return true;
    case UM_RELOAD_ICONS:
      return true;  // the archive icon files are not built yet
  }
  return false;
}

}  // namespace qm
