// The tab lists in a real window: listing, hide rules, column texts, sorting by header clicks and
// commands, refreshes, the view of ListStyle, the selection commands and the status bar.
#include "folderview/tab_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "folderview/portable/file_info_texts.h"
#include "folderview/portable/listing_rules.h"
#include "folderview/portable/sorting.h"
#include "folderview/portable/status_layout.h"
#include "folderview/portable/view_groups.h"
#include "settings/message_box.h"
#include "tests/folderview/tab_list_fixture.h"

namespace {

using qmtest::ListHost;
using qmtest::Selected;
using qmtest::SetState;
using qmtest::TempFolder;
using qmtest::WriteFileBytes;
using Names = std::vector<std::string>;

constexpr DWORD kH = FILE_ATTRIBUTE_HIDDEN, kS = FILE_ATTRIBUTE_SYSTEM;

// Sends the parent window the notification that a header click causes, so a test goes through the
// same message handling as a user's click without having to find the header on screen. The handler
// has finished when this returns.
void ClickHeader(ListHost& host, HWND list, int column) {
  NMLISTVIEW click = {};
  click.hdr.hwndFrom = list;
  click.hdr.idFrom = qm::kTabListControlId;
  click.hdr.code = LVN_COLUMNCLICK;
  // A column click concerns no row, which the control reports as -1; the column travels in
  // iSubItem.
  click.iItem = -1;
  click.iSubItem = column;
  SendMessageA(host.window(), WM_NOTIFY, qm::kTabListControlId, reinterpret_cast<LPARAM>(&click));
}



struct HideCase {
  const char* label;
  uint32_t flag, flag3;
  Names expected;  // folders first, then by name
};

TEST(TabList, ListsTheRowsTheHideRulesAllow) {
  // Each rule looks at the attribute bits. both.txt carries hidden and system, so either single
  // option removes it. The protected option alone removes only that file, since hidden.txt and
  // system.txt each have just one of the two bits.
  const HideCase cases[] = {
      {"nothing hidden", 0, 0, {"sub", "both.txt", "hidden.txt", "plain.txt", "system.txt"}},
      {"hide hidden", qm::kFlagHideHidden, 0, {"sub", "plain.txt", "system.txt"}},
      {"hide system", qm::kFlagHideSystem, 0, {"sub", "hidden.txt", "plain.txt"}},
      // Hidden and system together stay out even with both single options off.
      {"protected", 0, qm::kFlag3HideProtected, {"sub", "hidden.txt", "plain.txt", "system.txt"}},
      {"protected and hidden", qm::kFlagHideHidden, qm::kFlag3HideProtected,
       {"sub", "plain.txt", "system.txt"}},
  };
  TempFolder folder("tablist_hide");
  WriteFileBytes(folder.path() + "\\plain.txt", 1234);
  WriteFileBytes(folder.path() + "\\hidden.txt", 1, kH);
  WriteFileBytes(folder.path() + "\\system.txt", 2, kS);
  WriteFileBytes(folder.path() + "\\both.txt", 3, kH | kS);
  CreateDirectoryA((folder.path() + "\\sub").c_str(), nullptr);
  for (const HideCase& c : cases) {
    ListHost host;
    // The flags must be set before Open, because the rules are applied while the folder is being
    // read.
    host.app().settings.flag = c.flag;
    host.app().settings.flag3 = c.flag3;
    qm::TabView* view = host.Open(folder.path());
    ASSERT_NE(view, nullptr) << c.label;
    EXPECT_EQ(ListHost::Names(view->list), c.expected) << c.label;
    // One Open must report one finished listing, not several.
    EXPECT_EQ(host.listed.size(), 1u) << c.label;
  }
}

TEST(TabList, ColumnTextsComeFromTheRows) {
  TempFolder folder("tablist_texts");
  WriteFileBytes(folder.path() + "\\a.txt", 1234, FILE_ATTRIBUTE_READONLY);
  CreateDirectoryA((folder.path() + "\\dir").c_str(), nullptr);
  ListHost host;
  qm::TabView* view = host.Open(folder.path());
  ASSERT_NE(view, nullptr);
  // Fixes the rows that the checks below count on: the folder is row 0 and the file row 1.
  ASSERT_EQ(ListHost::Names(view->list), (Names{"dir", "a.txt"}));
  // The folder has no size; the file's attribute cell carries the read-only letter.
  EXPECT_EQ(ListHost::Text(view->list, 0, 1), "");
  // The texts are produced when they are asked for. Columns 1, 3 and 4 hold the size, date and
  // attributes, and reading them here is what clears the three bits checked at the end of the
  // test.
  EXPECT_NE(ListHost::Text(view->list, 1, 1), "");
  EXPECT_NE(ListHost::Text(view->list, 1, 4).find('R'), std::string::npos);
  EXPECT_EQ(ListHost::Text(view->list, 1, 4).find('H'), std::string::npos);
  EXPECT_NE(ListHost::Text(view->list, 1, 2), "");
  EXPECT_NE(ListHost::Text(view->list, 1, 3), "");
  // Producing the texts cleared the row's bits for them.
  const qm::FileItem& item = view->items.ItemAt(1);
  EXPECT_EQ(item.dirty & (qm::kDirtySize | qm::kDirtyDate | qm::kDirtyAttributes), 0u);
}

// The clicks come first and the command after them. With no clicks and command 0 the case checks
// the order in which the folder is listed.
struct SortCase {
  const char* label;
  uint32_t flag, flag6;
  std::vector<int> clicks;      // header clicks, in order
  unsigned command;             // then this sort command (0: none)
  Names expected;
};

TEST(TabList, HeaderClicksAndSortCommandsOrderTheRows) {
  // Compared character by character, img10 and img100 come before img9, because 1 is less than 9.
  // Compared as numbers, 9 comes first, then 10 and 100.
  const uint32_t numeric = qm::kFlag6NumericNames;
  // The list starts ascending by name, so one click on column 0 already gives the descending
  // order. A click on another column starts ascending, and a second one turns it round. Folders
  // lead an ascending order and end a descending one, unless the folders-on-top flag keeps them
  // first.
  const SortCase cases[] = {
      {"plain names", 0, 0, {}, 0, {"dir", "img10", "img100", "img9"}},
      {"numeric names", 0, numeric, {}, 0, {"dir", "img9", "img10", "img100"}},
      {"name twice: descending, folders last", 0, numeric, {0}, 0,
       {"img100", "img10", "img9", "dir"}},
      {"folders on top stay first", qm::kFlagFoldersOnTop, numeric, {0}, 0,
       {"dir", "img100", "img10", "img9"}},
      {"size ascending", 0, numeric, {1}, 0, {"dir", "img10", "img100", "img9"}},
      {"size descending", 0, numeric, {1, 1}, 0, {"img9", "img100", "img10", "dir"}},
      {"size command", 0, numeric, {}, 32812, {"dir", "img10", "img100", "img9"}},
      {"size then name command", 0, numeric, {1}, 32809, {"dir", "img9", "img10", "img100"}},
      {"attribute command, ties by name", 0, numeric, {}, 32846,
       {"dir", "img9", "img100", "img10"}},
  };
  TempFolder folder("tablist_sort");
  // img10 is read-only (attributes 0x21 against 0x20) and the smallest.
  WriteFileBytes(folder.path() + "\\img9", 300);
  WriteFileBytes(folder.path() + "\\img10", 100, FILE_ATTRIBUTE_READONLY);
  // The sizes 100, 200 and 300 belong to img10, img100 and img9, an order that neither way of
  // comparing the names gives. A sort by size therefore cannot be mistaken for one by name.
  WriteFileBytes(folder.path() + "\\img100", 200);
  CreateDirectoryA((folder.path() + "\\dir").c_str(), nullptr);
  for (const SortCase& c : cases) {
    ListHost host;
    host.app().settings.flag = c.flag;
    host.app().settings.flag6 = c.flag6;
    qm::TabView* view = host.Open(folder.path());
    ASSERT_NE(view, nullptr) << c.label;
    for (int column : c.clicks) ClickHeader(host, view->list, column);
    if (c.command) {
      // A sort command starts ascending on a column that is not the current one. After a click on
      // the size column, 32809 gives names from img9 upwards.
      EXPECT_TRUE(qm::HandleListCommand(host.app(), c.command, false)) << c.label;
    }
    EXPECT_EQ(ListHost::Names(view->list), c.expected) << c.label;
  }
}

TEST(TabList, HeaderShowsTheArrowOfTheSortColumnOnly) {
  TempFolder folder("tablist_arrow");
  WriteFileBytes(folder.path() + "\\a", 1);
  ListHost host;
  qm::TabView* view = host.Open(folder.path());
  ASSERT_NE(view, nullptr);
  // Without arrow images there is nothing that a header could show, so the test is skipped and
  // does not fail.
  if (host.app().tab_views.icons.sort_up < 0) GTEST_SKIP() << "no arrow icons in this prefix";
  HWND header = reinterpret_cast<HWND>(SendMessageA(view->list, LVM_GETHEADER, 0, 0));
  auto has_image = [&](int column) {
    HDITEMA item = {};
    // The format has to be requested as well, since HDF_IMAGE is one of its bits and tells whether
    // the header item shows its image.
    item.mask = HDI_FORMAT | HDI_IMAGE;
    SendMessageA(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(&item));
    return (item.fmt & HDF_IMAGE) != 0;
  };
  EXPECT_TRUE(has_image(0));
  // The arrow has to leave the old column and appear on the new one; two arrows or none would fail
  // one of the two checks.
  ClickHeader(host, view->list, 3);
  EXPECT_FALSE(has_image(0));
  EXPECT_TRUE(has_image(3));
}

// The size column is right-aligned in its header whether or not it carries the arrow, in an ANSI
// and in a UTF-16 list; the other columns stay left-aligned.
TEST(TabList, TheSizeHeaderStaysRightAlignedThroughEverySort) {
  TempFolder folder("tablist_align");
  WriteFileBytes(folder.path() + "\\a", 1);
  WriteFileBytes(folder.path() + "\\b", 2);
  struct Step {
    int click;     // -1: as listed
    int arrow_on;  // the column that shows the arrow afterwards
  };
  // The steps build on each other: size gains the arrow, keeps it while the direction turns, loses
  // it to the type column, gets it back and loses it again to the name.
  const Step steps[] = {{-1, 0}, {1, 1}, {1, 1}, {2, 2}, {1, 1}, {0, 0}};
  for (const bool unicode : {false, true}) {
    ListHost host;
    host.app().settings.flag5 = unicode ? qm::kFlag5Unicode : 0;
    qm::TabView* view = host.Open(folder.path());
    ASSERT_NE(view, nullptr);
    if (host.app().tab_views.icons.sort_up < 0) GTEST_SKIP() << "no arrow icons in this prefix";
    HWND header = reinterpret_cast<HWND>(SendMessageA(view->list, LVM_GETHEADER, 0, 0));
    for (const Step& step : steps) {
      if (step.click >= 0) ClickHeader(host, view->list, step.click);
      // All five columns are checked after every step, because setting the arrow on one column and
      // removing it from another changes both header items.
      for (int c = 0; c < 5; ++c) {
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        ASSERT_TRUE(SendMessageA(header, HDM_GETITEMA, c, reinterpret_cast<LPARAM>(&item)));
        SCOPED_TRACE(testing::Message() << "unicode " << unicode << ", click " << step.click
                                        << ", column " << c);
        // Alignment and arrow share one format value, so a change of the arrow that rebuilt the
        // value could lose the alignment. HDF_LEFT is zero and cannot be tested as a bit; the
        // masked field has to be compared.
        EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, c == 1 ? HDF_RIGHT : HDF_LEFT);
        EXPECT_EQ((item.fmt & HDF_IMAGE) != 0, c == step.arrow_on);
        // The arrow stands to the right of the title, and a column without one must not keep that
        // bit.
        EXPECT_EQ((item.fmt & HDF_BITMAP_ON_RIGHT) != 0, c == step.arrow_on);
      }
    }
  }
}

