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

}  // namespace qm
