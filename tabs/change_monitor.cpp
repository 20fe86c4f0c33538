#include "tabs/change_monitor.h"

#include "core/app_context.h"
#include "core/messages.h"
#include "core/portable/instance_rules.h"
#include "core/tray.h"
#include "core/startup.h"
#include "fileops/rename.h"
#include "folderview/listing.h"
#include "folderview/portable/path_parts.h"
#include "folderview/system_code_page.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "tabs/portable/tab_set.h"
#include "tabs/tab_worker.h"

namespace qm {
namespace {

HANDLE Notification(const std::string& folder, bool subtree, DWORD filter) {
  return FindFirstChangeNotificationA(folder.c_str(), subtree ? TRUE : FALSE, filter);
}

bool Signalled(HANDLE handle) {
  return handle && handle != INVALID_HANDLE_VALUE && WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
}

constexpr int kLocMonitorTimer = 8;

bool SetMonitorTimer(AppContext& app, UINT period, TimerSetter set_timer = SetTimer) {
  TabViews& views = app.tab_views;
  if (!views.timer_window) return false;
  if (!set_timer(views.timer_window, kTimerChangeMonitor, period, nullptr)) return false;
  views.monitor_period = period;
  return true;
}

std::string DriveRootOf(const std::string& path) {
  std::string root = RootOf(SystemCodePage(), path);
  if (!root.empty() && root.back() != '\\') root += '\\';
  return root;
}

// A network instance or a root on a remote drive: no notifications, polling every 5 s.
bool NetworkBased(const AppContext& app) {
  return (app.runtime & (kRtNetworkInstance | kRtNetworkDrive)) != 0;
}

// A tab on the network: with Union on its own path decides, otherwise the instance does.
bool TabOnNetwork(const AppContext& app, const std::string& path) {
  if (app.runtime & kRtUnion) return IsNetworkPath(path.c_str());
  return NetworkBased(app);
}

bool FolderWriteTime(const std::string& path, FILETIME* written) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  *written = data.ftLastWriteTime;
  return true;
}

// A folder deleted by another program stays "delete pending" while a notification handle of
// ours is open on it: it seems to exist, and an empty one never signals its removal. So at each
// check the handle is let go before the folder is looked for, and taken again when the folder is
// still there. A change in the moment without a handle shows in the folder's write time, and
// `*changed` reports it. False when the folder is gone (the tab is then dead and its completion
// posted).
bool StillThere(AppContext& app, TabView& view, Tab& tab, bool* changed) {
  FILETIME before = {}, after = {};
  const bool had_time = FolderWriteTime(tab.path, &before);
  UnwatchTab(view);
  if (IsListableFolder(tab.path)) {
    WatchTab(app, view);
    *changed = !had_time || !FolderWriteTime(tab.path, &after) ||
               CompareFileTime(&before, &after) != 0;
    return true;
  }
  tab.path.clear();
  tab.flags |= kTabDead;
  PostMessageA(app.main_window, UM_WORKER_DONE, kWorkerRefresh, tab.id);
  return false;
}

void CheckTab(AppContext& app, TabView& view, Tab& tab) {
  if (tab.archive_kind || (tab.flags & kTabDead)) return;
  if (view.watch == WatchKind::kOwn && view.change.valid()) {
    // While a worker runs the handle stays as it is, so the next check tries again.
    if (view.worker.valid()) return;
    const bool signalled = Signalled(view.change.get());
    bool changed = false;
    if (!StillThere(app, view, tab, &changed)) return;
    if (signalled || changed) StartWorker(app, view, kWorkerRefresh);
    return;
  }
  // No notification of its own, or the shared one: polled at every check. A refresh of a big
  // folder can outlast the period; asking again would stop it every time, so it is let finish.
  if (!view.worker.valid()) StartWorker(app, view, kWorkerRefresh);
}

}  // namespace

bool IsNetworkPath(const char* path) {
  if (!path || !*path) return false;
  if (IsUncPath(path)) return true;
  const std::string root = DriveRootOf(path);
  return !root.empty() && GetDriveTypeA(root.c_str()) == DRIVE_REMOTE;
}

bool StartMonitoring(AppContext& app, HWND timer_window, TimerSetter set_timer) {
  TabViews& views = app.tab_views;
  views.timer_window = timer_window;
  views.root_change.Reset();
  UINT period = kPollPeriodMs;
  if (!NetworkBased(app) && !app.instance_root.empty()) {
    HANDLE handle = Notification(app.instance_root, true, kWatchFilter);
    if (handle != INVALID_HANDLE_VALUE) {
      views.root_change.Reset(handle);
      period = kMonitorPeriodMs;
    }
  }
  return SetMonitorTimer(app, period, set_timer);
}

