#pragma once
// The viewer mode (command 32877): the selected file is shown at once in an outside viewer
// program chosen by its extension, kept beside the main window.
#include <string>

namespace qm {

struct AppContext;

bool ViewerIsOn(const AppContext& app);
// Command 32877: switches the mode on or off.
void ToggleViewer(AppContext& app);
// The one selected file of the current list, handed to the viewer of its extension.
// `archive_kind` is the tab's (0 for a plain folder).
void ShowInViewer(AppContext& app, int archive_kind, const std::string& path);
// Ends the mode when it is on (the close sequence of the main window).
void CloseViewer(AppContext& app);

}  // namespace qm
