#pragma once
// The program's own window messages (WM_APP + 100 to WM_APP + 137) and timers. Instances talk to
// each other only through these, so the numbers are part of the program's outside interface.
#include <windows.h>

namespace qm {

// Between instances.
constexpr UINT UM_OPEN_FOLDER = WM_APP + 100;         // lParam: carrier window, title = folder
// UM_OPEN_FOLDER's answer when the folder was taken; a closing instance (or one already gone)
// answers 0, and the sender must then serve the folder itself.
constexpr LRESULT kOpenFolderTaken = 1;
constexpr UINT UM_GET_ROOT = WM_APP + 101;            // wParam 1 root, 0 server; lParam carrier
constexpr UINT UM_DROP_EVENT = WM_APP + 102;
constexpr UINT UM_SET_SETTINGS_PLACE = WM_APP + 104;
constexpr UINT UM_RELOAD_SETTINGS = WM_APP + 105;
constexpr UINT UM_SET_LIST_STYLE = WM_APP + 106;
constexpr UINT UM_SET_COLUMNS = WM_APP + 107;
constexpr UINT UM_SET_TAB_STYLE = WM_APP + 108;
constexpr UINT UM_TRANSFER_ENDING = WM_APP + 109;
constexpr UINT UM_WORKER_DONE = WM_APP + 110;
constexpr UINT UM_DRAG_HOVER_TAB = WM_APP + 111;
constexpr UINT UM_DESTROY_LIST = WM_APP + 112;
constexpr UINT UM_TRANSFER_ENDED = WM_APP + 113;
constexpr UINT UM_SET_VIEW_MODE = WM_APP + 114;
constexpr UINT UM_SET_FLAG = WM_APP + 115;
constexpr UINT UM_SET_FLAG2 = WM_APP + 116;
constexpr UINT UM_SET_MENUFLAG = WM_APP + 117;
constexpr UINT UM_SET_SORT = WM_APP + 118;
constexpr UINT UM_RELOAD_KEYS = WM_APP + 119;
// Inside one instance, sent to the viewer window: wParam the viewer slot, lParam the file's path.
constexpr UINT UM_VIEW_FILE = WM_APP + 120;
constexpr UINT UM_SET_FLAG3 = WM_APP + 121;
constexpr UINT UM_THREAD_ENDED = WM_APP + 122;
constexpr UINT UM_RELOAD_ICONS = WM_APP + 123;
constexpr UINT UM_SET_FLAG4 = WM_APP + 124;
constexpr UINT UM_IS_LEAD = WM_APP + 125;     // answers 1 when the receiver is the lead
constexpr UINT UM_TAKE_LEAD = WM_APP + 126;   // answers 1 when the receiver took the lead role
// Inside one instance: the service window loads a row's own icon (wParam row, lParam list).
constexpr UINT UM_LOAD_ICON = WM_APP + 127;
constexpr UINT UM_TRAY = WM_APP + 128;
constexpr UINT UM_REFRESH_STATUS = WM_APP + 129;
constexpr UINT UM_SET_FLAG5 = WM_APP + 130;
// Inside one instance: a folder row's own icon, posted to the service window with a
// FolderIconAnswer* in lParam (the receiver frees it).
constexpr UINT UM_FOLDER_ICON = WM_APP + 133;
constexpr UINT UM_SET_TITLE_TO_FOLDER = WM_APP + 134;
constexpr UINT UM_RESTORE_TITLE = WM_APP + 135;
constexpr UINT UM_IS_DRAGGING = WM_APP + 136;
constexpr UINT UM_SET_FLAG6 = WM_APP + 137;
// Inside one instance, a read-only query: answers the command the last bound key (or bound typed
// character) started and forgets it, 0 when none did since the last query.
constexpr UINT UM_LAST_KEY_COMMAND = WM_APP + 140;
// Inside the program and for its tests: the state of a menu item as GetMenuState gives it, plus
// one (0: no such item). wParam the command, lParam the menu (0: the menu bar).
constexpr UINT UM_MENU_ITEM_STATE = WM_APP + 160;

// Other programs of the family look for these exact numbers.
static_assert(UM_OPEN_FOLDER == 0x8000 + 100 && UM_GET_ROOT == 0x8000 + 101);
static_assert(UM_IS_LEAD == 0x8000 + 125 && UM_TAKE_LEAD == 0x8000 + 126);
static_assert(UM_SET_FLAG6 == 0x8000 + 137 && UM_SET_FLAG6 - UM_OPEN_FOLDER == 37);

// Timers.
constexpr UINT_PTR kTimerChangeMonitor = 500;
constexpr UINT_PTR kTimerOpenQueue = 501;
// A close that came while an item context menu was open runs again once it is over.
constexpr UINT_PTR kTimerCloseWait = 502;
constexpr UINT kOpenQueuePeriodMs = 100;

}  // namespace qm