// The control keeps its marks by row number; the files that were selected and focused before a
// sort must be the selected and focused ones after it, in either direction and by any column.
TEST(TabList, SortingKeepsTheSelectionAndFocusOnTheSameFiles) {
  TempFolder folder("tablist_sort_selection");
  // By size the order is b, d, c, a, which is neither the order by name nor its reverse, so each
  // step moves the marked files to other rows.
  WriteFileBytes(folder.path() + "\\a", 400);
  WriteFileBytes(folder.path() + "\\b", 100);
  WriteFileBytes(folder.path() + "\\c", 300);
  WriteFileBytes(folder.path() + "\\d", 200);
  ListHost host;
  qm::TabView* view = host.Open(folder.path());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(ListHost::Names(view->list), (Names{"a", "b", "c", "d"}));
  SetState(view->list, 0, LVIS_SELECTED, LVIS_SELECTED);                 // a
  // Only c has the focus while a and c are both selected, so a mix-up of the two marks would be
  // seen.
  SetState(view->list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);  // c
  // Row numbers change with each sort, so the marks are compared by the names found in the marked
  // rows.
  auto marked = [&] {
    Names names;
    for (int row : Selected(view->list)) names.push_back(ListHost::Text(view->list, row, 0));
    return names;
  };
  auto focused = [&] {
    // The search starts at -1, before the first row. It returns -1 when no row has the focus,
    // which becomes an empty name.
    const int row = static_cast<int>(SendMessageA(view->list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED));
    return row < 0 ? std::string() : ListHost::Text(view->list, row, 0);
  };
  struct Step {
    int column;
    Names rows;      // the order after the click
    Names selected;  // the selected names in row order
  } steps[] = {
      {0, {"d", "c", "b", "a"}, {"c", "a"}},  // name again: descending
      {1, {"b", "d", "c", "a"}, {"c", "a"}},  // by size
      {1, {"a", "c", "d", "b"}, {"a", "c"}},  // size descending
  };
  // The steps run on one list and depend on their order: the third is a second click on the size
  // column and so reverses what the second one did.
  for (const Step& step : steps) {
    ClickHeader(host, view->list, step.column);
    EXPECT_EQ(ListHost::Names(view->list), step.rows) << "column " << step.column;
    EXPECT_EQ(marked(), step.selected) << "column " << step.column;
    EXPECT_EQ(focused(), "c") << "column " << step.column;
    ASSERT_EQ(view->selection.count, 2);
    // The summary must be renumbered along with the control. After the first click the rows are d,
    // c, b, a, so its first entry has to be row 1, which is c; an old row number would name
    // another file.
    EXPECT_EQ(view->items.Name(view->items.ItemAt(view->selection.entries[0].row)), step.selected[0]);
  }
}

