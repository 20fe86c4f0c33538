#pragma once
// The tab menu: popup 0 of the program's popup menus, opened by a right click on a tab for
// that tab.
#include <windows.h>

namespace qm {

struct AppContext;

// Shows the menu at `screen` for the context tab and runs the chosen command on that tab; the
// context tab is reset afterwards. Nothing happens without a context tab.
void ShowTabMenu(AppContext& app, POINT screen);

}  // namespace qm
