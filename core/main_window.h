#pragma once
// The main window of an instance: its class is the instance name, so other instances find it.
#include <windows.h>

#include "core/app_context.h"

namespace qm {

// Exit code of a start whose main window lost its status bar or timer 500 while being made;
// every other start that ends early ends with 0.
constexpr int kExitWindowPartFailed = 1;

// Registers the class under app.instance_name and creates the main window, hidden. None on
// failure, with app.start_exit_code the code the start ends with.
HWND CreateMainWindow(AppContext& app);

// With Union off the system menu gets "restore all", "minimise all" and "close all", captioned
// as in the program's menus.
void AddInstanceMenuItems(const AppContext& app);

// Opens the start folders as tabs; the window shows itself with its saved placement once the
// first tab is listed. False when no tab could be opened.
bool ShowMainWindow(AppContext& app);

}  // namespace qm
