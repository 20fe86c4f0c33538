// The tab row, panes and navigation of a running window, driven from outside like a user.
#include "tab_window_support.h"

#include <algorithm>

#include "core/messages.h"

namespace {

using namespace qmt;

int VisibleOfClass(HWND main, const std::string& cls) {
  int n = 0;
  for (HWND w : ChildrenByClass(main, cls))
    if (GetParent(w) == main && IsWindowVisible(w)) ++n;
  return n;
}

// Automatic order puts the drive root before the folders on it; the first folder named stays
// current. The title is the path with the filter, the status marks and the product name.
TEST(TabsWindow, FourFoldersGiveFourSortedTabsTheFirstNamedCurrentAndTheTitleFollowsTheFormat) {
  Sandbox box("tabs_three");
  PrepareDriveWindow(box, "");
  const std::string a = box.MakeDir("x\\alpha"), b = box.MakeDir("x\\beta & co"),
                    c = box.MakeDir("x\\gamma");
  Running r = StartWith(box, Quoted(a) + " " + Quoted(b) + " " + Quoted(c) + " Z:\\", 4);
  QM_STEP(box, r.row != nullptr, "tab row exists");
  const std::vector<std::string> row = {"Z:\\", "alpha", "beta && co", "gamma"};
  QM_STEP(box, TabsAre(r.row, row, 1), Describe(r.row));
  EXPECT_EQ(WindowTitle(r.main), a + "\\*.*  [Quillmark]");
  PostCommand(r.main, 32786);  // next
  QM_STEP(box, TabsAre(r.row, row, 2), Describe(r.row));
  EXPECT_EQ(WindowTitle(r.main), b + "\\*.*  [Quillmark]");
  PostCommand(r.main, 32787);  // previous
  PostCommand(r.main, 32787);  // previous: the root, no second backslash before the mask
  QM_STEP(box, TabsAre(r.row, row, 0), Describe(r.row));
  EXPECT_EQ(WindowTitle(r.main), "Z:\\*.*  [Quillmark]");
  PostCommand(r.main, 32787);  // previous wraps round to the last tab
  QM_STEP(box, TabsAre(r.row, row, 3), Describe(r.row));
  EXPECT_EQ(WindowTitle(r.main), c + "\\*.*  [Quillmark]");
  CloseDriveWindow(box, r.main);
}

// Closing the current tab at position 2 of 5 under each rule of Flag4 bits 8 and 9.
TEST(TabsWindow, ClosingTheCurrentTabPicksTheTabItsRuleNames) {
  struct Case { unsigned flag4; int selected; const char* current; };
  const Case cases[] = {
      {0x000, 2, "d"},  // the same position
      {0x100, 1, "b"},  // left
      {0x200, 3, "e"},  // right: position 4 before the close, 3 after it
      {0x300, 0, "x"},  // parent: the tab that shows the closed tab's parent folder
  };
  for (const Case& c : cases) {
    Sandbox box("tabs_close_rule");
    PrepareDriveWindow(box, "Flag4=" + std::to_string(c.flag4) + "\r\n");
    std::string args;
    args = Quoted(box.MakeDir("x")) + " ";
    for (const char* n : {"b", "c", "d", "e"})
      args += Quoted(box.MakeDir(std::string("x\\") + n)) + " ";
    Running r = StartWith(box, args, 5);
    QM_STEP(box, r.row != nullptr, "five tabs");
    PostCommand(r.main, 32786);
    PostCommand(r.main, 32786);
    QM_STEP(box, TabsAre(r.row, {"x", "b", "c", "d", "e"}, 2), Describe(r.row));
    PostCommand(r.main, 32784);
    QM_STEP(box, WaitUntil([&] { return TabItems(r.row).items.size() == 4; }, kStepLimit),
            "one tab fewer");
    const TabRow t = TabItems(r.row);
    EXPECT_EQ(t.items, (std::vector<std::string>{"x", "b", "d", "e"})) << c.flag4;
    ASSERT_GE(t.selected, 0);
    EXPECT_EQ(t.selected, c.selected) << "Flag4=" << c.flag4;
    EXPECT_EQ(t.items[t.selected], c.current) << "Flag4=" << c.flag4;
    CloseDriveWindow(box, r.main);
  }
}

TEST(TabsWindow, ALockedTabRefusesToCloseAndOpensFoldersInNewTabs) {
  Sandbox box("tabs_lock");
  PrepareDriveWindow(box, "Flag=" + std::to_string(kFlagDefault | kSameTab) + "\r\n");
  const std::string a = box.MakeDir("x\\a"), b = box.MakeDir("x\\b"), c = box.MakeDir("x\\c");
  Running r = StartWith(box, Quoted(a) + " " + Quoted(b) + " " + Quoted(c), 3);
  QM_STEP(box, r.row != nullptr, "three tabs");
  PostCommand(r.main, 32918);  // lock the current tab
  PostCommand(r.main, 32784);  // close it: refused
  PostCommand(r.main, 32785);  // close the others
  QM_STEP(box, TabsAre(r.row, {"a"}, 0), Describe(r.row));
  PostCommand(r.main, 32801);  // up one level from the locked tab: a new tab, a stays
  QM_STEP(box, WaitUntil([&] { return TabItems(r.row).items.size() == 2; }, kStepLimit),
          "up from a locked tab opened a new tab: " + Describe(r.row));
  EXPECT_EQ(TabItems(r.row).items, (std::vector<std::string>{"x", "a"}));
  CloseDriveWindow(box, r.main);
}

TEST(TabsWindow, SplitShowsTwoListsWithCaptionsAndSwitchAndSwapMoveTheCurrentTab) {
  Sandbox box("tabs_split");
  PrepareDriveWindow(box, "");
  const std::string a = box.MakeDir("a"), b = box.MakeDir("b"), c = box.MakeDir("c");
  Running r = StartWith(box, Quoted(a) + " " + Quoted(b) + " " + Quoted(c), 3);
  QM_STEP(box, r.row != nullptr, "three tabs");
  EXPECT_EQ(VisibleOfClass(r.main, "SysListView32"), 1);
  EXPECT_EQ(VisibleOfClass(r.main, "Static"), 0);
  PostCommand(r.main, 32818);  // split left/right
  QM_STEP(box, WaitUntil([&] { return VisibleOfClass(r.main, "SysListView32") == 2; },
                         kStepLimit), "two lists after the split");
  std::vector<std::string> captions;
  for (HWND w : ChildrenByClass(r.main, "Static"))
    if (IsWindowVisible(w)) captions.push_back(WindowTitle(w));
  // The main pane shows the current tab, the sub pane the other tab.
  EXPECT_EQ(captions, (std::vector<std::string>{a, b}));
  PostCommand(r.main, 32819);  // switch: the sub pane's tab becomes current
  QM_STEP(box, TabsAre(r.row, {"a", "b", "c"}, 1), Describe(r.row));
  EXPECT_EQ(WindowTitle(r.main), b + "\\*.*  [Quillmark]");
  PostCommand(r.main, 32819);  // and back
  QM_STEP(box, TabsAre(r.row, {"a", "b", "c"}, 0), Describe(r.row));
  PostCommand(r.main, 32817);  // swap: the other tab comes to the active pane
  QM_STEP(box, TabsAre(r.row, {"a", "b", "c"}, 1), Describe(r.row));
  PostCommand(r.main, 32818);  // join
  QM_STEP(box, WaitUntil([&] { return VisibleOfClass(r.main, "SysListView32") == 1; },
                         kStepLimit), "one list after joining");
  CloseDriveWindow(box, r.main);
}

// Up, root, back and forward in the same tab, with the instance's and the tab's own history.
TEST(TabsWindow, UpRootBackAndForwardInBothHistoryModes) {
  struct Case { unsigned flag4; const char* after_back; const char* after_forward; };
  const Case cases[] = {
      {0, "up", "up"},    // the address bar list: going back to up drops the newer entries
      {1, "up", "Z:\\"},  // per-tab history keeps the forward entry
  };
  for (const Case& c : cases) {
    Sandbox box("tabs_history");
    PrepareDriveWindow(box, "Flag=" + std::to_string(kFlagDefault | kSameTab) + "\r\nFlag4=" +
                                std::to_string(c.flag4) + "\r\n");
    const std::string deep = box.MakeDir("up\\deep");
    Running r = StartWith(box, Quoted(deep), 1);
    QM_STEP(box, TabsAre(r.row, {"deep"}, 0), Describe(r.row));
    PostCommand(r.main, 32801);
    QM_STEP(box, TabsAre(r.row, {"up"}, 0), "up: " + Describe(r.row));
    PostCommand(r.main, 32802);
    QM_STEP(box, TabsAre(r.row, {"Z:\\"}, 0), "root: " + Describe(r.row));
    PostCommand(r.main, 32886);
    QM_STEP(box, TabsAre(r.row, {c.after_back}, 0), "back: " + Describe(r.row));
    PostCommand(r.main, 32887);
    QM_STEP(box, TabsAre(r.row, {c.after_forward}, 0), "forward: " + Describe(r.row));
    CloseDriveWindow(box, r.main);
  }
}

void Type(HWND edit, const std::string& text) {
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
}

TEST(TabsWindow, TypedAddressesOpenFoldersRestoreBadTextAndRunPrograms) {
  Sandbox box("tabs_typed");
  PrepareDriveWindow(box, "Flag=" + std::to_string(kFlagDefault | kSameTab) + "\r\n");
  const std::string a = box.MakeDir("a"), b = box.MakeDir("b");
  Running r = StartWith(box, Quoted(a), 1);
  HWND edit = AddressEditOf(r.main);
  QM_STEP(box, edit != nullptr, "address bar edit field");
  EXPECT_EQ(WindowTitle(edit), a);
  Type(edit, b + "\\");
  QM_STEP(box, TabsAre(r.row, {"b"}, 0), "typed folder: " + Describe(r.row));
  Type(edit, b + "\\no:such");
  QM_STEP(box, WaitUntil([&] { return WindowTitle(edit) == b; }, kStepLimit),
          "a text that is no valid name gives the current path back");
  // A batch file in the current folder runs there and leaves its mark.
  box.WriteFile(b + "\\mark.bat", "@echo ran> ran.txt\r\n");
  // Under load Wine's command processor sometimes never starts a batch file handed to it; the
  // program's part is the same each time, so a second Enter is allowed before the test fails.
  bool ran = false;
  for (int attempt = 0; attempt < 2 && !ran; ++attempt) {
    Type(edit, "mark.bat");
    ran = WaitUntil([&] { return Exists(b + "\\ran.txt"); }, 15000);
  }
  QM_STEP(box, ran, "the typed program ran in the current folder");
  EXPECT_EQ(TabItems(r.row).items, (std::vector<std::string>{"b"}));
  CloseDriveWindow(box, r.main);
}

TEST(TabsWindow, FoldersOfQuickSecondStartsOpenAsTabsInArrivalOrder) {
  Sandbox box("tabs_handover");
  // Manual tab order, so that the row shows the order of arrival.
  PrepareDriveWindow(box, "Flag=" + std::to_string(kFlagDefault | 0x8) + "\r\n");
  Running r = StartWith(box, Quoted(box.MakeDir("first")), 1);
  QM_STEP(box, r.row != nullptr, "first window");
  for (const char* n : {"one", "two", "three"}) {
    Process& p = box.Start(Quoted(box.MakeDir(n)));
    DWORD code = 1;
    QM_STEP(box, WaitExit(p, kStepLimit, &code), "second start hands over and ends");
  }
  QM_STEP(box, WaitUntil([&] { return TabItems(r.row).items.size() == 4; }, kStepLimit),
          Describe(r.row));
  EXPECT_EQ(TabItems(r.row).items, (std::vector<std::string>{"first", "one", "two", "three"}));
  CloseDriveWindow(box, r.main);
}

// Sixty folders handed over by one start open in their order, and the window answers while
// they open: the tab row is seen part-way, not only before and after.
TEST(TabsWindow, ManyFoldersOfOneStartOpenInOrderWhileTheWindowAnswers) {
  Sandbox box("tabs_many");
  PrepareDriveWindow(box, "");
  Running r = StartWith(box, Quoted(box.MakeDir("first")), 1);
  QM_STEP(box, r.row != nullptr, "first window");
  std::vector<std::string> expected = {"first"};
  std::string args;
  for (int i = 0; i < 60; ++i) {
    char name[16];
    wsprintfA(name, "many%02d", i);
    expected.push_back(name);
    args += " " + Quoted(box.MakeDir(name));
  }
  box.Start(args);
  std::vector<size_t> seen;
  QM_STEP(box, WaitUntil([&] {
            const size_t n = static_cast<size_t>(SendMessageA(r.row, TCM_GETITEMCOUNT, 0, 0));
            if (seen.empty() || seen.back() != n) seen.push_back(n);
            return n == expected.size();
          }, kStepLimit),
          Describe(r.row));
  EXPECT_EQ(TabItems(r.row).items, expected);
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                          [&](size_t n) { return n > 1 && n < expected.size(); }))
      << "tab counts seen: " << seen.size();
  CloseDriveWindow(box, r.main);
}

