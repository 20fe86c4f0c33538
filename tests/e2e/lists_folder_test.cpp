// The folder lists of the running program, driven from outside: which rows a folder gives, their
// texts, sorting by the sort commands, the view of ListStyle, folders changed by other programs,
// and the status bar.
#include "e2e_windows.h"

#include "core/messages.h"
#include "folderview/portable/sorting.h"
#include "tests/bitmap_file.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using namespace qmt;

// The length of -1 converts up to and including the terminating zero, so `out` comes back as a
// complete string. The buffer holds 520 characters, which bounds the paths this may be given.
std::wstring Wide(const std::string& ansi) {
  wchar_t out[MAX_PATH * 2] = {};
  MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, out, MAX_PATH * 2);
  return out;
}

TEST(ListsFolder, RowsAreThoseTheHideRulesAllowWithTheirTexts) {
  struct Case {
    const char* config;
    Names names;
  };
  // The expected names are in display order: the folder first, then the files by name. The four
  // files cover each combination of the hidden and system attributes, so a case shows which
  // combination its flags remove.
  const Case cases[] = {
      {"", {"sub", "both.txt", "hidden.txt", "plain.txt", "system.txt"}},
      // Hide hidden (Flag 0x800) and hide protected (Flag3 0x1).
      {"Flag=4196352\r\nFlag3=1\r\n", {"sub", "plain.txt", "system.txt"}},
      // Only hide protected: hidden-and-system stays out, hidden alone and system alone show.
      {"Flag3=1\r\n", {"sub", "hidden.txt", "plain.txt", "system.txt"}},
  };
  for (const Case& c : cases) {
    Sandbox box("lists_rows");
    PrepareDriveWindow(box, c.config);
    const std::string dir = box.MakeDir("shown");
    box.MakeDir("shown\\sub");
    // Read-only so that the attributes column has an R to look for further down. That attribute
    // plays no part in the hide rules, and the file is listed in every case.
    MakeFile(dir + "\\plain.txt", 1234, FILE_ATTRIBUTE_READONLY);
    MakeFile(dir + "\\hidden.txt", 1, FILE_ATTRIBUTE_HIDDEN);
    MakeFile(dir + "\\system.txt", 2, FILE_ATTRIBUTE_SYSTEM);
    MakeFile(dir + "\\both.txt", 3, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    HWND main = StartShowing(box, Quoted(dir));
    QM_STEP(box, main != nullptr, "window");
    QM_STEP(box, NamesBecome(main, c.names), c.config << DescribeRows(main));
    // The rows are read only after the names have settled, so the texts below come from a complete
    // listing.
    const auto rows = ListViewRows(ShownList(main));
    // The row is looked up by name because its index depends on the case: 3 with nothing hidden, 1
    // in the second case and 2 in the third.
    const auto plain = std::find_if(rows.begin(), rows.end(),
                                    [](const auto& r) { return !r.empty() && r[0] == "plain.txt"; });
    // Both asserts end the test before the code goes through an end iterator or past the last
    // column; the indexes used below run up to 4.
    ASSERT_NE(plain, rows.end());
    ASSERT_EQ(plain->size(), 5u);
    EXPECT_FALSE((*plain)[1].empty()) << "size";
    EXPECT_FALSE((*plain)[2].empty()) << "type";
    EXPECT_FALSE((*plain)[3].empty()) << "date";
    EXPECT_NE((*plain)[4].find('R'), std::string::npos) << (*plain)[4];
    // Row 0 is "sub" in every case, because each expected list starts with the folder.
    EXPECT_TRUE(rows[0][1].empty()) << "a folder has no size";
    CloseDriveWindow(box, main);
  }
}

TEST(ListsFolder, SortCommandsOrderByTheRules) {
  struct Case {
    const char* config;
    std::vector<unsigned> commands;
    Names names;
  };
  // Without the numeric flag names compare character by character, so img10 and img100 come before
  // img9 ('1' is less than '9'). With it the numbers compare as 9, 10, 100. A descending order
  // reverses the whole list, which puts the folder last.
  const Case cases[] = {
      {"", {}, {"dir", "img10", "img100", "img9"}},
      {"Flag6=131072\r\n", {}, {"dir", "img9", "img10", "img100"}},                // numeric
      {"Flag6=131072\r\n", {32809}, {"img100", "img10", "img9", "dir"}},           // name again
      {"Flag6=131072\r\n", {32812}, {"dir", "img10", "img100", "img9"}},           // size
      {"Flag6=131072\r\n", {32812, 32812}, {"img9", "img100", "img10", "dir"}},    // descending
  };
  for (const Case& c : cases) {
    Sandbox box("lists_sort");
    PrepareDriveWindow(box, c.config);
    const std::string dir = box.MakeDir("shown");
    box.MakeDir("shown\\dir");
    // The sizes give the order img10, img100, img9, which differs from the numeric name order the
    // size cases start from. A size sort therefore always moves rows, and the wait after each
    // command has a change to see.
    MakeFile(dir + "\\img9", 300);
    MakeFile(dir + "\\img10", 100);
    MakeFile(dir + "\\img100", 200);
    HWND main = StartShowing(box, Quoted(dir));
    QM_STEP(box, main != nullptr, "window");
    // All four rows must be there before the first command. Otherwise a row that arrives late
    // would look like the reordering the loop waits for.
    QM_STEP(box, WaitUntil([&] { return NamesOf(ShownList(main)).size() == 4; }, kStepLimit),
            "listed" << DescribeRows(main));
    // Each command is given time to show its effect before the next one goes out, so the two size
    // commands of the last case act as two separate sorts: ascending first, then descending.
    for (unsigned command : c.commands) {
      const Names before = NamesOf(ShownList(main));
      PostCommand(main, command);
      // The result of this wait is not checked. If nothing changes within the limit, the
      // comparison with the expected names after the loop decides.
      WaitUntil([&] { return NamesOf(ShownList(main)) != before; }, kStepLimit);
    }
    QM_STEP(box, NamesBecome(main, c.names), c.config << DescribeRows(main));
    CloseDriveWindow(box, main);
  }
}

TEST(ListsFolder, ListStyleGivesItsViewSortAndWidths) {
  Sandbox box("lists_style");
  // Details, sorted by size descending, widths 200 60 100 110 70.
  PrepareDriveWindow(box, "ListStyle=LV_REPORT120200060100110070\r\n");
  // In the setting above, the last fifteen digits are the five widths, three digits each with
  // leading zeros: 200, 060, 100, 110, 070.
  const std::string dir = box.MakeDir("shown");
  MakeFile(dir + "\\small", 1);
  MakeFile(dir + "\\mid", 20);
  MakeFile(dir + "\\big", 300);
  HWND main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, NamesBecome(main, {"big", "mid", "small"}), DescribeRows(main));
  HWND list = ShownList(main);
  // The view is a small number inside the style bits, not a single flag, so it is masked out and
  // compared as a whole.
  EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
  // Column widths in pixels, as LVM_GETCOLUMNWIDTH returns them, from left to right.
  const int widths[] = {200, 60, 100, 110, 70};
  for (int c = 0; c < 5; ++c)
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, c, 0), widths[c]) << "column " << c;
  CloseDriveWindow(box, main);
}

