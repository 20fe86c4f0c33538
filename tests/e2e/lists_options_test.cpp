// The open lists of the running program as the user changes how they look: the size header under
// the sort arrow, check boxes switched by another instance, the hide options that act on the rows
// in place, and the shell's own folder icons.
#include "e2e_windows.h"

#include "core/messages.h"
#include "tests/shortcut_file.h"

#include <windows.h>
#include <commctrl.h>

namespace {

using namespace qmt;

HWND HeaderOf(HWND list) { return reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)); }

// The middle of a column's header on the screen, from the columns' widths (in column order).
POINT HeaderCentre(HWND list, int column) {
  RECT header{};
  GetWindowRect(HeaderOf(list), &header);
  int left = header.left;
  for (int c = 0; c < column; ++c)
    left += static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, c, 0));
  const int width = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, column, 0));
  return POINT{left + width / 2, (header.top + header.bottom) / 2};
}

// Clicks on the size header sort by size, up and down, and the header keeps its text on the
// right with the arrow; the name header, clicked last, is left-aligned again with the arrow.
TEST(ListsOptions, TheSizeHeaderStaysRightAlignedUnderTheArrow) {
  Sandbox box("lists_header");
  PrepareDriveWindow(box, "");
  const std::string dir = box.MakeDir("shown");
  MakeFile(dir + "\\big", 300);
  MakeFile(dir + "\\small", 10);
  HWND main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, NamesBecome(main, {"big", "small"}), "rows" << DescribeRows(main));
  HWND list = ShownList(main);
  struct Click {
    int column;
    Names rows;
    int arrow;  // the column that shows the arrow
  };
  const Click clicks[] = {
      {1, {"small", "big"}, 1},
      {1, {"big", "small"}, 1},
      {0, {"big", "small"}, 0},
  };
  // Wide enough that text on the left and text on the right look different.
  SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, 200);
  for (const Click& click : clicks) {
    SCOPED_TRACE(click.column);
    // A second click within the double-click time would be a double click on the header.
    Sleep(GetDoubleClickTime() + 100);
    QM_STEP(box, MouseClick(HeaderCentre(list, click.column), false), "header click");
    QM_STEP(box, NamesBecome(main, click.rows), "sorted" << DescribeRows(main));
    QM_STEP(box, WaitUntil([&] { return (HeaderItemFormat(list, click.arrow) & HDF_IMAGE) != 0; },
                           kStepLimit),
            "the arrow moved");
    for (int c = 0; c < 5; ++c) {
      const int format = HeaderItemFormat(list, c);
      ASSERT_NE(format, -1) << c;
      EXPECT_EQ(format & HDF_JUSTIFYMASK, c == 1 ? HDF_RIGHT : HDF_LEFT) << "column " << c;
      EXPECT_EQ((format & HDF_IMAGE) != 0, c == click.arrow) << "column " << c;
    }
  }
  CloseDriveWindow(box, main);
}


// The state image a list shows in front of a row: 0 none, 1 an empty box, 2 a ticked one.
int StateImageOf(HWND list, int row) {
  return static_cast<int>((SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) &
                           LVIS_STATEIMAGEMASK) >> 12);
}

bool HasCheckBoxes(HWND list) {
  return (SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES) != 0;
}

