/*
 * Drives TabSet through its public calls: stepping round the row, finding, closing one or several
 * tabs, limiting their number, moving, sorting, locking, and requests that are completed later. A
 * test typically builds a row with Make, then sets flags or an activation history, runs one
 * operation and compares the remaining paths, the current tab and the CloseReport. That order
 * matters, because closing rules read the flags and the history at the moment of the call. Env
 * supplies the settings of a close, and single tests override its fields to simulate running
 * workers, vanished folders or a split window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tabs/portable/tab_set.h"
#include "folderview/portable/code_page.h"
#include "tabs/portable/path_ops_cp.h"

namespace qm {
namespace {

const PathOps kOps = PathOpsFor(kCp932);

// Paths get positions 0, 1, 2 and so on, in the order given. The final Activate also changes the
// activation history, so the chosen tab starts as the most recent one.
TabSet Make(const std::vector<std::string>& paths, int current = 0) {
  TabSet set;
  for (const auto& p : paths) set.Append(p);
  ActivateEnv env;
  set.Activate(current, env);
  return set;
}

std::vector<std::string> Paths(const TabSet& set) {
  std::vector<std::string> out;
  for (size_t i = 0; i < set.count(); ++i) out.push_back(set.at(i).path);
  return out;
}

CloseEnv Env(uint32_t flag4 = 0, uint32_t flag5 = 0) {
  CloseEnv env;
  env.flag4 = flag4;
  env.flag5 = flag5;
  // The environment holds only a pointer, which stays valid because kOps lives as long as the
  // program.
  env.ops = &kOps;
  return env;
}

// The last letter follows the position, a for 0 up to e for 4, which lets the move test spell a
// whole row as one short string.
const std::vector<std::string> kFive = {"C:\\a", "C:\\b", "C:\\c", "C:\\d", "C:\\e"};

TEST(TabRing, NextAndPreviousWrapAround) {
  struct Case { int count, from, next, previous; };
  const Case cases[] = {{1, 0, 0, 0}, {2, 0, 1, 1}, {2, 1, 0, 0}, {5, 0, 1, 4}, {5, 4, 0, 3},
                        {5, 2, 3, 1}};
  for (const auto& c : cases) {
    std::vector<std::string> paths(kFive.begin(), kFive.begin() + c.count);
    TabSet set = Make(paths, c.from);
    EXPECT_EQ(set.NextPosition(c.from), c.next) << c.count << " " << c.from;
    EXPECT_EQ(set.PreviousPosition(c.from), c.previous) << c.count << " " << c.from;
    set.ActivateNext({});
    EXPECT_EQ(set.current_position(), c.next);
    // The first step back only undoes ActivateNext; the second one tests the predecessor. With
    // five tabs from 0 the current position runs 1, 0, 4.
    set.ActivatePrevious({});
    set.ActivatePrevious({});
    EXPECT_EQ(set.current_position(), c.previous);
  }
}

TEST(TabRing, FindStartsAtTheCurrentTabAndIgnoresCase) {
  // Position 0 holds the same path as position 2, so a search that began at the start of the row
  // would return 0 and fail.
  TabSet set = Make({"C:\\x", "C:\\Y", "C:\\x", "C:\\z"}, 1);
  EXPECT_EQ(set.Find("c:\\X", kOps), 2);  // from position 1 the copy at 2 comes first
  EXPECT_EQ(set.Find("C:\\y", kOps), 1);
  EXPECT_EQ(set.Find("C:\\x\\", kOps), -1);  // whole string only
}

TEST(TabRing, ActivationMovesTheTabToTheTopAndKeepsTheOrderDense) {
  TabSet set = Make({"C:\\a", "C:\\b", "C:\\c", "C:\\d"}, 0);
  // The activated tab gets the highest order and those that stood above it drop by one. For a b c
  // d the orders go from 3 0 1 2 to 2 0 3 1 here, and to 1 3 2 0 after the next call.
  set.Activate(2, {});
  set.Activate(1, {});
  // Opened in order a b c d (orders 0..3), then a, c, b activated.
  const unsigned want[] = {1, 3, 2, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(set.at(i).activation_order, want[i]) << i;
}

TEST(TabClose, CurrentTabRuleInEachMode) {
  struct Case { const char* name; uint32_t flag4, flag5; int closed; const char* want; };
  // Closing c leaves a b d e, where position 2 now holds d and position 3 holds e. At either end
  // the wanted neighbour is missing, so the left rule at 0 gives b and the right rule at 4 gives
  // d.
  const Case cases[] = {
      {"position", 0, 0, 2, "C:\\d"},                  // position d: the right neighbour
      {"left", kFlag4CloseLeft, 0, 2, "C:\\b"},
      {"right", kFlag4CloseRight, 0, 2, "C:\\e"},      // position 4 before the close
      {"position at end", 0, 0, 4, "C:\\d"},
      {"left at start", kFlag4CloseLeft, 0, 0, "C:\\b"},
      {"right at end", kFlag4CloseRight, 0, 4, "C:\\d"},
      {"previously active", 0, kFlag5ClosePrevious, 2, "C:\\a"},
  };
  for (const auto& c : cases) {
    TabSet set = Make(kFive, 0);
    // Activation history: e, then a, then the tab to close.
    set.Activate(4, {});
    set.Activate(0, {});
    set.Activate(c.closed, {});
    CloseReport report;
    ASSERT_TRUE(set.CloseTab(c.closed, true, Env(c.flag4, c.flag5), report)) << c.name;
    EXPECT_EQ(set.count(), 4u);
    EXPECT_EQ(set.current()->path, c.want) << c.name;
    EXPECT_TRUE(report.activated);
    // After a close the two panes must not both hold the same tab.
    EXPECT_NE(set.other(), set.current());
  }
}

TEST(TabClose, ParentRulePicksTheNearestShownAncestorElseFallsBack) {
  struct Case { std::vector<std::string> tabs; int closed; const char* want; };
  // The walk goes upwards from the closed path. For C:\a\b\c it tries C:\a\b, which has no tab,
  // then C:\a, which does. In the third row no ancestor has a tab, so z, which slides into
  // position 2, is taken.
  const Case cases[] = {
      {{"C:\\a", "C:\\x", "C:\\a\\b\\c", "C:\\z"}, 2, "C:\\a"},
      {{"C:\\", "C:\\x", "C:\\a\\b", "C:\\z"}, 2, "C:\\"},
      {{"C:\\q", "C:\\x", "C:\\a\\b", "C:\\z"}, 2, "C:\\z"},  // none shown: position rule
      {{"\\\\srv\\s", "C:\\x", "\\\\srv\\s\\d", "C:\\z"}, 2, "\\\\srv\\s"},
  };
  for (const auto& c : cases) {
    TabSet set = Make(c.tabs, c.closed);
    CloseReport report;
    // Both bits together select the parent rule; they do not mean left and right at once.
    ASSERT_TRUE(set.CloseTab(c.closed, true, Env(kFlag4CloseLeft | kFlag4CloseRight), report));
    EXPECT_EQ(set.current()->path, c.want);
  }
}

TEST(TabClose, ParentRuleStopsAtAnAncestorThatIsGone) {
  TabSet set = Make({"C:\\a", "C:\\x", "C:\\a\\gone\\c", "C:\\z"}, 2);
  CloseEnv env = Env(kFlag4CloseLeft | kFlag4CloseRight);
  // Only the middle folder is reported missing. A walk that merely skipped it would go on to C:\a,
  // which has a tab at position 0.
  env.exists = [](const std::string& p) { return p != "C:\\a\\gone"; };
  CloseReport report;
  ASSERT_TRUE(set.CloseTab(2, true, env, report));
  EXPECT_EQ(set.current()->path, "C:\\z");  // C:\a lies beyond the vanished folder
}

TEST(TabClose, LockRefusesUnderTheLockSetting) {
  struct Case { uint32_t flag5; bool folder_locked, closing, folder_exists, refused; };
  // With neither bit any locked tab refuses. Each bit alone narrows the refusal to one kind of
  // lock, and with both set the folder-locked tab may close. The last two rows show that a closing
  // program or a missing folder overrides the lock.
  const Case cases[] = {
      {0, false, false, true, true},
      {0, true, false, true, true},
      {kFlag5LockOnlyFolderLocked, false, false, true, false},
      {kFlag5LockOnlyFolderLocked, true, false, true, true},
      {kFlag5LockOnlyNotFolderLocked, false, false, true, true},
      {kFlag5LockOnlyNotFolderLocked, true, false, true, false},
      {kFlag5LockOnlyFolderLocked | kFlag5LockOnlyNotFolderLocked, true, false, true, false},
      {0, false, true, true, false},   // the program is closing
      {0, false, false, false, false},  // the folder vanished
  };
  for (const auto& c : cases) {
    TabSet set = Make({"C:\\a", "C:\\b"}, 1);
    // The plain lock is set in each case, so folder_locked decides only whether the folder lock
    // comes on top of it.
    set.at(1).flags |= kTabLocked | (c.folder_locked ? kTabFolderLocked : 0);
    CloseEnv env = Env(0, c.flag5);
    env.closing = c.closing;
    env.tab_folder_exists = [&](const Tab&) { return c.folder_exists; };
    CloseReport report;
    EXPECT_EQ(set.CloseTab(1, true, env, report), !c.refused) << c.flag5 << c.folder_locked;
    EXPECT_EQ(set.count(), c.refused ? 2u : 1u);
  }
}

TEST(TabClose, BusyTabIsMarkedDeadAndStays) {
  TabSet set = Make({"C:\\a", "C:\\b"}, 1);
  // A running worker turns the close into a deferred one: the call returns false and the tab
  // stays, but it is marked dead and its id is reported so that the close can follow later.
  set.at(1).worker_running = true;
  CloseReport report;
  EXPECT_FALSE(set.CloseTab(1, true, Env(), report));
  EXPECT_EQ(set.count(), 2u);
  EXPECT_TRUE(set.at(1).flags & kTabDead);
  EXPECT_TRUE(report.close_pending);
  EXPECT_EQ(report.deferred, std::vector<uint32_t>{set.at(1).id});

  CloseEnv busy = Env();
  // Tab 0 has no worker of its own, so this refusal comes from the running operation alone.
  busy.operation_in_progress = true;
  EXPECT_FALSE(set.CloseTab(0, true, busy, report));
  EXPECT_EQ(set.count(), 2u);
}

TEST(TabClose, TheLastTabLeavesAnEmptyRow) {
  TabSet set = Make({"C:\\a"});
  CloseReport report;
  EXPECT_TRUE(set.CloseTab(0, true, Env(), report));
  EXPECT_TRUE(report.last_tab_closed);
  EXPECT_TRUE(set.empty());
  // With no tab left there is nothing to activate, so callers must expect a null current tab and
  // position -1 after a successful close.
  EXPECT_EQ(set.current(), nullptr);
  EXPECT_EQ(set.current_position(), -1);
}

TEST(TabClose, ClosingTheOtherTabGivesThePaneTheCurrentTabsPredecessor) {
  TabSet set = Make({"C:\\a", "C:\\b", "C:\\c"}, 2);
  set.SetOther(0);
  CloseReport report;
  // The closed tab is not the current one, so c stays current. Only b and c remain, which leaves b
  // as the one tab that can fill the other pane.
  ASSERT_TRUE(set.CloseTab(0, false, Env(), report));
  EXPECT_EQ(set.current()->path, "C:\\c");
  EXPECT_EQ(set.other()->path, "C:\\b");
}

TEST(TabClose, ChosenOtherTabSwitchesPanesWithTheSwitchOption) {
  TabSet set = Make({"C:\\a", "C:\\b", "C:\\c"}, 1);
  set.SetOther(2);
  // Closing b moves c to position 1, and c is already shown in the other pane. With this option
  // the active pane changes instead of c, and a, the only other tab left, takes the pane that b
  // had.
  CloseEnv env = Env(0, kFlag5SwitchInstead);
  env.split = true;
  CloseReport report;
  ASSERT_TRUE(set.CloseTab(1, true, env, report));  // position rule picks c, the other tab
  EXPECT_TRUE(report.switched_panes);
  EXPECT_EQ(set.current()->path, "C:\\c");
  EXPECT_EQ(set.active_pane(), 1);  // c stays in its pane, which is now the active one
  EXPECT_EQ(set.other()->path, "C:\\a");
}

TEST(TabMultiClose, OthersLeftRightSkipLockedTabs) {
  struct Case { const char* op; int at; std::vector<int> locked; std::vector<std::string> left; };
  // Positions, locked ones included, refer to the row before the close. For "left" at 3 with 1
  // locked, a and c go while b stays between the gaps.
  const Case cases[] = {
      {"others", 2, {}, {"C:\\c"}},
      {"others", 2, {0, 4}, {"C:\\a", "C:\\c", "C:\\e"}},
      {"left", 2, {}, {"C:\\c", "C:\\d", "C:\\e"}},
      {"left", 3, {1}, {"C:\\b", "C:\\d", "C:\\e"}},
      {"right", 1, {}, {"C:\\a", "C:\\b"}},
      {"right", 1, {4}, {"C:\\a", "C:\\b", "C:\\e"}},
  };
  for (const auto& c : cases) {
    TabSet set = Make(kFive, 4);
    for (int l : c.locked) set.at(l).flags |= kTabLocked;
    CloseReport report;
    // The copy makes the comparisons below compare text; two const char pointers would compare
    // addresses.
    const std::string op = c.op;
    if (op == "others") set.CloseOthers(c.at, Env(), report);
    if (op == "left") set.CloseLeftOf(c.at, Env(), report);
    if (op == "right") set.CloseRightOf(c.at, Env(), report);
    EXPECT_EQ(Paths(set), c.left) << c.op << " " << c.at;
    // Expected even where the current tab e survives, as with "left" at 2, so the flag does not
    // prove that the current tab changed.
    EXPECT_TRUE(report.activated) << c.op;
    EXPECT_GE(set.current_position(), 0);
  }
}

TEST(TabMultiClose, NothingWhileAListingRuns) {
  TabSet set = Make(kFive);
  CloseEnv env = Env();
  // The count belongs to the environment and names no tab, so a single listing refuses the whole
  // operation.
  env.listing_workers = 1;
  CloseReport report;
  EXPECT_FALSE(set.CloseOthers(0, env, report));
  EXPECT_FALSE(set.CloseRightOf(0, env, report));
  EXPECT_FALSE(set.CloseContained(0, env, report));
  EXPECT_EQ(set.count(), 5u);
}

TEST(TabMultiClose, ContainedAndAbove) {
  struct Case { const char* op; int at; std::vector<std::string> tabs, left; };
  const Case cases[] = {
      {"contained", 0, {"C:\\a", "C:\\a\\b", "C:\\ab", "c:\\A\\b\\c", "D:\\a\\b"},
       {"C:\\a", "C:\\ab", "D:\\a\\b"}},
      {"contained", 0, {"C:\\", "C:\\x", "D:\\y", "C:\\x\\y"}, {"C:\\", "D:\\y"}},
      {"contained", 0, {"\\\\s\\h", "\\\\s\\h\\x", "\\\\s\\hx"}, {"\\\\s\\h", "\\\\s\\hx"}},
      // Higher levels of the same drive, not only ancestors; a shift-JIS trail byte 0x5C
      // ("\x95\x5C") is no separator.
      {"above", 2, {"C:\\", "C:\\p", "C:\\a\\b", "C:\\a\\b\\c", "D:\\", "C:\\\x95\x5C"},
       {"C:\\a\\b", "C:\\a\\b\\c", "D:\\"}},
      {"above", 0, {"C:\\", "C:\\p"}, {"C:\\", "C:\\p"}},  // from a root nothing happens
  };
  for (const auto& c : cases) {
    TabSet set = Make(c.tabs, 0);
    CloseReport report;
    const std::string op = c.op;
    if (op == "contained") set.CloseContained(c.at, Env(), report);
    if (op == "above") set.CloseAbove(c.at, Env(), report);
    EXPECT_EQ(Paths(set), c.left) << c.op << " " << c.tabs[c.at];
  }
}

TEST(TabMultiClose, ContainedKeepsTheCurrentTabOrFallsBackToTheAnchor) {
  TabSet set = Make({"C:\\a", "C:\\a\\b", "C:\\z"}, 2);
  CloseReport report;
  ASSERT_TRUE(set.CloseContained(0, Env(), report));
  EXPECT_EQ(set.current()->path, "C:\\z");
  // Here the current tab itself is closed. The position rule would pick z, which slides into
  // position 1, but the anchor a must win.
  TabSet set2 = Make({"C:\\a", "C:\\a\\b", "C:\\z"}, 1);
  ASSERT_TRUE(set2.CloseContained(0, Env(), report));
  EXPECT_EQ(set2.current()->path, "C:\\a");
}

TEST(TabMultiClose, CloseAllLeavesOnlyLockedTabs) {
  TabSet set = Make(kFive, 0);
  set.at(3).flags |= kTabLocked;
  CloseReport report;
  EXPECT_TRUE(set.CloseAll(true, Env(), report));
  EXPECT_EQ(Paths(set), std::vector<std::string>{"C:\\d"});
  // The flag means that the row became empty, not that the current tab was closed: a was current
  // and went, and the locked d took over.
  EXPECT_FALSE(report.last_tab_closed);
  EXPECT_EQ(set.current()->path, "C:\\d");

  TabSet unlocked = Make(kFive, 0);
  CloseReport all;
  EXPECT_TRUE(unlocked.CloseAll(false, Env(), all));
  EXPECT_TRUE(all.last_tab_closed);
  EXPECT_EQ(all.closed.size(), 5u);
}

TEST(TabMax, ClosesTheLeastRecentlyActivatedClosableTab) {
  struct Case { std::vector<int> locked; std::vector<std::string> left; };
  const Case cases[] = {
      {{}, {"C:\\b", "C:\\c", "C:\\d"}},  // a was activated least recently
      {{0}, {"C:\\a", "C:\\c", "C:\\d"}},  // a locked: the next oldest goes
      {{0, 1, 2}, {"C:\\a", "C:\\b", "C:\\c", "C:\\d"}},  // all others locked: stop
  };
  for (const auto& c : cases) {
    // Activating b and then c after this leaves a as the oldest; straight after Make it would be
    // b.
    TabSet set = Make({"C:\\a", "C:\\b", "C:\\c"}, 0);
    set.Activate(1, {});
    set.Activate(2, {});
    for (int l : c.locked) set.at(l).flags |= kTabLocked;
    Tab& fourth = set.Append("C:\\d");
    set.Activate(3, {});
    CloseReport report;
    // Four tabs against a limit of 3 means one must go. The id protects the new tab: when the
    // other three are locked, d is the only closable one, yet it stays and the row remains over
    // the limit.
    set.EnforceTabMax(3, fourth.id, Env(), report);
    EXPECT_EQ(Paths(set), c.left);
  }
}

TEST(TabMax, UnlimitedAndBusyTabsDoNotLoop) {
  TabSet set = Make(kFive, 0);
  CloseReport report;
  EXPECT_EQ(set.EnforceTabMax(0, 0, Env(), report), 0u);
  EXPECT_EQ(set.count(), 5u);
  for (size_t i = 0; i < set.count(); ++i) set.at(i).worker_running = true;
  EXPECT_EQ(set.EnforceTabMax(2, set.at(4).id, Env(), report), 0u);
  // Marked dead (to close when their workers end) until the live tabs fit the limit.
  EXPECT_EQ(set.count(), 5u);
  // Five tabs less the limit of two. Dead tabs must count as gone although they are still in the
  // row, or the loop would never reach its limit.
  EXPECT_EQ(report.deferred.size(), 3u);
  EXPECT_FALSE(set.at(4).flags & kTabDead);
}

TEST(TabOrder, MoveTabShiftsTheTabsInBetween) {
  struct Case { int from, to; const char* want; };
  // The second number is the final position. Moving 1 to 4 takes b out, shifts c, d and e left and
  // gives acdeb. The target 9 lies beyond the row and changes nothing.
  const Case cases[] = {{1, 4, "acdeb"}, {4, 1, "aebcd"}, {0, 1, "bacde"}, {2, 2, "abcde"},
                        {0, 4, "bcdea"}, {3, 9, "abcde"}};
  for (const auto& c : cases) {
    TabSet set = Make(kFive, 1);
    set.MoveTab(c.from, c.to);
    std::string got;
    for (const auto& p : Paths(set)) got += p.back();
    EXPECT_EQ(got, c.want) << c.from << "->" << c.to;
    EXPECT_EQ(set.current()->path, "C:\\b");  // moving never changes the current tab
  }
}

// Plain byte order, so that the expected orders below follow from the bytes alone.
const Collation kByteCollation{
    [](std::string_view a, std::string_view b) { return a.compare(b); },
    [](std::string_view text, std::string& out) { out.append(text); }, nullptr, nullptr};

TEST(TabOrder, SortPutsSubfoldersBeforeSiblingsAndNetworkLast) {
  struct Case { std::vector<std::string> in, want; bool moved; };
  // A space (0x20) sorts before a backslash (0x5C), so comparing whole paths by bytes would put
  // "C:\a b" before "C:\a\b". The expected order needs the separator to rank lowest.
  const Case cases[] = {
      {{"C:\\B", "C:\\A", "\\\\srv\\x"}, {"C:\\A", "C:\\B", "\\\\srv\\x"}, true},
      {{"\\\\a\\x", "Z:\\q", "C:\\a b", "C:\\a\\b"},
       {"C:\\a\\b", "C:\\a b", "Z:\\q", "\\\\a\\x"}, true},
      {{"C:\\a", "C:\\b"}, {"C:\\a", "C:\\b"}, false},
  };
  for (const auto& c : cases) {
    TabSet set = Make(c.in, 0);
    const std::string current = set.current()->path;
    EXPECT_EQ(set.SortTabs(kByteCollation, kOps), c.moved);
    EXPECT_EQ(Paths(set), c.want);
    // The current tab is followed, not its position: in the first row C:\B moves from 0 to 1 and
    // stays current.
    EXPECT_EQ(set.current()->path, current);
  }
}

TEST(TabLocks, FolderLockNeedsPerFolderStylesAndLocksTheTab) {
  // The steps build on each other. The refused toggle must leave no lock behind, and the last one
  // must find the tab lock still set in order to clear it.
  TabSet set = Make({"C:\\a"});
  EXPECT_FALSE(set.ToggleFolderLock(0, 0));
  EXPECT_FALSE(set.at(0).folder_locked());
  EXPECT_TRUE(set.ToggleFolderLock(0, kFlagPerFolderStyles));
  EXPECT_TRUE(set.at(0).folder_locked());
  EXPECT_TRUE(set.at(0).locked());
  EXPECT_TRUE(set.ToggleFolderLock(0, kFlagPerFolderStyles));
  EXPECT_FALSE(set.at(0).folder_locked());
  EXPECT_TRUE(set.at(0).locked());  // turning folder lock off leaves the tab lock
  set.ToggleTabLock(0);
  EXPECT_FALSE(set.at(0).locked());
}

TEST(TabActivation, PendingActivationIsCancelledByAnotherActivation) {
  TabSet set = Make({"C:\\a", "C:\\b"}, 0);
  Tab& added = set.Append("C:\\c");
  set.RequestActivation(added.id);
  EXPECT_EQ(set.CompletePendingActivation(added.id, {}), ActivateResult::kActivated);
  EXPECT_EQ(set.current()->path, "C:\\c");

  Tab& late = set.Append("C:\\d");
  set.RequestActivation(late.id);
  // Any request still waiting is dropped by this direct activation, so completing it afterwards
  // reports kNone and does not pull the user away from a.
  set.Activate(0, {});
  EXPECT_EQ(set.CompletePendingActivation(late.id, {}), ActivateResult::kNone);
  EXPECT_EQ(set.current()->path, "C:\\a");
}

TEST(TabActivation, PendingNavigationKeepsOnlyTheLastRequest) {
  TabSet set = Make({"C:\\a"});
  const uint32_t id = set.at(0).id;
  // True means that a request was newly stored, false that it replaced a waiting one. Taking it
  // clears both the request and the flag, so a second take finds nothing.
  EXPECT_TRUE(set.DeferNavigation(id, "C:\\x"));
  EXPECT_FALSE(set.DeferNavigation(id, "C:\\y"));
  EXPECT_TRUE(set.at(0).flags & kTabNavigationWaiting);
  auto pending = set.TakePendingNavigation();
  ASSERT_TRUE(pending.has_value());
  EXPECT_EQ(pending->second, "C:\\y");
  EXPECT_FALSE(set.at(0).flags & kTabNavigationWaiting);
  EXPECT_FALSE(set.TakePendingNavigation().has_value());
}

}  // namespace
}  // namespace qm