TEST(ListsFolder, ChangesByOtherProgramsShowAndAVanishedFolderClosesItsTab) {
  Sandbox box("lists_watch");
  PrepareDriveWindow(box, "");
  // The second folder gives the window another tab, which is the one that must remain after the
  // watched folder is removed.
  const std::string keep = box.MakeDir("keep");
  const std::string dir = box.MakeDir("watched");
  MakeFile(dir + "\\a.txt", 1);
  MakeFile(dir + "\\Case.txt", 1);
  HWND main = StartShowing(box, Quoted(dir) + " " + Quoted(keep));
  QM_STEP(box, main != nullptr, "window");
  // The order ignores case: compared by byte value, "Case.txt" would come before "a.txt", since
  // 'C' is less than 'a'.
  QM_STEP(box, NamesBecome(main, {"a.txt", "Case.txt"}), DescribeRows(main));

  MakeFile(dir + "\\new.txt", 5);
  // About 2 s on the one-second check; the limit leaves room for a slow machine.
  QM_STEP(box, NamesBecome(main, {"a.txt", "Case.txt", "new.txt"}, 10000), DescribeRows(main));

  // A case-only rename (through a third name: Wine takes a direct one for a no-op).
  MoveFileA((dir + "\\Case.txt").c_str(), (dir + "\\t.tmp").c_str());
  MoveFileA((dir + "\\t.tmp").c_str(), (dir + "\\CASE.txt").c_str());
  // The row keeps its place after the rename, so only the spelling of its name tells that the
  // change was noticed.
  QM_STEP(box, NamesBecome(main, {"a.txt", "CASE.txt", "new.txt"}, 10000), DescribeRows(main));

  // `at` throws when there is no tab control, which fails the test instead of reading past the end
  // of an empty vector.
  HWND row = ChildrenByClass(main, "SysTabControl32").at(0);
  // Two tabs are confirmed before the removal, so that the later count of one means a tab has
  // closed.
  QM_STEP(box, TabItems(row).items.size() == 2, "two tabs");
  RemoveTree(dir);
  QM_STEP(box, WaitUntil([&] { return TabItems(row).items.size() == 1; }, 10000),
          "the tab of the removed folder closes");
  EXPECT_EQ(TabItems(row).items, (std::vector<std::string>{"keep"}));
  CloseDriveWindow(box, main);
}