bool StartMonitoringAtStart(AppContext& app, HWND timer_window, TimerSetter set_timer) {
  if (StartMonitoring(app, timer_window, set_timer)) return true;
  ErrorBox(app, IDS_TIMER_FAILED, kLocMonitorTimer, GetLastError());
  return false;
}

void StopMonitoring(AppContext& app) {
  TabViews& views = app.tab_views;
  if (views.timer_window && views.monitor_period) KillTimer(views.timer_window, kTimerChangeMonitor);
  views.monitor_period = 0;
  for (auto& view : views.views)
    if (view->watch == WatchKind::kShared) view->watch = WatchKind::kNone;
  views.root_change.Reset();
}

void WatchTab(AppContext& app, TabView& view) {
  UnwatchTab(view);
  Tab* tab = TabOf(app, view);
  const std::string& path = tab ? tab->path : view.items.folder();
  view.network = TabOnNetwork(app, path);
  if (path.empty() || (tab && tab->archive_kind)) return;
  if (view.network) return;  // polled
  HANDLE handle = Notification(path, false, kWatchFilter);
  if (handle == INVALID_HANDLE_VALUE && (app.runtime & kRtUnion))
    handle = Notification(DriveRootOf(path), true, kRootFallbackFilter);
  if (handle != INVALID_HANDLE_VALUE) {
    view.change.Reset(handle);
    view.watch = WatchKind::kOwn;
    return;
  }
  const DWORD error = GetLastError();
  if (!(app.runtime & kRtUnion) && app.tab_views.root_change.valid()) {
    view.watch = WatchKind::kShared;
    return;
  }
  // Neither: the tab is polled.
  SetMonitorTimer(app, kPollPeriodMs);
  SetLastError(error);
}

void UnwatchTab(TabView& view) {
  view.change.Reset();
  view.watch = WatchKind::kNone;
}

void OnMonitorTimer(AppContext& app) {
  if (app.runtime & kRtClosing) return;
  if ((app.runtime & kRtTabDrag) && !(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) {
    app.runtime &= ~kRtTabDrag;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
  }
  if (NetworkBased(app) && !(app.settings.flag3 & kFlag3NetworkRefresh)) return;
  TabViews& views = app.tab_views;
  TabSet* tabs = views.tabs;

  if (Signalled(views.root_change.get())) {
    RefreshTrayIcon(app);  // the shell may have restarted without our icon
    FindNextChangeNotification(views.root_change.get());
    // A tab whose worker runs is read again by the next check, which polls it.
    for (auto& view : views.views)
      if (view->watch == WatchKind::kShared && !view->worker.valid())
        StartWorker(app, *view, kWorkerRefresh);
    if (tabs && tabs->current())
      if (TabView* current = views.Find(tabs->current()->id)) RefreshStatusBar(app, *current);
  }

  constexpr uint32_t kBusy = kRtApplyingOptions | kRtTabOperation | kRtClosePending |
                             kRtClosing | kRtPendingNavigation;
  if (!tabs || tabs->empty() || (app.runtime & kBusy) || LabelEditRunning(app)) return;

  Tab* checked[2] = {tabs->current(), nullptr};
  if ((app.settings.flag & kFlagSplit) && tabs->count() >= 2) {
    checked[1] = tabs->other();
    if (checked[1] && (app.runtime & kRtUnion) && IsNetworkPath(checked[1]->path.c_str()) &&
        GetActiveWindow() != app.main_window)
      checked[1] = nullptr;
  }
  for (Tab* tab : checked) {
    if (!tab) continue;
    if (TabView* view = views.Find(tab->id)) CheckTab(app, *view, *tab);
  }
}

bool FollowCurrentRoot(AppContext& app, const std::string& folder) {
  const bool union_on = (app.runtime & kRtUnion) != 0;
  if (!union_on && !(app.runtime & kRtNetworkInstance)) return false;
  const std::string root = InstanceRootOf(SystemCodePage(), folder);
  if (root.empty() || lstrcmpiA(root.c_str(), app.instance_root.c_str()) == 0) return false;
  if (!union_on) {
    app.instance_root = root;  // another share of the same server
    return true;
  }
  StopMonitoring(app);
  SetInstanceRoot(app, root);
  StartMonitoring(app, app.tab_views.timer_window);
  return true;
}

void OnMainWindowActivation(AppContext& app, bool active) {
  TabViews& views = app.tab_views;
  if (views.root_change.valid() || !views.timer_window) return;
  if (!active) {
    KillTimer(views.timer_window, kTimerChangeMonitor);
    views.monitor_period = 0;
    return;
  }
  if (views.tabs && views.tabs->current())
    if (TabView* view = views.Find(views.tabs->current()->id))
      StartWorker(app, *view, kWorkerRefresh);
  SetMonitorTimer(app, kPollPeriodMs);
}

}  // namespace qm
