#pragma once
// The children of the main window, made at WM_CREATE: pane captions and close buttons, the
// address bar, the hidden service window, the tab row and the status bar.
#include <windows.h>

#include "core/app_context.h"

namespace qm {

// Without the status bar or the tab row the program cannot run; which one failed decides the
// exit code of the start.
enum class ChildrenMade { kAll, kNoStatusBar, kNoTabRow };
ChildrenMade CreateMainWindowChildren(AppContext& app, HWND hwnd);

// The pane whose caption is `w`, or -1.
int PaneOfCaption(const AppContext& app, HWND w);

}  // namespace qm
