// The tab set of a running window: its automatic order, what comes back after a restart, the
// filters of new and restored tabs, the status bar after a tab switch and the end of the last
// tab, driven from outside like a user.
#include "tab_window_support.h"

#include <algorithm>

#include "core/messages.h"

namespace {

using namespace qmt;

constexpr unsigned kManualOrder = 0x8;
constexpr unsigned kTabsNotKept = 0x20000;
constexpr unsigned kPerTabFilters = 0x10;
constexpr unsigned kInheritFilter = 0x40;

std::string FlagLine(unsigned flag) { return "Flag=" + std::to_string(flag) + "\r\n"; }

TEST(TabSet, AutomaticOrderSortsTheTabsByFolderAndManualOrderKeepsThem) {
  struct Case { const char* what; unsigned flag; std::vector<std::string> order; int selected; };
  const Case cases[] = {
      // The first folder of the command line stays current wherever it goes.
      {"automatic", kFlagDefault, {"a", "b", "c"}, 2},
      {"manual", kFlagDefault | kManualOrder, {"c", "a", "b"}, 0},
  };
  for (const Case& c : cases) {
    Sandbox box("tabset_order");
    PrepareDriveWindow(box, FlagLine(c.flag));
    const std::string a = box.MakeDir("a"), b = box.MakeDir("b"), cc = box.MakeDir("c");
    Running r = StartWith(box, Quoted(cc) + " " + Quoted(a) + " " + Quoted(b), 3);
    QM_STEP(box, r.row != nullptr, c.what);
    QM_STEP(box, TabsAre(r.row, c.order, c.selected), c.what << ": " << Describe(r.row));
    // A folder handed over later finds its place too.
    QM_STEP(box, SendCarriedText(r.main, qm::UM_OPEN_FOLDER, box.MakeDir("0first")),
            "hand over a folder");
    std::vector<std::string> after = c.order;
    if (c.flag & kManualOrder) {
      after.push_back("0first");
    } else {
      after.insert(after.begin(), "0first");
    }
    QM_STEP(box, WaitUntil([&] { return TabItems(r.row).items == after; }, kStepLimit),
            c.what << " after the hand-over: " << Describe(r.row));
    CloseDriveWindow(box, r.main);
  }
}

// The text of the pane caption on the left and on the right of a left/right split.
std::pair<std::string, std::string> CaptionsLeftRight(HWND main) {
  std::vector<std::pair<LONG, std::string>> shown;
  for (HWND w : ChildrenByClass(main, "Static")) {
    if (GetParent(w) != main || !IsWindowVisible(w)) continue;
    RECT rc;
    GetWindowRect(w, &rc);
    shown.push_back({rc.left, WindowTitle(w)});
  }
  if (shown.size() != 2) return {};
  if (shown[0].first > shown[1].first) std::swap(shown[0], shown[1]);
  return {shown[0].second, shown[1].second};
}

// Left of this, a list belongs to the left pane of a left/right split.
LONG RightPaneLeft(HWND main) {
  RECT rc;
  GetWindowRect(main, &rc);
  return (rc.left + rc.right) / 2 - 8;
}

TEST(TabSet, ARestartLandsOnTheSavedTabOfTheSavedPane) {
  Sandbox box("tabset_restore");
  const std::string data = PrepareDriveWindow(box, "[Drives]\r\nDriveCount=1\r\nDrive0=Z:\\\r\n");
  const std::string a = box.MakeDir("a"), b = box.MakeDir("b"), c = box.MakeDir("c");
  Running r = StartWith(box, Quoted(a) + " " + Quoted(b) + " " + Quoted(c), 3);
  PostCommand(r.main, 32786);  // b current
  PostCommand(r.main, 32918);  // b locked
  PostCommand(r.main, 32818);  // split: a in the other pane
  PostCommand(r.main, 32819);  // the sub pane active: a current there
  PostCommand(r.main, 32786);  // b, shown in the main pane, comes over to the sub pane
  QM_STEP(box, TabsAre(r.row, {"a", "b", "c"}, 1), Describe(r.row));
  QM_STEP(box, WaitUntil([&] { return CaptionsLeftRight(r.main) == std::make_pair(a, b); },
                         kStepLimit), "a on the left, b on the right before the restart");
  CloseDriveWindow(box, r.main);
  const std::string state = data + "\\qmZ.ini";
  EXPECT_EQ(IniValue(state, "Tab", "Path1"), b + ">");
  EXPECT_EQ(IniValue(state, "Tab", "MainTab"), b);
  EXPECT_EQ(IniValue(state, "Tab", "SubTab"), a);
  EXPECT_EQ(IniValue(state, "Tab", "ActWin"), "1");

  Running again = StartWith(box, "", 3);
  QM_STEP(box, again.row != nullptr, "restored window");
  QM_STEP(box, TabsAre(again.row, {"a", "b", "c"}, 1), "b is current: " + Describe(again.row));
  QM_STEP(box, WaitUntil([&] { return CaptionsLeftRight(again.main) == std::make_pair(a, b); },
                         kStepLimit),
          "b in the sub pane, a in the main pane: " + CaptionsLeftRight(again.main).first +
              " | " + CaptionsLeftRight(again.main).second);
  EXPECT_EQ(WindowTitle(again.main), b + "\\*.*  [Quillmark]");
  PostCommand(again.main, 32784);  // b is locked again: it stays
  Sleep(300);
  EXPECT_EQ(TabItems(again.row).items.size(), 3u) << Describe(again.row);
  CloseDriveWindow(box, again.main);
}

// A long restored session opens while the window answers (its tab count is seen part-way),
// and still comes back whole: every tab in its order, the saved current tab in the sub pane
// with the saved other tab beside it, the current tab's own filter and its lock.
TEST(TabSet, ALongRestoredSessionOpensWhileTheWindowAnswersAndComesBackWhole) {
  Sandbox box("tabset_long_restore");
  constexpr int kTabs = 60, kMain = 57, kSub = 5, kLocked = 57;
  std::vector<std::string> names, paths;
  std::string tab_keys;
  for (int i = 0; i < kTabs; ++i) {
    char name[8];
    wsprintfA(name, "t%02d", i);
    names.push_back(name);
    paths.push_back(box.MakeDir(name));
    std::string value = paths.back();
    if (i == kMain) {
      MakeEmptyFile(value + "\\x.doc");
      MakeEmptyFile(value + "\\y.txt");
      value += "|*.doc";
    }
    if (i == kLocked) value += ">";
    tab_keys += "Path" + std::to_string(i) + "=" + value + "\r\n";
  }
  const std::string state = "Flag=1\r\n[Tab]\r\nPathCount=" + std::to_string(kTabs) + "\r\n" +
                            tab_keys + "MainTab=" + paths[kMain] + "\r\nSubTab=" + paths[kSub] +
                            "\r\nActWin=1\r\n";
  const std::string data = PrepareDriveWindow(
      box, "Flag5=16\r\n[Drives]\r\nDriveCount=1\r\nDrive0=Z:\\\r\n", state);
  HWND main = StartShowing(box, "");
  QM_STEP(box, main != nullptr, "restored window");
  HWND row = TabRowOf(main);
  std::vector<size_t> seen;
  QM_STEP(box, WaitUntil([&] {
            const size_t n = static_cast<size_t>(SendMessageA(row, TCM_GETITEMCOUNT, 0, 0));
            if (seen.empty() || seen.back() != n) seen.push_back(n);
            return n == names.size();
          }, kStepLimit),
          Describe(row));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                          [&](size_t n) { return n > 1 && n < names.size(); }))
      << "tab counts seen: " << seen.size();
  QM_STEP(box, TabsAre(row, names, kMain), "t57 current: " + Describe(row));
  QM_STEP(box, WaitUntil([&] {
            return CaptionsLeftRight(main) == std::make_pair(paths[kSub], paths[kMain]);
          }, kStepLimit),
          "t05 in the main pane, t57 in the sub pane: " + CaptionsLeftRight(main).first + " | " +
              CaptionsLeftRight(main).second);
  HWND right = nullptr;
  for (HWND w : TabLists(main)) {
    RECT rc;
    GetWindowRect(w, &rc);
    if (IsWindowVisible(w) && rc.left > RightPaneLeft(main)) right = w;
  }
  QM_STEP(box, right != nullptr, "the sub pane's list");
  QM_STEP(box, WaitUntil([&] { return NamesOf(right) == Names{"x.doc"}; }, kStepLimit),
          "t57 lists through its filter");
  EXPECT_EQ(WindowTitle(main), paths[kMain] + "\\*.doc  [Quillmark]");
  PostCommand(main, 32784);  // t57 is locked again: it stays
  Sleep(300);
  EXPECT_EQ(TabItems(row).items.size(), names.size()) << Describe(row);
  CloseDriveWindow(box, main);
  const std::string saved = data + "\\qmZ.ini";
  EXPECT_EQ(IniValue(saved, "Tab", "PathCount"), std::to_string(kTabs));
  EXPECT_EQ(IniValue(saved, "Tab", "Path57"), paths[kMain] + "|*.doc>");
  EXPECT_EQ(IniValue(saved, "Tab", "Path59"), paths[59] + "|*.*");
  EXPECT_EQ(IniValue(saved, "Tab", "MainTab"), paths[kMain]);
  EXPECT_EQ(IniValue(saved, "Tab", "SubTab"), paths[kSub]);
  EXPECT_EQ(IniValue(saved, "Tab", "ActWin"), "1");
}

