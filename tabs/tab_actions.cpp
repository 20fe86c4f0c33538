/*
 * Carries out what is asked of the tabs: opening, navigating, closing, activating, sorting and
 * saving. The model in app.tabs.set changes first and the windows follow: the row of labels, the
 * list window kept by tab id, the address bar and the title. OpenFolder decides between an open
 * tab, the current tab, a new tab and another instance; OnTabListed later completes navigations
 * and activations that waited for a listing. ActivateSelected takes its tab from the row, so
 * SelectTabRowItem has to come before it. app.tabs.start and app.tabs.restored hold start entries
 * and panes until they can be applied.
 */
#include "tabs/tab_actions.h"

#include <windows.h>
#include <shellapi.h>

#include <iterator>

#include "core/app_context.h"
#include "core/drive_dialog.h"
#include "core/drive_windows_file.h"
#include "core/file_queries.h"
#include "core/instances.h"
#include "core/messages.h"
#include "core/portable/instance_rules.h"
#include "core/portable/settings_broadcast.h"
#include "fileops/portable/transfer_choice.h"
#include "fileops/transfer.h"
#include "folderview/sort_keys_win32.h"
#include "folderview/system_code_page.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/settings_store.h"
#include "shell/open_items.h"
#include "tabs/address_bar.h"
#include "tabs/change_monitor.h"
#include "tabs/filter_command.h"
#include "tabs/navigate.h"
#include "tabs/panes_window.h"
#include "tabs/portable/path_ops_cp.h"
#include "tabs/portable/tab_text.h"
#include "tabs/tab_row.h"
#include "folderview/tab_list.h"
#include "tabs/tab_views.h"
#include "tabs/tab_worker.h"

