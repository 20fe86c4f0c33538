#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "core/messages.h"
#include "fileops/copy_engine.h"
#include "fileops/portable/transfer_choice.h"
#include "fileops/transfer.h"
#include "fileops/transfer_progress.h"
#include "folderview/portable/path_parts.h"
#include "folderview/system_code_page.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "tabs/panes_window.h"
#include "tabs/tab_actions.h"
#include "tabs/tab_worker.h"

namespace qm {
namespace {

// A list of full paths as the shell takes it: each one NUL-terminated, one more NUL at the end.
std::string DoubleNulList(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& p : paths) list.append(p).push_back('\0');
  list.push_back('\0');
  return list;
}

bool WaitingToClose(const AppContext& app) {
  return (app.runtime & kRtClosing) && !(app.runtime & kRtClosed);
}

// The count changes on workers and on the user-interface thread; the title that shows it is
// always rebuilt on the user-interface thread.
void ChangeRunning(AppContext& app, int delta) {
  app.transfers.running += delta;
  if (app.main_window && (app.settings.flag & kFlagNoProgressWindow))
    PostMessageA(app.main_window, UM_RESTORE_TITLE, 0, 0);
}

void EndSound(const AppContext& app) {
  if (!(app.settings.flag2 & kFlag2NoEndSound)) MessageBeep(MB_ICONASTERISK);
}

// After a job the current tab shows what arrived (selected) and the forced refresh ends. A
// refresh that the folder's change notification started meanwhile is let finish: stopping it
// would lose the notification it took, and the list would keep the rows of moved files.
void RefreshAfterTransfer(AppContext& app) {
  TabSet* tabs = app.tab_views.tabs ? app.tab_views.tabs : &app.tabs.set;
  if (const Tab* tab = tabs->current())
    if (TabView* view = app.tab_views.Find(tab->id); view && !view->worker.valid())
      StartWorker(app, *view, kWorkerRefreshSelect);
  app.runtime &= ~kRtForcedRefresh;
}

int ThreadPriority(uint32_t flag6) {
  switch (WorkerPriorityOf(flag6)) {
    case WorkerPriority::kNormal: return THREAD_PRIORITY_NORMAL;
    case WorkerPriority::kHighest: return THREAD_PRIORITY_HIGHEST;
    case WorkerPriority::kTimeCritical: return THREAD_PRIORITY_TIME_CRITICAL;
    case WorkerPriority::kLowest: break;
  }
  return THREAD_PRIORITY_LOWEST;
}

// ---- The shell's route ---------------------------------------------------------------------

void ClearReadOnlyTree(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesA(path.c_str(), (attributes & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_ARCHIVE);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(JoinPath(path, "*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") ClearReadOnlyTree(JoinPath(path, name));
  } while (FindNextFileA(find, &found));
  FindClose(find);
}

// Files copied from a CD or DVD keep its read-only mark; the targets of sources on such a drive
// lose it (at every depth of a folder). The drive type is asked once per run of sources on one
// root; a network path keeps the type of the one before.
void ClearReadOnlyFromCdRom(const std::vector<std::string>& sources,
                            const std::vector<std::string>& targets) {
  const CodePage& cp = SystemCodePage();
  std::string previous_root;
  UINT type = DRIVE_FIXED;
  for (size_t i = 0; i < sources.size() && i < targets.size(); ++i) {
    const std::string root = RootOf(cp, sources[i]);
    if (root != previous_root) {
      if (!IsUncPath(sources[i])) type = GetDriveTypeA(root.c_str());
      previous_root = root;
    }
    if (type == DRIVE_CDROM) ClearReadOnlyTree(targets[i]);
  }
}

bool RunShellOperation(AppContext& app, TransferJob& job) {
  SHFILEOPSTRUCTA op{};
  op.hwnd = app.main_window;
  op.wFunc = static_cast<UINT>(job.operation);
  op.pFrom = job.from.c_str();
  op.pTo = job.to.empty() ? nullptr : job.to.c_str();
  op.fFlags = job.flags;
  ChangeRunning(app, +1);
  const bool done = SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
  if (done && (app.settings.flag & kFlagCdRomClearReadOnly) && job.operation != kOpDelete)
    ClearReadOnlyFromCdRom(job.engine.sources, job.engine.targets);
  ChangeRunning(app, -1);
  EndSound(app);
  if (WaitingToClose(app)) PostMessageA(app.main_window, WM_DESTROY, 0, 0);
  return done;
}

struct ShellStart {
  AppContext* app;
  uint32_t key;
  TransferJob* job;  // identity only: looked up in the list before use
};

DWORD WINAPI ShellWorker(void* param) {
  std::unique_ptr<ShellStart> start(static_cast<ShellStart*>(param));
  AppContext& app = *start->app;
  HANDLE thread = nullptr;
  // Only this worker removes its record, so once found it stays while the worker uses it.
  const bool found = app.transfers.jobs.With(start->key, start->job,
                                             [&](TransferJob& j) { thread = j.thread; });
  if (found) RunShellOperation(app, *start->job);
  if (app.main_window)
    SendMessageA(app.main_window, UM_TRANSFER_ENDING, 0, reinterpret_cast<LPARAM>(thread));
  app.transfers.jobs.Take(start->key, start->job);
  return 0;
}

// ---- The program's engine -----------------------------------------------------------------

DWORD WINAPI EngineWorker(void* param) {
  auto* window = static_cast<TransferProgress*>(param);
  AppContext& app = window->app();
  TransferJob* job = window->job();
  const uint32_t key = window->key();
  if (app.transfers.jobs.Contains(key, job)) {
    ChangeRunning(app, +1);
    window->MarkCounted();
    RunCopyEngine(app, job->engine, *window);
    // The lists go with the record below; the progress window waits for this thread.
  }
  PostMessageA(window->hwnd(), UM_TRANSFER_ENDING, 0, 0);
  app.transfers.jobs.Take(key, job);
  return 0;
}

void StartEngineJob(AppContext& app, int operation, const std::vector<std::string>& sources,
                    const std::vector<std::string>& targets) {
  auto job = std::make_unique<TransferJob>();
  job->custom = true;
  job->engine.word = operation == kOpMove ? kJobMove : kJobCopy;
  job->engine.sources = sources;
  job->engine.targets = targets;
  std::unique_ptr<TransferProgress> window = TransferProgress::Open(app, operation == kOpMove);
  if (!window) return;
  TransferJob* added = app.transfers.jobs.Add(window->key(), std::move(job));
  window->SetJob(added);
  HANDLE thread = CreateThread(nullptr, 0, EngineWorker, window.get(), CREATE_SUSPENDED, nullptr);
  if (!thread) {
    app.transfers.jobs.Take(window->key(), added);
    return;  // the window goes with its object
  }
  app.transfers.jobs.With(window->key(), added, [&](TransferJob& j) { j.thread = thread; });
  window->SetThread(thread);
  SetThreadPriority(thread, ThreadPriority(app.settings.flag6));
  window.release();  // from now on the window ends itself on UM_TRANSFER_ENDING
  ResumeThread(thread);
}

}  // namespace

void StartShellJob(AppContext& app, int operation, std::vector<std::string> sources,
                   std::vector<std::string> targets, FILEOP_FLAGS extra_flags) {
  if (sources.empty() || (targets.empty() && operation != kOpDelete)) return;
  auto job = std::make_unique<TransferJob>();
  job->operation = operation;
  job->from = DoubleNulList(sources);
  if (!targets.empty()) job->to = DoubleNulList(targets);
  job->flags = extra_flags;
  if (!targets.empty()) job->flags |= FOF_MULTIDESTFILES;
  if (app.settings.flag & kFlagNoOverwriteQuestion) job->flags |= FOF_NOCONFIRMATION;
  if (app.settings.flag & kFlagNoProgressWindow) job->flags |= FOF_SILENT;
  job->engine.word = static_cast<uint32_t>(operation);
  job->engine.sources = std::move(sources);
  job->engine.targets = std::move(targets);
  const uint32_t key = static_cast<uint32_t>(app.transfers.jobs.Count());
  TransferJob* added = app.transfers.jobs.Add(key, std::move(job));
  auto start = std::make_unique<ShellStart>(ShellStart{&app, key, added});
  HANDLE thread = CreateThread(nullptr, 0, ShellWorker, start.get(), CREATE_SUSPENDED, nullptr);
  if (!thread) {
    app.transfers.jobs.Take(key, added);
    return;
  }
  start.release();
  app.transfers.jobs.With(key, added, [&](TransferJob& j) { j.thread = thread; });
  ResumeThread(thread);
}

void StartTransfer(AppContext& app, HWND, const std::vector<std::string>& sources,
                   const std::vector<std::string>* targets, int request, int force_count) {
  if (sources.empty()) return;
  // Only a request without a target list deletes. A list that does not pair every source with a
  // target (an empty one included) is a caller's fault, and guessing from it could delete what
  // was meant to be copied: nothing is done.
  const bool has_targets = targets != nullptr;
  if (has_targets && targets->size() != sources.size()) return;
  const TransferKeys keys{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0};
  const TransferChoice choice =
      ChooseTransfer(SystemCodePage(), has_targets, request, sources[0],
                     has_targets ? std::string_view((*targets)[0]) : std::string_view(), keys,
                     app.settings.flag, force_count);
  if (choice.route == TransferRoute::kCustom)
    StartEngineJob(app, choice.operation, sources, *targets);
  else
    StartShellJob(app, choice.operation, sources, has_targets ? *targets : std::vector<std::string>{},
                  0);
}

bool SyncShellOperation(AppContext& app, HWND owner, const std::string& path,
                        const std::string* target, int operation) {
  if (!target && operation != kOpDelete) return false;
  // Tabs under a folder that goes away close first. Only the user-interface thread touches the
  // tabs; called on a worker, those tabs find their folder gone at their next check.
  if (operation == kOpDelete && app.main_window &&
      GetWindowThreadProcessId(app.main_window, nullptr) == GetCurrentThreadId()) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      CloseTabsUnder(app, path);
  }
  const std::string from = DoubleNulList({path});
  const std::string to = target ? DoubleNulList({*target}) : std::string();
  SHFILEOPSTRUCTA op{};
  op.hwnd = owner;
  op.wFunc = static_cast<UINT>(operation);
  op.pFrom = from.c_str();
  op.pTo = target ? to.c_str() : nullptr;
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR;
  if (target) op.fFlags |= FOF_MULTIDESTFILES;
  ChangeRunning(app, +1);
  const bool done = SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
  ChangeRunning(app, -1);
  if (WaitingToClose(app)) PostMessageA(app.main_window, WM_DESTROY, 0, 0);
  return done;
}

