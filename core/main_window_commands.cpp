/*
 * Turns a command number into an action. ExecuteCommand first refuses commands that come at a bad
 * moment, then finds the number's group and hands it to that group's handler, which does the work
 * or passes it on to the module that does. The result travels back unchanged: true means the
 * command was taken, even if there was nothing to do. Commands that change an option shared by all
 * instances hold a SettingsChangeTurn while they change, save and broadcast it. Tab commands also
 * get the position of the tab they act on.
 */
#include "core/main_window_commands.h"

#include <windows.h>
#include <shlobj.h>

#include "commands/command_ids.h"
#include "commands/favorites.h"
#include "commands/key_dialog.h"
#include "commands/keys.h"
#include "commands/portable/command_table.h"
#include "core/drive_dialog.h"
#include "core/instances.h"
#include "core/main_window_close.h"
#include "core/shell_menu.h"
#include "core/messages.h"
#include "fileops/delete.h"
#include "fileops/clipboard.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/view_style.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/settings_store.h"
#include "shell/help.h"
#include "shell/network_drives.h"
#include "shell/open_items.h"
#include "tabs/address_bar.h"
#include "tabs/filter_command.h"
#include "tabs/navigate.h"
#include "tabs/panes_window.h"
#include "tabs/portable/tab_set.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

// Until the template and favourites menus exist they hold no entries.

constexpr int kLocTemplatesFolder = 101;

bool OnHelpCommand(AppContext& app, uint32_t id) {
  switch (id) {
    case CMD_HELP: ShowHelp(app, kHelpTopicContents); return true;
    case CMD_KEY_HELP: ShowKeyHelp(app); return true;
    default: return false;  // the about box comes with its dialog
  }
}

// The templates of the new-item menu are the files of this folder; the user fills it here.
bool OpenTemplatesFolder(AppContext& app) {
  const std::string folder = JoinPath(app.settings.settings_folder, "Templates");
  // A folder that exists is opened as it is; creation is tried only when it is missing, so the
  // first use of the command makes it.
  if (!FolderExists(folder) && !CreateDirectoryA(folder.c_str(), nullptr)) {
    ErrorBox(app, IDS_FOLDER_CREATE_FAILED, folder, kLocTemplatesFolder, GetLastError());
    // The command still counts as taken: the error box was its answer.
    return true;
  }
  OpenFolder(app, folder, kOpenNewTab);
  return true;
}

// While the lists size their columns by themselves, sizing them by hand would only be undone.
bool ColumnWidthCommand(AppContext& app, uint32_t id) {
  // Without a current view both commands do nothing but count as taken. CMD_STANDARD_COLUMNS works
  // with automatic widths too; only fitting by hand is skipped then.
  TabView* view = CurrentView(app);
  if (!view) return true;
  if (id == CMD_STANDARD_COLUMNS) ResetColumns(app, *view);
  else if (!(app.settings.flag4 & kFlag4AutoColumnWidth)) AutoSizeColumns(*view);
  return true;
}

bool OnFileCommand(AppContext& app, uint32_t id) {
  switch (id) {
    case CMD_CLOSE_ALL_INSTANCES: CloseAllInstances(app); return true;
    // Posted, so the close starts after this command has returned and not in the middle of it.
    case CMD_CLOSE_WINDOW: PostMessageA(app.main_window, WM_CLOSE, 0, 0); return true;
    case CMD_OPEN_TEMPLATES_FOLDER: return OpenTemplatesFolder(app);
    case CMD_DELETE: return RunDeleteCommand(app, id);
    case CMD_OPEN_IN_QM: case CMD_EXPLORE: case CMD_OPEN: case CMD_SHARE: case CMD_OPEN_OTHER_WAY:
    case CMD_FILE_PROPERTIES: return OpenSelection(app, id);
    default: return ShellVerbCommand(app, id);  // properties and search
  }
}