TEST(TabList, RefreshKeepsRowsAndTheirSelectionAcrossChanges) {
  TempFolder folder("tablist_refresh");
  for (const char* name : {"a.txt", "Case.txt", "m.txt", "z.txt"})
    WriteFileBytes(folder.path() + "\\" + name, 1);
  ListHost host;
  qm::TabView* view = host.Open(folder.path());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(ListHost::Names(view->list), (Names{"a.txt", "Case.txt", "m.txt", "z.txt"}));
  SetState(view->list, 3, LVIS_SELECTED, LVIS_SELECTED);  // z.txt

  // Removing the first file moves every later row up by one, so the selection of z.txt has to
  // follow from row 3 to row 2.
  DeleteFileA((folder.path() + "\\a.txt").c_str());
  // Through a third name: Wine takes a direct case-only move for a no-op.
  MoveFileA((folder.path() + "\\Case.txt").c_str(), (folder.path() + "\\tmp.tmp").c_str());
  MoveFileA((folder.path() + "\\tmp.tmp").c_str(), (folder.path() + "\\CASE.txt").c_str());
  WriteFileBytes(folder.path() + "\\new.txt", 5);
  ASSERT_TRUE(qm::StartWorker(host.app(), *view, qm::kWorkerRefresh));
  // The folder is read in the background, so the rows are compared only after the worker has
  // finished.
  ASSERT_TRUE(host.WaitIdle(*view));
  // The case-only rename keeps its row with the new spelling; the new file is appended.
  EXPECT_EQ(ListHost::Names(view->list), (Names{"CASE.txt", "m.txt", "z.txt", "new.txt"}));
  EXPECT_EQ(Selected(view->list), (std::set<int>{2}));  // still z.txt
  EXPECT_EQ(view->items.count(), 4u);
}