// Tabs restored with a filter of their own list through it and name it in the title; restored
// tabs without one, and new tabs, start with the standard filter for tabs or, with inheritance,
// the application-wide one.
TEST(TabSet, PerTabFiltersOfRestoredAndNewTabs) {
  struct Case {
    const char* what; unsigned flag5; const char* saved_a; Names a_rows, b_rows, new_rows;
  };
  const Case cases[] = {
      {"saved filter, standard filter for the rest", kPerTabFilters, "|*.doc", {"x.doc"},
       {"y.txt"}, {"n.txt"}},
      {"saved filter, the rest inherit", kPerTabFilters | kInheritFilter, "|*.doc", {"x.doc"},
       {"z.bmp"}, {"n.bmp"}},
      {"no saved filter: the standard filter", kPerTabFilters, "", {"y.txt"}, {"y.txt"},
       {"n.txt"}},
  };
  for (const Case& c : cases) {
    Sandbox box("tabset_filters");
    const std::string a = box.MakeDir("a"), b = box.MakeDir("b"), n = box.MakeDir("n");
    for (const char* f : {"x.doc", "y.txt", "z.bmp"}) {
      MakeEmptyFile(a + "\\" + f);
      MakeEmptyFile(b + "\\" + f);
    }
    for (const char* f : {"n.doc", "n.txt", "n.bmp"}) MakeEmptyFile(n + "\\" + f);
    const std::string state = std::string("FilterMask=*.bmp\r\n[Tab]\r\nPathCount=2\r\n") +
                              "Path0=" + a + c.saved_a + "\r\nPath1=" + b + "\r\nMainTab=" + a +
                              "\r\nActWin=0\r\n";
    const std::string data =
        PrepareDriveWindow(box,
                           "Flag5=" + std::to_string(c.flag5) + "\r\nTabFilterMask=*.txt\r\n" +
                               "[Drives]\r\nDriveCount=1\r\nDrive0=Z:\\\r\n",
                           state);
    Running r = StartWith(box, "", 2);
    QM_STEP(box, TabsAre(r.row, {"a", "b"}, 0), c.what << ": " << Describe(r.row));
    QM_STEP(box, NamesBecome(r.main, c.a_rows), c.what << ": a lists" << DescribeRows(r.main));
    const std::string a_mask = *c.saved_a ? c.saved_a + 1 : "*.txt";
    EXPECT_EQ(WindowTitle(r.main), a + "\\" + a_mask + "  [Quillmark]") << c.what;
    PostCommand(r.main, 32786);
    QM_STEP(box, TabsAre(r.row, {"a", "b"}, 1), c.what << ": " << Describe(r.row));
    QM_STEP(box, NamesBecome(r.main, c.b_rows), c.what << ": b lists" << DescribeRows(r.main));
    QM_STEP(box, SendCarriedText(r.main, qm::UM_OPEN_FOLDER, n), "hand over n");
    QM_STEP(box, TabsAre(r.row, {"a", "b", "n"}, 2), c.what << ": " << Describe(r.row));
    QM_STEP(box, NamesBecome(r.main, c.new_rows), c.what << ": n lists" << DescribeRows(r.main));
    CloseDriveWindow(box, r.main);
    EXPECT_EQ(IniValue(data + "\\qmZ.ini", "Tab", "Path0"), a + "|" + a_mask) << c.what;
  }
}