// The turn lasts until the function returns, so the flip, the broadcast and the save are one step
// for the other instances. The whole of flag4 goes out and OnSetFlag4 takes over all its bits, so
// a word read outside the turn could carry old values of bits another instance has just changed.
void ToggleAlwaysOnTop(AppContext& app) {
  const SettingsChangeTurn turn(app);
  app.settings.flag4 ^= kFlag4AlwaysOnTop;
  const bool on = (app.settings.flag4 & kFlag4AlwaysOnTop) != 0;
  SetTopmost(app.main_window, on);
  ForEachInstance(app, app.main_window, UM_SET_FLAG4, 0, static_cast<LPARAM>(app.settings.flag4),
                  kModeBroadcast);
  SaveSettings(app, 0);
}

bool OnViewCommand(AppContext& app, uint32_t id) {
  switch (id) {
    case CMD_GO_UP: return GoUp(app, false);
    case CMD_GO_ROOT: return GoRoot(app);
    case CMD_GO_BACK: return GoBackCommand(app);
    case CMD_GO_FORWARD: return GoForwardCommand(app);
    case CMD_BROWSE_FOLDER: return BrowseAndOpen(app);
    case CMD_SELECT_DRIVE: return ChooseDriveAndOpen(app);
    case CMD_SWAP_PANES: return SwapPanesNow(app);
    case CMD_SPLIT_LEFT_RIGHT: return SplitPanes(app, false);
    case CMD_SPLIT_TOP_BOTTOM: return SplitPanes(app, true);
    case CMD_SWITCH_PANE: return SwitchPaneNow(app);
    case CMD_ADDRESS_BAR: {
      const SettingsChangeTurn turn(app);
      // Nothing saves the option words at exit: unsaved, the choice would be gone at the next
      // start.
      app.settings.flag3 ^= kFlag3AddressBarHidden;
      SaveSettings(app, kGroupOptions);
      ForEachInstance(app, app.main_window, UM_SET_FLAG3, 0,
                      static_cast<LPARAM>(app.settings.flag3), kModeBroadcast);
      // The other instances do their own layout when OnSetFlag3 finds the difference; this window
      // has already changed its flag3 and must do it here.
      Relayout(app);
      return true;
    }
    case CMD_ALWAYS_ON_TOP: ToggleAlwaysOnTop(app); return true;
    case CMD_FILTER: return FilterCommand(app);
    case CMD_FIT_COLUMNS:
    case CMD_STANDARD_COLUMNS: return ColumnWidthCommand(app, id);
    default: return HandleListCommand(app, id, false);  // view modes, sorting, refresh
  }
}

// The handlers are asked in this order and the first that takes the command ends the search, so
// each has to return false for a number that is not its own.
bool OnEditCommand(AppContext& app, uint32_t id) {
  return ShellVerbCommand(app, id) || ClipboardCommand(app, id) || HandleListCommand(app, id, false);
}

