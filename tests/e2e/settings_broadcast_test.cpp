// Settings that another instance broadcasts, sent from outside as that instance would: the list
// style, the column layout, the default view, the option words and the settings placement. Each
// is checked by what the receiving window shows afterwards.
#include "e2e_windows.h"

#include "core/messages.h"
#include "folderview/portable/view_style.h"

#include <windows.h>
#include <commctrl.h>

namespace {

using namespace qmt;
using qm::UM_SET_COLUMNS;
using qm::UM_SET_FLAG;
using qm::UM_SET_FLAG3;
using qm::UM_SET_FLAG4;
using qm::UM_SET_FLAG5;
using qm::UM_SET_FLAG6;
using qm::UM_SET_LIST_STYLE;
using qm::UM_SET_SETTINGS_PLACE;
using qm::UM_SET_VIEW_MODE;

std::vector<int> WidthsOf(HWND list) {
  std::vector<int> widths;
  for (int c = 0; c < 5; ++c)
    widths.push_back(static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, c, 0)));
  return widths;
}

// One instance receives the list messages one after another; every tab's list follows each.
TEST(SettingsBroadcast, ListStyleViewModeAndColumnsReachEveryTab) {
  Sandbox box("broadcast_lists");
  // Details, widths 200 60 100 110 70.
  PrepareDriveWindow(box, "ListStyle=LV_REPORT010200060100110070\r\n");
  const std::string one = box.MakeDir("one");
  const std::string two = box.MakeDir("two");
  MakeEmptyFile(one + "\\a.txt");
  MakeEmptyFile(two + "\\b.txt");
  HWND main = StartShowing(box, Quoted(one) + " " + Quoted(two));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, WaitUntil([&] { return TabLists(main).size() == 2; }, kStepLimit), "two lists");

  const std::vector<int> standard = {200, 60, 100, 110, 70};
  const std::vector<int> layout = {150, 70, 90, 100, 60};
  struct Step {
    UINT msg;
    LPARAM style;         // UM_SET_LIST_STYLE, UM_SET_VIEW_MODE
    const char* text;     // UM_SET_COLUMNS
    bool widen_first;     // the user widens column 0 of the shown list before the message
    uint32_t mode;        // LVS_* every list shows afterwards
    std::vector<int> widths;  // in details view: every list's widths afterwards
    const char* what;
  };
  const Step steps[] = {
      {UM_SET_LIST_STYLE, qm::kStyleList, nullptr, false, LVS_LIST, {}, "list style: list"},
      {UM_SET_LIST_STYLE, 0x12345, nullptr, false, LVS_LIST, {}, "no mode: ignored"},
      {UM_SET_LIST_STYLE, qm::kStyleDetails, nullptr, false, LVS_REPORT, standard,
       "list style: details with each tab's widths"},
      {UM_SET_VIEW_MODE, qm::kStyleDetails, nullptr, true, LVS_REPORT, standard,
       "default view: every tab takes the default widths"},
      {UM_SET_VIEW_MODE, qm::kStyleSmallIcons, nullptr, false, LVS_SMALLICON, {},
       "default view: small icons"},
      {UM_SET_VIEW_MODE, 0x777, nullptr, false, LVS_SMALLICON, {}, "no mode: ignored"},
      {UM_SET_VIEW_MODE, qm::kStyleDetails, nullptr, false, LVS_REPORT, standard,
       "default view: details"},
      {UM_SET_COLUMNS, 0, "012340150070090100060", false, LVS_REPORT, layout,
       "the column layout text"},
      {UM_SET_COLUMNS, 0, "0123401500", false, LVS_REPORT, layout, "a short text: ignored"},
      {UM_SET_VIEW_MODE, qm::kStyleDetails, nullptr, true, LVS_REPORT, layout,
       "the layout became the default widths"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.widen_first) {
      SendMessageA(ShownList(main), LVM_SETCOLUMNWIDTH, 0, 300);
      QM_STEP(box, SendMessageA(ShownList(main), LVM_GETCOLUMNWIDTH, 0, 0) == 300, "widened");
    }
    if (s.text)
      QM_STEP(box, SendCarriedText(main, s.msg, s.text), "text passed");
    else
      SendMessageA(main, s.msg, 0, s.style);
    for (HWND list : TabLists(main)) {
      EXPECT_EQ(ListViewMode(list), s.mode) << (list == ShownList(main) ? "shown" : "hidden");
      if (!s.widths.empty()) {
        EXPECT_EQ(WidthsOf(list), s.widths) << (list == ShownList(main) ? "shown" : "hidden");
      }
    }
  }
  CloseDriveWindow(box, main);
}

