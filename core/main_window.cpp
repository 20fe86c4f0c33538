/*
 * Creates the instance's main window, routes its messages and opens its first tabs.
 * CreateMainWindow passes the context through CreateWindowExA; MainWindowProc stores it on
 * WM_NCCREATE and fetches it again for each message. OnProgramMessage sees a message first, then
 * the switch, and what neither finishes goes to DefWindowProcA. Folders sent by other instances
 * and the rest of the start list share one timer, kTimerOpenQueue. CreateMainWindow must have
 * succeeded before AddInstanceMenuItems and ShowMainWindow run, since both use app.main_window.
 */
#include "core/main_window.h"

#include "commands/favorites.h"
#include "commands/keys.h"
#include "commands/menus.h"
#include "core/instances.h"
#include "core/main_window_close.h"
#include "core/main_window_commands.h"
#include "core/tray.h"
#include "shell/watched_program.h"
#include "core/main_window_messages.h"
#include "core/messages.h"
#include "core/shell_menu.h"
#include "fileops/drop_target.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/window_state.h"
#include "tabs/change_monitor.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

constexpr int kLocationReceive = 3;

AppContext* ContextOf(HWND hwnd) {
  return reinterpret_cast<AppContext*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// A closing instance would queue the folder and never open it: it refuses, and the sender
// serves the folder itself once this instance is gone.
LRESULT OnOpenFolder(AppContext& app, HWND hwnd, LPARAM carrier) {
  if (app.runtime & kRtClosing) return 0;
  std::string folder = ReadCarriedText(carrier);
  if (folder.empty()) {
    ErrorBox(app, IDS_INSTANCE_TALK_FAILED, kLocationReceive, GetLastError());
    return kOpenFolderTaken;  // nothing to serve, and the failure has been shown
  }
  if (app.open_queue.Add(std::move(folder)))
    SetTimer(hwnd, kTimerOpenQueue, kOpenQueuePeriodMs, nullptr);
  return kOpenFolderTaken;
}

// Two stages meet here: open_queue collects arriving folders until Tick reports the batch
// complete, and OpenRequestedTabs works on tab_requests. Suppose two folders wait and Tick is
// false: the timer keeps its period and only earlier requests go on opening. Once Tick is true,
// both folders move to tab_requests, and the timer runs at its minimum period until nothing is
// left, then stops. ShowMainWindow starts the same timer; with an empty queue the tick goes
// straight to opening.
void OnOpenQueueTick(AppContext& app, HWND hwnd) {
  if (app.runtime & kRtClosing) return;
  bool collecting = !app.open_queue.empty();
  if (collecting && app.open_queue.Tick()) {
    for (std::string& folder : app.open_queue.TakeBatch())
      app.tab_requests.push_back(std::move(folder));
    collecting = false;
  }
  // An earlier batch goes on opening while the next one is collected; the rest of a batch
  // opens at the timer's shortest period, after whatever else waits for the window.
  const bool more = OpenRequestedTabs(app);
  // Stopping or speeding up the timer at this point would disturb the collecting of the next
  // batch.
  if (collecting) return;
  if (more) SetTimer(hwnd, kTimerOpenQueue, USER_TIMER_MINIMUM, nullptr);
  else KillTimer(hwnd, kTimerOpenQueue);
}

void OnGetRoot(const AppContext& app, WPARAM which, LPARAM carrier) {
  AnswerCarriedText(carrier, which == 1 ? app.instance_root : app.server_name);
}

// The added system menu items; false for everything the default handling does.
bool OnSysCommand(AppContext& app, WPARAM command) {
  if ((command & 0xFFFF) == CMD_CLOSE_ALL_INSTANCES) {
    CloseAllInstances(app);
    return true;
  }
  if (command == CMD_RESTORE_ALL || command == CMD_MINIMISE_ALL) {
    ExecuteCommand(app, static_cast<uint32_t>(command));
    return true;
  }
  // The normal rectangle is kept before it turns into an icon or fills the screen.
  const WPARAM system = command & 0xFFF0;
  // The system uses the low four bits of the command for itself, hence the mask: 0xF032, for
  // example, becomes 0xF030, which is SC_MAXIMIZE.
  if ((system == SC_MINIMIZE || system == SC_MAXIMIZE) && !(app.runtime & kRtCreatingWindow))
    WriteWindowPlacement(app);
  return false;
}

// Draws nothing, but the BeginPaint and EndPaint pair validates the window; without it WM_PAINT
// would keep coming.
void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  AppContext* app = ContextOf(hwnd);
  // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, find no context yet.
  if (!app) return DefWindowProcA(hwnd, msg, wp, lp);
  LRESULT result = 0;
  if (OnProgramMessage(*app, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_CREATE: return OnMainCreate(*app, hwnd);
    case WM_SIZE: OnMainSize(*app, LOWORD(lp), HIWORD(lp)); return 0;
    case WM_ACTIVATE: OnMainActivate(*app, wp); break;
    case WM_COMMAND:
      if (OnMainCommand(*app, wp, lp)) return 0;
      break;
    case WM_NOTIFY: return OnMainNotify(*app, *reinterpret_cast<NMHDR*>(lp));
    case WM_APPCOMMAND:
      if (OnAppCommand(*app, lp)) return TRUE;
      break;
    case WM_NCLBUTTONDBLCLK:
      if (wp == HTCAPTION) { OnTitleDoubleClick(*app); return 0; }
      break;
    case WM_MOUSEWHEEL: OnMouseWheel(*app, wp, lp); return 0;
    case WM_PASTE: return 0;
    case WM_HOTKEY: OnHotkey(*app, wp); return 0;
    case WM_DROPFILES:
      OnDropFiles(*app, hwnd, reinterpret_cast<HDROP>(wp), static_cast<int>(lp));
      return 0;
    // Returning 0 keeps DefWindowProcA from destroying the window, which leaves the decision to
    // OnClose.
    case WM_CLOSE: OnClose(*app); return 0;
    // RunCloseSequence is also run by the kTimerCloseWait timer, so a change to it must suit both
    // routes.
    case WM_DESTROY:
      DetachSharedMenus(*app);
      RevokeDropTarget(*app);
      RunCloseSequence(*app);
      return 0;
    case WM_QUERYENDSESSION: return OnQueryEndSession(*app);
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_INITMENU: RebuildMenusBeforeShowing(*app, reinterpret_cast<HMENU>(wp)); break;
    case WM_INITMENUPOPUP:
      // The shell menu's answer does not end the handling here, so OnMenuOpening still runs for
      // the popup. A non-zero high word marks the window menu, which is left out.
      ForwardToShellMenu(*app, msg, wp, lp, &result);
      if (!HIWORD(lp)) OnMenuOpening(*app, reinterpret_cast<HMENU>(wp));
      break;
    case WM_CONTEXTMENU:
      if (OnWindowContextMenu(*app, reinterpret_cast<HWND>(wp), lp)) return 0;
      break;
    case WM_MEASUREITEM:
      if (ForwardToShellMenu(*app, msg, wp, lp, &result)) return result;
      break;
    case WM_DRAWITEM:
      // An item the shell menu does not claim is offered to the status bar, and after that to the
      // default handling.
      if (ForwardToShellMenu(*app, msg, wp, lp, &result)) return result;
      if (app->tabs.status_bar.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp))) return TRUE;
      break;
    case WM_TIMER:
      if (wp == kTimerOpenQueue) OnOpenQueueTick(*app, hwnd);
      if (wp == kTimerChangeMonitor) OnMonitorTimer(*app);
      if (wp == kTimerCloseWait) RunCloseSequence(*app);
      return 0;
    case WM_SYSCOMMAND: {
      if (OnSysCommand(*app, wp)) return 0;
      // The default handling carries the command out first, so AfterSysCommand meets the window in
      // its new state.
      const LRESULT r = DefWindowProcA(hwnd, msg, wp, lp);
      AfterSysCommand(*app, wp);
      return r;
    }
    case UM_OPEN_FOLDER: return OnOpenFolder(*app, hwnd, lp);
    case UM_GET_ROOT: OnGetRoot(*app, wp, lp); return 0;
    // A 1 makes the asking round in DecideLead fail, which keeps the asking instance from becoming
    // a second lead.
    case UM_IS_LEAD: return (app->runtime & kRtLeadInstance) ? 1 : 0;
    case UM_TAKE_LEAD: return TakeLead(*app);
    case UM_TRAY: OnTrayMessage(*app, wp, lp); return 0;
    case UM_THREAD_ENDED: OnThreadEnded(*app, reinterpret_cast<HANDLE>(lp)); return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

bool HasMenuResource(HINSTANCE instance, UINT id) {
  return FindResourceA(instance, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_MENU)) !=
         nullptr;
}

