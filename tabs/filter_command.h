#pragma once
// The filter of the lists from the window side: the saved mask at start, and the dialog
// "フィルタ設定" (command 32844) whose choice reads the lists again.
#include <string>

namespace qm {

struct AppContext;

// The application-wide masks from the saved filter text.
void LoadSavedFilter(AppContext& app);
// A new filter text for the current tab (per-tab filters) or for every list; the lists whose
// filter changed are read again and the title follows. Returns whether anything changed.
bool ApplyFilterText(AppContext& app, const std::string& text);
// Command 32844.
bool FilterCommand(AppContext& app);
// The status bar's filter box: the history in its list and, in its edit field, the text in
// force for the current tab (per-tab filters) or for every list.
void ShowFilterInStatusBox(AppContext& app);
// A text chosen or entered in the filter box (empty stands for "*.*").
void FilterBoxChosen(AppContext& app, const std::string& text);
// Per-tab filters were turned on (each tab starts with the masks in force) or off (every list
// goes back to the application-wide masks, read again from the saved text).
void SetPerTabFilters(AppContext& app, bool on);

}  // namespace qm
