#pragma once
// Moving the current tab through the folder tree: up, root, back and forward, and the folder
// browser.
#include <windows.h>

#include <cstdint>
#include <string>

#include "shell/folder_browser.h"

namespace qm {

struct AppContext;

// Up one level; `opposite` opens the parent the other way than the default.
bool GoUp(AppContext& app, bool opposite);
bool GoRoot(AppContext& app);
// After an up move: selects, focuses and shows the folder one came from in the list of the tab
// once it shows the parent (Flag5 bit 1). The remembered name is used up by that.
void SelectPreviousFolder(AppContext& app, uint32_t tab_id);
bool GoBackCommand(AppContext& app);
bool GoForwardCommand(AppContext& app);

// "フォルダの参照": the chosen folder opens (mode 0).
bool BrowseAndOpen(AppContext& app);
// "新規タブ": the chosen folder opens in a new tab.
bool BrowseAndOpenNewTab(AppContext& app);

}  // namespace qm