// Takes the caption from the program's own menus, the main menu first and then the popups. Each
// menu is loaded just for the look-up and destroyed again. The result is empty when neither has a
// text for the command.
std::string MenuCaption(HINSTANCE instance, UINT command) {
  for (UINT id : {IDR_MAIN_MENU, IDR_POPUP_MENUS}) {
    if (!HasMenuResource(instance, id)) continue;
    HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(id));
    char caption[128] = {};
    const int n = menu ? GetMenuStringA(menu, command, caption, sizeof caption, MF_BYCOMMAND) : 0;
    if (menu) DestroyMenu(menu);
    if (n > 0) return std::string(caption, static_cast<size_t>(n));
  }
  return {};
}

}  // namespace

HWND CreateMainWindow(AppContext& app) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_BYTEALIGNWINDOW;
  wc.lpfnWndProc = MainWindowProc;
  wc.hInstance = app.instance;
  // The one window for all drives has icons of its own (its small one then follows the drive).
  const bool all_drives = (app.runtime & kRtUnion) != 0;
  wc.hIcon = LoadIconA(app.instance, MAKEINTRESOURCEA(all_drives ? IDI_ALL_DRIVES : IDI_PROGRAM));
  wc.hIconSm = static_cast<HICON>(
      LoadImageA(app.instance,
                 MAKEINTRESOURCEA(all_drives ? IDI_ALL_DRIVES_SMALL : IDI_PROGRAM_SMALL),
                 IMAGE_ICON, 16, 16, 0));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  if (HasMenuResource(app.instance, IDR_MAIN_MENU))
    wc.lpszMenuName = MAKEINTRESOURCEA(IDR_MAIN_MENU);
  // Other instances find this window by its class name, so the name must equal what
  // InstanceNameFor builds for this instance's key.
  wc.lpszClassName = app.instance_name.c_str();
  if (!RegisterClassExA(&wc)) return nullptr;
  const std::string title = LoadText(IDS_PRODUCT_NAME);
  // WM_CREATE is handled inside this call, before the assignment takes place, so OnMainCreate gets
  // the handle as an argument.
  app.main_window = CreateWindowExA(0, app.instance_name.c_str(), title.c_str(),
                                    WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                    app.instance, &app);
  return app.main_window;
}