// The address bar history belongs to the window, not to the saved tabs.
TEST(TabSet, TheAddressHistoryIsSavedAlsoWhenTabsAreNotKept) {
  Sandbox box("tabset_history");
  // The option is one of the window's own bits: its window state file holds it.
  const std::string data = PrepareDriveWindow(box, "", FlagLine(kTabsNotKept));
  const std::string a = box.MakeDir("a"), b = box.MakeDir("b");
  Running r = StartWith(box, Quoted(a) + " " + Quoted(b), 2);
  QM_STEP(box, r.row != nullptr, "two tabs");
  CloseDriveWindow(box, r.main);
  const std::string state = data + "\\qmZ.ini";
  EXPECT_EQ(IniValue(state, "Config", "HistCount"), "2");
  std::vector<std::string> history = {IniValue(state, "Config", "Hist0"),
                                      IniValue(state, "Config", "Hist1")};
  std::sort(history.begin(), history.end());
  EXPECT_EQ(history, (std::vector<std::string>{a, b}));
  EXPECT_EQ(IniValue(state, "Tab", "PathCount"), kMissing) << "the tabs themselves are not kept";
}

TEST(TabSet, TheStatusBarFollowsTheTabThatBecomesCurrent) {
  Sandbox box("tabset_status");
  PrepareDriveWindow(box, "");
  const std::string a = box.MakeDir("a"), b = box.MakeDir("b");
  MakeEmptyFile(a + "\\one");
  for (const char* f : {"1", "2", "3"}) MakeEmptyFile(b + "\\" + f);
  Running r = StartWith(box, Quoted(a) + " " + Quoted(b), 2);
  HWND status = StatusBarOf(r.main);
  QM_STEP(box, status != nullptr, "status bar");
  auto first_part = [&] {
    const auto parts = StatusTexts(status);
    return parts.empty() ? std::string() : parts[0];
  };
  const std::string one = Ansi("1 個のオブジェクト"), three = Ansi("3 個のオブジェクト");
  QM_STEP(box, WaitUntil([&] { return first_part() == one; }, kStepLimit),
          "a: " + Utf8(first_part()));
  // A real click on the second tab, then keys back to the first.
  POINT centre{-1, -1};
  QM_STEP(box, TabItemCentre(r.row, 1, &centre) && MouseClick(centre, false), "click on b");
  QM_STEP(box, TabsAre(r.row, {"a", "b"}, 1), Describe(r.row));
  QM_STEP(box, WaitUntil([&] { return first_part() == three; }, kStepLimit),
          "b: " + Utf8(first_part()));
  PostCommand(r.main, 32787);
  QM_STEP(box, TabsAre(r.row, {"a", "b"}, 0), Describe(r.row));
  QM_STEP(box, WaitUntil([&] { return first_part() == one; }, kStepLimit),
          "a again: " + Utf8(first_part()));
  CloseDriveWindow(box, r.main);
}

