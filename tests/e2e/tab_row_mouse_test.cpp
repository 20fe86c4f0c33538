// The tab row under the mouse (dragging tabs, the tab menu), tab icons and the folder selected
// after going up, driven from outside with real mouse input.
#include "tab_window_support.h"

#include "core/messages.h"

namespace {

using namespace qmt;

constexpr unsigned kManualOrder = 0x8;
constexpr unsigned kPerFolderStyles = 1u << 19;
constexpr unsigned kTabIcons = 1u << 27;
constexpr unsigned kZipEnabled = 1u << 12;
constexpr unsigned kLockMarks = 1u << 15;
constexpr unsigned kSelectPrevious = 1u << 1;
constexpr unsigned kNeverTwice = 1u << 30;
constexpr unsigned kCmdUp = 32801;
constexpr unsigned kCmdLock = 32918;

std::string Config(unsigned flag, const std::string& more = "") {
  return "Flag=" + std::to_string(flag) + "\r\n" + more;
}

POINT TabCentre(HWND row, int index) {
  POINT p{-1, -1};
  TabItemCentre(row, index, &p);
  return p;
}

// A visible popup menu window of the process, or null.
HWND VisibleMenu(DWORD pid) {
  HWND w = nullptr;
  while ((w = FindWindowExA(nullptr, w, "#32768", nullptr)) != nullptr)
    if (IsWindowVisible(w) && ProcessOf(w) == pid) return w;
  return nullptr;
}

HWND RightClickTab(HWND row, int index) {
  const DWORD pid = ProcessOf(row);
  if (!MouseClick(TabCentre(row, index), true)) return nullptr;
  HWND menu = nullptr;
  WaitUntil([&] { return (menu = VisibleMenu(pid)) != nullptr; }, kStepLimit);
  return menu;
}

// Picks an item of an open menu by its mnemonic, the way the keyboard does.
void ChooseByKey(HWND menu, char key) { PostMessageA(menu, WM_CHAR, key, 0); }

TEST(TabRowMouse, DraggingATabMovesItOnlyWhereTheOrderAndStyleAllowIt) {
  struct Case {
    const char* what; unsigned flag; const char* style; int from, to;
    std::vector<std::string> order; int selected;
  };
  const Case cases[] = {
      {"manual order, buttons: the first tab onto the third", kFlagDefault | kManualOrder,
       "TAB_FLT", 0, 2, {"b", "c", "a"}, 2},
      {"manual order, buttons: a tab that was not selected", kFlagDefault | kManualOrder,
       "TAB_BTN", 2, 0, {"c", "a", "b"}, 0},
      {"automatic order refuses", kFlagDefault, "TAB_FLT", 0, 2, {"a", "b", "c"}, 0},
      // Plain tabs select the pressed tab on the press: only the selected one can be dragged.
      {"plain tabs, the selected tab", kFlagDefault | kManualOrder, "TAB_NOR", 0, 2,
       {"b", "c", "a"}, 2},
      {"plain tabs, another tab", kFlagDefault | kManualOrder, "TAB_NOR", 1, 2,
       {"a", "b", "c"}, 1},
  };
  for (const Case& c : cases) {
    Sandbox box("tabs_drag");
    PrepareDriveWindow(box, Config(c.flag, std::string("TabStyle=") + c.style + "\r\n"));
    const std::string a = box.MakeDir("a"), b = box.MakeDir("b"), cc = box.MakeDir("c");
    Running r = StartWith(box, Quoted(a) + " " + Quoted(b) + " " + Quoted(cc), 3);
    QM_STEP(box, TabsAre(r.row, {"a", "b", "c"}, 0), c.what << ": " << Describe(r.row));
    const POINT from = TabCentre(r.row, c.from), to = TabCentre(r.row, c.to);
    QM_STEP(box, from.x >= 0 && to.x >= 0, c.what << ": tab rectangles");
    QM_STEP(box, MouseDrag(from, to), c.what << ": mouse input accepted");
    QM_STEP(box, TabsAre(r.row, c.order, c.selected), c.what << ": " << Describe(r.row));
    // The drag is over: the program no longer says it drags.
    DWORD_PTR dragging = 1;
    SendMessageTimeoutA(r.main, qm::UM_IS_DRAGGING, 0, 0, SMTO_ABORTIFHUNG, kStepLimit,
                        &dragging);
    EXPECT_EQ(dragging, 0u) << c.what;
    // The title follows the current tab wherever it went.
    EXPECT_EQ(WindowTitle(r.main),
              box.root() + "\\" + c.order[static_cast<size_t>(c.selected)] + "\\*.*  [Quillmark]")
        << c.what;
    CloseDriveWindow(box, r.main);
  }
}

TEST(TabRowMouse, RightClickOpensTheTabMenuForTheTabUnderThePointer) {
  Sandbox box("tabs_menu");
  // Folder lock needs per-folder styles, one of the window's own bits kept in its state file.
  PrepareDriveWindow(box, Config(kFlagDefault | kManualOrder), Config(kPerFolderStyles));
  const std::string a = box.MakeDir("a"), b = box.MakeDir("b"), c = box.MakeDir("c");
  Running r = StartWith(box, Quoted(a) + " " + Quoted(b) + " " + Quoted(c), 3);
  QM_STEP(box, TabsAre(r.row, {"a", "b", "c"}, 0), Describe(r.row));

  // "フォルダロック(&O)" of the menu opened on the second tab locks that tab's folder (and the
  // tab with it), not the current tab's.
  HWND menu = RightClickTab(r.row, 1);
  QM_STEP(box, menu != nullptr, "a menu opens on the right click on the second tab");
  ChooseByKey(menu, 'o');
  QM_STEP(box, WaitUntil([&] { return VisibleMenu(ProcessOf(r.row)) == nullptr; }, kStepLimit),
          "the menu closes");
  QM_STEP(box, TabsAre(r.row, {"a", "b*", "c"}, 0), "b folder-locked: " + Describe(r.row));
  EXPECT_EQ(TabItems(r.row).highlighted, (std::vector<bool>{false, true, false}));
  menu = RightClickTab(r.row, 1);
  QM_STEP(box, menu != nullptr, "the menu opens on the second tab again");
  ChooseByKey(menu, 'o');
  QM_STEP(box, TabsAre(r.row, {"a", "b", "c"}, 0), "folder lock off again: " + Describe(r.row));
  menu = RightClickTab(r.row, 1);  // the tab lock stays: turn it off as well
  QM_STEP(box, menu != nullptr, "the menu opens on the second tab a third time");
  ChooseByKey(menu, 'k');
  QM_STEP(box, WaitUntil([&] { return TabItems(r.row).highlighted == std::vector<bool>{
                                   false, false, false}; }, kStepLimit),
          "no tab locked");

  // "タブロック(&K)" of the menu opened on the third tab locks that tab, not the current one.
  menu = RightClickTab(r.row, 2);
  QM_STEP(box, menu != nullptr, "a menu opens on the right click");
  ChooseByKey(menu, 'k');
  QM_STEP(box, WaitGone(menu, kStepLimit) || !IsWindowVisible(menu), "the menu closes");
  QM_STEP(box, WaitUntil([&] { return TabItems(r.row).highlighted == std::vector<bool>{
                                   false, false, true}; }, kStepLimit),
          "the third tab is locked (highlighted)");
  EXPECT_EQ(TabItems(r.row).selected, 0);

  // On the first tab "このタブより左を閉じる(&L)" is greyed: its key does nothing.
  menu = RightClickTab(r.row, 0);
  QM_STEP(box, menu != nullptr, "the menu opens on the first tab");
  ChooseByKey(menu, 'l');
  EXPECT_FALSE(WaitUntil([&] { return TabItems(r.row).items.size() != 3; }, 1500))
      << "a greyed item ran: " << Describe(r.row);
  if (IsWindowVisible(menu)) PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  QM_STEP(box, WaitUntil([&] { return VisibleMenu(ProcessOf(r.row)) == nullptr; }, kStepLimit),
          "Escape closes the menu");

  // On the third tab it closes the tabs to its left; the locked third tab stays.
  menu = RightClickTab(r.row, 2);
  QM_STEP(box, menu != nullptr, "the menu opens on the third tab again");
  ChooseByKey(menu, 'l');
  QM_STEP(box, TabsAre(r.row, {"c"}, 0), "left of the third tab closed: " + Describe(r.row));
  CloseDriveWindow(box, r.main);
}

TEST(TabRowIcons, TabsShowTheFolderAndLockImagesOnlyWithTheOption) {
  struct Case { const char* what; unsigned flag2, flag5; std::vector<int> images; };
  const Case cases[] = {
      {"icons, lock marks", kTabIcons, kLockMarks, {1, 0}},
      {"icons, lock marks, compressed folders in use", kTabIcons | kZipEnabled, kLockMarks,
       {8, 0}},
      {"icons, locked tab highlighted instead", kTabIcons, 0, {0, 0}},
      {"no icons", 0, kLockMarks, {-1, -1}},
  };
  for (const Case& c : cases) {
    Sandbox box("tabs_icons");
    PrepareDriveWindow(box, Config(kFlagDefault, "Flag2=" + std::to_string(c.flag2) + "\r\nFlag5=" +
                                                          std::to_string(c.flag5) + "\r\n"));
    Running r = StartWith(box, Quoted(box.MakeDir("a")) + " " + Quoted(box.MakeDir("b")), 2);
    QM_STEP(box, TabsAre(r.row, {"a", "b"}, 0) || TabsAre(r.row, {"[a]", "b"}, 0),
            Describe(r.row));
    PostCommand(r.main, kCmdLock);  // the first tab
    QM_STEP(box, WaitUntil([&] { return TabItems(r.row).images == c.images; }, kStepLimit),
            c.what);
    if (c.flag2 == 0) {
      // Another instance turns icons on, then off again.
      SendMessageA(r.main, qm::UM_SET_FLAG2, 0, kTabIcons);
      EXPECT_EQ(TabItems(r.row).images, (std::vector<int>{1, 0})) << "icons turned on";
      SendMessageA(r.main, qm::UM_SET_FLAG2, 0, 0);
      EXPECT_EQ(TabItems(r.row).images, (std::vector<int>{-1, -1})) << "icons turned off";
    }
    CloseDriveWindow(box, r.main);
  }
}

TEST(PreviousFolder, GoingUpSelectsTheFolderLeftWithTheOptionOnly) {
  struct Case {
    const char* what; unsigned flag, flag3, flag5; bool parent_tab_open;
    bool selects;
  };
  const Case cases[] = {
      {"same tab", kFlagDefault | kSameTab, 0, kSelectPrevious, false, true},
      {"same tab, option off", kFlagDefault | kSameTab, 0, 0, false, false},
      {"new tab", kFlagDefault, 0, kSelectPrevious, false, true},
      // The parent is shown already and may not open twice: its tab is activated.
      {"existing tab", kFlagDefault, kNeverTwice, kSelectPrevious, true, true},
  };
  for (const Case& c : cases) {
    Sandbox box("tabs_previous");
    PrepareDriveWindow(box, Config(c.flag, "Flag3=" + std::to_string(c.flag3) + "\r\nFlag5=" +
                                               std::to_string(c.flag5) + "\r\n"));
    const std::string parent = box.MakeDir("up");
    for (const char* n : {"0first", "1second", "b", "c"}) box.MakeDir(std::string("up\\") + n);
    std::string args = Quoted(parent + "\\b");
    if (c.parent_tab_open) args += " " + Quoted(parent);
    Running r = StartWith(box, args, c.parent_tab_open ? 2 : 1);
    // With the parent open too, automatic order puts it first: b stays current.
    QM_STEP(box, r.row != nullptr && TabsAre(r.row, c.parent_tab_open ? Names{"up", "b"}
                                                                      : Names{"b"},
                                             c.parent_tab_open ? 1 : 0),
            c.what << ": " << Describe(r.row));
    PostCommand(r.main, kCmdUp);
    QM_STEP(box, WaitUntil([&] {
              const TabRow t = TabItems(r.row);
              return t.selected >= 0 && t.selected < static_cast<int>(t.items.size()) &&
                     t.items[t.selected] == "up";
            }, kStepLimit), std::string(c.what) + ": up is current: " + Describe(r.row));
    HWND list = nullptr;
    QM_STEP(box, WaitUntil([&] {
              list = ShownList(r.main);
              return list && ListViewRows(list).size() == 4;
            }, kStepLimit), std::string(c.what) + ": the parent is listed");
    const auto rows = ListViewRows(list);
    int b_row = -1;
    for (size_t i = 0; i < rows.size(); ++i)
      if (!rows[i].empty() && rows[i][0] == "b") b_row = static_cast<int>(i);
    QM_STEP(box, b_row > 0, std::string(c.what) + ": rows" + DescribeRows(r.main));
    if (c.selects) {
      QM_STEP(box, WaitUntil([&] { return ListSelectedRows(list) == std::vector<int>{b_row}; },
                             kStepLimit), std::string(c.what) + ": b is selected");
      EXPECT_EQ(ListFocusedRow(list), b_row) << c.what;
    } else {
      EXPECT_FALSE(WaitUntil([&] { return !ListSelectedRows(list).empty(); }, 1000)) << c.what;
    }
    CloseDriveWindow(box, r.main);
  }
}

}  // namespace