// Serves two groups: the commands for the current tab and their CTXTAB twins from the tab menu.
// Most pairs share a case, because pos alone decides which tab is meant; ExecuteCommand fills it
// with the current or the context position.
bool OnTabCommand(AppContext& app, uint32_t id, int pos) {
  const bool manual = (app.settings.flag & kFlagManualTabOrder) != 0;
  switch (id) {
    case CMD_TAB_CLOSE:
    case CMD_CTXTAB_CLOSE: return CloseTab(app, pos, true);
    case CMD_TAB_CLOSE_OTHERS:
    case CMD_CTXTAB_CLOSE_OTHERS: return CloseMany(app, MultiClose::kOthers, pos);
    case CMD_TAB_CLOSE_LEFT:
    case CMD_CTXTAB_CLOSE_LEFT: return CloseMany(app, MultiClose::kLeft, pos);
    case CMD_TAB_CLOSE_RIGHT:
    case CMD_CTXTAB_CLOSE_RIGHT: return CloseMany(app, MultiClose::kRight, pos);
    case CMD_TAB_CLOSE_CONTAINED:
    case CMD_CTXTAB_CLOSE_CONTAINED: return CloseMany(app, MultiClose::kContained, pos);
    case CMD_TAB_CLOSE_ABOVE:
    case CMD_CTXTAB_CLOSE_ABOVE: return CloseMany(app, MultiClose::kAbove, pos);
    case CMD_TAB_CLOSE_ALL: return CloseAll(app, true);
    case CMD_TAB_NEXT: NextTab(app); return true;
    case CMD_TAB_PREVIOUS: PreviousTab(app); return true;
    case CMD_TAB_NEW: return BrowseAndOpenNewTab(app);
    case CMD_TAB_STYLE_NORMAL:
    case CMD_TAB_STYLE_BUTTONS:
    case CMD_TAB_STYLE_FLAT_BUTTONS: {
      const SettingsChangeTurn turn(app);
      // The style is the distance from the first id, so CMD_TAB_STYLE_NORMAL gives 0 and the style
      // ids must stay consecutive. The broadcast carries the id, not the distance; the
      // UM_SET_TAB_STYLE receiver checks its range and does the same subtraction.
      app.settings.tab_style = static_cast<int>(id - CMD_TAB_STYLE_NORMAL);
      SaveTabStyle(app);
      ForEachInstance(app, app.main_window, UM_SET_TAB_STYLE, 0, static_cast<LPARAM>(id),
                      kModeBroadcast);
      RefreshTabTexts(app);
      return true;
    }
    case CMD_TAB_SORT:
      // Sorting on request has an effect only while the tabs are in manual order; otherwise the
      // command is taken and nothing moves.
      if (manual) SortTabsNow(app);
      return true;
    case CMD_TAB_MOVE_LEFT:
    case CMD_TAB_MOVE_RIGHT:
      if (manual) MoveTabBy(app, pos, id == CMD_TAB_MOVE_LEFT ? -1 : 1);
      return true;
    case CMD_CTXTAB_MOVE_LEFT:
    case CMD_CTXTAB_MOVE_RIGHT:
      MoveTabBy(app, pos, id == CMD_CTXTAB_MOVE_LEFT ? -1 : 1);
      return true;
    case CMD_TAB_LOCK:
    case CMD_CTXTAB_LOCK: ToggleTabLock(app, pos); return true;
    case CMD_TAB_FOLDER_LOCK:
    case CMD_CTXTAB_FOLDER_LOCK: ToggleFolderLock(app, pos); return true;
    case CMD_CTXTAB_COPY_PATH:
      // at() needs a valid index: with a position below 0 or past the last tab, nothing is copied
      // and the clipboard keeps its content.
      if (pos >= 0 && pos < static_cast<int>(app.tabs.set.count()))
        SetClipboardText(app.main_window, app.tabs.set.at(static_cast<size_t>(pos)).path);
      return true;
    default: return false;
  }
}

bool OnToolsCommand(AppContext& app, uint32_t id) {
  switch (id) {
    case CMD_NETWORK_CONNECT: ConnectNetworkDrive(app); return true;
    case CMD_KEY_SETTINGS: ShowKeySettings(app); return true;
    case CMD_NETWORK_DISCONNECT: DisconnectNetworkDrive(app); return true;
    case CMD_RECYCLE_OPEN: case CMD_RECYCLE_EMPTY: case CMD_RECYCLE_EMPTY_ALL:
    case CMD_TRASH_RESTORE: case CMD_TRASH_RESTORE_ALL: return RunDeleteCommand(app, id);
    default: return false;  // the other tools are not built yet
  }
}