TEST(TabList, RefreshThatSelectsMarksOnlyTheAddedRows) {
  TempFolder folder("tablist_refresh2");
  WriteFileBytes(folder.path() + "\\a.txt", 1);
  ListHost host;
  qm::TabView* view = host.Open(folder.path());
  ASSERT_NE(view, nullptr);
  // Selected beforehand to show that this kind of refresh replaces the selection and does not add
  // to it; at the end only rows 1 and 2 are selected.
  SetState(view->list, 0, LVIS_SELECTED, LVIS_SELECTED);
  WriteFileBytes(folder.path() + "\\b.txt", 1);
  WriteFileBytes(folder.path() + "\\c.txt", 1);
  ASSERT_TRUE(qm::StartWorker(host.app(), *view, qm::kWorkerRefreshSelect));
  ASSERT_TRUE(host.WaitIdle(*view));
  EXPECT_EQ(Selected(view->list), (std::set<int>{1, 2}));
}

TEST(TabList, SecondWorkerForTheSameTabIsRefused) {
  TempFolder folder("tablist_busy");
  WriteFileBytes(folder.path() + "\\a.txt", 1);
  ListHost host;
  qm::TabView* view = host.Open(folder.path());
  ASSERT_NE(view, nullptr);
  // No messages are handled between this call and the next, so the tab still counts as busy when
  // the second worker is asked for.
  ASSERT_TRUE(qm::StartWorker(host.app(), *view, qm::kWorkerRefresh));
  EXPECT_FALSE(qm::StartWorker(host.app(), *view, qm::kWorkerRefresh));
  EXPECT_TRUE(host.WaitIdle(*view));
  // The refusal lasts only as long as the first worker; once it is done, the tab accepts another.
  EXPECT_TRUE(qm::StartWorker(host.app(), *view, qm::kWorkerRefresh));
  // Waits once more so that no worker is still reading when the host and the folder are torn down.
  EXPECT_TRUE(host.WaitIdle(*view));
}

