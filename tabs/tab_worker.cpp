/*
 * Reads tab folders on worker threads and hands the results to the user-interface thread, which
 * alone changes the rows. StartWorker fills a WorkerJob, gives it to the view together with the
 * thread handle, and only then lets WorkerMain run. WorkerMain writes its result into the job and
 * posts UM_WORKER_DONE; OnWorkerDone joins the thread before reading the job, then replaces or
 * merges the rows. Tabs are found again by id, since one may close while its worker runs. The
 * running_listings count rises when a full listing starts and must fall once when it ends.
 */
#include "tabs/tab_worker.h"

#include "core/app_context.h"
#include "core/messages.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list_rows.h"
#include "tabs/change_monitor.h"
#include "tabs/navigate.h"
#include "tabs/portable/tab_set.h"

namespace qm {
namespace {

// The job is borrowed: the view, or the detached entry of a closed tab, has to keep it until this
// thread is joined.
DWORD WINAPI WorkerMain(void* parameter) {
  WorkerJob& job = *static_cast<WorkerJob*>(parameter);
  if (job.kind == kWorkerList) {
    ReadFolder(job.request, job.fresh, &job.result);
    job.status = job.result.status;
    // Sorting here keeps the user-interface thread free; the type column needs the type cache
    // and is sorted there.
    if (job.status == ListingStatus::kListed && job.sort)
      SortStoreRows(job.fresh, job.order, job.sort_options, nullptr);
    if (job.status == ListingStatus::kListed) job.fresh.Trim();
  } else {
    job.status = CollectFolder(job.request, &job.listing);
  }
  // This stays the last use of the job. Posting rather than sending matters: the handler waits for
  // this thread to end, so a sent message would leave both waiting for each other.
  PostMessageA(job.notify, UM_WORKER_DONE, static_cast<WPARAM>(job.kind),
               static_cast<LPARAM>(job.tab_id));
  return 0;
}

void MarkDead(Tab& tab) {
  tab.path.clear();
  tab.flags |= kTabDead;
}

// The rows a kind-2 refresh added become the selection; the first of them takes the focus.
void SelectAdded(TabView& view, size_t added) {
  // The last `added` rows count as the new ones: with 12 rows and 2 added, first is 10, rows 10
  // and 11 are selected and row 10 gets the focus.
  if (!added || !view.list) return;
  const int first = static_cast<int>(view.items.count() - added);
  LVITEMA state = {};
  state.stateMask = LVIS_SELECTED;
  state.state = 0;
  // Index -1 addresses every row, so this clears the old selection in one call. The focus is not
  // in the mask and stays until the loop moves it.
  SendMessageA(view.list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  for (int row = first; row < static_cast<int>(view.items.count()); ++row) {
    state.stateMask = LVIS_SELECTED | (row == first ? LVIS_FOCUSED : 0);
    state.state = state.stateMask;
    SendMessageA(view.list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  }
  SendMessageA(view.list, LVM_ENSUREVISIBLE, view.items.count() - 1, FALSE);
}

void ShowRowCount(TabView& view, bool keep_scroll) {
  if (!view.list) return;
  SendMessageA(view.list, LVM_SETITEMCOUNT, view.items.count(),
               keep_scroll ? LVSICF_NOSCROLL : 0);
  InvalidateRect(view.list, nullptr, TRUE);
}

void TakeFullListing(AppContext& app, TabView& view, WorkerJob& job) {
  // The old rows move into the job and are freed with it when OnWorkerDone returns.
  std::swap(view.items, job.fresh);
  view.selection = SelectionSummary();
  ShowRowCount(view, false);
  // A full listing arrives unsorted when the order is by type; the whole sort then happens here.
  if (job.sort) {
    FinishSort(app, view);
  } else {
    SortItems(app, view);
  }
  if ((app.settings.flag4 & kFlag4AutoColumnWidth) && !view.columns_sized) AutoSizeColumns(view);
}

void TakeRefresh(AppContext& app, TabView& view, WorkerJob& job) {
  // Names are taken before the merge because row numbers shift when rows go; Reselect finds the
  // rows again by name.
  const std::vector<std::string> selected = SelectedNames(view);
  const MergeOutcome outcome =
      MergeFolderListing(job.listing, job.request.filter_changed, view.items);
  if (outcome.removed || outcome.rebuilt) Reselect(view, selected);
  ShowRowCount(view, true);
  if (outcome.rebuilt || outcome.sort_again) SortItems(app, view);
  if (job.kind == kWorkerRefreshSelect) SelectAdded(view, outcome.added);
  if ((outcome.removed || outcome.added) && (app.settings.flag4 & kFlag4AutoColumnWidth))
    AutoSizeColumns(view);
  // Comes last, so the summary reflects the reselected, sorted and newly selected rows.
  CollectViewSelection(view);
}

bool AnyTabDead(const TabSet& tabs) {
  for (size_t i = 0; i < tabs.count(); ++i)
    if (tabs.at(i).flags & kTabDead) return true;
  return false;
}

// Ends the worker of a closed tab. The join has to precede the erase, which drops the job the
// thread may still be using. An unknown id changes nothing.
void FinishDetached(TabViews& views, uint32_t tab_id) {
  for (auto it = views.detached.begin(); it != views.detached.end(); ++it) {
    if (it->tab_id != tab_id) continue;
    WaitForSingleObject(it->thread.get(), INFINITE);
    if (it->job && it->job->kind == kWorkerList) --views.running_listings;
    views.detached.erase(it);
    return;
  }
}

}  // namespace

bool StartWorker(AppContext& app, TabView& view, int kind) {
  TabViews& views = app.tab_views;
  if (!views.tabs || views.tabs->empty()) return false;
  Tab* tab = TabOf(app, view);
  if (!tab) return false;
  // Under a forced refresh a plain refresh also selects what it adds; a full listing keeps its
  // kind.
  if (kind == kWorkerRefresh && (app.runtime & kRtForcedRefresh)) kind = kWorkerRefreshSelect;
  if (view.worker.valid()) {
    if (view.worker_kind != kWorkerList && view.job) view.job->stop = true;
    return false;
  }
  if (tab->archive_kind) return false;  // archive contents are not listed by this worker yet
  const SettingsValues& s = app.settings;
  auto job = std::make_unique<WorkerJob>(SystemCodePage());
  job->tab_id = view.tab_id;
  job->kind = kind;
  job->notify = app.main_window;
  job->request.folder = tab->path;
  job->request.mode = kind;
  job->request.options = ListingOptions::FromWords(s.flag, s.flag3, s.flag5);
  job->request.options.unicode = ListsUseUnicode(app);
  job->request.wide_search = app.is_nt;
  const bool per_tab = job->request.options.per_tab_filter;
  // Runs before the filter is copied into the job, so the worker gets the filter as it stands
  // after reconciling.
  if (kind != kWorkerList) {
    const bool is_current = views.tabs->current() == tab;
    job->request.filter_changed = ReconcileFilters(SystemCodePage(), per_tab, is_current,
                                                   views.filter, view.filter, views.filter_gate);
  }
  job->filter = per_tab ? view.filter : views.filter;
  // These pointers lead into the job itself. They stay valid because the job lives on the heap and
  // only its unique_ptr moves.
  job->request.filter = &job->filter;
  job->request.gate = &job->gate;
  job->request.stop = ListingStop{&job->abandon, &job->stop, &views.closing};
  job->fresh.SetFolder(tab->path, tab->inner_path);
  job->order = SortOrder{view.view.sort_column, EffectiveDirection(view.view.flags)};
  job->sort_options = ListSortOptions(app);
  job->sort = kind == kWorkerList && job->order.column != kSortByType;

  if (kind == kWorkerList) ++views.running_listings;
  DWORD thread_id = 0;
  // Created suspended, so the view holds the job and the handle before the worker runs its first
  // line. If creation fails, the count is taken back and the job is freed on return.
  HANDLE thread = CreateThread(nullptr, 0, WorkerMain, job.get(), CREATE_SUSPENDED, &thread_id);
  if (!thread) {
    if (kind == kWorkerList) --views.running_listings;
    MarkDead(*tab);
    return false;
  }
  view.job = std::move(job);
  view.worker.Reset(thread);
  view.worker_kind = kind;
  tab->worker_running = true;
  SetThreadPriority(thread, THREAD_PRIORITY_NORMAL);
  ResumeThread(thread);
  return true;
}

void OnWorkerDone(AppContext& app, WPARAM kind_parameter, LPARAM tab_parameter) {
  TabViews& views = app.tab_views;
  const int kind = static_cast<int>(kind_parameter);
  const uint32_t tab_id = static_cast<uint32_t>(tab_parameter);
  TabView* view = views.Find(tab_id);
  if (!view) {
    FinishDetached(views, tab_id);
    // A navigation waiting for a tab that was closed meanwhile has nowhere to go.
    if (views.tabs && views.tabs->pending_navigation_tab() == tab_id) {
      views.tabs->TakePendingNavigation();
      app.runtime &= ~kRtPendingNavigation;
    }
    return;
  }
  Tab* tab = TabOf(app, *view);
  std::unique_ptr<WorkerJob> job;
  // Without a valid handle the job stays null, and the steps below that need a result are skipped.
  if (view->worker.valid()) {
    WaitForSingleObject(view->worker.get(), INFINITE);
    view->worker.Reset();
    view->worker_kind = -1;
    job = std::move(view->job);
  }
  if (tab) tab->worker_running = false;
  if (!tab || !views.tabs) return;
  const bool closing = (app.runtime & kRtClosing) != 0;
  const TabViewHooks& hooks = views.hooks;

  if (job) {
    // Only these two results cost the tab its folder. An abandoned or stopped read leaves path and
    // rows as they were.
    if (job->status == ListingStatus::kFolderGone || job->status == ListingStatus::kStoppedDead) {
      MarkDead(*tab);
    } else if (job->status == ListingStatus::kListed) {
      if (job->kind == kWorkerList) {
        TakeFullListing(app, *view, *job);
        // A tab keeps its list when it moves to another folder: the watch follows it.
        WatchTab(app, *view);
      } else {
        TakeRefresh(app, *view, *job);
      }
    }
  }

  // A waiting navigation keeps even a dead tab open, because the tab is about to show another
  // folder.
  const bool waiting = (tab->flags & kTabNavigationWaiting) != 0;
  if (job && job->status == ListingStatus::kStoppedClosing && !(tab->flags & kTabDead)) {
    if (job->kind == kWorkerList) --views.running_listings;
    return;  // nothing was read that a closing window would show
  }
  if ((tab->flags & kTabDead) && !waiting) {
    // From here on one of three places lowers the count, depending on the exit taken. It falls
    // before the hook runs, so close_tab already sees the new value.
    if (kind == kWorkerList && job) --views.running_listings;
    if (hooks.close_tab) hooks.close_tab(tab_id, !closing);
    if (closing) {
      PostMessageA(app.main_window, WM_DESTROY, 0, 0);
    } else if (hooks.refresh_tab_texts) {
      hooks.refresh_tab_texts();
    }
    return;  // the tab and its view are gone
  }

  // An abandoned listing read nothing the tab shows; the navigation that waits for it follows.
  const bool abandoned = job && job->status == ListingStatus::kAbandoned;
  if (kind == kWorkerList && job) --views.running_listings;
  if (kind == kWorkerList && job && !abandoned) {
    if (hooks.listing_complete) hooks.listing_complete(tab_id);
    if (view->list) {
      SendMessageA(view->list, LVM_ENSUREVISIBLE, 0, FALSE);
      const bool current = views.tabs->current() == tab;
      // The focus moves only while the main window is in front, so a listing that ends late does
      // not pull it from another window.
      if (current && GetForegroundWindow() == app.main_window) SetFocus(view->list);
      SelectPreviousFolder(app, tab_id);
    }
    if (views.tabs->current() == tab && hooks.update_title) hooks.update_title();
  }
  if (views.tabs->current() == tab) RefreshStatusBar(app, *view);

  if (waiting) {
    // Both flags are cleared before the hook, so a new wait that it starts is not wiped out
    // afterwards.
    tab->flags &= ~kTabNavigationWaiting;
    app.runtime &= ~kRtPendingNavigation;
    if (auto pending = views.tabs->TakePendingNavigation()) {
      if (hooks.open_pending) hooks.open_pending(pending->second);
    }
  } else if (!closing && !AnyTabDead(*views.tabs)) {
    app.runtime &= ~kRtClosePending;
  }
}

// A worker that has finished still counts until its completion message is handled, since the
// handle is released only there.
bool AnyWorkerRunning(const AppContext& app) {
  for (const auto& view : app.tab_views.views)
    if (view->worker.valid()) return true;
  return !app.tab_views.detached.empty();
}

// Only raises the flag and returns at once; the thread is still joined in OnWorkerDone. Without a
// job it does nothing.
void AbandonWorker(TabView& view) {
  if (view.job) view.job->abandon = true;
}

}  // namespace qm