TEST(ListsFolder, StatusBarShowsTheCountTheDriveAndOneSelectedType) {
  Sandbox box("lists_status");
  PrepareDriveWindow(box, "");
  const std::string dir = box.MakeDir("shown");
  MakeFile(dir + "\\a.txt", 100);
  MakeFile(dir + "\\b.txt", 200);
  MakeFile(dir + "\\c.txt", 300);
  HWND main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, NamesBecome(main, {"a.txt", "b.txt", "c.txt"}), DescribeRows(main));
  HWND status = ChildrenByClass(main, "msctls_statusbar32").at(0);
  // The status texts are compared in the ANSI code page, so the literal is converted to it;
  // failure messages go the other way, through Utf8.
  const std::string count = Ansi("3 個のオブジェクト");
  // The first part is waited for, and the other parts are read only once it is right.
  QM_STEP(box, WaitUntil([&] { return StatusTexts(status).at(0) == count; }, kStepLimit),
          Utf8(StatusTexts(status).at(0)));
  const auto parts = StatusTexts(status);
  EXPECT_FALSE(parts.at(1).empty()) << "size";
  EXPECT_NE(parts.at(2).find("Z:"), std::string::npos) << Utf8(parts.at(2));
  EXPECT_FALSE(parts.at(3).empty()) << "free space";
  PostCommand(main, 32781);  // select all
  // This text begins with the whole of the unselected one, so the comparison has to be for
  // equality; a search for the shorter text would match both states.
  const std::string selected = Ansi("3 個のオブジェクトを選択");
  QM_STEP(box, WaitUntil([&] { return StatusTexts(status).at(0) == selected; }, kStepLimit),
          Utf8(StatusTexts(status).at(0)));
  CloseDriveWindow(box, main);
}