// Check boxes switched by another instance reach every open list, shown or not: the boxes come
// and go, a box ticked with the mouse counts as the selection, and switching them off and on
// again leaves no tick behind.
TEST(ListsOptions, CheckBoxesFromAnotherInstanceReachTheOpenLists) {
  Sandbox box("lists_checkboxes");
  PrepareDriveWindow(box, "");
  const std::string one = box.MakeDir("one");
  const std::string two = box.MakeDir("two");
  for (const std::string& dir : {one, two}) {
    MakeFile(dir + "\\a.txt", 1);
    MakeFile(dir + "\\b.txt", 2);
  }
  HWND main = StartShowing(box, Quoted(one) + " " + Quoted(two));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, WaitUntil([&] { return TabLists(main).size() == 2; }, kStepLimit), "two lists");
  QM_STEP(box, NamesBecome(main, {"a.txt", "b.txt"}), "rows" << DescribeRows(main));
  HWND shown = ShownList(main);
  const std::vector<HWND> lists = TabLists(main);
  QM_STEP(box, WaitUntil([&] {
            for (HWND list : lists)
              if (SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) != 2) return false;
            return true;
          }, kStepLimit),
          "both lists listed");
  struct Step {
    LPARAM flag4;
    bool boxes;
    int image;  // of every row of every list
    const char* what;
  };
  const Step steps[] = {
      {0, false, 0, "fresh settings: no boxes"},
      {0x10000000, true, 1, "switched on: empty boxes"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    SendMessageA(main, qm::UM_SET_FLAG4, 0, step.flag4);
    for (HWND list : lists) {
      const char* which = list == shown ? "shown" : "hidden";
      EXPECT_EQ(HasCheckBoxes(list), step.boxes) << which;
      for (int row = 0; row < 2; ++row) EXPECT_EQ(StateImageOf(list, row), step.image) << which;
    }
  }
  // A user ticks the first row's box.
  RECT bounds{};
  QM_STEP(box, ListItemRect(shown, 0, LVIR_BOUNDS, &bounds), "row rectangle");
  POINT at{bounds.left + 8, (bounds.top + bounds.bottom) / 2};
  ClientToScreen(shown, &at);
  QM_STEP(box, MouseClick(at, false), "click on the box");
  QM_STEP(box, WaitUntil([&] { return StateImageOf(shown, 0) == 2; }, kStepLimit), "ticked");
  EXPECT_EQ(StateImageOf(shown, 1), 1);
  const std::string type_prefix = Ansi("種類: ");
  QM_STEP(box, WaitUntil([&] {
            const auto parts = StatusTexts(StatusBarOf(main));
            return !parts.empty() && parts[0].rfind(type_prefix, 0) == 0;
          }, kStepLimit),
          "the ticked row is the selection: " << Utf8(StatusTexts(StatusBarOf(main))[0]));

  SendMessageA(main, qm::UM_SET_FLAG4, 0, 0);
  for (HWND list : lists) {
    EXPECT_FALSE(HasCheckBoxes(list));
    for (int row = 0; row < 2; ++row) EXPECT_EQ(StateImageOf(list, row), 0);
  }
  QM_STEP(box, WaitUntil([&] {
            const auto parts = StatusTexts(StatusBarOf(main));
            return !parts.empty() && parts[0] == Ansi("2 個のオブジェクト");
          }, kStepLimit),
          "no ticks count any more: " << Utf8(StatusTexts(StatusBarOf(main))[0]));
  SendMessageA(main, qm::UM_SET_FLAG4, 0, 0x10000000);
  EXPECT_TRUE(HasCheckBoxes(shown));
  EXPECT_EQ(StateImageOf(shown, 0), 1) << "the tick went with the boxes";
  CloseDriveWindow(box, main);
}

