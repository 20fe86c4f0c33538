// Transfer jobs under Wine: a job of the program's engine runs to its end behind its progress
// window, which closes; a cancel stops it; the title counts running jobs while progress windows
// are off; shell jobs end through the main window; the close asks while jobs run.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/app_context.h"
#include "core/main_window_close.h"
#include "core/messages.h"
#include "fileops/copy_engine.h"
#include "fileops/portable/transfer_choice.h"
#include "fileops/transfer.h"
#include "fileops/transfer_progress.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "tabs/tab_actions.h"
#include "tests/folderview/tab_list_fixture.h"
#include "tests/folderview/temp_folder.h"
#include "tests/settings/dialog_answerer.h"

namespace {

using qmtest::TempFolder;
using qmtest::WriteFileBytes;

// A window standing in for the main window: it routes the transfer messages and the title
// refresh as the main window does.
class JobHost {
 public:
  JobHost() : app_(std::make_unique<qm::AppContext>()), settings_("jobs_settings") {
    app_->instance = GetModuleHandleA(nullptr);
    app_->settings.settings_folder = settings_.path();
    app_->settings.alpha = 255;
    // The progress dialog holds progress bars, and a dialog cannot be created while the window
    // class of one of its controls is unregistered. This therefore comes before any job starts.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = app_->instance;
    wc.lpszClassName = "QmJobsTestHost";
    // The class is never unregistered, so for a second host in the same process this call fails
    // and the first registration, with the same Proc, goes on serving.
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, wc.lpszClassName, "host", WS_OVERLAPPEDWINDOW, 100, 100, 640,
                              480, nullptr, nullptr, app_->instance, nullptr);
    // Stored only after creation, so messages sent while the window is being created find no host
    // in Proc and get the default handling.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    app_->main_window = window_;
  }
  // Jobs use the AppContext and post to this window, so both must outlast them. The wait ends
  // after 30 seconds at the latest; then the window goes, while the members that Proc reads still
  // exist.
  ~JobHost() {
    PumpUntil([this] { return Idle(); }, 30000);
    DestroyWindow(window_);
  }

  qm::AppContext& app() { return *app_; }
  HWND window() const { return window_; }

  // All three must hold, since a job's list entry, its place in the running count and its progress
  // window need not vanish at the same moment.
  bool Idle() { return app_->transfers.jobs.Count() == 0 && qm::RunningJobCount(*app_) == 0 &&
                       ProgressWindows().empty(); }

  // Handles messages until the condition holds or the time is up; returns the condition.
  bool PumpUntil(const std::function<bool()>& done, int limit_ms = 30000) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message raised by the code under test is dropped, so it cannot end the loop
        // before the condition or the time limit does.
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      // Checked once the queue is empty, and before the clock, so the condition is tried at least
      // once whatever the limit.
      if (done()) return true;
      if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limit_ms))
        return false;
      // Wakes on new input or after 5 ms. The short timeout matters because a worker can change
      // the state that the condition reads without sending a message to this thread.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
  }

  // The progress windows of this process (dialogs other than message boxes).
  static std::vector<HWND> ProgressWindows() {
    std::vector<HWND> found;
    EnumWindows(VisitProgress, reinterpret_cast<LPARAM>(&found));
    return found;
  }

  std::string Title() const {
    char text[512] = {};
    GetWindowTextA(window_, text, sizeof text);
    return text;
  }

  int ended = 0;  // UM_TRANSFER_ENDED seen

 private:
  // "#32770" is the system's class for every dialog, message boxes included, so the transfer bar
  // control is what tells a progress window apart. Returning TRUE keeps the enumeration going to
  // the last window. Hidden windows are enumerated too.
  static BOOL CALLBACK VisitProgress(HWND w, LPARAM p) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char cls[32] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (pid == GetCurrentProcessId() && strcmp(cls, "#32770") == 0 &&
        GetDlgItem(w, IDC_TRANSFER_BAR))
      reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
  }
  // The result of UM_TRANSFER_ENDING goes back to the sender, while the other two messages answer
  // 0. The end is counted before OnTransferEnded runs, so `ended` counts messages received,
  // whatever the handler makes of them.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* host = reinterpret_cast<JobHost*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (host) {
      qm::AppContext& app = *host->app_;
      switch (msg) {
        case qm::UM_TRANSFER_ENDING: return qm::OnTransferEnding(app, lp);
        case qm::UM_TRANSFER_ENDED:
          ++host->ended;
          qm::OnTransferEnded(app, lp);
          return 0;
        case qm::UM_RESTORE_TITLE: qm::UpdateTitle(app); return 0;
        default: break;
      }
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
  }

  std::unique_ptr<qm::AppContext> app_;
  TempFolder settings_;
  HWND window_ = nullptr;
};

