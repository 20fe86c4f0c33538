// The lists under real input: keys, wheel turns and double clicks through SendInput, and drags
// of another program's files over them (the drop target's feedback and where the files go).
#include "drop_support.h"
#include "tests/shortcut_file.h"

namespace {

using namespace qmt;

constexpr int kWheelNotch = 120;

INPUT KeyEvent(WORD vk, bool down) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  return in;
}

// A wheel turn at the point, with `held` (a key, or 0) pressed around it in the same input.
bool Wheel(POINT at, int delta, WORD held = 0) {
  if (!SetCursorPos(at.x, at.y)) return false;
  Sleep(50);
  std::vector<INPUT> events;
  if (held) events.push_back(KeyEvent(held, true));
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.mouseData = static_cast<DWORD>(delta);
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  events.push_back(in);
  if (held) events.push_back(KeyEvent(held, false));
  const bool ok = SendInput(static_cast<UINT>(events.size()), events.data(), sizeof in) ==
                  events.size();
  Sleep(300);
  return ok;
}

int TopRow(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0)); }

// A point inside the list's client area at `fraction` of its height from the top.
POINT ListPoint(HWND list, double fraction) {
  RECT r{};
  GetClientRect(list, &r);
  POINT p{r.right / 3, static_cast<LONG>(r.bottom * fraction)};
  ClientToScreen(list, &p);
  return p;
}

// The keyboard goes to the list, as after a user's click in its empty part.
bool ClickIntoList(HWND main, HWND list) {
  SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetForegroundWindow(main);
  RECT r{};
  GetWindowRect(list, &r);
  MouseClick({r.right - 30, r.bottom - 30}, false);
  return WaitUntil([&] { return FocusOfThread(main) == list; }, kStepLimit);
}

// The recorder's log of starts and drops, once it holds `wanted`.
std::string RecorderLogWith(Sandbox& box, const std::string& log, const std::string& wanted) {
  std::string text;
  WaitUntil([&] { return box.ReadFile(log, &text) && text.find(wanted) != std::string::npos; },
            kStepLimit * 2);
  return text;
}

TEST(ListInput, BackspaceGoesUpAndTheWheelChangesTabsOverTheTabRowOnly) {
  Sandbox box("list_keys_wheel");
  PrepareDriveWindow(box, "");
  const std::string many = box.MakeDir("many"), inner = box.MakeDir("up\\down");
  for (int i = 0; i < 120; ++i) MakeEmptyFile(many + "\\f" + std::to_string(1000 + i) + ".txt");
  box.WriteFile(inner + "\\in.txt", "i");
  Running r = StartWith(box, Quoted(inner) + " " + Quoted(many), 2);
  QM_STEP(box, r.row != nullptr, "two tabs");

  // The wheel over the tab row: towards the user the next tab, away from the user the previous.
  const int first = TabItems(r.row).selected;
  POINT tab{};
  QM_STEP(box, TabItemCentre(r.row, first, &tab), "a point on the tab row");
  QM_STEP(box, ClickIntoList(r.main, ShownList(r.main)), "the list has the keyboard");
  QM_STEP(box, Wheel(tab, -kWheelNotch), "wheel towards the user over the tab row");
  EXPECT_TRUE(WaitUntil([&] { return TabItems(r.row).selected == 1 - first; }, kStepLimit))
      << "the next tab:" << Describe(r.row);
  QM_STEP(box, Wheel(tab, kWheelNotch), "wheel away from the user over the tab row");
  EXPECT_TRUE(WaitUntil([&] { return TabItems(r.row).selected == first; }, kStepLimit))
      << "the previous tab:" << Describe(r.row);

  // Over the list of the many files: Ctrl held, nothing moves; without it the list scrolls.
  const auto show_many = [&] {
    return RowOf(ShownList(r.main), "f1000.txt") >= 0;
  };
  if (!show_many()) PostCommand(r.main, CMD_TAB_NEXT);
  QM_STEP(box, WaitUntil(show_many, kStepLimit), "the tab of many files:" << Describe(r.row));
  HWND list = ShownList(r.main);
  QM_STEP(box, ClickIntoList(r.main, list), "its list has the keyboard");
  const int selected = TabItems(r.row).selected;
  const POINT middle = ListPoint(list, 0.5);
  Sleep(300);
  const int top = TopRow(list);
  QM_STEP(box, Wheel(middle, -kWheelNotch, VK_CONTROL), "Ctrl and the wheel");
  Wheel(middle, -kWheelNotch, VK_CONTROL);
  EXPECT_EQ(TopRow(list), top) << "Ctrl and the wheel over the list do nothing";
  EXPECT_EQ(TabItems(r.row).selected, selected) << "nor change tabs";
  QM_STEP(box, Wheel(middle, -kWheelNotch), "the wheel alone");
  EXPECT_TRUE(WaitUntil([&] { return TopRow(list) > top; }, kStepLimit)) << "scrolls the list";

  // Backspace, pressed on the keyboard, goes up.
  QM_STEP(box, TabItemCentre(r.row, 1 - selected, &tab) && MouseClick(tab, false),
          "back to the inner folder's tab");
  QM_STEP(box, WaitUntil([&] { return RowOf(ShownList(r.main), "in.txt") >= 0; }, kStepLimit),
          "it shows in.txt:" << DescribeRows(r.main));
  QM_STEP(box, ClickIntoList(r.main, ShownList(r.main)), "its list has the keyboard");
  QM_STEP(box, PressKey(VK_BACK), "Backspace");
  EXPECT_TRUE(NamesBecome(r.main, {"down"})) << "the parent folder shows:" << DescribeRows(r.main);
  CloseDriveWindow(box, r.main);
}

