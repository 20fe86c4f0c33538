#pragma once
// The main window of an instance: its class is the instance name, so other instances find it.
#include <windows.h>

#include "core/app_context.h"

namespace qm {

// Registers the class under app.instance_name and creates the main window, hidden.
HWND CreateMainWindow(AppContext& app);

// With Union off the system menu gets "restore all", "minimise all" and "close all", captioned
// as in the program's menus.
void AddInstanceMenuItems(const AppContext& app);

// Opens the start folders as tabs; the window shows itself with its saved placement once the
// first tab is listed.
void ShowMainWindow(AppContext& app);

}  // namespace qm