// A source folder "src" of `folders` subfolders with `files` small files each, beside an
// empty target folder "dst".
struct Tree {
  // File i of each subfolder gets 100 + i bytes, so f3.txt has 103, and a test can tell from the
  // size that the right file arrived. `total` is the product: 3 folders of 4 files make 12.
  Tree(const char* tag, int folders, int files) : root(tag) {
    source = root.path() + "\\src";
    target = root.path() + "\\dst";
    CreateDirectoryA(source.c_str(), nullptr);
    CreateDirectoryA(target.c_str(), nullptr);
    for (int f = 0; f < folders; ++f) {
      const std::string folder = source + "\\d" + std::to_string(f);
      CreateDirectoryA(folder.c_str(), nullptr);
      for (int i = 0; i < files; ++i)
        WriteFileBytes(folder + "\\f" + std::to_string(i) + ".txt", 100 + i);
    }
    total = folders * files;
  }
  // The request to copy or move src into dst, as the paste and drop code make it.
  void Start(qm::AppContext& app, int request) const {
    // Target i belongs to source i and is the full new path, not the folder to copy into. Both
    // lists are locals that end with this call, so a job cannot lean on them once StartTransfer
    // has returned.
    const std::vector<std::string> sources = {source}, targets = {target + "\\src"};
    qm::StartTransfer(app, app.main_window, sources, &targets, request, 0);
  }
  // Files under the target's copy of src.
  int CopiedFiles() const { return CountFiles(target + "\\src"); }
  // Counts files at every depth; folders themselves add nothing. A missing folder gives 0, the
  // same as an empty one, so the tests also check attributes where the difference matters.
  static int CountFiles(const std::string& folder) {
    int n = 0;
    WIN32_FIND_DATAA e;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &e);
    if (h == INVALID_HANDLE_VALUE) return 0;
    do {
      const std::string name = e.cFileName;
      // Without this skip the "." entry would send the recursion into the same folder again
      // without end.
      if (name == "." || name == "..") continue;
      n += (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? CountFiles(folder + "\\" + name) : 1;
    } while (FindNextFileA(h, &e));
    FindClose(h);
    return n;
  }
  // A missing file gives the largest 64-bit value rather than 0, so it cannot pass for an empty
  // file.
  static uint64_t Size(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA d{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return ~0ull;
    return (static_cast<uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
  }
  TempFolder root;
  std::string source, target;
  int total = 0;
};

// The ids of the job workers in the list now.
std::vector<DWORD> WorkerIds(qm::AppContext& app) {
  using GetThreadIdCall = DWORD(WINAPI*)(HANDLE);
  // Looked up at run time and kept for later calls. If the system lacks the function, no ids are
  // collected, and the tests that count workers fail instead of passing on nothing.
  static const auto get_id = reinterpret_cast<GetThreadIdCall>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetThreadId"));
  std::vector<DWORD> ids;
  app.transfers.jobs.ForEachKey([&](uint32_t, const qm::TransferJob& job) {
    // Only jobs still listed are seen, so this has to be called right after the start; a worker
    // that has already left the list is missed.
    if (job.thread && get_id) ids.push_back(get_id(job.thread));
  });
  return ids;
}

// A thread object lives while it runs or while a handle to it is open.
bool ThreadObjectLives(DWORD id) {
  // The handle opened for the probe is closed at once, so the probe does not itself keep the
  // thread object alive for the next check.
  HANDLE h = OpenThread(SYNCHRONIZE, FALSE, id);
  if (!h) return false;
  CloseHandle(h);
  return true;
}

std::string Text(UINT id) { return qm::LoadText(id); }

TEST(TransferJobs, AnEngineJobRunsToItsEndAndItsWindowCloses) {
  Tree tree("jobs_engine", 3, 4);
  JobHost host;
  qm::AppContext& app = host.app();
  app.settings.flag = qm::kFlagCustomRoute;
  const std::vector<std::string> sources = {tree.source};
  const std::vector<std::string> targets = {tree.target + "\\src"};
  qm::StartTransfer(app, host.window(), sources, &targets, qm::kTransferCopy, 0);
  // Taken before any message is handled, while the job should still be listed. The ids are needed
  // at the end, when the list is empty.
  const std::vector<DWORD> first_workers = WorkerIds(app);
  // The window is there before any message is handled: titled for the preparation, shown,
  // centred over the main window.
  std::vector<HWND> windows = JobHost::ProgressWindows();
  ASSERT_EQ(windows.size(), 1u);
  char title[128] = {};
  GetWindowTextA(windows[0], title, sizeof title);
  EXPECT_EQ(title, Text(IDS_COPY_PREPARING));
  // Checks the resource text against fixed bytes. The title check above compares two values that
  // depend on the same resource, so it could not notice a wrong or empty one.
  EXPECT_EQ(Text(IDS_COPY_PREPARING), "\x83\x52\x83\x73\x81\x5B\x82\xCC\x8F\x80\x94\xF5\x92\x86...");
  EXPECT_TRUE(IsWindowVisible(windows[0]));
  EXPECT_EQ(GetWindow(windows[0], GW_OWNER), nullptr) << "the progress window has no owner";
  RECT main_rect, progress;
  GetWindowRect(host.window(), &main_rect);
  GetWindowRect(windows[0], &progress);
  // The centres are halved in whole pixels, so a difference of up to 2 is rounding and not a wrong
  // position.
  EXPECT_NEAR((progress.left + progress.right) / 2, (main_rect.left + main_rect.right) / 2, 2);
  EXPECT_NEAR((progress.top + progress.bottom) / 2, (main_rect.top + main_rect.bottom) / 2, 2);

  ASSERT_TRUE(host.PumpUntil([&] { return host.Idle(); })) << "the job did not end";
  EXPECT_EQ(tree.CopiedFiles(), tree.total);
  EXPECT_EQ(Tree::Size(tree.target + "\\src\\d2\\f3.txt"), 103u);
  EXPECT_EQ(qm::RunningJobCount(app), 0);
  EXPECT_FALSE(IsWindow(windows[0]));
  EXPECT_EQ(host.ended, 0) << "an engine job ends at its window, not at the main window";

  // More jobs: every worker's handle is released once they are over, so no thread object
  // stays behind.
  std::set<DWORD> workers(first_workers.begin(), first_workers.end());
  // The five jobs are started without handling messages in between, so they can overlap. Each has
  // its own target folder and they only read the shared source.
  for (int i = 0; i < 5; ++i) {
    const std::vector<std::string> t = {tree.target + "\\copy" + std::to_string(i)};
    qm::StartTransfer(app, host.window(), sources, &t, qm::kTransferCopy, 0);
    for (DWORD id : WorkerIds(app)) workers.insert(id);
  }
  // One worker from the first job and five from these make six. With fewer ids the handle check at
  // the end would cover fewer threads than were started.
  EXPECT_EQ(workers.size(), 6u) << "workers that ended before they could be seen";
  ASSERT_TRUE(host.PumpUntil([&] { return host.Idle(); }));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Tree::CountFiles(tree.target + "\\copy" + std::to_string(i)), tree.total) << i;
  for (DWORD id : workers) EXPECT_FALSE(ThreadObjectLives(id)) << "the handle of worker " << id;
}

// The request leaves the choice between copy and move to the program, and the title shows which
// was taken before any file has gone. At the end the source folder itself must be gone, not just
// its 6 files.
TEST(TransferJobs, AMoveIsTitledForAMoveAndLeavesNothingAtTheSource) {
  Tree tree("jobs_move", 2, 3);
  JobHost host;
  host.app().settings.flag = qm::kFlagCustomRoute;
  tree.Start(host.app(), qm::kTransferDecide);  // same drive, no keys held: a move
  std::vector<HWND> windows = JobHost::ProgressWindows();
  ASSERT_EQ(windows.size(), 1u);
  char title[128] = {};
  GetWindowTextA(windows[0], title, sizeof title);
  EXPECT_EQ(title, Text(IDS_MOVE_PREPARING));
  ASSERT_TRUE(host.PumpUntil([&] { return host.Idle(); }));
  EXPECT_EQ(tree.CopiedFiles(), tree.total);
  EXPECT_EQ(GetFileAttributesA(tree.source.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(TransferJobs, CancelOrTheCloseBoxStopsTheJobAndItsWordBecomesOne) {
  const struct {
    const char* label;
    bool close_box;
  } cases[] = {{"the cancel button", false}, {"the close box", true}};
  EXPECT_EQ(Text(IDS_CANCELLING), "\x83\x4C\x83\x83\x83\x93\x83\x5A\x83\x8B\x92\x86...");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Twenty folders of 100 files make 2000 entries to expand, which gives the cancel time to
    // arrive before the first copy. A small tree could be finished by then and the count of 0
    // would fail.
    Tree tree("jobs_cancel", 20, 100);
    JobHost host;
    qm::AppContext& app = host.app();
    app.settings.flag = qm::kFlagCustomRoute;
    tree.Start(app, qm::kTransferCopy);
    std::vector<HWND> windows = JobHost::ProgressWindows();
    ASSERT_EQ(windows.size(), 1u);
    int records = 0;
    app.transfers.jobs.ForEachKey([&](uint32_t key, const qm::TransferJob&) {
      ++records;
      // A job's key is the low 32 bits of its window handle; Windows handles carry no more than
      // that, even in a 64-bit process.
      EXPECT_EQ(key, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(windows[0])));
    });
    EXPECT_EQ(records, 1) << "the job is listed under its progress window";
    // The user cancels while the worker is still expanding two thousand files.
    HWND cancel = GetDlgItem(windows[0], IDCANCEL);
    char caption[64] = {};
    GetWindowTextA(cancel, caption, sizeof caption);
    EXPECT_STREQ(caption, "\x83\x4C\x83\x83\x83\x93\x83\x5A\x83\x8B");  // キャンセル
    // SendMessage returns only after the window has dealt with the message, so the checks that
    // follow see the cancelled state without handling the queue first.
    if (c.close_box) SendMessageA(windows[0], WM_CLOSE, 0, 0);
    else SendMessageA(cancel, BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindow(windows[0])) << "the window stays until its job has ended";
    char title[128] = {};
    GetWindowTextA(windows[0], title, sizeof title);
    EXPECT_EQ(title, Text(IDS_CANCELLING));
    // The worker may already have seen the cancel and left the list; while it is listed, its
    // word is the cancel alone.
    app.transfers.jobs.ForEachKey([&](uint32_t, const qm::TransferJob& job) {
      EXPECT_EQ(job.engine.word.load(), static_cast<uint32_t>(qm::kJobCancel));
    });
    ASSERT_TRUE(host.PumpUntil([&] { return host.Idle(); }));
    EXPECT_EQ(tree.CopiedFiles(), 0) << "a cancel during the expansion copies nothing";
    EXPECT_FALSE(IsWindow(windows[0]));
  }
}

TEST(TransferJobs, WithoutProgressWindowsTheTitleCountsTheRunningJobs) {
  const struct {
    const char* label;
    uint32_t flag;
    bool suffix;
  } cases[] = {
      {"progress windows off", qm::kFlagCustomRoute | qm::kFlagNoProgressWindow, true},
      {"progress windows on", qm::kFlagCustomRoute, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A thousand files in each tree keep both jobs running long enough for the title to be seen
    // with a count of 2.
    Tree first("jobs_title_a", 10, 100), second("jobs_title_b", 10, 100);
    JobHost host;
    qm::AppContext& app = host.app();
    app.settings.flag = c.flag;
    app.tabs.set.Append(first.root.path());
    qm::UpdateTitle(app);
    // Read before either job starts: it is the base of both expected titles and the text that must
    // come back at the end.
    const std::string plain = host.Title();
    ASSERT_FALSE(plain.empty());
    const std::string one = plain + "(\x93\x5D\x91\x97\x83\x58\x83\x8C\x83\x62\x83\x68:1)";
    const std::string two = plain + "(\x93\x5D\x91\x97\x83\x58\x83\x8C\x83\x62\x83\x68:2)";
    first.Start(app, qm::kTransferCopy);
    second.Start(app, qm::kTransferCopy);
    std::vector<HWND> windows = JobHost::ProgressWindows();
    // Both windows exist even with progress windows off, because that flag only hides them. The
    // visibility check below tells the two cases apart.
    ASSERT_EQ(windows.size(), 2u);
    bool saw_one = false, saw_two = false, saw_visible = false;
    // The counts are passing states, so they are sampled on every round of the message loop and
    // kept in flags; reading the title after the jobs would show the plain text only.
    ASSERT_TRUE(host.PumpUntil([&] {
      const std::string t = host.Title();
      saw_one |= t == one;
      saw_two |= t == two;
      // A window closes with its own job, possibly while the other still runs, so its handle is
      // tested before its visibility.
      for (HWND w : windows) saw_visible |= IsWindow(w) && IsWindowVisible(w);
      return host.Idle();
    }));
    EXPECT_EQ(saw_two, c.suffix) << "both jobs were seen running in the title";
    EXPECT_EQ(saw_one || saw_two, c.suffix);
    EXPECT_EQ(saw_visible, !c.suffix) << "hidden for the whole job with Flag 0x4000000";
    EXPECT_EQ(host.Title(), plain) << "the count goes from the title with the last job";
    EXPECT_EQ(first.CopiedFiles(), first.total);
    EXPECT_EQ(second.CopiedFiles(), second.total);
  }
}

TEST(TransferJobs, TheWindowShowsWhatTheWorkerReports) {
  JobHost host;
  std::unique_ptr<qm::TransferProgress> window = qm::TransferProgress::Open(host.app(), false);
  ASSERT_NE(window, nullptr);
  HWND w = window->hwnd();
  // From another thread, as the engine reports; more items than a 16-bit range holds.
  std::thread worker([&] {
    // Both numbers are above 65535. Cut to 16 bits, the range of 70000 would become 4464 and the
    // position of 66000 would become 464, so a message that carries only 16 bits is caught.
    window->SetRange(70000);
    for (int i = 0; i < 66000; ++i) window->Step();
    window->SetText("C:\\data\\big.bin");
    // The file bar counts in thousandths: 3 of 4 GB gives 750. The full size is 2 to the power of
    // 32, which would turn to 0 in a 32-bit variable.
    window->SetFileProgress(3ull << 30, 4ull << 30);  // three quarters of a 4 GB file
    window->SetTitle("copying");
  });
  // This thread owns the window and handles no messages while it waits here. A report that waited
  // for the window's answer would block both threads, so the worker's calls must return without
  // one.
  worker.join();
  HWND bar = GetDlgItem(w, IDC_TRANSFER_BAR), file_bar = GetDlgItem(w, IDC_TRANSFER_FILE_BAR);
  ASSERT_TRUE(host.PumpUntil([&] {
    return SendMessageA(bar, PBM_GETPOS, 0, 0) == 66000 &&
           SendMessageA(file_bar, PBM_GETPOS, 0, 0) == 750;
  }, 5000)) << "bar " << SendMessageA(bar, PBM_GETPOS, 0, 0) << " file "
            << SendMessageA(file_bar, PBM_GETPOS, 0, 0);
  // FALSE asks for the upper limit of the range; TRUE would return the lower one.
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 70000);
  char text[128] = {}, title[64] = {};
  GetDlgItemTextA(w, IDC_TRANSFER_TEXT, text, sizeof text);
  GetWindowTextA(w, title, sizeof title);
  EXPECT_STREQ(text, "C:\\data\\big.bin");
  EXPECT_STREQ(title, "copying");
  // After a cancel the title stays "キャンセル中..." whatever the engine still reports.
  window->Cancel();
  window->SetTitle("copying");
  // The condition is never true, so this handles messages for the full 200 ms and gives a late
  // title change the chance to show itself.
  host.PumpUntil([] { return false; }, 200);
  GetWindowTextA(w, title, sizeof title);
  EXPECT_EQ(title, Text(IDS_CANCELLING));
  window.reset();
  EXPECT_FALSE(IsWindow(w));
}

// Without kFlagCustomRoute the job goes through the shell. It has no progress window, so its end
// is seen by the UM_TRANSFER_ENDED message that the host counts.
TEST(TransferJobs, ShellJobsEndThroughTheMainWindow) {
  Tree tree("jobs_shell", 2, 3);
  JobHost host;
  qm::AppContext& app = host.app();
  // The shell's route, without its questions and progress.
  app.settings.flag = qm::kFlagNoOverwriteQuestion | qm::kFlagNoProgressWindow;
  tree.Start(app, qm::kTransferCopy);
  const std::vector<DWORD> workers = WorkerIds(app);
  EXPECT_EQ(workers.size(), 1u);
  EXPECT_TRUE(JobHost::ProgressWindows().empty()) << "the shell's route has no window of ours";
  // Idle alone is not enough: the end message must also have been handled, and exactly once.
  ASSERT_TRUE(host.PumpUntil([&] { return host.Idle() && host.ended == 1; }));
  EXPECT_EQ(tree.CopiedFiles(), tree.total);
  // A target list that pairs no source is refused: it does not become a delete.
  const std::vector<std::string> copied = {tree.target + "\\src"}, none;
  // An empty list and a null pointer mean different things. The empty list is refused and no job
  // is listed, while the null pointer below asks for a delete.
  qm::StartTransfer(app, host.window(), copied, &none, qm::kTransferCopy, 0);
  EXPECT_EQ(app.transfers.jobs.Count(), 0u);
  // A request without targets deletes, through the shell.
  qm::StartTransfer(app, host.window(), copied, nullptr, qm::kTransferCopy, 0);
  // The count goes from 1 to 2, so the refused request in between produced no end message of its
  // own.
  ASSERT_TRUE(host.PumpUntil([&] { return host.Idle() && host.ended == 2; }));
  EXPECT_EQ(GetFileAttributesA(copied[0].c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(tree.Size(tree.source + "\\d1\\f2.txt"), 102u) << "the source stays";
  for (DWORD id : workers) EXPECT_FALSE(ThreadObjectLives(id)) << "the handle of worker " << id;
}

TEST(TransferJobs, CopiesFromACdRomLoseTheReadOnlyMarkWithFlag0x100) {
  // N: is a CD-ROM drive in the test prefix (tools/wine-drives.sh).
  ASSERT_EQ(GetDriveTypeA("N:\\"), static_cast<UINT>(DRIVE_CDROM)) << "prefix drive set-up";
  // The process id keeps two runs on the same drive apart, and a folder left under that name is
  // removed before the new one is made.
  const std::string disc = "N:\\qm_jobs_cd_" + std::to_string(GetCurrentProcessId());
  TempFolder::RemoveTree(disc);
  ASSERT_TRUE(CreateDirectoryA(disc.c_str(), nullptr));
  CreateDirectoryA((disc + "\\sub").c_str(), nullptr);
  CreateDirectoryA((disc + "\\sub\\deeper").c_str(), nullptr);
  WriteFileBytes(disc + "\\top.txt", 10, FILE_ATTRIBUTE_READONLY);
  WriteFileBytes(disc + "\\sub\\deeper\\inner.txt", 20, FILE_ATTRIBUTE_READONLY);
  const struct {
    const char* label;
    uint32_t flag;
    bool read_only_after;
  } cases[] = {{"Flag 0x100 clears the mark", qm::kFlagCdRomClearReadOnly, false},
               {"without it the copies keep it", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder out("jobs_cd");
    JobHost host;
    qm::AppContext& app = host.app();
    app.settings.flag = c.flag | qm::kFlagNoOverwriteQuestion | qm::kFlagNoProgressWindow;
    // A single file and a folder are sent together, so the mark is checked on a file named in the
    // request and on one two levels down that only a walk through the copied tree can reach.
    const std::vector<std::string> sources = {disc + "\\top.txt", disc + "\\sub"};
    const std::vector<std::string> targets = {out.path() + "\\top.txt", out.path() + "\\sub"};
    qm::StartTransfer(app, host.window(), sources, &targets, qm::kTransferCopy, 0);
    // The copies are looked at only after the end message has been handled, since the mark may
    // still be on them while the job runs.
    ASSERT_TRUE(host.PumpUntil([&] { return host.Idle() && host.ended == 1; }));
    for (const std::string& copy : {targets[0], out.path() + "\\sub\\deeper\\inner.txt"}) {
      const DWORD attributes = GetFileAttributesA(copy.c_str());
      ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << copy;
      EXPECT_EQ((attributes & FILE_ATTRIBUTE_READONLY) != 0, c.read_only_after) << copy;
      if (!c.read_only_after) EXPECT_TRUE(attributes & FILE_ATTRIBUTE_ARCHIVE) << copy;
    }
  }
  TempFolder::RemoveTree(disc);
}

// These calls return when the work is done, so each result is checked at once, with no messages
// handled in between. The steps build on each other: the copy is what gets moved, and the source
// is deleted last.
TEST(TransferJobs, SyncShellOperationCopiesMovesAndDeletesOneItem) {
  Tree tree("jobs_sync", 1, 2);
  JobHost host;
  qm::AppContext& app = host.app();
  const std::string file = tree.source + "\\d0\\f1.txt";
  const std::string copy = tree.target + "\\c.txt", moved = tree.target + "\\m.txt";
  EXPECT_TRUE(qm::SyncShellOperation(app, host.window(), file, &copy, qm::kOpCopy));
  EXPECT_EQ(Tree::Size(copy), 101u);
  EXPECT_TRUE(qm::SyncShellOperation(app, host.window(), copy, &moved, qm::kOpMove));
  EXPECT_EQ(GetFileAttributesA(copy.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(Tree::Size(moved), 101u);
  // A copy or move needs a target.
  EXPECT_FALSE(qm::SyncShellOperation(app, host.window(), file, nullptr, qm::kOpCopy));
  EXPECT_FALSE(qm::SyncShellOperation(app, host.window(), file, nullptr, qm::kOpMove));
  // The file still has its 100 + 1 bytes, so the two refused calls did not touch it. A missing
  // target must not be taken for a delete.
  EXPECT_EQ(Tree::Size(file), 101u);
  EXPECT_TRUE(qm::SyncShellOperation(app, host.window(), tree.source, nullptr, qm::kOpDelete));
  EXPECT_EQ(GetFileAttributesA(tree.source.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(qm::RunningJobCount(app), 0);
}

TEST(TransferJobs, TheCloseAsksWhileJobsRunAndNoKeepsTheWindow) {
  const struct {
    const char* label;
    int answer;
    bool closing;
  } cases[] = {{"No cancels the close", IDNO, false}, {"Yes closes", IDYES, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    JobHost host;
    qm::AppContext& app = host.app();
    // No worker stands behind this count; raising it by hand keeps the question independent of how
    // long a real transfer would last.
    ++app.transfers.running;  // a job in its work
    const std::string text = qm::LoadText(IDS_TRANSFER_RUNNING_CLOSE);
    EXPECT_EQ(text, "\x93\x5D\x91\x97\x92\x86\x82\xCC\x83\x58\x83\x8C\x83\x62\x83\x68\x82\xAA"
                    "\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB7\x82\xAA\x8F\x49\x97\xB9\x82\xB5"
                    "\x82\xC4\x82\xE0\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5\x82\xB7\x82\xA9"
                    "\x81\x48");
    qmtest::DialogAnswerer answers({{"\x8A\x6D\x94\x46", {c.answer}, nullptr}});  // 確認
    qm::RunCloseSequence(app);
    EXPECT_TRUE(answers.Done());
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_NE(answers.seen[0].texts.find(text), std::string::npos) << answers.seen[0].texts;
    // The closing bit shows the outcome: No leaves it clear, so the program runs on, and Yes sets
    // it.
    EXPECT_EQ((app.runtime & qm::kRtClosing) != 0, c.closing);
    // Taken back before the host ends, because its destructor waits for the running jobs to reach
    // zero and nothing else would lower this count.
    --app.transfers.running;
    app.runtime |= qm::kRtClosed;
  }
  // Without running jobs nothing is asked.
  JobHost host;
  qmtest::DialogAnswerer none({{"(no dialog)", {}, nullptr}});
  qm::RunCloseSequence(host.app());
  // False means that the scripted dialog never came. The closing bit below then shows that the
  // sequence went through and did not merely stop without asking.
  EXPECT_FALSE(none.Done(500));
  EXPECT_TRUE(host.app().runtime & qm::kRtClosing);
}

}  // namespace