TEST(ListInput, ADoubleClickOnAFolderRowOpensIt) {
  Sandbox box("list_double_click");
  PrepareDriveWindow(box, "");
  const std::string top = box.MakeDir("top");
  box.MakeDir("top\\inside");
  box.WriteFile(top + "\\inside\\deep.txt", "d");
  box.WriteFile(top + "\\beside.txt", "b");
  Running r = StartWith(box, Quoted(top), 1);
  QM_STEP(box, r.row != nullptr, "one tab");
  HWND list = ShownList(r.main);
  QM_STEP(box, WaitUntil([&] { return RowOf(list, "inside") >= 0; }, kStepLimit), "rows");
  POINT p{};
  QM_STEP(box, RowCentre(list, RowOf(list, "inside"), &p), "the folder row");
  SetWindowPos(r.main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  QM_STEP(box, MouseClick(p, false) && MouseClick(p, false), "a double click");
  EXPECT_TRUE(WaitUntil([&] { return RowOf(ShownList(r.main), "deep.txt") >= 0; }, kStepLimit))
      << "the folder opens:" << DescribeRows(r.main);
  CloseDriveWindow(box, r.main);
}

TEST(ListInput, ADragOverTheLowerTenthOfADetailsViewScrollsItAndTheMiddleDoesNot) {
  Sandbox box("list_drag_scroll");
  PrepareDriveWindow(box, "ScrollSize=20\r\n");
  const std::string many = box.MakeDir("many"), out = box.MakeDir("out");
  for (int i = 0; i < 150; ++i) MakeEmptyFile(many + "\\f" + std::to_string(1000 + i) + ".txt");
  box.WriteFile(out + "\\x.txt", "x");
  Running r = StartWith(box, Quoted(many), 1);
  QM_STEP(box, r.row != nullptr, "one tab");
  HWND list = ShownList(r.main);
  QM_STEP(box, WaitUntil([&] { return RowOf(list, "f1149.txt") >= 0; }, kStepLimit), "rows");
  SetWindowPos(r.main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Given up over the middle: no scrolling.
  ForeignDrag(ListPoint(list, 0.5), {out + "\\x.txt"}, 20, true);
  EXPECT_EQ(TopRow(list), 0) << "the middle of the list does not scroll";
  // Over the lower tenth it scrolls down, and nothing is dropped.
  ForeignDrag(ListPoint(list, 0.96), {out + "\\x.txt"}, 20, true);
  EXPECT_GT(TopRow(list), 0) << "the lower tenth scrolls";
  EXPECT_TRUE(Exists(out + "\\x.txt"));
  EXPECT_FALSE(Exists(many + "\\x.txt"));
  CloseDriveWindow(box, r.main);
}

TEST(ListInput, FilesDroppedOnAProgramRowStartItAndOnAFolderShortcutGoIntoTheFolder) {
  Sandbox box("list_drop_rows");
  PrepareDriveWindow(box, "");
  const std::string here = box.MakeDir("here"), out = box.MakeDir("out");
  const std::string target = box.MakeDir("target");
  const std::string built = WinPath(std::getenv("QM_EXE"));
  const std::string tool = here + "\\tool.exe";
  QM_STEP(box,
          CopyFileA((built.substr(0, built.find_last_of('\\')) + "\\qmrec.exe").c_str(),
                    tool.c_str(), FALSE),
          "the recorder stands in for a program");
  {
    qmtest::Ole ole;
    QM_STEP(box, qmtest::MakeShortcut(here + "\\to target.lnk", target), "a shortcut to a folder");
  }
  box.WriteFile(here + "\\plain.txt", "p");
  box.WriteFile(here + "\\site.url", "[InternetShortcut]\r\nURL=http://example.invalid/\r\n");
  box.WriteFile(out + "\\e.txt", "e");
  box.WriteFile(out + "\\a b.txt", "ab");
  box.WriteFile(out + "\\c.txt", "c");
  box.WriteFile(out + "\\d.txt", "d");
  Running r = StartWith(box, Quoted(here), 1);
  QM_STEP(box, r.row != nullptr, "one tab");
  HWND list = ShownList(r.main);
  QM_STEP(box, WaitUntil([&] { return RowOf(list, "tool.exe") >= 0; }, kStepLimit),
          "rows:" << DescribeRows(r.main));
  SetWindowPos(r.main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // On the shortcut to a folder: the files go into that folder.
  POINT p{};
  const int link_row = RowOf(list, "to target.lnk") >= 0 ? RowOf(list, "to target.lnk")
                                                         : RowOf(list, "to target");
  QM_STEP(box, RowCentre(list, link_row, &p, LVIR_SELECTBOUNDS), "the shortcut row");
  ForeignDrag(p, {out + "\\c.txt"});
  EXPECT_TRUE(ExistsSoon(target + "\\c.txt")) << "into the shortcut's folder";
  EXPECT_TRUE(GoneSoon(out + "\\c.txt")) << "moved, one drive";
  EXPECT_FALSE(Exists(here + "\\c.txt")) << "not into the list's own folder";

  // An Internet shortcut is a drop target that does nothing with the files.
  const int url_row = RowOf(list, "site.url") >= 0 ? RowOf(list, "site.url") : RowOf(list, "site");
  QM_STEP(box, RowCentre(list, url_row, &p, LVIR_SELECTBOUNDS), "Internet shortcut row");
  EXPECT_EQ(ForeignDrag(p, {out + "\\d.txt"}), 0u) << "nothing is moved";
  Sleep(800);
  EXPECT_TRUE(Exists(out + "\\d.txt")) << "an Internet shortcut takes nothing";
  EXPECT_FALSE(Exists(here + "\\d.txt"));
  // A plain file is no target: the files go into the list's folder.
  QM_STEP(box, RowCentre(list, RowOf(list, "plain.txt"), &p, LVIR_SELECTBOUNDS), "plain row");
  ForeignDrag(p, {out + "\\e.txt"});
  EXPECT_TRUE(ExistsSoon(here + "\\e.txt")) << "into the folder the list shows";

  // On the program: it starts with the dropped names, and nothing is transferred.
  QM_STEP(box, RowCentre(list, RowOf(list, "tool.exe"), &p, LVIR_SELECTBOUNDS), "program row");
  const DWORD effect = ForeignDrag(p, {out + "\\a b.txt"});
  const std::string log = RecorderLogWith(box, tool + ".log", "a b.txt");
  EXPECT_NE(log.find("\"" + out + "\\a b.txt\""), std::string::npos)
      << "the program starts with the quoted name:\n" << log;
  EXPECT_EQ(effect, 0u) << "the source is told nothing was moved";
  EXPECT_TRUE(Exists(out + "\\a b.txt"));
  EXPECT_FALSE(Exists(here + "\\a b.txt"));
  CloseDriveWindow(box, r.main);
}

TEST(ListInput, TheInactivePaneBecomesActiveUnderADragAndUnderAClick) {
  Sandbox box("list_drag_pane");
  PrepareDriveWindow(box, "");
  const std::string left = box.MakeDir("left"), right = box.MakeDir("right");
  const std::string out = box.MakeDir("out");
  box.WriteFile(left + "\\l.txt", "l");
  box.WriteFile(right + "\\r.txt", "r");
  box.WriteFile(out + "\\x.txt", "x");
  TwoPanes t = SplitWith(box, left, right, "l.txt", "r.txt");
  QM_STEP(box, t.from && t.to, "two panes:" << DescribeRows(t.main));
  HWND row = TabRowOf(t.main);
  SetWindowPos(t.main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The current tab (the active pane's) is the tab row's selected one, named by its folder.
  const auto active_folder = [&] {
    const TabRow tabs = TabItems(row);
    return tabs.selected < 0 ? std::string() : Utf8(tabs.items[tabs.selected]);
  };
  // Whichever list is inactive, a drag that only passes over it makes its pane the active one.
  for (int round = 0; round < 2; ++round) {
    const bool left_active = active_folder() == "left";
    HWND inactive = left_active ? t.to : t.from;
    const std::string wanted = left_active ? "right" : "left";
    ForeignDrag(EmptySpot(inactive), {out + "\\x.txt"}, 6, true);
    EXPECT_TRUE(WaitUntil([&] { return active_folder() == wanted; }, kStepLimit))
        << "round " << round << ": the pane under the drag is active:" << Describe(row);
  }
  EXPECT_TRUE(Exists(out + "\\x.txt")) << "a drag given up drops nothing";
  // A press of the mouse on the inactive pane's list makes it the active one as well.
  for (int round = 0; round < 2; ++round) {
    const bool left_active = active_folder() == "left";
    const std::string wanted = left_active ? "right" : "left";
    QM_STEP(box, MouseClick(EmptySpot(left_active ? t.to : t.from), false), "a click");
    EXPECT_TRUE(WaitUntil([&] { return active_folder() == wanted; }, kStepLimit))
        << "click " << round << ": the pane clicked is active:" << Describe(row);
  }
  CloseDriveWindow(box, t.main);
}

}  // namespace
