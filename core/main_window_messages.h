#pragma once
// The main window's handlers of system messages beyond start and close, and of the program's
// own messages inside one instance and between instances.
#include <windows.h>

#include "core/app_context.h"

namespace qm {

LRESULT OnMainCreate(AppContext& app, HWND hwnd);
void OnMainSize(AppContext& app, int width, int height);
void OnMainActivate(AppContext& app, WPARAM state);
// False when the command was not taken (the default handling follows).
bool OnMainCommand(AppContext& app, WPARAM wp, LPARAM lp);
LRESULT OnMainNotify(AppContext& app, const NMHDR& header);
// WM_CONTEXTMENU from a child (a pane's title bar or a tab's list; lParam -1 from the
// keyboard). False when it is neither.
bool OnWindowContextMenu(AppContext& app, HWND from, LPARAM lp);
bool OnAppCommand(AppContext& app, LPARAM lp);
void OnTitleDoubleClick(AppContext& app);
void OnMouseWheel(AppContext& app, WPARAM wp, LPARAM lp);
void AfterSysCommand(AppContext& app, WPARAM command);

// Program messages; true when `msg` was one of them (its result in *result).
bool OnProgramMessage(AppContext& app, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

}  // namespace qm
