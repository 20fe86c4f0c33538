#include "tabs/tab_views.h"

#include <commctrl.h>

#include "core/app_context.h"
#include "core/messages.h"

namespace qm {

HWND CreateTabListWindow(AppContext& app, Tab& tab) {
  const int id = app.tabs.next_list_id++;
  HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                              WS_CHILD | WS_CLIPSIBLINGS | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0,
                              0, 0, app.main_window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), app.instance,
                              nullptr);
  if (!list) return nullptr;
  SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  SetWindowLongPtrA(list, GWLP_USERDATA, static_cast<LONG_PTR>(tab.id));
  return list;
}

void DestroyTabListWindow(HWND list) {
  if (list && IsWindow(list)) DestroyWindow(list);
}

bool StartTabListing(AppContext& app, Tab& tab) {
  // The folder must still be there to be listed; rows come from the listing workers.
  const DWORD attributes = GetFileAttributesA(tab.path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  PostMessageA(app.main_window, UM_WORKER_DONE, 0, static_cast<LPARAM>(tab.id));
  return true;
}

void PlaceTabList(HWND list, int x, int y, int width, int height) {
  if (!list) return;
  SetWindowPos(list, nullptr, x, y, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  HWND header = ListView_GetHeader(list);
  if (header) InvalidateRect(header, nullptr, TRUE);
}

void HideTabList(HWND list) {
  if (list && IsWindowVisible(list)) ShowWindow(list, SW_HIDE);
}

}  // namespace qm