TEST(TabsWindow, TabMaxClosesTheLeastRecentlyActivatedTab) {
  Sandbox box("tabs_tabmax");
  PrepareDriveWindow(box, "TabMax=3\r\n");
  const std::string a = box.MakeDir("a"), b = box.MakeDir("b"), c = box.MakeDir("c");
  Running r = StartWith(box, Quoted(a) + " " + Quoted(b) + " " + Quoted(c), 3);
  PostCommand(r.main, 32786);  // b
  PostCommand(r.main, 32787);  // a again: b is now more recent than c, c was never active
  QM_STEP(box, TabsAre(r.row, {"a", "b", "c"}, 0), Describe(r.row));
  QM_STEP(box, SendCarriedText(r.main, qm::UM_OPEN_FOLDER, box.MakeDir("d")), "hand over d");
  QM_STEP(box, TabsAre(r.row, {"a", "b", "d"}, 2), Describe(r.row));
  CloseDriveWindow(box, r.main);
}

// The option is saved at once, so every instance and the next start see it.
TEST(TabsWindow, AlwaysOnTopTogglesTheOptionAndSavesIt) {
  Sandbox box("tabs_topmost");
  const std::string data = PrepareDriveWindow(box, "");
  Running r = StartWith(box, Quoted(box.MakeDir("a")), 1);
  const std::string ini = data + "\\qm.ini";
  PostCommand(r.main, 32917);
  QM_STEP(box, WaitUntil([&] { return IniValue(ini, "Config", "Flag4") == "536870912"; },
                         kStepLimit), "Flag4 bit 29 set and saved");
  PostCommand(r.main, 32917);
  QM_STEP(box, WaitUntil([&] { return IniValue(ini, "Config", "Flag4") == "0"; }, kStepLimit),
          "Flag4 bit 29 cleared and saved");
  CloseDriveWindow(box, r.main);
}


