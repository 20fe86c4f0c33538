/*
 * Runs ProbeShellItem against a scripted shell, without Explorer or real waiting. The probe starts
 * Explorer, searches for a window that was not there before, and compares its settled title with
 * the names the shell gives two special folders. On a match it closes the window and returns which
 * folder it was; otherwise it shows the window and returns kProbeOther. When a started Explorer
 * brings no window, it opens the network connections instead.
 */
#include "shell/portable/shell_probe.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace qm {
namespace {

// These bytes serve both as the folder names the fake shell reports and as window titles, so a
// match needs no conversion.
constexpr char kComputer[] = "\x83\x7D\x83\x43 \x83\x52\x83\x93\x83\x73\x83\x85\x81\x5B\x83\x5E";
constexpr char kNetwork[] = "\x83\x6C\x83\x62\x83\x67\x83\x8F\x81\x5B\x83\x4E";
constexpr uintptr_t kOld = 0x10, kNew = 0x20;

// A scripted shell: the windows that exist at each search, the titles the new window shows one
// reading after another (the last one stays), and what was done to which window.
struct FakeShell {
  // Must be above 32 to count as started, as with ShellExecute, where results up to 32 are errors.
  uintptr_t run_result = 42;
  std::vector<ExplorerWindow> before;     // there before Explorer is asked
  // With 3 the window first appears in the fourth search; a negative value means it never appears.
  int searches_until_window = 3;          // searches after the start until the new one shows
  ExplorerWindow window{kNew, false, false};
  std::deque<std::string> titles;
  int name_failures = 0;                  // readings of the folder names the shell refuses

  std::string parameters;
  int searches = 0, name_readings = 0;
  unsigned slept_ms = 0;
  std::vector<uintptr_t> closed, shown;
  int network_connections = 0;
  bool started = false;

