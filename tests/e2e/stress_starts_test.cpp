// Many starts in a short time, each with a folder of its own, for one drive: one process serves
// the drive, every other start hands its folder over and ends, no folder is lost or opened twice,
// and the serving window keeps answering.
#include "tab_window_support.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace {

using namespace qmt;

constexpr int kStarts = 200;
constexpr DWORD kHangLimitMs = 45000;  // a start still running this long after its launch hangs
constexpr DWORD kTabsLimitMs = 40000;  // for the handed folders to become tabs, after the starts
constexpr DWORD kSteadyMs = 2000;      // a tab count unchanged this long is final

struct Start {
  std::string name;  // the folder's name, which its tab shows
  std::string folder;
  Process process;
  std::atomic<bool> launched{false};
  DWORD launch_tick = 0;
  DWORD took = 0;  // from the launch to the end of the process
  DWORD exit_code = 0;
  bool ended = false;
  bool hung = false;
  bool serves = false;  // this process became the drive's window
};

// One test's program folder (settings for one window per drive) and its starts, one folder
// each. Whatever of the starts still runs at the end is ended, so that a failed step leaves no
// process behind.
struct Burst {
  Burst(const char* name, size_t count) : box(name), prep(box, ""), starts(count) {
    for (size_t i = 0; i < count; ++i) {
      char folder[16];
      std::snprintf(folder, sizeof folder, "s%03u", static_cast<unsigned>(i));
      starts[i].name = folder;
      starts[i].folder = box.MakeDir(std::string("many\\") + folder);
    }
  }
  ~Burst() {
    for (Start& s : starts) s.process.Kill();
  }
  Sandbox box;
  Prepared prep;
  std::vector<Start> starts;
};

// Launches the starts evenly spread over `spread_ms` (0: as fast as they can be launched) and
// waits for each to end. A launch takes tens of milliseconds under Wine, more on a busy machine,
// so `launchers` threads share them to keep to the schedule (one thread: as a script starts
// them one after the other; many at once would also run into the display's limit of clients).
// A start that owns the drive's window is the serving instance and is not waited for; one
// still running kHangLimitMs after its launch is killed and marked hung. `each_round` (if any)
// is called with the number launched so far. Returns the ticks from the first launch to the
// last end.
DWORD RunStarts(Sandbox& box, std::vector<Start>& starts, DWORD spread_ms, size_t launchers,
                const std::function<void(size_t)>& each_round = nullptr) {
  const size_t kLaunchers = std::max<size_t>(launchers, 1);
  const size_t n = starts.size();
  const DWORD t0 = GetTickCount();
  std::vector<std::thread> threads;
  for (size_t k = 0; k < kLaunchers; ++k) {
    threads.emplace_back([&, k] {
      for (size_t i = k; i < n; i += kLaunchers) {
        const DWORD due = t0 + static_cast<DWORD>(i * spread_ms / n);
        while (static_cast<LONG>(due - GetTickCount()) > 0) Sleep(1);
        Start& s = starts[i];
        s.launch_tick = GetTickCount();
        StartProcess(box.exe(), Quoted(s.folder), box.program_dir(), &s.process);
        s.launched = true;
      }
    });
  }
  size_t ended = 0;
  while (ended < n) {
    size_t launched = 0;
    for (const Start& s : starts) launched += s.launched ? 1 : 0;
    if (each_round) each_round(launched);
    HWND window = WaitWindow(kClassZ, "", 0);
    const DWORD serving = window ? ProcessOf(window) : 0;
    for (Start& s : starts) {
      if (s.ended || !s.launched) continue;
      if (!s.process.handle || WaitExit(s.process, 0, &s.exit_code)) {
        s.ended = true;
      } else if (serving && s.process.pid == serving) {
        s.ended = s.serves = true;
      } else if (GetTickCount() - s.launch_tick > kHangLimitMs) {
        s.process.Kill();
        s.ended = s.hung = true;
      }
      if (s.ended) {
        s.took = GetTickCount() - s.launch_tick;
        ++ended;
      }
    }
    Sleep(5);
  }
  for (std::thread& t : threads) t.join();
  return GetTickCount() - t0;
}