bool OnKeyOnlyCommand(AppContext& app, uint32_t id) {
  switch (id) {
    case CMD_KEY_TOGGLE_MAXIMISE:
      // Sent as a system command, as the title bar's own button does, instead of calling
      // ShowWindow, so whatever the window does around WM_SYSCOMMAND happens for the key as well.
      SendMessageA(app.main_window, WM_SYSCOMMAND, IsZoomed(app.main_window) ? SC_RESTORE
                                                                               : SC_MAXIMIZE, 0);
      return true;
    case CMD_KEY_WINDOW_SHADE: Shade(app); return true;
    case CMD_KEY_FOCUS_ADDRESS_BAR:
      if (app.tabs.address_bar) SetFocus(app.tabs.address_bar);
      return true;
    case CMD_KEY_FOCUS_FILTER:
      // The filter box can be missing; the key then leaves the focus where it is but still counts
      // as taken.
      if (HWND box = app.tabs.status_bar.filter_box()) SetFocus(box);
      return true;
    case CMD_KEY_UP_OPPOSITE: return GoUp(app, true);
    case CMD_KEY_OPEN_OPPOSITE_ASSOCIATION: case CMD_KEY_OPEN_IN_SUB_PANE: return OpenSelection(app, id);
    case CMD_KEY_DELETE_DIRECTLY: case CMD_KEY_DELETE_NO_CONFIRM:
    case CMD_KEY_DELETE_DIRECTLY_NO_CONFIRM: return RunDeleteCommand(app, id);
    default: {  // the list's own keys, started from the current list or elsewhere
      const TabView* view = CurrentView(app);
      // The last argument tells the list code whether the key was pressed in the current list
      // itself. Without a current view it is false, and StartedByKeyIn is not asked.
      return HandleListCommand(app, id, view && StartedByKeyIn(app, view->list));
    }
  }
}

// The close button of a pane closes the tab shown there; the active pane's switches first.
bool OnPaneClose(AppContext& app, uint32_t id) {
  const int pane = id == CMD_PANE_CLOSE_MAIN ? 0 : 1;
  TabSet& set = app.tabs.set;
  const int pos = set.SelectedPosition(pane);
  // A pane that shows no tab has no selected position, so there is nothing to close and the
  // command is not taken.
  if (pos < 0) return false;
  if (pane == set.active_pane()) SwitchPaneNow(app);
  const int target = set.PositionOfId(set.at(pos).id);
  return CloseTab(app, target, true);
}

}  // namespace

bool ExecuteCommand(AppContext& app, uint32_t id) {
  // The gate for all groups. A command picked in a shell context menu can therefore run only once
  // kRtContextMenuActive has been cleared; before that RunIfProgramCommand returns false even for
  // the program's own numbers.
  if (app.tabs.set.empty() || (app.runtime & (kRtClosing | kRtContextMenuActive))) return false;
  // The numbers of template and favourite entries depend on how many entries there are. The counts
  // are read at each call, and IsMergedProgramCommand uses the same two, so both judge a number
  // alike.
  switch (CommandGroupOf(id, TemplateEntryCount(app), FavoriteEntryCount(app))) {
    case CommandGroup::kHelp: return OnHelpCommand(app, id);
    case CommandGroup::kFile: return OnFileCommand(app, id);
    case CommandGroup::kView: return OnViewCommand(app, id);
    case CommandGroup::kEdit: return OnEditCommand(app, id);
    case CommandGroup::kTabCurrent: return OnTabCommand(app, id, app.tabs.set.current_position());
    case CommandGroup::kTabContext: return OnTabCommand(app, id, ContextTabPosition(app));
    case CommandGroup::kTools: return OnToolsCommand(app, id);
    case CommandGroup::kKeyOnly: return OnKeyOnlyCommand(app, id);
    case CommandGroup::kPaneClose: return OnPaneClose(app, id);
    case CommandGroup::kFavorites: return OnFavoritesCommand(app, id);
    case CommandGroup::kTemplate: return OnTemplateCommand(app, id);
    case CommandGroup::kRestore:
    case CommandGroup::kMinimiseAll: return false;  // the tray comes later
    case CommandGroup::kNone: return false;
  }
  // Reached only by a group value that has no case above.
  return false;
}

// False can mean two things: the number is not one of the program's, or its handler did not take
// it. A caller that must tell them apart asks IsMergedProgramCommand first.
bool RunIfProgramCommand(AppContext& app, uint32_t id) {
  if (!IsMergedProgramCommand(app, id)) return false;
  return ExecuteCommand(app, id);
}

bool IsMergedProgramCommand(const AppContext& app, uint32_t id) {
  return IsProgramCommand(id, TemplateEntryCount(app), FavoriteEntryCount(app));
}

}  // namespace qm