TEST(TabList, MissingFolderClosesItsTabWhenTheListingReports) {
  TempFolder folder("tablist_missing");
  ListHost host;
  qm::TabView* view = host.Open(folder.path() + "\\not-there");
  // Opening succeeds even though the folder does not exist. The failure is learnt from the
  // listing, which reports later, so the tab lives until messages are handled.
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(host.PumpUntil([&] { return !host.closed.empty(); }));
  // The tab and its view are both gone by now, so the pointer from Open is not used again. A
  // listing that failed must not be counted among the finished ones either.
  EXPECT_TRUE(host.tabs().empty());
  EXPECT_TRUE(host.app().tab_views.views.empty());
  EXPECT_TRUE(host.listed.empty());
}

struct ListStyleCase {
  const char* code;
  DWORD list_type;  // LVS_TYPEMASK bits of the window
  Names expected;
  int widths[5];    // checked in details view only
};

TEST(TabList, ListStyleGivesTheViewSortAndWidths) {
  // The last fifteen digits are five widths of three digits: 200060100110070 gives 200, 60, 100,
  // 110 and 70. The first and third case expect the same rows for different reasons: 300, 20 and 1
  // bytes descending, and the names ascending.
  const ListStyleCase cases[] = {
      // List view, by size, descending.
      {"10234LV_LIST120150090050070060", LVS_LIST, {"big", "mid", "small"}, {}},
      // Details by name descending, with its widths.
      {"LV_REPORT020200060100110070", LVS_REPORT, {"small", "mid", "big"}, {200, 60, 100, 110, 70}},
      {"LV_SICO", LVS_SMALLICON, {"big", "mid", "small"}, {}},
  };
  TempFolder folder("tablist_style");
  WriteFileBytes(folder.path() + "\\small", 1);
  WriteFileBytes(folder.path() + "\\mid", 20);
  WriteFileBytes(folder.path() + "\\big", 300);
  for (const ListStyleCase& c : cases) {
    ListHost host;
    // Set before Open, since a new list takes its view, order and widths from this setting.
    host.app().settings.list_style = c.code;
    qm::TabView* view = host.Open(folder.path());
    ASSERT_NE(view, nullptr) << c.code;
    const LONG_PTR style = GetWindowLongPtrA(view->list, GWL_STYLE);
    EXPECT_EQ(static_cast<DWORD>(style & LVS_TYPEMASK), c.list_type) << c.code;
    // Whatever view is chosen, the list must stay virtual, because its rows live in the program
    // and not in the control.
    EXPECT_TRUE(style & LVS_OWNERDATA) << c.code;
    EXPECT_EQ(ListHost::Names(view->list), c.expected) << c.code;
    // Only the details view has columns on screen, so the other cases leave their widths empty.
    if (c.list_type == LVS_REPORT) {
      for (int col = 0; col < 5; ++col)
        EXPECT_EQ(SendMessageA(view->list, LVM_GETCOLUMNWIDTH, col, 0), c.widths[col])
            << c.code << " column " << col;
    }
  }
}