void AddInstanceMenuItems(const AppContext& app) {
  if (app.runtime & kRtUnion) return;
  HMENU system = GetSystemMenu(app.main_window, FALSE);
  if (!system) return;
  struct Item { UINT position; UINT command; };
  // The positions count the items inserted before them. In the standard menu (Restore, Move, Size,
  // Minimize, Maximize, separator, Close) 1 comes after Restore, 5 then comes after Minimize and 9
  // after Close. Leaving one out shifts the places of those that follow.
  for (const Item& item : {Item{1, CMD_RESTORE_ALL}, Item{5, CMD_MINIMISE_ALL},
                           Item{9, CMD_CLOSE_ALL_INSTANCES}}) {
    const std::string caption = MenuCaption(app.instance, item.command);
    if (!caption.empty())
      InsertMenuA(system, item.position, MF_BYPOSITION | MF_STRING, item.command,
                  caption.c_str());
  }
}

bool ShowMainWindow(AppContext& app) {
  // The window shows itself once the first tab is listed.
  InstallTabSetSaving(app);
  std::vector<std::string> list = app.start_list;
  // current_folder counts only without a start list, and instance_root only when both are missing:
  // no list, "D:\Work" and "D:\" give a list with just "D:\Work".
  if (list.empty() && !app.current_folder.empty()) list.push_back(app.current_folder);
  if (list.empty() && !app.instance_root.empty()) list.push_back(app.instance_root);
  app.start_list.clear();
  // A start folder can also go to another drive's instance, which leaves this one without a tab
  // (unless later entries of the list are still to open here).
  if (!OpenStartList(app, list, true) || (app.tabs.set.empty() && !app.tabs.start.active))
    return false;
  // The rest of the list opens from the message loop, which shows the window meanwhile.
  SetTimer(app.main_window, kTimerOpenQueue, USER_TIMER_MINIMUM, nullptr);
  return true;
}

}  // namespace qm
