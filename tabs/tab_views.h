#pragma once
// The one place where the tab set meets the list windows of its tabs: creating, placing and
// destroying a tab's list and starting its listing. The listing reports back through
// OnTabListed (tabs/tab_actions.h) when it is done.
#include <windows.h>

#include "tabs/portable/tab.h"

namespace qm {

struct AppContext;

// Hands the tab lists the tab set, the service window and the main window's side of a
// completed listing, loads the list icons and starts watching for changes (timer 500 on
// `main_window`). False, after the report, when the timer cannot be set.
bool ConnectTabViews(AppContext& app, HWND main_window);
// The (hidden) list window of the tab, made at its first call; null on failure.
HWND CreateTabListWindow(AppContext& app, Tab& tab);
// The tab's list with its rows and worker state, or a list window that belongs to no tab.
void DestroyTabListWindow(AppContext& app, HWND list);
// Starts the listing of the tab's folder into its list. False when it cannot start.
bool StartTabListing(AppContext& app, Tab& tab);
// Moves and shows a list in the main window's client coordinates, or hides it.
void PlaceTabList(HWND list, int x, int y, int width, int height);
void HideTabList(HWND list);
// SWP_NOCOPYBITS when the child moves to (x, y) of its parent, else 0.
UINT MoveWithoutStaleBits(HWND w, int x, int y);

}  // namespace qm