// Each option word on its own instance: what the rows or the list's extended styles show before
// and after the word arrives.
TEST(SettingsBroadcast, OptionWordsApplyTheirDifferences) {
  const Names all = {"dir", "a", "b", "h", "hs", "link.lnk"};
  struct Case {
    const char* config;
    UINT msg;
    LPARAM value;
    Names before, after;  // empty: the rows are not looked at
    DWORD ex_before, ex_after;  // bits of the extended style looked at before and after
    DWORD ex_bits;
    const char* what;
  };
  const DWORD kGrid = LVS_EX_GRIDLINES, kFull = LVS_EX_FULLROWSELECT,
              kCheck = LVS_EX_CHECKBOXES, kTip = LVS_EX_INFOTIP;
  const Case cases[] = {
      {"", UM_SET_FLAG, 0x800, all, {"dir", "a", "b", "link.lnk"}, 0, 0, 0, "hide hidden files"},
      {"", UM_SET_FLAG, 0x8000000, all, {"dir", "a", "b", "h", "hs", "link"}, 0, 0, 0,
       "shortcut extensions hidden: the rows are renamed"},
      {"ListStyle=LV_REPORT020120080120120080\r\n", UM_SET_FLAG, 0x20000000,
       {"link.lnk", "hs", "h", "b", "a", "dir"}, {"dir", "link.lnk", "hs", "h", "b", "a"}, 0, 0,
       0, "folders on top re-sorts descending lists"},
      {"", UM_SET_FLAG3, 0x1, all, {"dir", "a", "b", "h", "link.lnk"}, 0, 0, 0,
       "hide protected files"},
      {"", UM_SET_FLAG3, 0x800000, {}, {}, 0, kGrid, kGrid, "grid lines"},
      {"", UM_SET_FLAG3, 0x1000000, {}, {}, 0, kFull, kFull, "full-row selection"},
      {"Flag3=8388608\r\n", UM_SET_FLAG3, 0, {}, {}, kGrid, 0, kGrid, "grid lines off"},
      {"", UM_SET_FLAG4, 0x10000000, {}, {}, 0, kCheck, kCheck, "check boxes"},
      {"", UM_SET_FLAG6, 0x400000, {}, {}, kTip, 0, kTip, "no item tooltips"},
      // Only the low 23 bits of Flag6 are taken: a high bit alone changes nothing.
      {"", UM_SET_FLAG6, static_cast<LPARAM>(0x80000000u), {}, {}, kTip, kTip, kTip,
       "a high Flag6 bit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box("broadcast_words");
    PrepareDriveWindow(box, c.config);
    const std::string dir = box.MakeDir("shown");
    box.MakeDir("shown\\dir");
    MakeEmptyFile(dir + "\\a");
    MakeEmptyFile(dir + "\\b");
    MakeEmptyFile(dir + "\\h", FILE_ATTRIBUTE_HIDDEN);
    MakeEmptyFile(dir + "\\hs", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    MakeEmptyFile(dir + "\\link.lnk");
    HWND main = StartShowing(box, Quoted(dir));
    QM_STEP(box, main != nullptr, "window");
    const Names& before = c.before.empty() ? all : c.before;
    QM_STEP(box, NamesBecome(main, before), "rows before" << DescribeRows(main));
    HWND list = ShownList(main);
    const auto ex = [&] {
      return static_cast<DWORD>(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)) &
             c.ex_bits;
    };
    EXPECT_EQ(ex(), c.ex_before);
    SendMessageA(main, c.msg, 0, c.value);
    if (!c.after.empty())
      QM_STEP(box, NamesBecome(main, c.after), "rows after" << DescribeRows(main));
    EXPECT_EQ(ex(), c.ex_after);
    CloseDriveWindow(box, main);
  }
}

// Turning per-tab filters off sends every tab back to the application-wide masks.
TEST(SettingsBroadcast, PerTabFiltersOffRestoresTheSharedMasks) {
  Sandbox box("broadcast_flag5");
  PrepareDriveWindow(box, "Flag5=16\r\n");
  const std::string dir = box.MakeDir("shown");
  MakeEmptyFile(dir + "\\a.txt");
  MakeEmptyFile(dir + "\\b.doc");
  HWND main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, NamesBecome(main, {"a.txt", "b.doc"}), "all files" << DescribeRows(main));
  HWND edit = FilterEditOf(main);
  QM_STEP(box, edit != nullptr, "the filter box");
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("*.doc"));
  PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
  QM_STEP(box, NamesBecome(main, {"b.doc"}), "the tab's own filter" << DescribeRows(main));
  SendMessageA(main, UM_SET_FLAG5, 0, 0);
  QM_STEP(box, NamesBecome(main, {"a.txt", "b.doc"}), "the shared masks again" << DescribeRows(main));
  EXPECT_EQ(WindowTitle(edit), "*.*");
  CloseDriveWindow(box, main);
}

// A new settings placement: tabs inside the old settings folder close, and what the window
// writes afterwards goes to the new folder.
TEST(SettingsBroadcast, SettingsPlaceClosesTabsOfTheOldFolderAndMovesTheWrites) {
  Sandbox box("broadcast_place");
  PrepareDriveWindow(box, "");
  const std::string data = box.program_dir() + "\\QM_Data";
  const std::string inside = box.MakeDir("prog\\QM_Data\\inside");
  const std::string work = box.MakeDir("work");
  QM_STEP(box, inside.rfind(data, 0) == 0, "the folder lies in the settings folder: " << inside);
  HWND main = StartShowing(box, Quoted(work) + " " + Quoted(data) + " " + Quoted(inside));
  QM_STEP(box, main != nullptr, "window");
  HWND row = TabRowOf(main);
  QM_STEP(box, WaitUntil([&] { return TabItems(row).items.size() == 3; }, kStepLimit),
          "three tabs");
  SendMessageA(main, UM_SET_SETTINGS_PLACE, 0, 0);  // program folder \ user name
  QM_STEP(box, WaitUntil([&] { return TabItems(row).items.size() == 1; }, kStepLimit),
          "the tabs in the old settings folder close");
  EXPECT_EQ(TabItems(row).items, (std::vector<std::string>{"work"}));
  char user[256] = {};
  DWORD size = sizeof user;
  GetUserNameA(user, &size);
  const std::string target = box.program_dir() + "\\" + user;
  CreateDirectoryA(target.c_str(), nullptr);  // the sending instance has moved the folder there
  CloseDriveWindow(box, main);
  EXPECT_TRUE(Exists(target + "\\qmZ.ini")) << "the window state goes to the new folder";
  EXPECT_FALSE(Exists(data + "\\qmZ.ini")) << "nothing is written to the old one";
}

}  // namespace