int RunningJobCount(const AppContext& app) { return app.transfers.running.load(); }

LRESULT OnTransferEnding(AppContext& app, LPARAM thread) {
  PostMessageA(app.main_window, UM_TRANSFER_ENDED, 0, thread);
  return 1;
}

void OnTransferEnded(AppContext& app, LPARAM thread) {
  if (HANDLE h = reinterpret_cast<HANDLE>(thread)) {
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
  }
  RefreshAfterTransfer(app);
}

// ---- The progress window -------------------------------------------------------------------

namespace {

// The window shows what the worker reported at most this often: a message per item would cost
// the worker as much again as the copy of a small file.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT kShowPeriodMs = 50;
constexpr int kFileBarRange = 1000;

TransferProgress* ProgressOf(HWND hwnd) {
  return reinterpret_cast<TransferProgress*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

}  // namespace

std::unique_ptr<TransferProgress> TransferProgress::Open(AppContext& app, bool move) {
  std::unique_ptr<TransferProgress> p(new TransferProgress(app));
  p->hidden_ = (app.settings.flag & kFlagNoProgressWindow) != 0;
  p->hwnd_ = CreateDialogParamA(app.instance, MAKEINTRESOURCEA(IDD_TRANSFER_PROGRESS), nullptr,
                                Proc, reinterpret_cast<LPARAM>(p.get()));
  if (!p->hwnd_) return nullptr;
  SetWindowTextA(p->hwnd_, LoadText(move ? IDS_MOVE_PREPARING : IDS_COPY_PREPARING).c_str());
  if (app.settings.alpha < 255) SetOpacity(p->hwnd_, app.settings.alpha, true);
  IconSet& icons = app.tab_views.icons;
  if (icons.program_large.get())
    SendMessageA(p->hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.program_large.get()));
  if (icons.program_small.get())
    SendMessageA(p->hwnd_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(icons.program_small.get()));
  if (!p->hidden_) {
    CentreOver(p->hwnd_, app.main_window);  // over the desktop when it is minimised or hidden
    ShowWindow(p->hwnd_, SW_SHOWNOACTIVATE);
    UpdateWindow(p->hwnd_);
  }
  return p;
}