  ProbeCalls Calls() {
    // The lambdas keep a pointer to this FakeShell, so it must outlive the returned calls and stay
    // where it is.
    ProbeCalls c;
    c.run_explorer = [this](const std::string& p) {
      parameters = p;
      started = true;
      return run_result;
    };
    c.explorer_windows = [this] {
      std::vector<ExplorerWindow> now = before;
      // The order of the conditions matters: a search before the start is not counted, while one
      // after it is counted even when the window never appears.
      if (started && ++searches > searches_until_window && searches_until_window >= 0)
        now.push_back(window);
      return now;
    };
    c.folder_names = [this](ShellFolderNames* n) {
      ++name_readings;
      // A refused reading leaves *n untouched but has already been counted in name_readings.
      if (name_failures > 0) { --name_failures; return false; }
      *n = {kComputer, kNetwork};
      return true;
    };
    c.title = [this](uintptr_t w) -> std::string {
      // Fails the test if the probe reads the title of a window other than the new one.
      EXPECT_EQ(w, window.handle);
      if (titles.empty()) return std::string();
      std::string t = titles.front();
      // Keeping the last title lets it be read twice and so settle: {"C:\\", kNetwork} reads as
      // "C:\\", kNetwork, kNetwork.
      if (titles.size() > 1) titles.pop_front();
      return t;
    };
    c.close = [this](uintptr_t w) { closed.push_back(w); };
    c.show = [this](uintptr_t w) { shown.push_back(w); };
    c.open_network_connections = [this] { ++network_connections; };
    // Only adds up the time, so the full timeout of ten seconds passes at once.
    c.sleep = [this](unsigned ms) { slept_ms += ms; };
    return c;
  }
};

TEST(ShellProbe, TheSettledTitleDecidesTheResult) {
  struct Case {
    const char* what;
    std::deque<std::string> titles;
    ProbeResult result;
    bool closed, shown;
  };
  const Case cases[] = {
      {"the computer folder", {kComputer}, kProbeComputer, true, false},
      {"the network neighbourhood", {kNetwork}, kProbeNetwork, true, false},
      {"an empty title first, then the computer", {"", "", kComputer}, kProbeComputer, true, false},
      // Explorer renames the window while it fills it: only a title read twice counts.
      {"a passing title, then the network", {"C:\\", kNetwork}, kProbeNetwork, true, false},
      {"a passing network title, then a folder", {kNetwork, "C:\\x", "C:\\x"}, kProbeOther, false,
       true},
      {"any other item stays in Explorer", {"C:\\x"}, kProbeOther, false, true},
      // The second look at the same window finds the name the first one missed.
      {"a folder title twice, then the computer", {"C:\\x", "C:\\x", kComputer}, kProbeComputer,
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeShell shell;
    shell.titles = c.titles;
    EXPECT_EQ(ProbeShellItem(":1234:5678", shell.Calls()), c.result);
    EXPECT_EQ(shell.parameters, "/idlist,:1234:5678");
    // Exactly one of the two lists holds the window in each case: a recognised folder closes it,
    // any other title shows it.
    EXPECT_EQ(shell.closed, c.closed ? std::vector<uintptr_t>{kNew} : std::vector<uintptr_t>{});
    EXPECT_EQ(shell.shown, c.shown ? std::vector<uintptr_t>{kNew} : std::vector<uintptr_t>{});
    EXPECT_EQ(shell.network_connections, 0);
  }
}

TEST(ShellProbe, AFolderTitleIsJudgedTwiceBeforeTheWindowIsShown) {
  FakeShell shell;
  shell.titles = {"C:\\x"};
  EXPECT_EQ(ProbeShellItem(":1", shell.Calls()), kProbeOther);
  // The names are read once for each of the two looks, not kept from the first.
  EXPECT_EQ(shell.name_readings, 2);
}

TEST(ShellProbe, ExplorerThatCannotBeStartedEndsTheProbeAtOnce) {
  for (uintptr_t result : {uintptr_t{0}, uintptr_t{2}, uintptr_t{32}}) {
    SCOPED_TRACE(result);
    FakeShell shell;
    shell.run_result = result;
    // With this title a probe that went on to a window would return kProbeComputer, so kProbeOther
    // proves it stopped.
    shell.titles = {kComputer};
    EXPECT_EQ(ProbeShellItem(":1", shell.Calls()), kProbeOther);
    // run_explorer sets started even when it reports a failure, so a count of 0 shows that no
    // search followed.
    EXPECT_EQ(shell.searches, 0);
    EXPECT_TRUE(shell.closed.empty());
    EXPECT_TRUE(shell.shown.empty());
    EXPECT_EQ(shell.network_connections, 0);
  }
}

TEST(ShellProbe, NoNewWindowGivesUpAfterTwoRoundsAndOpensNetworkConnections) {
  FakeShell shell;
  shell.searches_until_window = -1;  // never
  EXPECT_EQ(ProbeShellItem(":1", shell.Calls()), kProbeOther);
  EXPECT_EQ(shell.searches, 100);
  // 100 searches with 10000 ms slept in all, which makes 100 ms for each search.
  EXPECT_EQ(shell.slept_ms, 100u * 100u);
  EXPECT_EQ(shell.network_connections, 1);
  EXPECT_TRUE(shell.closed.empty());
  EXPECT_TRUE(shell.shown.empty());
  // The names are asked for only once there is a window whose title can be compared.
  EXPECT_EQ(shell.name_readings, 0);
}

TEST(ShellProbe, OnlyANewHiddenOrForegroundExplorerWindowIsTheProbes) {
  struct Case {
    const char* what;
    std::vector<ExplorerWindow> before;
    ExplorerWindow appearing;
    bool found;
  };
  // The window fields are the handle, whether it is visible and whether it is in front. In the
  // last case kNew is already listed before the start, so its handle is not new although it
  // qualifies otherwise.
  const Case cases[] = {
      {"a new hidden window", {}, {kNew, false, false}, true},
      {"a new window in front", {}, {kNew, true, true}, true},
      {"a new window shown behind others", {}, {kNew, true, false}, false},
      {"a hidden window that was there before", {{kNew, false, false}}, {kNew, false, false},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeShell shell;
    shell.before = c.before;
    // Present in every case, so a probe that took the first hidden window without comparing
    // handles would pick this one.
    shell.before.push_back({kOld, false, false});  // somebody else's hidden Explorer window
    shell.window = c.appearing;
    shell.titles = {kComputer};
    const ProbeResult r = ProbeShellItem(":1", shell.Calls());
    EXPECT_EQ(r, c.found ? kProbeComputer : kProbeOther);
    EXPECT_EQ(shell.network_connections, c.found ? 0 : 1);
    EXPECT_EQ(shell.closed, c.found ? std::vector<uintptr_t>{kNew} : std::vector<uintptr_t>{});
  }
}

TEST(ShellProbe, WaitsForTheShellToNameItsFolders) {
  FakeShell shell;
  shell.name_failures = 3;
  shell.titles = {kNetwork};
  EXPECT_EQ(ProbeShellItem(":1", shell.Calls()), kProbeNetwork);
  // Three refused readings and the one that succeeds.
  EXPECT_EQ(shell.name_readings, 4);
}

TEST(ShellProbe, AShellThatNeverAnswersOrAnEmptyTitleEndsWithTheWindowShown) {
  for (bool names : {false, true}) {
    SCOPED_TRACE(names ? "the title stays empty" : "the names never come");
    FakeShell shell;
    // Far more refusals than the probe makes attempts, so the names never arrive.
    if (!names) shell.name_failures = 1000000;
    shell.titles = {""};
    EXPECT_EQ(ProbeShellItem(":1", shell.Calls()), kProbeOther);
    // The window must not stay hidden when its title cannot be judged, or the user would never see
    // the opened item.
    EXPECT_EQ(shell.shown, std::vector<uintptr_t>{kNew});
    EXPECT_TRUE(shell.closed.empty());
  }
}

}  // namespace
}  // namespace qm