namespace qm {
namespace {

// Each ErrorBox call below passes its own number, so that equal messages can be told apart.
constexpr int kLocationPassToInstance = 4;
constexpr int kLocationNavigateListing = 5;
constexpr int kLocationNavigateWindow = 6;
constexpr int kLocationNewTabListing = 7;
constexpr uint32_t kFlag4PerTabHistory = 1u << 0;
constexpr uint32_t kFlag4DriveInTabText = 1u << 16;
constexpr uint32_t kFlag5PerTabFilters = 1u << 4;
constexpr int kShortcutClass = 4;

// GetKeyState reports the state as of the message being handled: the high bit means held down, the
// low bit switched on, as for Caps Lock.
bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }
bool KeyToggled(int vk) { return (GetKeyState(vk) & 1) != 0; }
bool Union(const AppContext& app) { return (app.runtime & kRtUnion) != 0; }
// Entries of the start list that open after the window shows are still opened the way the
// start opens them: they do not activate, restore the window or jump to an existing tab.
bool Creating(const AppContext& app) {
  return (app.runtime & kRtCreatingWindow) != 0 || app.tabs.start.opening;
}
bool Split(const AppContext& app) { return (app.settings.flag & kFlagSplit) != 0; }

ActivateEnv MakeActivateEnv(const AppContext& app) {
  ActivateEnv env;
  env.split = Split(app);
  env.flag5 = app.settings.flag5;
  env.creating_window = Creating(app);
  return env;
}

bool FolderOrArchive(const std::string& path) { return FolderExists(path); }

CloseEnv MakeCloseEnv(const AppContext& app) {
  // A snapshot of the state that the model's close functions work from. It is built anew for an
  // operation, as listings and flags change in between.
  CloseEnv env;
  env.closing = (app.runtime & kRtClosing) != 0;
  env.operation_in_progress = (app.runtime & (kRtTabOperation | kRtContextMenuActive)) != 0;
  env.listing_workers = app.tab_views.running_listings;
  env.split = Split(app);
  env.flag4 = app.settings.flag4;
  env.flag5 = app.settings.flag5;
  env.tab_folder_exists = [](const Tab& t) { return !t.path.empty() && FolderOrArchive(t.path); };
  env.exists = FolderOrArchive;
  env.ops = &SystemPathOps();
  return env;
}

HWND ListOf(const AppContext& app, uint32_t id) {
  auto it = app.tabs.lists.find(id);
  return it == app.tabs.lists.end() ? nullptr : it->second;
}

void DropReplacedList(AppContext& app, uint32_t id) {
  auto it = app.tabs.replaced_lists.find(id);
  if (it == app.tabs.replaced_lists.end()) return;
  DestroyTabListWindow(app, it->second);
  app.tabs.replaced_lists.erase(it);
}

// The windows of closed tabs go after the close; destroying them later keeps the message
// handlers that led here from running on a window that is gone.
void ReleaseClosedTabs(AppContext& app, const CloseReport& report) {
  for (uint32_t id : report.closed) {
    // A tab that has navigated can own two windows: the one on screen and the hidden one it
    // replaced.
    for (auto* lists : {&app.tabs.lists, &app.tabs.replaced_lists}) {
      auto it = lists->find(id);
      if (it == lists->end()) continue;
      ShowWindow(it->second, SW_HIDE);
      PostMessageA(app.main_window, UM_DESTROY_LIST, 0, reinterpret_cast<LPARAM>(it->second));
      // Out of the map at once, so that ListOf no longer returns a window about to be destroyed.
      lists->erase(it);
    }
  }
  if (report.close_pending) app.runtime |= kRtClosePending;
}

void AfterLastTabClosed(AppContext& app, bool activate) {
  // Without activate the program ends here. With it the user picks a drive, and OpenFolder either
  // adds a tab, so that the window returns, or leaves the set empty, and the window is destroyed.
  SyncTabRowCount(app);
  if (!activate) {
    PostQuitMessage(0);
    return;
  }
  ShowWindow(app.main_window, SW_HIDE);
  const std::string chosen = ChooseDrive(app);
  if (!chosen.empty()) OpenFolder(app, chosen, kOpenNewTab);
  if (!app.tabs.set.empty()) {
    ShowWindow(app.main_window, SW_SHOW);
    return;
  }
  // Without a drive to go to the instance has nothing left to show, and the next start should
  // not bring it back either. A drive that another instance serves went there.
  if (chosen.empty()) ForgetDriveWindow(app);
  PostMessageA(app.main_window, WM_DESTROY, 0, 0);
}

// Mirrors the outcome of any close of the model into the windows.
bool ApplyClose(AppContext& app, bool changed, const CloseReport& report, bool activate) {
  // Released first, so that the list of a closed tab is neither on screen nor registered when the
  // drive dialog or another tab comes up.
  ReleaseClosedTabs(app, report);
  if (report.last_tab_closed) {
    AfterLastTabClosed(app, activate);
    return changed;
  }
  SyncTabRowCount(app);
  // A refused close can get here with nothing in the report, and then only the row count and the
  // texts are refreshed.
  if (!report.closed.empty() || report.activated || report.switched_panes) {
    SelectTabRowItem(app, app.tabs.set.current_position());
    ActivateSelected(app);
  }
  RefreshTabTexts(app);
  return changed;
}

std::string ProgramPath() {
  // GetModuleFileNameA is given one byte less than the zeroed buffer holds, so a path that was cut
  // still ends in a null.
  char path[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

// Another instance serves the folder: hand it over, or start that instance.
bool RouteToOtherInstance(AppContext& app, const std::string& path, const std::string& root) {
  // The answer is true whatever comes of the hand-over: the request has been dealt with and no tab
  // opens here.
  const CodePage& cp = SystemCodePage();
  HWND w = nullptr;
  if (IsUncPath(root)) {
    w = FindNetworkInstance(app, ServerNameOf(cp, root));
  } else {
    // OpenFolder calls this only with a non-empty root, which makes root[0] valid.
    w = FindInstanceWindow(app.instance, DriveKey(root[0]));
  }
  const bool bare_drive = IsBareDrive(path) || IsLocalRoot(path);
  auto start_instance = [&] {
    // "D:\" is passed as D: and "D:\My Docs" in quotes, which keep the space from splitting it.
    // With no tab open here /n goes in front, as in /n "D:\My Docs".
    std::string argument = bare_drive ? path.substr(0, 2) : "\"" + path + "\"";
    if (app.tabs.set.empty()) argument = "/n " + argument;
    const std::string program = ProgramPath();
    ShellExecuteA(nullptr, "open", program.c_str(), argument.c_str(), nullptr, SW_SHOWNORMAL);
  };
  if (!w) {
    start_instance();
  } else if (!bare_drive) {
    LRESULT answer = 0;
    const bool passed = PassText(w, UM_OPEN_FOLDER, path, &answer);
    // The other window has to answer kOpenFolderTaken before it is brought forward; having
    // received the text is not enough.
    if (passed && answer == kOpenFolderTaken) {
      if (IsIconic(w)) SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0);
      SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
      SetForegroundWindow(w);
    } else if (passed || !IsWindow(w)) {
      // That instance is closing: a new one serves the folder once the old one is gone.
      start_instance();
    } else {
      ErrorBox(app, IDS_INSTANCE_TALK_FAILED, kLocationPassToInstance, GetLastError());
    }
  } else {
    // A bare drive asks for no particular folder, so the instance is just brought forward with the
    // tabs it has.
    if (IsIconic(w)) SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    SetForegroundWindow(w);
  }
  // Nothing opened here, so the current folder is set to that of the tab still shown.
  if (Tab* t = app.tabs.set.current()) app.current_folder = t->path;
  return true;
}

void RecordHistory(AppContext& app, Tab& tab) {
  if (app.settings.flag4 & kFlag4PerTabHistory) tab.history.Record(tab.path, SystemPathOps());
}

// Every tab's label into the row. A tab whose folder vanished is marked dead and keeps what
// it showed.
void ShowTabLabels(AppContext& app) {
  TabSet& set = app.tabs.set;
  TabLabelOptions options;
  options.add_drive = Union(app) && (app.settings.flag4 & kFlag4DriveInTabText);
  options.flag2 = app.settings.flag2;
  options.flag5 = app.settings.flag5;
  // The labels now in the row are still read in the loop, so the new ones go into a vector of
  // their own.
  const std::vector<TabLabel>& shown = app.tabs.row_labels;
  std::vector<TabLabel> labels;
  labels.reserve(set.count());
  for (size_t i = 0; i < set.count(); ++i) {
    Tab& tab = set.at(i);
    TabLabel label = MakeTabLabel(tab, options, SystemPathOps());
    if (label.dead) {
      tab.flags |= kTabDead;
      // A tab just appended may have no label in the row yet, so its position can lie past the
      // end.
      if (i < shown.size()) {
        label.image = shown[i].image;
        label.highlight = shown[i].highlight;
      }
    } else {
      tab.text = label.text;
    }
    labels.push_back(std::move(label));
  }
  ShowTabRowLabels(app, labels);
}

bool OpenNewTab(AppContext& app, const std::string& path, const OpenDecision& d) {
  TabSet& set = app.tabs.set;
  // Kept to put the row's selection back if the listing cannot start.
  const int previous = set.current_position();
  Tab& tab = set.Append(path);
  // From here on the id identifies the tab, as a pane switch, a sort or a close may change its
  // position.
  const uint32_t id = tab.id;
  if (app.settings.flag5 & kFlag5PerTabFilters)
    tab.filter_mask = NewTabFilter(app.settings.flag5,
                                   TakeSavedFilter(app.tabs.restored.tabs, path, SystemPathOps()),
                                   app.tab_views.filter.text, app.settings.tab_filter_mask);
  // The new item goes in with its text: one edit of the row instead of a blank and a change.
  ShowTabLabels(app);
  HWND list = CreateTabListWindow(app, tab);
  if (!list) {
    CloseReport report;
    CloseEnv env = MakeCloseEnv(app);
    env.closing = true;  // a tab that never showed anything holds no lock
    // For the only tab both activate values are false (1 > 1 before the close, 0 > 0 after it), so
    // losing it ends the program instead of asking for a drive. Otherwise another tab takes over.
    set.CloseTab(set.PositionOfId(id), set.count() > 1, env, report);
    ApplyClose(app, true, report, set.count() > 0);
    return false;
  }
  app.tabs.lists[id] = list;
  const NewTabActivation a = DecideNewTabActivation(
      set.count() == 1, Creating(app), app.settings.flag4, KeyToggled(VK_CAPITAL),
      KeyToggled(VK_NUMLOCK), d.from_locked, app.settings.flag5, app.settings.flag6);
  if (a.switch_panes && set.count() >= 2 && Split(app)) {
    set.SwitchPane(app.settings.flag);
    SelectTabRowItem(app, set.current_position());
  }
  // This is only a request: OnTabListed completes it once the listing is in. A first tab has
  // nothing to wait behind and is activated directly at the end.
  if (a.activate && set.count() > 1) set.RequestActivation(id);
  Tab* added = &set.at(set.PositionOfId(id));
  if (!StartTabListing(app, *added)) {
    ErrorBox(app, IDS_FOLDER_ACCESS_FAILED, kLocationNewTabListing, GetLastError());
    CloseReport report;
    CloseEnv env = MakeCloseEnv(app);
    env.closing = true;
    // Nothing new is activated after this failure; the row's selection goes back to the earlier
    // position if that still exists.
    set.CloseTab(set.PositionOfId(id), false, env, report);
    ApplyClose(app, true, report, false);
    if (previous >= 0 && previous < static_cast<int>(set.count()))
      SelectTabRowItem(app, previous);
    return false;
  }
  RecordHistory(app, *added);
  RefreshTabTexts(app);
  if (set.count() == 1) ActivateSelected(app);
  else UpdateTitle(app);
  return true;
}

bool NavigateCurrentTab(AppContext& app, const std::string& path) {
  TabSet& set = app.tabs.set;
  Tab* tab = set.current();
  if (!tab) return false;
  if (tab->worker_running) {
    // Monitoring holds off until the worker reports and the waiting navigation runs.
    app.runtime |= kRtPendingNavigation;
    // The worker is still listing, so the path is stored with the tab id and OnTabListed runs it
    // later. The result is that of DeferNavigation and does not say whether the folder opened.
    const bool first = set.DeferNavigation(tab->id, path);
    if (TabView* view = app.tab_views.Find(tab->id)) AbandonWorker(*view);
    return first;
  }
  app.runtime |= kRtTabOperation;
  // Kept to undo the change if the window or the listing fails; the tab then has its old folder
  // and list again.
  const std::string old_path = tab->path;
  const std::string old_inner = tab->inner_path;
  const int old_kind = tab->archive_kind;
  HWND old_list = ListOf(app, tab->id);
  tab->path = path;
  tab->inner_path.clear();
  tab->archive_kind = 0;
  app.runtime = (app.runtime & ~kRtTabOperation) | kRtForcedRefresh;
  HWND list = CreateTabListWindow(app, *tab);
  bool ok = list != nullptr;
  if (!ok) {
    ErrorBox(app, IDS_FOLDER_ACCESS_FAILED, kLocationNavigateWindow, GetLastError());
  } else {
    app.tabs.lists[tab->id] = list;
    ok = StartTabListing(app, *tab);
    if (!ok) {
      ErrorBox(app, IDS_FOLDER_ACCESS_FAILED, kLocationNavigateListing, GetLastError());
      // If the list is the window the tab already had, it must survive the failed navigation.
      if (list != old_list) DestroyTabListWindow(app, list);
    }
  }
  // Cleared on success and failure alike, so the forced refresh covers just the creation and the
  // start of the listing.
  app.runtime &= ~kRtForcedRefresh;
  if (!ok) {
    tab->path = old_path;
    tab->inner_path = old_inner;
    tab->archive_kind = old_kind;
    if (old_list) app.tabs.lists[tab->id] = old_list;
    return false;
  }
  // The hidden window of an earlier navigation goes first, since storing old_list over its entry
  // would lose the handle. old_list itself stays hidden until the next navigation, activation or
  // close of this tab.
  DropReplacedList(app, tab->id);
  if (old_list && old_list != list) {
    ShowWindow(old_list, SW_HIDE);
    app.tabs.replaced_lists[tab->id] = old_list;
  }
  app.current_folder = path;
  RecordHistory(app, *tab);
  RefreshTabTexts(app);
  UpdateTitle(app);
  return true;
}

void ActivateExisting(AppContext& app, int pos, const OpenDecision& d) {
  // While a start entry is being opened, a folder that already has a tab leaves the selection
  // alone.
  if (Creating(app)) return;
  TabSet& set = app.tabs.set;
  if (d.switch_panes_first) set.SwitchPane(app.settings.flag);
  SelectTabRowItem(app, pos);
  ActivateSelected(app);
  // This comes after the activation, because current() then names the tab now shown.
  if (const Tab* shown = set.current()) SelectPreviousFolder(app, shown->id);
}

std::string Normalised(const std::string& text) {
  const CodePage& cp = SystemCodePage();
  std::string path = NormalizeBareDrive(text);
  // "C:\Docs\" becomes "C:\Docs" and "\\srv\" becomes "\\srv". A local root keeps its backslash,
  // and a network text of up to three characters is left as it is.
  if (!IsLocalRoot(path) && !IsUncPath(path)) TrimTrailingBackslashes(cp, path);
  else if (path.size() > 3 && IsUncPath(path)) TrimTrailingBackslashes(cp, path);
  return path;
}

// A shortcut stands for the folder it points at. Any other shortcut, or one whose target is
// gone, is the shell's to open; false then, as no tab shows anything new.
bool TakeShortcutTarget(AppContext& app, std::string& path) {
  // True tells the caller to go on with path: it is no shortcut, does not exist, or is a folder
  // with a name like a shortcut's.
  if (ExecutableClass(SystemCodePage(), path) != kShortcutClass || !PathExists(path) ||
      FolderExists(path))
    return true;
  const std::string target = FileSystemQueries().ShortcutTarget(path);
  if (!target.empty() && FolderExists(target)) {
    // path changes for the caller, so OpenFolder picks the instance and searches the tabs by the
    // target, not by the shortcut.
    path = Normalised(target);
    return !path.empty();
  }
  // Anything else opens with its association, through the execution protection.
  RunWithAssociation(app, path, !(app.settings.flag & 0x10));
  return false;
}

bool OpenStartEntry(AppContext& app, const std::string& entry) {
  // Makes Creating() true for the length of this call, even when the window already shows.
  app.tabs.start.opening = true;
  const bool ok = OpenFolder(app, entry, app.tabs.start.mode);
  app.tabs.start.opening = false;
  return ok;
}

bool StartListOpen(const AppContext& app) { return app.tabs.start.active; }

// The saved panes choose among all restored tabs, so they wait until the last of them is
// open and listed.
void ApplyRestoredPanesOnceListed(AppContext& app) {
  // Called after a listing and after the start list ends, since either may be the last event
  // awaited. A folder from the command line takes precedence: while its flag is set the saved
  // panes are not applied.
  if (!app.tabs.restore_pending || app.tab_views.running_listings != 0 ||
      (app.runtime & kRtCommandLineFolder) || StartListOpen(app))
    return;
  // Cleared before the activation below, so that a call arriving meanwhile does not apply the
  // panes again.
  app.tabs.restore_pending = false;
  TabSet& set = app.tabs.set;
  if (ApplyRestoredPanes(set, app.tabs.restored, Split(app), SystemPathOps())) {
    SelectTabRowItem(app, set.current_position());
    ActivateSelected(app);
  }
}

// The locks wait for the last entry: while the list opens, a locked current tab would turn the
// later entries into the locked tab's kind of opening.
void FinishStartList(AppContext& app) {
  StartListOpening& s = app.tabs.start;
  if (!s.active) return;
  // Copied before the reset. With active cleared a nested call returns at once, and
  // ApplyRestoredPanesOnceListed at the end is no longer held back.
  const bool select_first = s.select_first;
  const uint32_t first_id = s.first_id;
  s = {};
  TabSet& set = app.tabs.set;
  // The folder named on the command line ends up in front, if it got a tab of its own and that tab
  // still exists.
  if (select_first && first_id) {
    const int pos = set.PositionOfId(first_id);
    if (pos >= 0 && pos != set.current_position()) {
      SelectTabRowItem(app, pos);
      ActivateSelected(app);
    }
  }
  ApplyLockMarks(set, app.tabs.lock_marks, SystemPathOps());
  app.tabs.lock_marks.clear();
  RefreshTabTexts(app);
  ApplyRestoredPanesOnceListed(app);
}

}  // namespace

const PathOps& SystemPathOps() {
  // Built on first use and kept until the program ends, so the pointer stored in a CloseEnv stays
  // valid.
  static const PathOps ops = PathOpsFor(SystemCodePage());
  return ops;
}

bool OpenFolder(AppContext& app, const std::string& requested, int mode) {
  if (app.runtime & kRtContextMenuActive) return false;
  // Opening a folder withdraws a close that was waiting, unless the program is already closing.
  if (!(app.runtime & kRtClosing)) app.runtime &= ~kRtClosePending;
  // The path is normalised and a shortcut replaced by its target before the instance, the open
  // tabs and the history are consulted, so that all of them work with the same text.
  std::string path = Normalised(requested);
  if (path.empty() || !TakeShortcutTarget(app, path)) return false;
  TabSet& set = app.tabs.set;
  const Tab* current = set.current();
  // A locked current tab overrides the mode the caller asked for, the start modes included.
  if (current && current->locked()) mode = kOpenFromLocked;

  // Without Union an instance serves one root, compared ignoring case: one that serves drive C
  // hands a folder on D to another. A path that yields no root skips the test and stays here.
  if (!Union(app)) {
    const std::string root = InstanceRootOf(SystemCodePage(), path);
    if (!root.empty() && lstrcmpiA(root.c_str(), app.instance_root.c_str()) != 0)
      return RouteToOtherInstance(app, path, root);
  }

  if (IsIconic(app.main_window) && !Creating(app))
    SendMessageA(app.main_window, WM_SYSCOMMAND, SC_RESTORE, 0);
  Unshade(app);

  HCURSOR previous_cursor = SetCursor(LoadCursorA(nullptr, IDC_APPSTARTING));
  // A negative result means that no tab shows the folder.
  const int existing = set.Find(path, SystemPathOps());
  if (existing < 0) AddToAddressHistory(app, path, false);

  OpenRequest r;
  r.mode = mode;
  r.flag = app.settings.flag;
  r.flag3 = app.settings.flag3;
  r.flag5 = app.settings.flag5;
  r.flag6 = app.settings.flag6;
  r.current_tab_locked = current && current->locked();
  r.existing = existing;
  r.tab_count = set.count();
  r.creating_window = Creating(app);
  const bool left = KeyDown(VK_LBUTTON);
  // Ctrl and Alt count only together with the left button, so a keyboard command that uses Ctrl
  // leaves both values false.
  r.ctrl_and_left_button = left && KeyDown(VK_CONTROL);
  r.alt_and_left_button = left && KeyDown(VK_MENU);
  const OpenDecision d = DecideOpen(r);

  bool ok = true;
  if (d.action == OpenDecision::kActivateExisting) {
    ActivateExisting(app, existing, d);
  } else {
    // The pane is switched before anything opens, because NavigateCurrentTab works on whichever
    // tab is current by then.
    if (d.switch_panes_first && set.SwitchPane(app.settings.flag)) {
      SelectTabRowItem(app, set.current_position());
      ActivateSelected(app);
    }
    // A tab that is already open may be activated although its folder is gone, but no navigation
    // or new tab starts on a missing folder.
    if (!FolderExists(path)) {
      ok = false;
    } else if (d.action == OpenDecision::kSameTab) {
      ok = NavigateCurrentTab(app, path);
    } else {
      ok = OpenNewTab(app, path, d);
    }
  }
  // SetCursor returns null if there was no cursor before; the arrow then stands in.
  SetCursor(previous_cursor ? previous_cursor : LoadCursorA(nullptr, IDC_ARROW));
  return ok;
}

bool OpenStartList(AppContext& app, std::vector<std::string> list, bool at_start) {
  const bool named = (app.runtime & kRtCommandLineFolder) != 0;
  StartListOpening& s = app.tabs.start;
  s = {};
  s.active = true;
  s.mode = (at_start && !named) ? kOpenAlwaysNew : kOpenNewTab;
  s.select_first = at_start && named;
  // Just the first entry opens here. The others wait in s.entries for OpenRequestedTabs, which
  // opens them in slices.
  if (!list.empty()) {
    const size_t before = app.tabs.set.count();
    // If the first entry fails, the whole list is dropped and the caller gets false.
    if (!OpenStartEntry(app, list.front())) {
      s = {};
      return false;
    }
    // Only a grown count shows that a tab was added: an entry handed to another instance or found
    // already open adds none, and FinishStartList then has no id to select.
    if (app.tabs.set.count() > before) s.first_id = app.tabs.set.at(app.tabs.set.count() - 1).id;
    s.entries.assign(std::make_move_iterator(list.begin() + 1),
                     std::make_move_iterator(list.end()));
  }
  if (s.entries.empty()) FinishStartList(app);
  return true;
}

void ActivateSelected(AppContext& app) {
  TabSet& set = app.tabs.set;
  // The row's selection is the input, which is why callers set it first. The model has the last
  // word: the row is selected again below from the position it settled on.
  const int pos = SelectedTabRowItem(app);
  if (pos < 0 || pos >= static_cast<int>(set.count())) return;
  const ActivateResult result = set.Activate(pos, MakeActivateEnv(app));
  if (result == ActivateResult::kNone || result == ActivateResult::kEmptyPath) return;
  Tab* tab = set.current();
  if (!tab) return;
  DropReplacedList(app, tab->id);
  app.current_folder = tab->path;
  FollowCurrentRoot(app, tab->path);
  SelectTabRowItem(app, set.current_position());
  HWND list = ListOf(app, tab->id);
  // The focus moves only when the main window is in front, so a tab activated behind a dialog or
  // another program does not take it.
  if (list && GetForegroundWindow() == app.main_window) SetFocus(list);
  RefreshTabTexts(app);
  UpdateTitle(app);
  // The status bar speaks of the tab on screen, not of the one shown before.
  if (TabView* view = app.tab_views.Find(tab->id)) RefreshStatusBar(app, *view);
  if (app.settings.flag5 & kFlag5PerTabFilters) ShowFilterInStatusBox(app);
}

bool CloseTab(AppContext& app, int pos, bool activate) {
  CloseReport report;
  const bool closed = app.tabs.set.CloseTab(pos, activate, MakeCloseEnv(app), report);
  // Runs for a refused close too, as the report can still carry a pending close.
  ApplyClose(app, closed, report, activate);
  if (activate && !report.last_tab_closed) ShowAddressOfCurrentTab(app);
  return closed;
}

bool CloseMany(AppContext& app, MultiClose which, int pos) {
  TabSet& set = app.tabs.set;
  CloseReport report;
  // One snapshot and one report serve the whole batch, so the windows are brought up to date once
  // at the end.
  const CloseEnv env = MakeCloseEnv(app);
  bool changed = false;
  switch (which) {
    case MultiClose::kOthers: changed = set.CloseOthers(pos, env, report); break;
    case MultiClose::kLeft: changed = set.CloseLeftOf(pos, env, report); break;
    case MultiClose::kRight: changed = set.CloseRightOf(pos, env, report); break;
    case MultiClose::kContained: changed = set.CloseContained(pos, env, report); break;
    case MultiClose::kAbove: changed = set.CloseAbove(pos, env, report); break;
  }
  return ApplyClose(app, changed, report, true);
}

bool CloseAll(AppContext& app, bool activate) {
  // Hidden first, so that the tabs are not seen to vanish; when the last one is gone ApplyClose
  // posts the quit message.
  if (!activate) ShowWindow(app.main_window, SW_HIDE);
  CloseReport report;
  const bool changed = app.tabs.set.CloseAll(activate, MakeCloseEnv(app), report);
  return ApplyClose(app, changed, report, activate);
}

void NextTab(AppContext& app) {
  TabSet& set = app.tabs.set;
  if (set.count() < 2) return;
  SelectTabRowItem(app, set.NextPosition(set.current_position()));
  ActivateSelected(app);
}

void PreviousTab(AppContext& app) {
  TabSet& set = app.tabs.set;
  if (set.count() < 2) return;
  SelectTabRowItem(app, set.PreviousPosition(set.current_position()));
  ActivateSelected(app);
}

void MoveTabBy(AppContext& app, int pos, int delta) {
  TabSet& set = app.tabs.set;
  const int to = pos + delta;
  // A move past either end is ignored: position 0 with delta -1 gives -1 and returns.
  if (pos < 0 || to < 0 || to >= static_cast<int>(set.count())) return;
  set.MoveTab(pos, to);
  RefreshTabTexts(app);
}

void SortTabsNow(AppContext& app) {
  if (app.tabs.set.SortTabs(SystemCollation(), SystemPathOps())) {
    app.tabs.set.FixOtherTab();
    RefreshTabTexts(app);
  }
}

void ToggleTabLock(AppContext& app, int pos) {
  app.tabs.set.ToggleTabLock(pos);
  RefreshTabTexts(app);
}

void ToggleFolderLock(AppContext& app, int pos) {
  if (app.tabs.set.ToggleFolderLock(pos, app.settings.flag)) RefreshTabTexts(app);
}

void RefreshTabTexts(AppContext& app) {
  TabSet& set = app.tabs.set;
  set.FixOtherTab();
  // The labels go in before the selection, so that the row has an item at that position, and the
  // layout follows once the texts are set.
  ShowTabLabels(app);
  SelectTabRowItem(app, set.current_position());
  Relayout(app);
}

void ReadTitleFormat(AppContext& app) {
  std::string format = app.settings.tit_format;
  // An empty setting falls back to the default text from the resources.
  if (format.empty()) format = LoadText(IDS_DEFAULT_TITLE_FORMAT);
  // The parse keeps the first 127 bytes without splitting a double-byte character.
  app.tabs.title_format = ParseTitleFormat(format, SystemCodePage());
}

void UpdateTitle(AppContext& app) {
  if (!app.main_window) return;
  ShowAddressOfCurrentTab(app);
  const Tab* tab = app.tabs.set.current();
  if (!tab) return;
  // Needed for the first title only; later ones reuse the parsed pieces.
  if (app.tabs.title_format.pieces.empty()) ReadTitleFormat(app);
  const PathOps& ops = SystemPathOps();
  const bool per_tab = (app.settings.flag5 & kFlag5PerTabFilters) != 0;
  // A tab's own mask counts only when per-tab filters are on and it is not empty; otherwise the
  // common filter shows.
  const std::string& shown_mask = per_tab && !tab->filter_mask.empty()
                                      ? tab->filter_mask
                                      : app.tab_views.filter.text;
  // "C:\" stays whole and "C:\Docs" gives "Docs"; a path without a last part falls back to the
  // full path.
  std::string name = IsLocalRoot(tab->path) ? tab->path : ops.name_part(tab->path);
  if (name.empty()) name = tab->path;
  TitleValues v;
  v[static_cast<int>(TitleToken::kProduct)] = LoadText(IDS_PRODUCT_NAME);
  v[static_cast<int>(TitleToken::kDrive)] = DriveOrServer(tab->path, ops);
  v[static_cast<int>(TitleToken::kFullPath)] = tab->path;
  v[static_cast<int>(TitleToken::kFullPathFilter)] = WithFilter(tab->path, shown_mask);
  v[static_cast<int>(TitleToken::kFolder)] = name;
  v[static_cast<int>(TitleToken::kFolderFilter)] = WithFilter(name, shown_mask);
  v[static_cast<int>(TitleToken::kStatus)] =
      StatusMarks(false, app.settings.flag4, KeyToggled(VK_CAPITAL), KeyToggled(VK_NUMLOCK));
  std::string title = ExpandTitle(app.tabs.title_format, v);
  // Without progress windows the title is where running transfers show.
  const int jobs = RunningJobCount(app);
  if ((app.settings.flag & kFlagNoProgressWindow) && jobs > 0)
    title += FormatText(IDS_TRANSFER_THREADS_FORMAT, jobs);
  SetWindowTextA(app.main_window, title.c_str());
  AddToAddressHistory(app, tab->path, true);
}

void OnTabListed(AppContext& app, uint32_t tab_id) {
  TabSet& set = app.tabs.set;
  const int pos = set.PositionOfId(tab_id);
  // The tab may have been closed while its worker ran.
  if (pos < 0) return;
  // Automatic order places every tab by its folder as soon as that folder is listed.
  if (!(app.settings.flag & kFlagManualTabOrder) && set.count() >= 2) SortTabsNow(app);
  // Taking the navigation removes it from the set, so it is dropped if its tab is no longer
  // current: NavigateCurrentTab would otherwise send a different tab to that folder.
  if (auto pending = set.TakePendingNavigation()) {
    if (set.PositionOfId(pending->first) == set.current_position())
      NavigateCurrentTab(app, pending->second);
  }
  // This is where an activation requested by OpenNewTab takes effect; the row and the windows then
  // follow the model.
  if (set.CompletePendingActivation(tab_id, MakeActivateEnv(app)) != ActivateResult::kNone) {
    SelectTabRowItem(app, set.current_position());
    ActivateSelected(app);
  }
  // A tab_max of 0 means no limit. With 10, an eleventh tab starts the closing, and the model is
  // told which tab was just listed.
  if (app.settings.tab_max > 0 && set.count() > app.settings.tab_max) {
    CloseReport report;
    const size_t closed = set.EnforceTabMax(app.settings.tab_max, tab_id, MakeCloseEnv(app),
                                            report);
    if (closed) ApplyClose(app, true, report, true);
  }
  ApplyRestoredPanesOnceListed(app);
  if (!app.tabs.first_shown) {
    // Set before the window is shown, so that a call arriving meanwhile does not place it a second
    // time.
    app.tabs.first_shown = true;
    ShowWithPlacement(app);
    UpdateTitle(app);
    FocusAddressBarWhenShown(app);
  }
  RefreshTabTexts(app);
}

bool OpenRequestedTabs(AppContext& app) {
  StartListOpening& s = app.tabs.start;
  // Folders that arrive before the start folders are open wait for them.
  if (!s.active && app.tabs.set.empty()) return false;
  // A hundred folders take seconds to open; between slices of a tenth of a second the window
  // answers, paints and takes the listings that are done.
  constexpr DWORD kSliceMs = 100;
  const DWORD start = GetTickCount();
  for (;;) {
    // Each entry is taken off first: opening may run a nested message loop (an error box)
    // that comes here.
    if (s.active && s.next < s.entries.size()) {
      const std::string folder = std::move(s.entries[s.next++]);
      // One failed entry gives up the rest of the start list. active is tested again because a
      // nested call may have finished the list meanwhile.
      if (!OpenStartEntry(app, folder) && s.active) s.next = s.entries.size();
      if (s.active && s.next >= s.entries.size()) FinishStartList(app);
    } else if (s.active) {
      FinishStartList(app);
    } else if (!app.tab_requests.empty()) {
      // Requested folders get their turn only when the start list is done.
      const std::string folder = std::move(app.tab_requests.front());
      app.tab_requests.erase(app.tab_requests.begin());
      OpenFolder(app, folder, kOpenNewTab);
    } else {
      break;
    }
    // Tested after an entry, so a call makes progress however slow the folder is. The unsigned
    // difference survives the wrap of the counter: from 0xFFFFFFF0 to 0x50 it is 0x60, or 96 ms.
    if (GetTickCount() - start >= kSliceMs) break;
  }
  // True tells the caller that entries are left for another call.
  return s.active || !app.tab_requests.empty();
}

void InstallTabSetSaving(AppContext& app) {
  // The function runs later, when the window state is collected, so it reads the context passed to
  // it and captures nothing.
  app.settings.collect_tabs = [](const AppContext& a, WindowState* state) {
    state->history = a.tabs.address.EntriesToSave(a.settings.window.hist_max);
    // The address history is already stored at this point; the tabs in state remain as they were.
    if (a.settings.flag & (1u << 17)) return;  // tabs are not kept
    SavedTabSet saved = SaveTabSet(a.tabs.set);
    const StartListOpening& s = a.tabs.start;
    const bool panes_wait = a.tabs.restore_pending && !(a.runtime & kRtCommandLineFolder);
    // A save before the start list is done must not lose the remaining entries: with five entries
    // and next at 3, the last two are passed on, along with the restored tabs and the lock marks.
    if (s.active || panes_wait) {
      const std::vector<std::string> unopened(s.entries.begin() + s.next, s.entries.end());
      KeepUnopenedTabs(saved, unopened, a.tabs.restored.tabs, a.tabs.lock_marks,
                       panes_wait ? &a.tabs.restored : nullptr, SystemPathOps());
    }
    // Folders other starts handed over were taken (those starts have ended): a close before
    // they open keeps them with the tabs instead of dropping them.
    std::vector<std::string> handed = a.tab_requests;
    const std::vector<std::string>& queued = a.open_queue.folders();
    handed.insert(handed.end(), queued.begin(), queued.end());
    if (!handed.empty()) KeepUnopenedTabs(saved, handed, {}, {}, nullptr, SystemPathOps());
    state->tabs.clear();
    for (const SavedTab& t : saved.tabs) state->tabs.push_back({t.path, t.filter, t.locked});
    state->main_tab = saved.main_tab;
    state->sub_tab = saved.has_sub_tab ? saved.sub_tab : std::string();
    state->act_win = saved.act_win;
  };
  // The saved panes and locks come back once the restored tabs are listed.
  const WindowState& w = app.settings.window;
  SavedTabSet& r = app.tabs.restored;
  r.main_tab = w.main_tab;
  r.sub_tab = w.sub_tab;
  r.has_sub_tab = !w.sub_tab.empty();
  r.act_win = w.act_win;
  for (const TabEntry& t : w.tabs) {
    r.tabs.push_back({t.folder, t.filter, t.locked});
    // Just the folder is noted; FinishStartList applies the locks once the list is open.
    if (t.locked) app.tabs.lock_marks.push_back(t.folder);
  }
  // Without a saved main tab the panes are not restored.
  app.tabs.restore_pending = !w.main_tab.empty();
}

int ContextTabPosition(const AppContext& app) {
  const int n = static_cast<int>(app.tabs.set.count());
  // The noted position can be out of date after a close; outside the range the current tab stands
  // in.
  if (app.tabs.context_tab >= 0 && app.tabs.context_tab < n) return app.tabs.context_tab;
  return app.tabs.set.current_position();
}

// Tabs inside a folder that is going away close, the current one last so that the tab that
// becomes current is one that stays.
void CloseTabsUnder(AppContext& app, const std::string& folder) {
  const CodePage& cp = SystemCodePage();
  TabSet& set = app.tabs.set;
  // From the end down, so that a close leaves the lower positions still to be visited unchanged.
  // The range is tested again in case a close removed more than one tab.
  for (int pos = static_cast<int>(set.count()) - 1; pos >= 0; --pos) {
    if (pos >= static_cast<int>(set.count())) continue;
    if (pos == set.current_position()) continue;
    // Skipping the current tab keeps the set from emptying here, where activate is false and the
    // loss of the last tab would end the program.
    if (IsAtOrUnder(cp, set.at(static_cast<size_t>(pos)).path, folder)) CloseTab(app, pos, false);
  }
  // Read again, since closes to its left have shifted it: from 3 to 2 after tab 1 closed. With
  // activate true another tab takes over, or the drive dialog follows if none is left.
  const int current = set.current_position();
  if (current >= 0 && IsAtOrUnder(cp, set.at(static_cast<size_t>(current)).path, folder))
    CloseTab(app, current, true);
}


}  // namespace qm
