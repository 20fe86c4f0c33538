#pragma once
// This window's window state file (page 1 of the settings file names): read at start-up into
// Settings::window and the start list, written back at close.
#include "settings/portable/window_state_file.h"

namespace qm {

struct AppContext;

// Reads the per-window bits of Flag, the placement ("Left", "Top", "Width", "Height",
// "WinMode") over the window's default rectangle, the lists, and the saved tabs into
// app.start_list (after the command-line folders, or instead of the start list when no folder
// was given). A window for a drive that is not fixed starts with "直接削除" on. Holding F8 asks
// whether to restore the tabs (509) and then each tab (510). Returns the show state.
int ReadWindowState(AppContext& app);

// Writes the window state file: the per-window bits, the placement of the main window (when it
// exists; otherwise the one read), the history and masks, and the tabs (collected by
// Settings::collect_tabs, or the start list until the tab set exists).
bool WriteWindowState(AppContext& app);
// Writes the placement alone.
bool WriteWindowPlacement(AppContext& app);

// The [Config]/[Tab] section names of this window.
WindowStateSections WindowSections(const AppContext& app);

// The rectangle of a main window without a saved placement (FirstWindowRect on this screen).
WindowRect DefaultWindowRect();
WindowRect FitToWorkArea(const WindowRect& rect);

}  // namespace qm