TEST(ListsFolder, DetailsViewWithJapaneseNames) {
  Sandbox box("lists_japanese");
  PrepareDriveWindow(box, "");
  const std::string dir = box.MakeDir("shown");
  box.MakeDir(Ansi("shown\\写真フォルダ"));
  MakeFile(dir + "\\" + Ansi("資料一覧.txt"), 12345);
  MakeFile(dir + "\\" + Ansi("会議メモ.doc"), 2048);
  MakeFile(dir + "\\readme.txt", 10);
  HWND main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "window");
  // Waiting for the number of rows keeps the check independent of how the Japanese names sort
  // among the others.
  QM_STEP(box, WaitUntil([&] { return NamesOf(ShownList(main)).size() == 4; }, kStepLimit),
          DescribeRows(main));
  const Names names = NamesOf(ShownList(main));
  // Only the folder's place is fixed, ahead of the files. For the file below, being present is
  // enough.
  EXPECT_EQ(names.front(), Ansi("写真フォルダ"));
  EXPECT_NE(std::find(names.begin(), names.end(), Ansi("資料一覧.txt")), names.end());
  // The names can be complete before the window has finished painting; the pause gives the drawing
  // time to appear in the picture.
  Sleep(500);
  box.KeepScreenshot("ListsFolder.DetailsViewWithJapaneseNames");
  CloseDriveWindow(box, main);
}

// Another instance's sort change (UM_SET_SORT) reorders every tab of the receiver.
TEST(ListsFolder, ASortBroadcastByAnotherInstanceReordersTheLists) {
  Sandbox box("lists_set_sort");
  PrepareDriveWindow(box, "");
  const std::string dir = box.MakeDir("shown");
  // With sizes 300, 100 and 200 for b, a and c, the starting order and the three orders below are
  // all different, so no step can pass on the order left by the one before.
  MakeFile(dir + "\\b", 300);
  MakeFile(dir + "\\a", 100);
  MakeFile(dir + "\\c", 200);
  HWND main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, NamesBecome(main, {"a", "b", "c"}), "by name" << DescribeRows(main));
  struct Case { int column; uint32_t direction; Names names; };
  const Case cases[] = {
      {qm::kSortBySize, qm::kSortDescending, {"b", "c", "a"}},
      {qm::kSortBySize, qm::kSortAscending, {"a", "c", "b"}},
      {qm::kSortByName, qm::kSortDescending, {"c", "b", "a"}},
  };
  for (const Case& c : cases) {
    // The column and direction travel packed in the two message parameters. Building them with the
    // program's own helper keeps the test in step with the format the receiver unpacks.
    const qm::SetSortMessage m = qm::SetSortMessageOf(qm::SortOrder{c.column, c.direction});
    SendMessageA(main, qm::UM_SET_SORT, m.wparam, m.lparam);
    QM_STEP(box, NamesBecome(main, c.names), "column " << c.column << DescribeRows(main));
  }
  CloseDriveWindow(box, main);
}

// The dialog "フィルタ設定" (32844): the chosen masks read the list again, the title shows them,
// and the next start comes back with them.
TEST(ListsFolder, TheFilterDialogFiltersTheListAndTheMaskIsKept) {
  Sandbox box("lists_filter_dialog");
  PrepareDriveWindow(box, "");
  const std::string dir = box.MakeDir("shown");
  MakeFile(dir + "\\a.txt", 1);
  MakeFile(dir + "\\b.doc", 1);
  MakeFile(dir + "\\c.txt", 1);
  HWND main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, NamesBecome(main, {"a.txt", "b.doc", "c.txt"}), "all files" << DescribeRows(main));
  // The command is posted, not sent, because the test has to go on and fill in the dialog while
  // the program is still handling it.
  PostCommand(main, 32844);
  HWND dialog = WaitDialog(Ansi("フィルタ設定"), kStepLimit);
  QM_STEP(box, dialog != nullptr, "the filter dialog opens");
  const auto edits = ChildrenByClass(dialog, "Edit");
  QM_STEP(box, !edits.empty(), "the dialog's text box");
  // WM_SETTEXT is a system message, so Windows copies the string into the other process; a pointer
  // in a private message would mean nothing there.
  SendMessageA(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>("*.txt"));
  QM_STEP(box, PressButton(dialog, "OK"), "OK");
  QM_STEP(box, NamesBecome(main, {"a.txt", "c.txt"}), "filtered" << DescribeRows(main));
  EXPECT_NE(WindowTitle(main).find("*.txt"), std::string::npos) << WindowTitle(main);
  CloseDriveWindow(box, main);
  // The file is read after the window has closed and before the second start, so the value found
  // was written by the first run.
  const std::string state = box.program_dir() + "\\QM_Data\\qmZ.ini";
  EXPECT_EQ(IniValue(state, "Config", "FilterMask"), "*.txt");
  // The second start gets the same folder and no mask on its command line, so a filtered list can
  // only come from the kept state.
  HWND again = StartShowing(box, Quoted(dir));
  QM_STEP(box, again != nullptr, "second start");
  QM_STEP(box, NamesBecome(again, {"a.txt", "c.txt"}),
          "the kept mask applies" << DescribeRows(again));
  CloseDriveWindow(box, again);
}