int TabCount(HWND row) {
  DWORD_PTR count = 0;
  if (!SendMessageTimeoutA(row, TCM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, kStepLimit, &count))
    return -1;
  return static_cast<int>(count);
}

// Waits until the tab row holds at least `wanted` tabs and then keeps its count for kSteadyMs,
// so that a folder opened twice has had the time to show. Returns the last count; `reached` is
// the tick when `wanted` was first seen (0: never).
int WaitSteadyTabs(HWND row, int wanted, DWORD* reached) {
  *reached = 0;
  int last = -1;
  DWORD since = GetTickCount();
  WaitUntil([&] {
    const int n = TabCount(row);
    const DWORD now = GetTickCount();
    if (n >= wanted && !*reached) *reached = now;
    if (n != last) {
      last = n;
      since = now;
    }
    return n >= wanted && now - since >= kSteadyMs;
  }, kTabsLimitMs);
  return last;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size() && i < 20; ++i) out += " " + Utf8(names[i]);
  if (names.size() > 20) out += " ... (" + std::to_string(names.size()) + ")";
  return out;
}

// Every handed-over start ended by itself with exit code 0; `servers` of them became the
// drive's window.
void ExpectStartsEndedCleanly(const std::vector<Start>& starts, size_t servers) {
  std::vector<std::string> not_started, hung, failed, serving;
  for (const Start& s : starts) {
    if (!s.process.handle) not_started.push_back(s.name);
    else if (s.hung) hung.push_back(s.name);
    else if (s.serves) serving.push_back(s.name);
    else if (s.exit_code != 0) failed.push_back(s.name + "=" + std::to_string(s.exit_code));
  }
  EXPECT_TRUE(not_started.empty()) << "could not be started:" << Listed(not_started);
  EXPECT_TRUE(hung.empty()) << "still running after " << kHangLimitMs << " ms, killed:"
                            << Listed(hung) << DescribeDialogs(0);
  EXPECT_TRUE(failed.empty()) << "ended with another exit code than 0:" << Listed(failed);
  EXPECT_EQ(serving.size(), servers) << "serve the drive themselves:" << Listed(serving);
}

// The tabs (the names they show) hold every start's folder exactly once, `own` (when not empty)
// once too, and nothing else.
void ExpectEachFolderOnce(const std::vector<std::string>& tabs, const std::vector<Start>& starts,
                          const std::string& own) {
  std::map<std::string, int> open;
  for (const std::string& item : tabs) ++open[item];
  std::vector<std::string> missing, twice, extra;
  auto check = [&](const std::string& name) {
    const auto it = open.find(name);
    if (it == open.end()) {
      missing.push_back(name);
      return;
    }
    if (it->second > 1) twice.push_back(name + " x" + std::to_string(it->second));
    open.erase(it);
  };
  if (!own.empty()) check(own);
  for (const Start& s : starts) check(s.name);
  for (const auto& [item, count] : open) extra.push_back(item + " x" + std::to_string(count));
  EXPECT_TRUE(missing.empty()) << "lost:" << Listed(missing);
  EXPECT_TRUE(twice.empty()) << "opened more than once:" << Listed(twice);
  EXPECT_TRUE(extra.empty()) << "tabs nobody asked for:" << Listed(extra);
}

// What a burst of starts took, from the first launch (ms).
struct Figures {
  DWORD launched = 0;  // the last launch
  DWORD ended = 0;     // the last handed-over start ended
  DWORD absorbed = 0;  // every folder a tab (or the limit)
  DWORD slowest = 0;   // the longest a handed-over start ran
  std::string slowest_name;
  DWORD stall = 0;     // the longest the serving window did not answer
  int tabs = 0;
};

