// qm_bench --transfer KIND MODE SOURCE TARGET: one copy or move of the tree (or file) SOURCE to
// the new path TARGET, timed inside the process, so that Wine's start is not counted.
//   KIND  copy or move
//   MODE  bare    CopyFileA over every file (after CreateDirectoryA of every folder), plus
//                 DeleteFileA of every source file and RemoveDirectoryA of every folder for a
//                 move: the reference the others are divided by
//         engine  the program's engine (RunCopyEngine) with a progress that shows nothing
//         shell   SHFileOperationA, silent and without questions
//         stall   the job as the user starts it (StartTransfer, the engine's route with its
//                 progress window) while this thread's window times a posted ping: the longest
//                 wait of the user-interface thread
// Prints one line: "transfer KIND MODE seconds S items N stall MS end MS" (the stall while the
// worker ran, and the one at the job's end).
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_listing.h"
#include "core/app_context.h"
#include "core/messages.h"
#include "fileops/copy_engine.h"
#include "fileops/portable/transfer_choice.h"
#include "fileops/transfer.h"

namespace qm::bench {
namespace {

struct Item {
  std::string source, target;
  bool folder;
};

void Collect(const std::string& source, const std::string& target, std::vector<Item>& items) {
  const DWORD attributes = GetFileAttributesA(source.c_str());
  const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  items.push_back({source, target, folder});
  if (!folder) return;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((source + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    Collect(source + "\\" + name, target + "\\" + name, items);
  } while (FindNextFileA(find, &found));
  FindClose(find);
}

// The reference: the same items through the plain calls, nothing else.
bool BareLoop(const std::string& source, const std::string& target, bool move, size_t* count) {
  std::vector<Item> items;
  Collect(source, target, items);
  *count = items.size();
  bool ok = true;
  for (const Item& i : items) {
    if (i.folder) ok &= CreateDirectoryA(i.target.c_str(), nullptr) != 0;
    else ok &= CopyFileA(i.source.c_str(), i.target.c_str(), TRUE) != 0;
  }
  if (move) {
    for (const Item& i : items)
      if (!i.folder) ok &= DeleteFileA(i.source.c_str()) != 0;
    for (size_t n = items.size(); n-- > 0;)
      if (items[n].folder) ok &= RemoveDirectoryA(items[n].source.c_str()) != 0;
  }
  return ok;
}

class SilentProgress : public EngineProgress {
 public:
  void SetTitle(const std::string&) override {}
  void SetRange(uint32_t) override {}
  void Step() override {}
  void SetText(const std::string&) override {}
  void SetFileProgress(uint64_t, uint64_t) override {}
  HWND Window() override { return nullptr; }
  bool Hidden() override { return true; }
};

bool Engine(const std::string& source, const std::string& target, bool move, size_t* count) {
  auto app = std::make_unique<AppContext>();
  app->instance = GetModuleHandleA(nullptr);
  EngineJob job;
  job.word = move ? kJobMove : kJobCopy;
  job.sources = {source};
  job.targets = {target};
  SilentProgress progress;
  RunCopyEngine(*app, job, progress);
  *count = job.source_items.size();
  return job.word != kJobCancel;
}

bool Shell(const std::string& source, const std::string& target, bool move) {
  const std::string from = source + '\0', to = target + '\0';
  SHFILEOPSTRUCTA op{};
  op.wFunc = move ? FO_MOVE : FO_COPY;
  op.pFrom = from.c_str();
  op.pTo = to.c_str();
  op.fFlags = FOF_MULTIDESTFILES | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_SILENT |
              FOF_NOERRORUI;
  return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
}

// ---- The user-interface thread while a job runs ----------------------------------------------

constexpr UINT kPing = WM_APP + 50;
AppContext* g_app = nullptr;
double g_posted = 0, g_longest = 0, g_longest_at_end = 0;
bool g_waiting = false;
bool g_posted_while_running = false;  // the ping went out while the job's record was listed

LRESULT CALLBACK PingWindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case kPing: {
      const double waited = Now() - g_posted;
      double& longest = g_posted_while_running ? g_longest : g_longest_at_end;
      if (waited > longest) longest = waited;
      g_waiting = false;
      return 0;
    }
    case UM_TRANSFER_ENDING: return OnTransferEnding(*g_app, lp);
    case UM_TRANSFER_ENDED: OnTransferEnded(*g_app, lp); return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wp, lp);
}

// The longest wait while the worker runs, and the one at the job's end on this thread (joining
// the worker and closing the progress window).
bool Stall(const std::string& source, const std::string& target, bool move, double* longest,
           double* at_end) {
  auto app = std::make_unique<AppContext>();
  g_app = app.get();
  app->instance = GetModuleHandleA(nullptr);
  app->settings.alpha = 255;
  app->settings.flag = kFlagCustomRoute | kFlagNoOverwriteQuestion;
  app->settings.flag2 = kFlag2NoEndSound;
  WNDCLASSA wc{};
  wc.lpfnWndProc = PingWindowProc;
  wc.hInstance = app->instance;
  wc.lpszClassName = "QmBenchPing";
  RegisterClassA(&wc);
  app->main_window = CreateWindowExA(0, wc.lpszClassName, "qm_bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     0, 0, 640, 480, nullptr, nullptr, app->instance, nullptr);
  const std::vector<std::string> sources = {source}, targets = {target};
  StartTransfer(*app, app->main_window, sources, &targets, move ? kTransferMove : kTransferCopy, 0);
  g_longest = 0;
  for (;;) {
    if (!g_waiting) {
      if (app->transfers.jobs.Count() == 0 && RunningJobCount(*app) == 0) break;
      g_waiting = true;
      g_posted_while_running = app->transfers.jobs.Count() > 0;
      g_posted = Now();
      PostMessageA(app->main_window, kPing, 0, 0);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // The progress window closes on its end message, which the last pass handled.
  *longest = g_longest;
  *at_end = g_longest_at_end;
  DestroyWindow(app->main_window);
  return true;
}

}  // namespace

int RunTransfer(int argc, char** argv) {
  if (argc != 6) return 2;
  const bool move = std::strcmp(argv[2], "move") == 0;
  const std::string mode = argv[3], source = argv[4], target = argv[5];
  size_t items = 0;
  double stall = 0, stall_at_end = 0;
  bool ok = false;
  const double start = Now();
  if (mode == "bare") ok = BareLoop(source, target, move, &items);
  else if (mode == "engine") ok = Engine(source, target, move, &items);
  else if (mode == "shell") ok = Shell(source, target, move);
  else if (mode == "stall") ok = Stall(source, target, move, &stall, &stall_at_end);
  else return 2;
  const double seconds = Now() - start;
  std::printf("transfer %s %s seconds %.4f items %zu stall %.1f end %.1f%s\n", argv[2],
              mode.c_str(), seconds, items, stall * 1e3, stall_at_end * 1e3, ok ? "" : " FAILED");
  return ok ? 0 : 1;
}

}  // namespace qm::bench
