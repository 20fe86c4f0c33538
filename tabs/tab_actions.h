#pragma once
// The tab set's operations on the real windows: opening folders (here, in another instance),
// activating, closing, locks, moving and sorting, tab texts, the title, and the restore of the
// saved set. The decisions are the model's (tabs/portable); these functions mirror them into
// the tab row, the lists and the title.
#include <string>
#include <vector>

#include "tabs/portable/navigation.h"
#include "tabs/portable/path_ops.h"

namespace qm {

struct AppContext;

const PathOps& SystemPathOps();

bool OpenFolder(AppContext& app, const std::string& path, int mode);
// Opens the entries in order (mode 4 at a start without a command-line folder, else 1). False
// when the first entry fails; a later failure stops the loop.
bool OpenStartList(AppContext& app, std::vector<std::string> list, bool at_start);
// The tab selected in the tab row becomes current.
void ActivateSelected(AppContext& app);

bool CloseTab(AppContext& app, int pos, bool activate);
enum class MultiClose { kOthers, kLeft, kRight, kContained, kAbove };
bool CloseMany(AppContext& app, MultiClose which, int pos);
bool CloseAll(AppContext& app, bool activate);
// Closes every tab that shows the folder or a folder below it (the folder is going away: deleted,
// moved, or no longer the settings folder). User-interface thread only.
void CloseTabsUnder(AppContext& app, const std::string& folder);
// The folder was renamed: every tab that shows it or a folder below it now shows the same folder
// under the new name (its list, watch, tab text, the title and the address bar follow).
void RepointTabsUnder(AppContext& app, const std::string& old_folder,
                      const std::string& new_folder);

void NextTab(AppContext& app);
void PreviousTab(AppContext& app);
void MoveTabBy(AppContext& app, int pos, int delta);
void SortTabsNow(AppContext& app);
void ToggleTabLock(AppContext& app, int pos);
void ToggleFolderLock(AppContext& app, int pos);

void RefreshTabTexts(AppContext& app);
void UpdateTitle(AppContext& app);
// Parses the TitFormat setting (the default when empty).
void ReadTitleFormat(AppContext& app);

// The first listing of the tab is done: pending activation, the TabMax limit, the restored
// panes and the first display of the main window.
void OnTabListed(AppContext& app, uint32_t tab_id);
// Folders handed over by other processes open as new tabs in arrival order, once the start
// folders are open. They open a slice at a time; true when some still wait for the next call.
bool OpenRequestedTabs(AppContext& app);

// Makes the tab set the one the window state file saves.
void InstallTabSetSaving(AppContext& app);

// The context tab position of a command: the tab under the mouse for tab-row commands, else
// the current one.
int ContextTabPosition(const AppContext& app);

}  // namespace qm
