/*
 * Turns each navigation command into a target folder and hands it on to be opened. Up and root
 * compute an UpTarget, which OpenTarget carries out by opening a folder, asking for a drive or
 * showing the folder browser. Back and forward take their target from a history, the browse
 * commands from the user. An up move leaves a name in app.tabs.previous_folder, and
 * SelectPreviousFolder uses it up once the tab's list has been filled.
 */
#include "tabs/navigate.h"

#include <windows.h>
#include <shlobj.h>
#include <commctrl.h>

#include "core/app_context.h"
#include "core/drive_dialog.h"
#include "folderview/tab_list.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/settings_store.h"
#include "tabs/portable/navigation.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

constexpr uint32_t kFlag4PerTabHistory = 1u << 0;
constexpr uint32_t kFlag5NoDriveChoiceAtRoot = 1u << 2;

// Inside an archive the inner path, when there is one, is the place to start from; without any tab
// it is the application's current folder.
std::string StartingFolder(const AppContext& app) {
  const Tab* t = CurrentTab(app.tabs);
  if (!t) return app.current_folder;
  if (t->archive_kind != 0 && !t->inner_path.empty()) return t->inner_path;
  return t->path;
}

// Only kOpen honours `mode`: a browsed folder opens the default way. An empty choice from the
// browser gives false.
bool OpenTarget(AppContext& app, const UpTarget& target, int mode) {
  switch (target.kind) {
    case UpTarget::kNothing: return false;
    case UpTarget::kOpen: return OpenFolder(app, target.path, mode);
    case UpTarget::kChooseDrive: return ChooseDriveAndOpen(app);
    case UpTarget::kBrowseFolder:
    case UpTarget::kBrowseNetwork: {
      const bool network = target.kind == UpTarget::kBrowseNetwork;
      const std::string chosen =
          BrowseForFolder(app, app.main_window, target.path,
                          network ? IDS_BROWSE_NETWORK_TITLE : IDS_BROWSE_FOLDER_TITLE, network);
      return !chosen.empty() && OpenFolder(app, chosen, kOpenDefault);
    }
  }
  return false;
}

bool StillThere(const std::string& path) { return FolderExists(path); }

bool OpenHistoryEntry(AppContext& app, bool back) {
  const bool per_tab = (app.settings.flag4 & kFlag4PerTabHistory) != 0;
  Tab* tab = app.tabs.set.current();
  std::optional<std::string> target = back ? GoBack(per_tab, tab, app.tabs.address)
                                           : GoForward(per_tab, tab, app.tabs.address);
  if (!target) return false;
  // A vanished folder is the sign to prune the tab's history of dead entries. The target is a
  // copy, so it survives the pruning and is still passed to OpenFolder.
  if (per_tab && tab && !StillThere(*target)) {
    tab->history.Prune(StillThere, tab->path, SystemPathOps());
  }
  return OpenFolder(app, *target, kOpenDefault);
}

}  // namespace

bool GoUp(AppContext& app, bool opposite) {
  const UpTarget target = GoUpTarget(
      StartingFolder(app), (app.settings.flag5 & kFlag5NoDriveChoiceAtRoot) != 0,
      SystemPathOps());
  // Stored before the open, so that the name is there when the parent's list asks for it. Drive
  // choices and browsing leave the earlier value alone.
  if (target.kind == UpTarget::kOpen) app.tabs.previous_folder = {target.previous_name, target.path};
  return OpenTarget(app, target, opposite ? OppositeOfDefaultMode(app.settings.flag)
                                          : kOpenDefault);
}

void SelectPreviousFolder(AppContext& app, uint32_t tab_id) {
  const int pos = app.tabs.set.PositionOfId(tab_id);
  TabView* view = app.tab_views.Find(tab_id);
  if (pos < 0 || !view || !view->list) return;
  const std::string name =
      PreviousFolderToSelect(app.settings.flag5, app.tabs.previous_folder,
                             app.tabs.set.at(static_cast<size_t>(pos)).path, SystemPathOps());
  if (name.empty()) return;
  // Cleared before the search, so a name missing from the list is used up as well.
  app.tabs.previous_folder = {};
  const int row = view->items.FindItemByName(name);
  if (row < 0) return;
  LVITEMA state{};
  // With a state of 0 and index -1 this clears selection and focus on every row first; otherwise
  // the old selection would stay beside the new one.
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(view->list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(&state));
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(view->list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  // The mark is the row from which a Shift selection extends.
  SendMessageA(view->list, LVM_SETSELECTIONMARK, 0, row);
  SendMessageA(view->list, LVM_ENSUREVISIBLE, row, FALSE);
}

bool GoRoot(AppContext& app) {
  const bool root_exists = !app.instance_root.empty() && FolderExists(app.instance_root);
  return OpenTarget(app, GoRootTarget(StartingFolder(app), root_exists, SystemPathOps()),
                    kOpenDefault);
}

bool GoBackCommand(AppContext& app) { return OpenHistoryEntry(app, true); }
bool GoForwardCommand(AppContext& app) { return OpenHistoryEntry(app, false); }

bool BrowseAndOpen(AppContext& app) {
  const std::string chosen =
      BrowseForFolder(app, app.main_window, StartingFolder(app), IDS_BROWSE_FOLDER_TITLE, false);
  return !chosen.empty() && OpenFolder(app, chosen, kOpenDefault);
}

bool BrowseAndOpenNewTab(AppContext& app) {
  const std::string chosen =
      BrowseForFolder(app, app.main_window, StartingFolder(app), IDS_NEW_TAB_FOLDER_PROMPT, false);
  return !chosen.empty() && OpenFolder(app, chosen, kOpenNewTab);
}

}  // namespace qm