// Runs the starts, waits for `wanted` steady tabs in the serving window and reports the figures.
Figures RunAndMeasure(Sandbox& box, std::vector<Start>& starts, DWORD spread_ms,
                      size_t launchers, HWND main, int wanted) {
  Figures f;
  std::unique_ptr<AnswerProbe> probe(main ? new AnswerProbe(main) : nullptr);
  const DWORD t0 = GetTickCount();
  f.ended = RunStarts(box, starts, spread_ms, launchers);
  for (const Start& s : starts) f.launched = std::max(f.launched, s.launch_tick - t0);
  if (!main) main = WaitWindow(kClassZ, "", kStartLimit);
  HWND row = TabRowOf(main);
  DWORD reached = 0;
  if (row) f.tabs = WaitSteadyTabs(row, wanted, &reached);
  if (probe) f.stall = probe->Stop();
  f.absorbed = (reached ? reached : GetTickCount()) - t0;
  for (const Start& s : starts) {
    if (s.serves || s.took < f.slowest) continue;
    f.slowest = s.took;
    f.slowest_name = s.name;
  }
  const std::string stall = probe ? std::to_string(f.stall) + " ms" : "not measured";
  std::printf("%u starts launched within %lu ms: the handed-over ones ended after %lu ms, %d "
              "tabs after %lu ms; slowest start %lu ms (%s); longest the window did not "
              "answer: %s\n",
              static_cast<unsigned>(starts.size()), static_cast<unsigned long>(f.launched),
              static_cast<unsigned long>(f.ended), f.tabs, static_cast<unsigned long>(f.absorbed),
              static_cast<unsigned long>(f.slowest), f.slowest_name.c_str(), stall.c_str());
  ::testing::Test::RecordProperty("starts_ended_ms", static_cast<int>(f.ended));
  ::testing::Test::RecordProperty("absorbed_ms", static_cast<int>(f.absorbed));
  ::testing::Test::RecordProperty("slowest_start_ms", static_cast<int>(f.slowest));
  ::testing::Test::RecordProperty("longest_stall_ms", static_cast<int>(f.stall));
  return f;
}

// `main` is the drive's only window, it answers and no message is shown anywhere.
void ExpectOnlyWindowAnswering(HWND main) {
  EXPECT_EQ(TopWindowsOfClass(kClassZ), std::vector<HWND>{main}) << "windows of the drive";
  EXPECT_TRUE(Answers(main, kStepLimit)) << "the serving instance answers";
  EXPECT_TRUE(DialogsOf(0).empty()) << DescribeDialogs(0);
}

Process* ServerOf(std::vector<Start>& starts) {
  for (Start& s : starts)
    if (s.serves) return &s.process;
  return nullptr;
}

// One instance runs; 200 second starts follow within 10 s.
TEST(StressStarts, TwoHundredSecondStartsHandTheirFoldersToTheRunningWindow) {
  Burst burst("stress_starts", kStarts);
  Sandbox& box = burst.box;
  std::vector<Start>& starts = burst.starts;
  Process& qm = box.Start(Quoted(box.MakeDir("home")));
  HWND main = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(box, main && WaitUntil([&] { return IsWindowVisible(main) != 0; }, kStartLimit),
          "the first instance shows its window");
  HWND row = TabRowOf(main);
  QM_STEP(box, row && WaitUntil([&] { return TabCount(row) == 1; }, kStepLimit),
          "the first instance shows its one tab");

  const Figures f = RunAndMeasure(box, starts, 10000, 4, main, kStarts + 1);
  ExpectStartsEndedCleanly(starts, 0);
  ExpectEachFolderOnce(TabItems(row).items, starts, "home");
  EXPECT_EQ(f.tabs, kStarts + 1);
  // No start became a window of its own for the drive.
  ExpectOnlyWindowAnswering(main);
  EXPECT_EQ(ProcessOf(main), qm.pid);
  CloseAndExpectCleanEnd(box, qm, main);
}