TEST(TabList, ViewModeCommandsChangeEveryListAndTheDefault) {
  const struct {
    unsigned command;
    DWORD list_type;
    const char* keyword;
  } cases[] = {{32772, LVS_ICON, "LV_ICO"},
               {32773, LVS_SMALLICON, "LV_SICO"},
               {32774, LVS_LIST, "LV_LIST"},
               {32775, LVS_REPORT, "LV_REPORT"}};
  TempFolder folder("tablist_modes");
  WriteFileBytes(folder.path() + "\\a", 1);
  // One host serves all the cases, so each command switches lists that the one before has already
  // changed.
  ListHost host;
  qm::TabView* first = host.Open(folder.path());
  qm::TabView* second = host.Open(folder.path());
  ASSERT_TRUE(first && second);
  for (const auto& c : cases) {
    EXPECT_TRUE(qm::HandleListCommand(host.app(), c.command, false));
    // The command must reach the second tab too, although the first one is current.
    for (qm::TabView* view : {first, second})
      EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(view->list, GWL_STYLE) & LVS_TYPEMASK),
                c.list_type)
          << c.command;
    // A search limited to position 0 asks whether the setting starts with the keyword. No keyword
    // in the table is the beginning of another, so a match is unambiguous.
    EXPECT_EQ(host.app().settings.list_style.rfind(c.keyword, 0), 0u)
        << c.command << " " << host.app().settings.list_style;
  }
}

struct SelectionCase {
  const char* label;
  std::set<int> selected;  // before
  int focus;               // focused row before, -1 none
  unsigned command;
  std::set<int> expected;
  // -1 is a real answer, the one the control gives when no row has the focus, so another value has
  // to stand for not checked.
  int expected_focus;      // -2: not checked
};

