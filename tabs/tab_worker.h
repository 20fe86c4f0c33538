#pragma once
// The tabs' listing workers: one short-lived thread per tab at a time. A full listing reads the
// folder into a store of its own and sorts it there; a refresh reads the folder into a plain
// listing. The user-interface thread takes the result over when the worker's UM_WORKER_DONE
// (wParam the kind, lParam the tab id) arrives, so the rows are only ever touched by one thread.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "folderview/listing.h"
#include "folderview/portable/listing_merge.h"
#include "folderview/portable/sorting.h"

namespace qm {

struct AppContext;
struct TabView;

enum WorkerKind : int {
  kWorkerList = 0,          // full listing
  kWorkerRefresh = 1,       // bring the rows up to date, add new entries
  kWorkerRefreshSelect = 2, // the same, and select the rows it adds
};

// Everything a worker reads and writes; the user-interface thread does not touch it between the
// start and the completion message.
struct WorkerJob {
  explicit WorkerJob(const CodePage& cp) : fresh(cp) {}
  uint32_t tab_id = 0;
  int kind = kWorkerList;
  HWND notify = nullptr;  // receives UM_WORKER_DONE
  Filter filter;          // a copy: the masks may change while the worker runs
  FilterGate gate;
  ListingRequest request;
  // The stop requests read before every entry. They belong to the job, which outlives the view
  // of a tab closed while its worker runs.
  std::atomic<bool> abandon{false};  // the tab moves to another folder; leave it as it is
  std::atomic<bool> stop{false};     // another listing was asked for while this one runs
  ItemStore fresh;        // kind 0
  FolderListing listing;  // kinds 1 and 2
  ListingResult result;
  ListingStatus status = ListingStatus::kListed;
  // Sorting on the worker (kind 0): the order and a collation that needs no window.
  bool sort = false;
  SortOrder order;
  SortOptions sort_options;
};

// Starts a worker of `kind` for the view's tab. False when no tab exists, the tab already has a
// worker or the tab is an archive tab and the kind is a refresh. A thread that cannot be created
// empties the tab's path and marks it dead.
// A request while the tab's worker runs is dropped, and a running refresh is told to stop at its
// next entry, keeping the rows as they were: what it brings is already out of date, and the next
// check asks again. A running full listing goes on; stopping it would cost the tab its folder.
bool StartWorker(AppContext& app, TabView& view, int kind);

// The tab moves to another folder while its worker runs: the worker gives up at its next entry
// and leaves the tab as it was, so that the waiting navigation runs as soon as it reports.
void AbandonWorker(TabView& view);

// UM_WORKER_DONE: joins the worker, takes its rows over, sorts, sizes columns, refreshes the
// status bar, watches the folder and runs the main window's side through the hooks (dead tabs
// closed, tab order, TabMax, first show, new tab activation, pending navigation).
void OnWorkerDone(AppContext& app, WPARAM kind, LPARAM tab_id);

// Whether any tab's worker runs.
bool AnyWorkerRunning(const AppContext& app);

}  // namespace qm