// Nothing runs yet; 200 starts are launched one right after the other. The first to take the
// drive serves it; the others find its name taken before its window exists and wait for it.
TEST(StressStarts, TwoHundredStartsAtOnceMeetInOneWindow) {
  Burst burst("stress_starts_cold", kStarts);
  Sandbox& box = burst.box;
  std::vector<Start>& starts = burst.starts;
  const Figures f = RunAndMeasure(box, starts, 0, 1, nullptr, kStarts);
  HWND main = WaitWindow(kClassZ, "", 0);
  HWND row = TabRowOf(main);
  QM_STEP(box, row != nullptr, "one start serves the drive");
  ExpectStartsEndedCleanly(starts, 1);
  ExpectEachFolderOnce(TabItems(row).items, starts, "");
  EXPECT_EQ(f.tabs, kStarts);
  ExpectOnlyWindowAnswering(main);
  Process* server = ServerOf(starts);
  QM_STEP(box, server != nullptr, "the serving process is one of the starts");
  CloseAndExpectCleanEnd(box, *server, main);
}

// 60 second starts within 3 s while the running window is closed by the user after the 20th:
// the window takes the folders handed to it before it began to close and keeps them with its
// saved tabs; it refuses the others, whose starts then meet in one new window of the drive.
// The starts come faster than the window's open queue pauses, so the close finds the taken
// folders still waiting there.
TEST(StressStarts, StartsDuringACloseMeetInOneNewWindowAndLoseNothing) {
  Burst burst("stress_starts_close", 60);
  Sandbox& box = burst.box;
  std::vector<Start>& starts = burst.starts;
  Process& qm = box.Start(Quoted(box.MakeDir("home")));
  HWND old_main = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(box, old_main && WaitUntil([&] { return IsWindowVisible(old_main) != 0; },
                                     kStartLimit),
          "the first instance shows its window");
  const std::string state = burst.prep.data + "\\qmZ.ini";
  bool closed = false, old_ended = false;
  DWORD old_code = 1234;
  std::vector<std::string> saved;  // the names of the tabs the closed window saved
  // Read as soon as the first instance has ended, before the new one could save its own.
  auto each_round = [&](size_t launched) {
    if (!closed && launched >= 20) closed = PostMessageA(old_main, WM_CLOSE, 0, 0) != 0;
    if (!closed || old_ended || !WaitExit(qm, 0, &old_code)) return;
    old_ended = true;
    const int count = std::atoi(IniValue(state, "Tab", "PathCount").c_str());
    for (int i = 0; i < count; ++i) {
      const std::string path = IniValue(state, "Tab", ("Path" + std::to_string(i)).c_str());
      saved.push_back(path.substr(path.find_last_of('\\') + 1));
    }
  };
  RunStarts(box, starts, 3000, 2, each_round);
  QM_STEP(box, WaitUntil([&] {
            each_round(starts.size());
            return old_ended;
          }, kStartLimit), "the closed instance ends");
  EXPECT_EQ(old_code, 0u);
  HWND main = WaitWindow(kClassZ, "", kStartLimit);
  HWND row = TabRowOf(main);
  QM_STEP(box, row != nullptr, "a new window serves the drive");
  DWORD reached = 0;
  const int wanted = static_cast<int>(starts.size() + 1 - saved.size());
  const int tabs = WaitSteadyTabs(row, wanted, &reached);
  std::printf("the closed window saved %u tabs, the new one shows %d\n",
              static_cast<unsigned>(saved.size()), tabs);

  ExpectStartsEndedCleanly(starts, 1);
  std::vector<std::string> everywhere = saved;
  for (const std::string& item : TabItems(row).items) everywhere.push_back(item);
  ExpectEachFolderOnce(everywhere, starts, "home");
  ExpectOnlyWindowAnswering(main);
  Process* server = ServerOf(starts);
  QM_STEP(box, server != nullptr, "the serving process is one of the starts");
  CloseAndExpectCleanEnd(box, *server, main);
}

}  // namespace