// Unicode mode (Flag5 0x1): the list is a UTF-16 control. A name the code page cannot carry is
// listed by its short name; Japanese names come through as they are.
TEST(ListsFolder, UnicodeModeShowsJapaneseNamesAndShortNamesOfTheOthers) {
  Sandbox box("lists_unicode");
  PrepareDriveWindow(box, "Flag5=1\r\n");
  const std::string dir = box.MakeDir("shown");
  const std::wstring wide_dir = Wide(dir);
  const std::wstring japanese = L"\u8cc7\u6599\u4e00\u89a7.txt";  // 資料一覧.txt
  const std::wstring accented = L"caf\u00e9 menu.txt";            // café menu.txt
  const std::wstring hangul = L"\ud55c\uae00 \ubb38\uc11c.txt";    // 한글 문서.txt
  // A set, because the generated short names are not known in advance and neither is their place
  // in the sort order.
  std::set<std::wstring> expected;
  for (const std::wstring& name : {japanese, accented, hangul}) {
    const std::wstring path = wide_dir + L"\\" + name;
    // The wide call is needed here: the accented and Korean names would be altered on their way
    // through an ANSI file function.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    QM_STEP(box, h != INVALID_HANDLE_VALUE, "file created");
    CloseHandle(h);
    // Zeroed so that a failed call leaves an empty string. The search for a backslash then gives
    // npos, adding 1 makes it 0, and the short name is empty.
    wchar_t short_path[MAX_PATH] = {};
    GetShortPathNameW(path.c_str(), short_path, MAX_PATH);
    const std::wstring short_name = short_path;
    expected.insert(name == japanese ? name : short_name.substr(short_name.rfind(L'\\') + 1));
  }
  // Two failed short-name lookups would both insert an empty string and leave only two entries.
  // The next assert covers a volume that makes no short names, where the long name would come back
  // unchanged.
  ASSERT_EQ(expected.size(), 3u);
  ASSERT_EQ(expected.count(accented), 0u) << "the short name differs from the long one";
  HWND main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "window");
  // With no list present the set is empty and does not equal the expected one, so the wait simply
  // tries again.
  auto shown = [&] {
    std::set<std::wstring> names;
    if (HWND list = ShownList(main))
      for (const auto& row : ListViewRowsWide(list)) names.insert(row.empty() ? L"" : row[0]);
    return names;
  };
  QM_STEP(box, WaitUntil([&] { return shown() == expected; }, kStepLimit),
          "the names in UTF-16" << DescribeRows(main));
  for (const auto& row : ListViewRowsWide(ShownList(main))) {
    ASSERT_EQ(row.size(), 5u);
    EXPECT_FALSE(row[2].empty()) << "type column";
    EXPECT_FALSE(row[3].empty()) << "date column";
  }
  Sleep(500);
  box.KeepScreenshot("ListsFolder.UnicodeMode");
  CloseDriveWindow(box, main);
}

