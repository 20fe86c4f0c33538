#pragma once
// The one place where the tab set meets the list windows of its tabs: creating, placing and
// destroying a tab's list and starting its listing. The listing reports back through
// OnTabListed (tabs/tab_actions.h) when it is done.
#include <windows.h>

#include "tabs/portable/tab.h"

namespace qm {

struct AppContext;

// Creates the (hidden) list window of the tab; null on failure.
HWND CreateTabListWindow(AppContext& app, Tab& tab);
void DestroyTabListWindow(HWND list);
// Starts the listing of the tab's folder into its list. False when it cannot start.
bool StartTabListing(AppContext& app, Tab& tab);
// Moves and shows a list in the main window's client coordinates, or hides it.
void PlaceTabList(HWND list, int x, int y, int width, int height);
void HideTabList(HWND list);

}  // namespace qm
