#pragma once
// The main window's side of its status bar: the icons it draws, what a click on them runs, and
// the filter box in its last part.
#include <windows.h>

#include "core/app_context.h"

namespace qm {

// After the list icons are loaded: the bar's icons, which of them show, the filter box's
// history and text and what choosing in it does.
void ConnectStatusBar(AppContext& app);
// The icons shown by Flag4, and the parts of the current tab again.
void RefreshStatusIcons(AppContext& app);
// WM_NOTIFY from the bar: a click on one of its icons runs that icon's command. The shell
// context menus of the root, the parent folder and the drive, and the recycle bin's actions
// have no target yet and do nothing.
LRESULT OnStatusBarNotify(AppContext& app, const NMHDR& header);

}  // namespace qm