// Check boxes (Flag4 0x10000000): select all ticks every row, invert takes ticks and selection
// away together and gives them back, and the status bar counts the chosen rows.
TEST(ListsFolder, CheckBoxesFollowTheSelectionCommandsAndTheStatusCounts) {
  Sandbox box("lists_checkboxes");
  PrepareDriveWindow(box, "Flag4=268435456\r\n");
  const std::string dir = box.MakeDir("shown");
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) MakeFile(dir + "\\" + name, 10);
  HWND main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, NamesBecome(main, {"a.txt", "b.txt", "c.txt"}), DescribeRows(main));
  HWND list = ShownList(main);
  HWND status = ChildrenByClass(main, "msctls_statusbar32").at(0);
  // The list view keeps a check box as a state image: 1 is unticked and 2 is ticked. The index
  // sits in bits 12 to 15, so a ticked row reads 0x2000 under the mask.
  auto ticked = [&] {
    int n = 0;
    for (int row = 0; row < 3; ++row)
      if ((SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) ==
          INDEXTOSTATEIMAGEMASK(2))
        ++n;
    return n;
  };
  // Selection is a state separate from the ticks, so it is counted by itself; the commands have to
  // keep the two equal.
  auto selected = [&] { return static_cast<int>(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0)); };
  QM_STEP(box, ticked() == 0, "no row ticked at first");
  struct Step {
    unsigned command;
    int count;  // ticked and selected rows after the command
    const char* status;
  };
  // Select all gives 3 rows, the first invert takes them to 0 and the second brings back 3. The
  // status text differs from one step to the next, so a text left over from the step before cannot
  // satisfy the wait.
  const Step steps[] = {
      {32781, 3, "3 個のオブジェクトを選択"},
      {32782, 0, "3 個のオブジェクト"},
      {32782, 3, "3 個のオブジェクトを選択"},
  };
  for (const Step& step : steps) {
    PostCommand(main, step.command);
    const std::string want = Ansi(step.status);
    QM_STEP(box, WaitUntil([&] { return StatusTexts(status).at(0) == want; }, kStepLimit),
            step.command << ": " << Utf8(StatusTexts(status).at(0)));
    // The ticks and the selection are read once, without waiting, relying on the status bar having
    // already shown the new count.
    EXPECT_EQ(ticked(), step.count) << step.command;
    EXPECT_EQ(selected(), step.count) << step.command;
  }
  Sleep(300);
  box.KeepScreenshot("ListsFolder.CheckBoxes");
  CloseDriveWindow(box, main);
}

// W-Paper1: the list of the active pane shows the picture behind its rows.
TEST(ListsFolder, TheWallpaperIsDrawnBehindTheRows) {
  Sandbox box("lists_wallpaper");
  constexpr COLORREF kPaper = RGB(40, 150, 90);
  const std::string paper = box.root() + "\\paper.bmp";
  // One solid colour means that the pixel tested below is the same whether the picture is tiled,
  // stretched or shifted.
  box.WriteFile(paper, qmtest::SolidBitmapFile(16, 16, kPaper));
  PrepareDriveWindow(box, "[Colors]\r\nW-Paper1=" + paper + "\r\n");
  const std::string dir = box.MakeDir("shown");
  MakeFile(dir + "\\a.txt", 10);
  HWND main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, NamesBecome(main, {"a.txt"}), DescribeRows(main));
  HWND list = ShownList(main);
  RECT r = {};
  // Screen coordinates, since the pixel is read from the screen and not from the list's own client
  // area.
  GetWindowRect(list, &r);
  // Well below the one row, away from the edges.
  const int x = (r.left + r.right) / 2, y = r.bottom - 20;
  // The colour must match exactly. A COLORREF holds red in its lowest byte, so the expected value
  // prints in hexadecimal as 5a9628: blue 90, green 150, red 40.
  QM_STEP(box, WaitUntil([&] { return ScreenPixel(x, y) == kPaper; }, kStepLimit),
          "the picture shows below the rows, pixel " << std::hex << ScreenPixel(x, y));
  box.KeepScreenshot("ListsFolder.Wallpaper");
  CloseDriveWindow(box, main);
}

}  // namespace
