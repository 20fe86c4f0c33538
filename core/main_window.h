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

// Shows the window with the placement read from its window state file.
void ShowMainWindow(AppContext& app);

}  // namespace qm