// When the last tab goes (closed, or its folder deleted by another program) the window hides
// and the drive selection asks where to go; a chosen drive opens in a tab and the window comes
// back, nothing chosen ends the instance and drops it from the drive windows to bring back.
TEST(TabSet, AfterTheLastTabTheDriveSelectionDecides) {
  struct Case { const char* what; bool delete_folder; bool choose; };
  const Case cases[] = {
      {"closed, drive Z chosen", false, true},
      {"closed, nothing chosen", false, false},
      {"folder deleted, drive Z chosen", true, true},
      {"folder deleted, nothing chosen", true, false},
  };
  for (const Case& c : cases) {
    Sandbox box("tabset_last");
    const std::string data =
        PrepareDriveWindow(box, "[Drives]\r\nDriveCount=1\r\nDrive0=Z:\\\r\n");
    const std::string only = box.MakeDir("only");
    Running r = StartWith(box, Quoted(only), 1);
    QM_STEP(box, TabsAre(r.row, {"only"}, 0), c.what << ": " << Describe(r.row));
    const DWORD pid = ProcessOf(r.main);
    if (c.delete_folder) {
      QM_STEP(box, RemoveDirectoryA(only.c_str()) != 0, c.what << ": delete the folder");
    } else {
      PostCommand(r.main, 32784);
    }
    HWND dialog = WaitDriveDialog(kStepLimit);
    QM_STEP(box, dialog != nullptr, c.what << ": the drive selection opens");
    EXPECT_EQ(ProcessOf(dialog), pid);
    EXPECT_FALSE(IsWindowVisible(r.main)) << c.what << ": the window is hidden meanwhile";
    HWND list = FirstChild(dialog, "SysListView32");
    QM_STEP(box, list != nullptr, c.what << ": the drive list");
    if (c.choose) {
      PostMessageA(list, WM_KEYDOWN, 'Z', 0);
      PostMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
      QM_STEP(box, WaitGone(dialog, kStepLimit), c.what << ": the selection closes");
      QM_STEP(box, WaitUntil([&] { return IsWindowVisible(r.main) != 0; }, kStepLimit),
              c.what << ": the window shows again");
      QM_STEP(box, TabsAre(r.row, {"Z:\\"}, 0), c.what << ": " << Describe(r.row));
      CloseDriveWindow(box, r.main);
      EXPECT_EQ(IniValue(data + "\\qm.ini", "Drives", "Drive0"), "Z:\\") << c.what;
    } else {
      PostMessageA(list, WM_KEYDOWN, VK_ESCAPE, 0);
      QM_STEP(box, WaitGone(r.main, kStepLimit), c.what << ": the window goes");
      HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
      QM_STEP(box, process != nullptr, c.what << ": the process can be watched");
      const bool ended = WaitForSingleObject(process, kStepLimit) == WAIT_OBJECT_0;
      DWORD code = 1234;
      GetExitCodeProcess(process, &code);
      CloseHandle(process);
      QM_STEP(box, ended, c.what << ": the process ends");
      EXPECT_EQ(code, 0u) << c.what;
      EXPECT_EQ(IniValue(data + "\\qm.ini", "Drives", "DriveCount"), "0") << c.what;
      EXPECT_EQ(IniValue(data + "\\qm.ini", "Drives", "Drive0"), kMissing) << c.what;
    }
  }
}

}  // namespace
