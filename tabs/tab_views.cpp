/*
 * Ties the tab set to the list windows that show its folders. ConnectTabViews fills the hooks
 * through which the list side closes tabs, reports finished listings and refreshes texts and
 * title. A tab's list is then created, filled by a worker and placed or hidden, with the tab's id
 * as the link between tab and view. A listing can start only once the view exists, so
 * CreateTabListWindow comes before StartTabListing.
 */
#include "tabs/tab_views.h"

#include <commctrl.h>

#include "core/app_context.h"
#include "folderview/tab_list.h"
#include "tabs/change_monitor.h"
#include "tabs/filter_command.h"
#include "tabs/panes_window.h"
#include "tabs/tab_actions.h"
#include "tabs/tab_worker.h"

namespace qm {

UINT MoveWithoutStaleBits(HWND w, int x, int y) {
  RECT r;
  GetWindowRect(w, &r);
  // The screen rectangle is mapped to the parent's client area, the system of `x` and `y`. A list
  // that is only resized at the same corner gives 0.
  MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  // The pixels a moved child carries along are whatever was on the screen there, which may be
  // another pane's rows when the panes change places; a moved child paints itself afresh.
  return (r.left != x || r.top != y) ? SWP_NOCOPYBITS : 0;
}

bool ConnectTabViews(AppContext& app, HWND main_window) {
  TabViews& views = app.tab_views;
  views.tabs = &app.tabs.set;
  views.service_window = app.tabs.service_window;
  TabViewHooks& hooks = views.hooks;
  // The hooks keep this pointer, so the context must outlive them.
  AppContext* a = &app;
  hooks.close_tab = [a](uint32_t id, bool activate) {
    // Hooks name a tab by id because positions shift as tabs move or close; a tab that is already
    // gone gives a negative position and is skipped.
    const int pos = a->tabs.set.PositionOfId(id);
    if (pos >= 0) CloseTab(*a, pos, activate);
  };
  hooks.refresh_tab_texts = [a] { RefreshTabTexts(*a); };
  hooks.listing_complete = [a](uint32_t id) { OnTabListed(*a, id); };
  hooks.open_pending = [a](const std::string& path) { OpenFolder(*a, path, kOpenCurrentTab); };
  hooks.update_title = [a] { UpdateTitle(*a); };
  hooks.switch_pane = [a] { SwitchPaneNow(*a); };
  hooks.status_bar = [a] { return &a->tabs.status_bar; };
  LoadSavedFilter(app);
  LoadListIcons(app);
  return StartMonitoringAtStart(app, main_window, app.set_timer);
}

HWND CreateTabListWindow(AppContext& app, Tab& tab) {
  // A tab keeps its one list while it moves from folder to folder.
  TabView* view = app.tab_views.Find(tab.id);
  if (!view) view = CreateTabView(app, app.main_window, tab);
  return view ? view->list : nullptr;
}

void DestroyTabListWindow(AppContext& app, HWND list) {
  if (TabView* view = app.tab_views.FindByList(list)) {
    DestroyTabView(app, view->tab_id);
    return;
  }
  if (list && IsWindow(list)) DestroyWindow(list);
}

bool StartTabListing(AppContext& app, Tab& tab) {
  const DWORD attributes = GetFileAttributesA(tab.path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it needs its own
  // test.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  TabView* view = app.tab_views.Find(tab.id);
  return view && StartWorker(app, *view, kWorkerList);
}

void PlaceTabList(HWND list, int x, int y, int width, int height) {
  if (!list) return;
  SetWindowPos(list, nullptr, x, y, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | MoveWithoutStaleBits(list, x, y));
  HWND header = ListView_GetHeader(list);
  if (header) InvalidateRect(header, nullptr, TRUE);
}

void HideTabList(HWND list) {
  if (list && IsWindowVisible(list)) ShowWindow(list, SW_HIDE);
}

}  // namespace qm