// The middle of a row's name on the screen.
POINT RowCentre(HWND list, int row) {
  RECT label{};
  ListItemRect(list, row, LVIR_LABEL, &label);
  POINT at{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
  ClientToScreen(list, &at);
  return at;
}

std::string CountText(HWND main) {
  const auto parts = StatusTexts(StatusBarOf(main));
  return parts.empty() ? std::string() : parts[0];
}

// Hiding shortcut extensions and showing them again renames the rows where they are: the
// selection made with the mouse stays, and a file that appeared behind the program's back in a
// tab it does not watch (a hidden tab) is not listed, as a new listing would.
TEST(ListsOptions, ShortcutExtensionsRenameTheRowsInPlace) {
  qmtest::Ole ole;
  Sandbox box("lists_shortcut_names");
  PrepareDriveWindow(box, "");
  const std::string one = box.MakeDir("one");
  const std::string two = box.MakeDir("two");
  MakeFile(one + "\\a.txt", 1);
  MakeFile(one + "\\b.txt", 2);
  MakeFile(two + "\\c.txt", 3);
  QM_STEP(box, qmtest::MakeShortcut(one + "\\link.lnk", one + "\\a.txt"), "shortcut");
  QM_STEP(box, qmtest::MakeShortcut(two + "\\other.lnk", two + "\\c.txt"), "shortcut");
  HWND main = StartShowing(box, Quoted(one) + " " + Quoted(two));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, WaitUntil([&] { return TabLists(main).size() == 2; }, kStepLimit), "two lists");
  QM_STEP(box, NamesBecome(main, {"a.txt", "b.txt", "link.lnk"}), "rows" << DescribeRows(main));
  HWND shown = ShownList(main);
  HWND hidden = TabLists(main)[0] == shown ? TabLists(main)[1] : TabLists(main)[0];
  QM_STEP(box,
          WaitUntil([&] { return NamesOf(hidden) == Names{"c.txt", "other.lnk"}; }, kStepLimit),
          "the other tab's rows");
  Sleep(GetDoubleClickTime() + 100);
  QM_STEP(box, MouseClick(RowCentre(shown, 1), false), "click on b.txt");
  QM_STEP(box,
          WaitUntil([&] { return ListSelectedRows(shown) == std::vector<int>{1}; }, kStepLimit),
          "b.txt selected");
  MakeFile(two + "\\new.txt", 4);

  struct Step {
    LPARAM flag;
    Names shown, hidden;
  };
  const Step steps[] = {
      {kFlagDefault | 0x8000000, {"a.txt", "b.txt", "link"}, {"c.txt", "other"}},
      {kFlagDefault, {"a.txt", "b.txt", "link.lnk"}, {"c.txt", "other.lnk"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.flag);
    SendMessageA(main, qm::UM_SET_FLAG, 0, step.flag);
    QM_STEP(box, NamesBecome(main, step.shown), "shown rows" << DescribeRows(main));
    EXPECT_EQ(ListSelectedRows(shown), std::vector<int>{1});
    // Long enough for a listing of two rows to have been taken over.
    Sleep(500);
    EXPECT_EQ(NamesOf(hidden), step.hidden);
    EXPECT_EQ(ListSelectedRows(shown), std::vector<int>{1});
  }
  CloseDriveWindow(box, main);
}

// Hide hidden switched on by another instance takes the hidden rows out at once; the rows that
// stay keep their selection (made with a click and the select-and-next command), and the count
// follows.
TEST(ListsOptions, HidingRowsKeepsTheSelectionOfTheRowsThatStay) {
  Sandbox box("lists_hide_selection");
  PrepareDriveWindow(box, "");
  const std::string dir = box.MakeDir("shown");
  MakeFile(dir + "\\a", 1);
  MakeFile(dir + "\\b", 2, FILE_ATTRIBUTE_HIDDEN);
  MakeFile(dir + "\\c", 3);
  MakeFile(dir + "\\d", 4);
  HWND main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, NamesBecome(main, {"a", "b", "c", "d"}), "rows" << DescribeRows(main));
  HWND list = ShownList(main);
  Sleep(GetDoubleClickTime() + 100);
  QM_STEP(box, MouseClick(RowCentre(list, 0), false), "click on a");
  // "Select and move to the next item", three times: a, b and c.
  for (int i = 0; i < 3; ++i) PostCommand(main, 40255);
  QM_STEP(box, WaitUntil([&] { return ListSelectedRows(list) == std::vector<int>{0, 1, 2}; },
                         kStepLimit),
          "a to c selected");
  QM_STEP(box, WaitUntil([&] { return CountText(main) == Ansi("3 個のオブジェクトを選択"); },
                         kStepLimit),
          "three selected: " << Utf8(CountText(main)));

  SendMessageA(main, qm::UM_SET_FLAG, 0, kFlagDefault | 0x800);
  QM_STEP(box, NamesBecome(main, {"a", "c", "d"}), "b hidden" << DescribeRows(main));
  EXPECT_EQ(ListSelectedRows(list), (std::vector<int>{0, 1}));
  EXPECT_EQ(CountText(main), Ansi("2 個のオブジェクトを選択"));
  CloseDriveWindow(box, main);
}

// A folder whose desktop.ini names an icon shows that icon in the running program; a plain folder
// beside it keeps the shell's folder icon.
TEST(ListsOptions, AFolderWithItsOwnIconShowsIt) {
  Sandbox box("lists_folder_icons");
  PrepareDriveWindow(box, "");
  const std::string dir = box.MakeDir("shown");
  const std::string custom = box.MakeDir("shown\\custom");
  box.MakeDir("shown\\plain");
  const std::string ini = custom + "\\desktop.ini";
  const std::string icon_file = box.exe();
  WritePrivateProfileStringA(".ShellClassInfo", "IconFile", icon_file.c_str(), ini.c_str());
  WritePrivateProfileStringA(".ShellClassInfo", "IconIndex", "0", ini.c_str());
  SetFileAttributesA(custom.c_str(), FILE_ATTRIBUTE_READONLY);
  HWND main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, NamesBecome(main, {"custom", "plain"}), "rows" << DescribeRows(main));
  HWND list = ShownList(main);
  QM_STEP(box, WaitUntil([&] {
            const int own = ListItemImage(list, 0);
            return own >= 0 && ListItemImage(list, 1) >= 0 && own != ListItemImage(list, 1);
          }, kStepLimit),
          "custom shows its own icon: " << ListItemImage(list, 0) << " against "
                                        << ListItemImage(list, 1));
  SetFileAttributesA(custom.c_str(), 0);
  CloseDriveWindow(box, main);
}

}  // namespace