TEST(TabList, SelectionCommands) {
  // Command 40255 adds the focused row to the selection and moves the focus down. From row 1 it
  // selects 1 and goes to 2. On the last row it selects 3, keeps the 0 selected before, and the
  // focus stays at 3.
  const SelectionCase cases[] = {
      {"select all", {1}, -1, 32781, {0, 1, 2, 3}, -2},
      {"invert", {0, 2}, -1, 32782, {1, 3}, -2},
      {"deselect from the list", {0, 3}, -1, 40224, {}, -2},
      {"select and move on", {}, 1, 40255, {1}, 2},
      {"select and move on at the end", {0}, 3, 40255, {0, 3}, 3},
  };
  TempFolder folder("tablist_select");
  for (const char* name : {"a", "b", "c", "d"}) WriteFileBytes(folder.path() + "\\" + name, 1);
  for (const SelectionCase& c : cases) {
    ListHost host;
    qm::TabView* view = host.Open(folder.path());
    ASSERT_NE(view, nullptr);
    for (int row : c.selected) SetState(view->list, row, LVIS_SELECTED, LVIS_SELECTED);
    if (c.focus >= 0) SetState(view->list, c.focus, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_TRUE(qm::HandleListCommand(host.app(), c.command, true)) << c.label;
    EXPECT_EQ(Selected(view->list), c.expected) << c.label;
    if (c.expected_focus != -2) {
      EXPECT_EQ(SendMessageA(view->list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), c.expected_focus)
          << c.label;
    }
  }
}

TEST(TabList, DeselectFromElsewhereClearsTheOtherTabsOnly) {
  TempFolder folder("tablist_deselect");
  WriteFileBytes(folder.path() + "\\a", 1);
  WriteFileBytes(folder.path() + "\\b", 1);
  ListHost host;
  qm::TabView* current = host.Open(folder.path());
  qm::TabView* other = host.Open(folder.path());
  ASSERT_TRUE(current && other);
  // The first tab opened is the current one; the expectations below depend on which of the two
  // that is.
  ASSERT_EQ(host.tabs().current()->id, current->tab_id);
  SetState(current->list, 0, LVIS_SELECTED, LVIS_SELECTED);
  SetState(other->list, 1, LVIS_SELECTED, LVIS_SELECTED);
  // With false as the last argument the command does not come from the list. The current tab then
  // keeps its selection and the other one loses it.
  EXPECT_TRUE(qm::HandleListCommand(host.app(), 40224, false));
  EXPECT_EQ(Selected(current->list), (std::set<int>{0}));
  EXPECT_TRUE(Selected(other->list).empty());
}

// Builds the expected count from the program's own string, 110 for all the rows and 112 for the
// selected ones in the test below. The string serves as the format for one int.
std::string Formatted(unsigned id, int number) {
  char text[200];
  std::snprintf(text, sizeof text, qm::LoadText(id).c_str(), number);
  return text;
}

TEST(TabList, StatusBarCountsTheRowsAndNamesOneSelectedType) {
  TempFolder folder("tablist_status");
  WriteFileBytes(folder.path() + "\\a.txt", 100);
  WriteFileBytes(folder.path() + "\\b.txt", 200);
  WriteFileBytes(folder.path() + "\\c.txt", 300);
  ListHost host;
  qm::TabView* view = host.Open(folder.path());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(host.bar.PartText(qm::kPartCount), Formatted(110, 3));
  EXPECT_FALSE(host.bar.PartText(qm::kPartSize).empty());
  EXPECT_FALSE(host.bar.PartText(qm::kPartDrive).empty());
  const std::string all_size = host.bar.PartText(qm::kPartSize);

  SetState(view->list, 1, LVIS_SELECTED, LVIS_SELECTED);
  host.PumpUntil([] { return true; });
  // The type name differs between systems, so only the fixed text before its %s is compared.
  const std::string type_prefix = qm::LoadText(111).substr(0, qm::LoadText(111).find("%s"));
  EXPECT_EQ(host.bar.PartText(qm::kPartCount).rfind(type_prefix, 0), 0u)
      << host.bar.PartText(qm::kPartCount);
  // The size part has to follow the selection: it described all three files before and now
  // describes one of 200 bytes.
  EXPECT_NE(host.bar.PartText(qm::kPartSize), all_size);

  // Row 1 is still selected, so this makes two, and the bar goes back from naming a type to a
  // count.
  SetState(view->list, 2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(host.bar.PartText(qm::kPartCount), Formatted(112, 2));
}

TEST(TabList, HideOptionChangesReachEveryOpenList) {
  struct Case {
    const char* label;
    uint32_t before, after;  // Flag
    Names first, second;     // rows at once, and after the re-read
  };
  // Turning the option on needs only the rows already there. Turning it off needs the disk,
  // because the hidden file was never listed. It then joins at the end, after plain.txt, although
  // its name sorts first.
  const Case cases[] = {
      {"hide hidden on: rows go at once", 0, qm::kFlagHideHidden, {"plain.txt"}, {"plain.txt"}},
      {"hide hidden off: the lists are read again", qm::kFlagHideHidden, 0, {"plain.txt"},
       {"plain.txt", "hidden.txt"}},
  };
  TempFolder folder("tablist_hideopt");
  WriteFileBytes(folder.path() + "\\plain.txt", 1);
  WriteFileBytes(folder.path() + "\\hidden.txt", 1, kH);
  for (const Case& c : cases) {
    ListHost host;
    host.app().settings.flag = c.before;
    qm::TabView* one = host.Open(folder.path());
    qm::TabView* two = host.Open(folder.path());
    ASSERT_TRUE(one && two) << c.label;
    // In the first case row 0 is hidden.txt, so the row that disappears is a selected one. In the
    // second it is plain.txt, which stays.
    SetState(one->list, 0, LVIS_SELECTED, LVIS_SELECTED);
    host.app().settings.flag = c.after;
    // The setting already holds the new value, and the old one is passed along, since the
    // difference decides between removing rows and reading the folder again.
    qm::ApplyHideOptionsToLists(host.app(), c.before, c.after, false);
    // Before any message is handled: the removal is immediate, the re-read still to come.
    for (qm::TabView* view : {one, two}) EXPECT_EQ(ListHost::Names(view->list), c.first) << c.label;
    for (qm::TabView* view : {one, two}) {
      // Lets a background read finish before the rows are compared a second time.
      host.WaitIdle(*view);
      EXPECT_EQ(ListHost::Names(view->list), c.second) << c.label;
    }
  }
}

}  // namespace