TransferProgress::~TransferProgress() {
  if (hwnd_) {
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void TransferProgress::Changed() { changed_ = true; }

void TransferProgress::SetTitle(const std::string& title) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    title_ = title;
    title_changed_ = true;
  }
  Changed();
}

void TransferProgress::SetRange(uint32_t items) {
  range_ = items;
  done_ = 0;
  Changed();
}

void TransferProgress::Step() {
  ++done_;
  Changed();
}

void TransferProgress::SetText(const std::string& text) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    text_ = text;
    text_changed_ = true;
  }
  Changed();
}

void TransferProgress::SetFileProgress(uint64_t done, uint64_t total) {
  file_permille_ = total ? static_cast<int>(done * kFileBarRange / total) : 0;
  Changed();
}

void TransferProgress::ShowChanges() {
  if (!changed_.exchange(false)) return;
  std::string title, text;
  bool title_changed, text_changed;
  {
    std::lock_guard<std::mutex> hold(lock_);
    title_changed = title_changed_ && !cancelled_;
    text_changed = text_changed_;
    title = title_;
    text = text_;
    title_changed_ = text_changed_ = false;
  }
  if (title_changed) SetWindowTextA(hwnd_, title.c_str());
  if (text_changed) SetDlgItemTextA(hwnd_, IDC_TRANSFER_TEXT, text.c_str());
  HWND bar = GetDlgItem(hwnd_, IDC_TRANSFER_BAR);
  const uint32_t range = range_;
  if (range != shown_range_) {
    // Past 65,535 items the 16-bit range would wrap.
    SendMessageA(bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(range));
    shown_range_ = range;
  }
  SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(done_.load()), 0);
  SendDlgItemMessageA(hwnd_, IDC_TRANSFER_FILE_BAR, PBM_SETPOS,
                      static_cast<WPARAM>(file_permille_.load()), 0);
}

