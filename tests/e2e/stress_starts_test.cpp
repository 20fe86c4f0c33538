// Many second starts in a short time against one running drive window, each with a folder of
// its own: every start hands its folder over and ends, none is lost or taken twice, and the
// running window keeps answering.
#include "tab_window_support.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

using namespace qmt;

constexpr int kStarts = 200;
constexpr DWORD kSpreadMs = 10000;     // every start is launched within this time
constexpr DWORD kHangLimitMs = 45000;  // a start still running this long after its launch hangs
constexpr DWORD kTabsLimitMs = 40000;  // for the handed folders to become tabs, after the starts
constexpr DWORD kSteadyMs = 2000;      // a tab count unchanged this long is final

struct SecondStart {
  std::string name;
  Process* process = nullptr;
  DWORD launched = 0;
  DWORD took = 0;
  DWORD exit_code = 0;
  bool ended = false;
  bool hung = false;
};

int TabCount(HWND row) {
  DWORD_PTR count = 0;
  if (!SendMessageTimeoutA(row, TCM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, kStepLimit, &count))
    return -1;
  return static_cast<int>(count);
}

// Waits until the tab row holds at least `wanted` tabs and then keeps its count for kSteadyMs,
// so that a folder opened twice has had the time to show. The tick when `wanted` was reached.
DWORD WaitSteadyTabs(HWND row, int wanted, DWORD limit_ms, DWORD* reached) {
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
  }, limit_ms);
  return static_cast<DWORD>(last);
}

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size() && i < 20; ++i) out += " " + Utf8(names[i]);
  if (names.size() > 20) out += " ... (" + std::to_string(names.size()) + ")";
  return out;
}

TEST(StressStarts, TwoHundredSecondStartsEachOpenTheirFolderOnceAndEnd) {
  Sandbox box("stress_starts");
  Prepared prep(box, "");
  std::vector<SecondStart> starts(kStarts);
  std::vector<std::string> folders(kStarts);
  for (int i = 0; i < kStarts; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "s%03d", i);
    starts[static_cast<size_t>(i)].name = name;
    folders[static_cast<size_t>(i)] = box.MakeDir(std::string("many\\") + name);
  }
  Process& qm = box.Start(Quoted(box.MakeDir("home")));
  Running r;
  r.main = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(box, r.main && WaitUntil([&] { return IsWindowVisible(r.main) != 0; }, kStartLimit),
          "the first instance shows its window");
  r.row = TabRowOf(r.main);
  QM_STEP(box, r.row && WaitUntil([&] { return TabCount(r.row) == 1; }, kStepLimit),
          "the first instance shows its one tab");

  AnswerProbe probe(r.main);
  const DWORD t0 = GetTickCount();
  size_t launched = 0, ended = 0;
  while (ended < starts.size()) {
    const DWORD now = GetTickCount();
    while (launched < starts.size() && now - t0 >= launched * kSpreadMs / starts.size()) {
      SecondStart& s = starts[launched];
      s.launched = GetTickCount();
      s.process = &box.Start(Quoted(folders[launched]));
      ++launched;
    }
    for (size_t i = 0; i < launched; ++i) {
      SecondStart& s = starts[i];
      if (s.ended) continue;
      if (!s.process->handle || WaitExit(*s.process, 0, &s.exit_code)) {
        s.ended = true;
      } else if (GetTickCount() - s.launched > kHangLimitMs) {
        s.process->Kill();
        s.ended = s.hung = true;
      }
      if (s.ended) {
        s.took = GetTickCount() - s.launched;
        ++ended;
      }
    }
    Sleep(5);
  }
  const DWORD starts_done = GetTickCount() - t0;
  DWORD reached = 0;
  const int tabs = static_cast<int>(WaitSteadyTabs(r.row, kStarts + 1, kTabsLimitMs, &reached));
  const DWORD absorbed = (reached ? reached : GetTickCount()) - t0;
  const DWORD stall = probe.Stop();

  const auto slowest = std::max_element(starts.begin(), starts.end(), [](const auto& a,
                                                                          const auto& b) {
    return a.took < b.took;
  });
  std::printf("%d second starts launched within %lu ms: all ended after %lu ms, %d tabs after "
              "%lu ms; slowest start %lu ms (%s); longest the window did not answer %lu ms\n",
              kStarts, static_cast<unsigned long>(starts[starts.size() - 1].launched - t0),
              static_cast<unsigned long>(starts_done), tabs,
              static_cast<unsigned long>(absorbed), static_cast<unsigned long>(slowest->took),
              slowest->name.c_str(), static_cast<unsigned long>(stall));
  ::testing::Test::RecordProperty("starts_ended_ms", static_cast<int>(starts_done));
  ::testing::Test::RecordProperty("absorbed_ms", static_cast<int>(absorbed));
  ::testing::Test::RecordProperty("slowest_start_ms", static_cast<int>(slowest->took));
  ::testing::Test::RecordProperty("longest_stall_ms", static_cast<int>(stall));

  std::vector<std::string> not_started, hung, failed;
  for (const SecondStart& s : starts) {
    if (!s.process || !s.process->handle) not_started.push_back(s.name);
    else if (s.hung) hung.push_back(s.name);
    else if (s.exit_code != 0) failed.push_back(s.name + "=" + std::to_string(s.exit_code));
  }
  EXPECT_TRUE(not_started.empty()) << "could not be started:" << Listed(not_started);
  EXPECT_TRUE(hung.empty()) << "still running after " << kHangLimitMs << " ms, killed:"
                            << Listed(hung) << DescribeDialogs(0);
  EXPECT_TRUE(failed.empty()) << "ended with another exit code than 0:" << Listed(failed);

  // Every folder exactly once, next to the first instance's own tab and nothing else.
  std::map<std::string, int> open;
  for (const std::string& item : TabItems(r.row).items) ++open[item];
  std::vector<std::string> missing, twice, extra;
  for (const SecondStart& s : starts) {
    const auto it = open.find(s.name);
    if (it == open.end()) missing.push_back(s.name);
    else if (it->second > 1) twice.push_back(s.name + " x" + std::to_string(it->second));
  }
  for (const auto& [item, count] : open) {
    const bool wanted = item == "home" || std::any_of(starts.begin(), starts.end(),
                                                      [&](const auto& s) { return s.name == item; });
    if (!wanted || (item == "home" && count != 1)) extra.push_back(item);
  }
  EXPECT_TRUE(missing.empty()) << "lost:" << Listed(missing);
  EXPECT_TRUE(twice.empty()) << "opened more than once:" << Listed(twice);
  EXPECT_TRUE(extra.empty()) << "tabs nobody asked for:" << Listed(extra);
  EXPECT_EQ(tabs, kStarts + 1);

  // No start became an instance of its own, and the one instance still answers.
  const std::vector<HWND> windows = TopWindowsOfClass(kClassZ);
  EXPECT_EQ(windows.size(), 1u) << "windows of the drive";
  EXPECT_EQ(ProcessOf(r.main), qm.pid);
  EXPECT_TRUE(Answers(r.main, kStepLimit)) << "the running instance answers";
  EXPECT_TRUE(DialogsOf(0).empty()) << DescribeDialogs(0);
  CloseAndExpectCleanEnd(box, qm, r.main);
}

}  // namespace