// With one window per drive, a folder of another drive typed into a tab's address bar starts
// that drive's window, and the next one reaches the running one; "すべて閉じる" ends both.
TEST(TabsWindow, AFolderOfAnotherDriveGoesToThatDrivesWindowAndCloseAllEndsBoth) {
  Sandbox box("tabs_other_drive");
  const std::string data = PrepareDriveWindow(box, "");
  const std::string c_root = "C:\\qm_e2e_other_drive";
  RemoveTree(c_root);
  CreateDirectoryA(c_root.c_str(), nullptr);
  CreateDirectoryA((c_root + "\\one").c_str(), nullptr);
  CreateDirectoryA((c_root + "\\two").c_str(), nullptr);
  Running z = StartWith(box, Quoted(box.MakeDir("on z")), 1);
  QM_STEP(box, z.row != nullptr, "drive Z window");
  HWND edit = AddressEditOf(z.main);
  QM_STEP(box, edit != nullptr, "address bar edit field");
  Type(edit, c_root + "\\one");
  HWND c = WaitWindow("QMClassWindowC", "", kStartLimit);
  QM_STEP(box, c != nullptr, "the folder of drive C starts the drive C window");
  HWND c_row = nullptr;
  QM_STEP(box, WaitUntil([&] {
    auto rows = ChildrenByClass(c, "SysTabControl32");
    c_row = rows.empty() ? nullptr : rows[0];
    return c_row && TabItems(c_row).items == std::vector<std::string>{"one"};
  }, kStartLimit), "drive C window shows the folder: " + Describe(c_row));
  EXPECT_EQ(TabItems(z.row).items, std::vector<std::string>{"on z"}) << "Z keeps its own tab";
  Type(edit, c_root + "\\two");
  QM_STEP(box, WaitUntil([&] {
    return TabItems(c_row).items == std::vector<std::string>{"one", "two"};
  }, kStepLimit), "the running drive C window takes the next folder: " + Describe(c_row));
  const DWORD c_pid = ProcessOf(c);
  PostCommand(z.main, 105);
  QM_STEP(box, WaitGone(c, kStepLimit), "drive C window closes");
  QM_STEP(box, WaitGone(z.main, kStepLimit), "drive Z window closes");
  HANDLE hc = OpenProcess(SYNCHRONIZE, FALSE, c_pid);
  if (hc) {
    EXPECT_EQ(WaitForSingleObject(hc, kStepLimit), WAIT_OBJECT_0) << "drive C process ends";
    CloseHandle(hc);
  }
  const std::string ini = data + "\\qm.ini";
  EXPECT_EQ(IniValue(ini, "Drives", "DriveCount"), "2");
  EXPECT_EQ(IniValue(ini, "Drives", "Drive0"), "C:\\");
  EXPECT_EQ(IniValue(ini, "Drives", "Drive1"), "Z:\\");
  RemoveTree(c_root);
}

}  // namespace