void TransferProgress::Cancel() {
  app_.transfers.jobs.With(key(), job_, [](TransferJob& j) { j.engine.word = kJobCancel; });
  {
    std::lock_guard<std::mutex> hold(lock_);
    cancelled_ = true;
  }
  SetWindowTextA(hwnd_, LoadText(IDS_CANCELLING).c_str());
}

void TransferProgress::End() {
  // The worker posts this as its last word to the window and then only leaves the list, so the
  // wait is short; the handle is this window's and is released here, once.
  if (!thread_) return;
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  thread_ = nullptr;
  if (counted_) ChangeRunning(app_, -1);
  EndSound(app_);
  UpdateTitle(app_);
  RefreshAfterTransfer(app_);
  AppContext& app = app_;
  delete this;  // destroys the window
  if (WaitingToClose(app)) SendMessageA(app.main_window, WM_DESTROY, 0, 0);
}

INT_PTR CALLBACK TransferProgress::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* p = reinterpret_cast<TransferProgress*>(lp);
    p->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, lp);
    SendDlgItemMessageA(hwnd, IDC_TRANSFER_FILE_BAR, PBM_SETRANGE32, 0, kFileBarRange);
    SetTimer(hwnd, kShowTimer, kShowPeriodMs, nullptr);
    return FALSE;  // the window does not take the focus from the list
  }
  TransferProgress* p = ProgressOf(hwnd);
  if (!p) return FALSE;
  switch (msg) {
    case WM_TIMER:
      if (wp == kShowTimer) p->ShowChanges();
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDCANCEL) p->Cancel();
      return TRUE;
    case WM_CLOSE: p->Cancel(); return TRUE;
    default: break;
  }
  if (msg == UM_TRANSFER_ENDING) {
    p->End();
    return TRUE;
  }
  return FALSE;
}

}  // namespace qm
