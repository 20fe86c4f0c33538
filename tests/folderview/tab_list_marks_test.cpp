// The tab lists' own marks and requests in a real window: check boxes on the virtual list, the
// selection commands with ticks, cut marks, item tips, the UTF-16 lists of Unicode mode, the
// service window's list and the sort column painted below the last row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "folderview/list_text.h"
#include "folderview/portable/listing_rules.h"
#include "folderview/portable/status_layout.h"
#include "folderview/portable/view_style.h"
#include "settings/message_box.h"
#include "tests/bitmap_file.h"
#include "tests/portable/folderview/sjis.h"
#include "tests/folderview/tab_list_fixture.h"
#include "tests/portable/folderview/sjis.h"

namespace {

using qmtest::ListHost;
using qmtest::Selected;
using qmtest::SetState;
using qmtest::TempFolder;
using qmtest::WriteFileBytes;
using Rows = std::set<int>;



// Ticked rows as the control shows them: state image 2 is the ticked box.
Rows Ticked(HWND list) {
  // The answers come from the control and not from the rows' own marks, so a tick that reached
  // only one of the two shows up when a test checks both. An empty list gives an empty set.
  Rows rows;
  const int n = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < n; ++row) {
    const UINT state =
        static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
    // The state image index sits in bits 12 to 15 of the item state, so 2 is 0x2000 and the empty
    // box, 1, is 0x1000. The whole field is compared, since an index is a number and not a set of
    // flags.
    if ((state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2)) rows.insert(row);
  }
  return rows;
}

// The expected text is built from the same string resource that the program loads, so the tests
// hold in whatever language it is written. The resource is used as the format itself and must take
// exactly one int; text beyond 199 characters is cut.
std::string Formatted(unsigned id, int number) {
  char text[200];
  std::snprintf(text, sizeof text, qm::LoadText(id).c_str(), number);
  return text;
}

// A point on the row's check box, found by the control's own hit test.
bool StateIconPoint(HWND list, int row, POINT* at) {
  RECT bounds = {};
  // LVM_GETITEMRECT reads the wanted part of the row from left before it fills in the rectangle,
  // so this must be set ahead of the call.
  bounds.left = LVIR_BOUNDS;
  if (!SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds))) return false;
  // Walks right from the row's left edge at half its height, one pixel at a time for at most 40
  // pixels. The first hit wins; when there is none, *at is left as it was and the caller gets
  // false.
  for (int x = bounds.left; x < bounds.left + 40; ++x) {
    LVHITTESTINFO hit = {};
    hit.pt = {x, (bounds.top + bounds.bottom) / 2};
    // The message returns the row that was hit, or -1. Both conditions are needed: the flag alone
    // could belong to another row, and the row alone could mean its icon or label.
    if (SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) == row &&
        (hit.flags & LVHT_ONITEMSTATEICON)) {
      *at = hit.pt;
      return true;
    }
  }
  return false;
}

// Press and release go straight to the list, with client coordinates packed as x in the low word
// and y in the high word. The real mouse pointer plays no part.
void Click(ListHost& host, HWND list, POINT at) {
  const LPARAM where = MAKELPARAM(at.x, at.y);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, where);
  SendMessageA(list, WM_LBUTTONUP, 0, where);
  host.PumpUntil([] { return true; }, 0);
}

// Four one-byte files named a to d, which the default order by name puts in rows 0 to 3; the tests
// rely on those row numbers. The check box option is set before the folder is opened, and SetUp
// stops a test at once if the new list did not get the boxes.
class CheckBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a", "b", "c", "d"}) WriteFileBytes(folder_.path() + "\\" + name, 1);
    host_.app().settings.flag4 = qm::kFlag4CheckBoxes;
    view_ = host_.Open(folder_.path());
    ASSERT_NE(view_, nullptr);
    ASSERT_TRUE(SendMessageA(view_->list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES);
  }
  // Declared before host_ and therefore destroyed after it, so the window that shows the folder
  // goes first and the files last.
  TempFolder folder_{"tablist_checkboxes"};
  ListHost host_;
  qm::TabView* view_ = nullptr;
};

TEST_F(CheckBoxes, ClicksAndTheSpaceKeyTickRowsThatKeepTheirTicks) {
  HWND list = view_->list;
  EXPECT_TRUE(Ticked(list).empty());
  // State image 1 is a box without a tick. It differs from 0, which
  // WithoutCheckBoxesTheRowsShowNoBox expects where no box is drawn at all.
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK),
            static_cast<LRESULT>(INDEXTOSTATEIMAGEMASK(1)))
      << "an empty box before every row";
  POINT box = {};
  ASSERT_TRUE(StateIconPoint(list, 1, &box));
  Click(host_, list, box);
  EXPECT_EQ(Ticked(list), (Rows{1}));
  // The control's picture and the row's own mark must agree, because the selection commands and
  // the summary work on the rows.
  EXPECT_TRUE(view_->items.ItemAt(1).marks & qm::kItemTicked);
  Click(host_, list, box);
  EXPECT_TRUE(Ticked(list).empty()) << "a second click takes the tick away";

  // The space key acts on the focused row, so row 2 gets the focus but is not selected; the tick
  // must come from the key alone.
  SetState(list, 2, LVIS_FOCUSED, LVIS_FOCUSED);
  SendMessageA(list, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageA(list, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(Ticked(list), (Rows{2}));

  // The ticks belong to the rows: a sort that reverses them carries the tick along.
  qm::ClickColumn(host_.app(), *view_, 0);
  // Four rows turned round put row 2 at 3 - 2 = 1. A tick kept by row number would still be at 2,
  // on another file.
  EXPECT_EQ(Ticked(list), (Rows{1}));
  EXPECT_EQ(ListHost::Text(list, 1, 0), "c");
}

TEST_F(CheckBoxes, TheSummaryTakesTickedRowsFirstAndCountsEachRowOnce) {
  HWND list = view_->list;
  // Row 3 is ticked before row 1, so the order expected below cannot come from the order of
  // ticking.
  qm::SetRowTicked(host_.app(), *view_, 3, true);
  qm::SetRowTicked(host_.app(), *view_, 1, true);
  SetState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
  SetState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_EQ(view_->selection.count, 3);
  std::vector<int> order;
  for (const auto& entry : view_->selection.entries) order.push_back(entry.row);
  // Ticked rows come first in row order, 1 and 3, then the selected rows that have no tick, which
  // leaves 0. Row 1 is both ticked and selected and is entered once, so the count is 3 and not 4.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 0}));
  EXPECT_EQ(host_.bar.PartText(qm::kPartCount), Formatted(112, 3));
}

TEST(TabListCheckBoxes, SelectionCommandsMoveTicksWithTheSelection) {
  struct Case {
    const char* label;
    unsigned command;
    Rows selected, ticked;
    Rows expected_selected, expected_ticked;
    const char* status;  // string 110 or 112 with the count
  };
  // Invert works on the union of ticked and selected rows. With 0 selected and 1 ticked the union
  // is {0, 1}, and the other rows, {2, 3}, end up both selected and ticked. In the next case {0,
  // 1} and {1, 2} make {0, 1, 2}, so only row 3 is left.
  const Case cases[] = {
      {"select all ticks every row", 32781, {0}, {1}, {0, 1, 2, 3}, {0, 1, 2, 3}, "112:4"},
      {"invert: ticked or selected rows lose both", 32782, {0}, {1}, {2, 3}, {2, 3}, "112:2"},
      {"invert, one row left", 32782, {0, 1}, {1, 2}, {3}, {3}, nullptr},
      {"invert of nothing chooses all", 32782, {}, {}, {0, 1, 2, 3}, {0, 1, 2, 3}, "112:4"},
      {"clear takes the ticks too", 40224, {2}, {0, 3}, {}, {}, "110:4"},
  };
  TempFolder folder("tablist_check_commands");
  for (const char* name : {"a", "b", "c", "d"}) WriteFileBytes(folder.path() + "\\" + name, 1);
  // A fresh host for each case over the same folder, so that no tick or selection carries over
  // from the case before.
  for (const Case& c : cases) {
    ListHost host;
    host.app().settings.flag4 = qm::kFlag4CheckBoxes;
    qm::TabView* view = host.Open(folder.path());
    ASSERT_NE(view, nullptr);
    for (int row : c.ticked) qm::SetRowTicked(host.app(), *view, row, true);
    for (int row : c.selected) SetState(view->list, row, LVIS_SELECTED, LVIS_SELECTED);
    // The last argument matters for 40224: with true it clears the current list, as the last case
    // needs. With false it clears the other tabs instead, which
    // DeselectFromElsewhereClearsTheOtherTabsOnly covers.
    EXPECT_TRUE(qm::HandleListCommand(host.app(), c.command, true)) << c.label;
    EXPECT_EQ(Selected(view->list), c.expected_selected) << c.label;
    EXPECT_EQ(Ticked(view->list), c.expected_ticked) << c.label;
    if (!c.status) {
      // One chosen row: the status bar names its type instead of a count.
      EXPECT_EQ(view->selection.count, 1) << c.label;
      continue;
    }
    // The third character tells the two strings apart and the number starts after the colon, at
    // index 4: "112:4" gives string 112 with 4, "110:4" gives string 110 with 4.
    const unsigned id = c.status[2] == '2' ? 112 : 110;
    EXPECT_EQ(host.bar.PartText(qm::kPartCount), Formatted(id, std::atoi(c.status + 4)))
        << c.label;
  }
}

TEST(TabListCheckBoxes, WithoutCheckBoxesTheRowsShowNoBox) {
  TempFolder folder("tablist_no_boxes");
  WriteFileBytes(folder.path() + "\\a", 1);
  ListHost host;
  qm::TabView* view = host.Open(folder.path());
  ASSERT_NE(view, nullptr);
  // Zero means no state image, so not even an empty box takes up room before the row.
  EXPECT_EQ(SendMessageA(view->list, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK), 0);
  EXPECT_TRUE(qm::HandleListCommand(host.app(), 32781, true));
  // The command selects the rows as usual but must not tick them. The mark is read from the row
  // itself, because a list without boxes would not show a tick that was set by mistake.
  EXPECT_EQ(view->items.ItemAt(0).marks & qm::kItemTicked, 0u);
}

bool Cut(HWND list, int row) {
  return SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_CUT) & LVIS_CUT;
}

// Asks for every row's image, as drawing would, so that the rows' overlay state is produced.
void DrawRows(HWND list) {
  const int n = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < n; ++row) {
    LVITEMA item = {};
    // A virtual list stores no images, so the control passes this request on to its owner. The
    // index that comes back is not used; the asking is what counts.
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
}

// Two things can ghost a row: the hidden attribute and the cut mark. The test puts both on one
// row, and it opens two tabs on one folder and a third elsewhere to see how far marking and
// clearing reach.
TEST(TabListCutMarks, MarkedRowsGhostUntilClearedExceptHiddenFiles) {
  TempFolder folder("tablist_cut");
  TempFolder elsewhere("tablist_cut_other");
  WriteFileBytes(folder.path() + "\\a.txt", 1);
  WriteFileBytes(folder.path() + "\\b.txt", 1);
  WriteFileBytes(folder.path() + "\\c.txt", 1, FILE_ATTRIBUTE_HIDDEN);
  WriteFileBytes(elsewhere.path() + "\\a.txt", 1);
  ListHost host;
  qm::TabView* current = host.Open(folder.path());
  qm::TabView* same = host.Open(folder.path());
  qm::TabView* other = host.Open(elsewhere.path());
  ASSERT_TRUE(current && same && other);
  // The first tab opened stays the current one, and MarkSelectionCut takes its rows from the
  // current tab.
  ASSERT_EQ(host.tabs().current()->id, current->tab_id);
  // The ghosting of the hidden file appears only once the rows' images have been asked for, so
  // this has to come before the first check.
  for (HWND list : {current->list, same->list, other->list}) DrawRows(list);
  ASSERT_TRUE(Cut(current->list, 2)) << "hidden files are drawn ghosted";

  SetState(current->list, 0, LVIS_SELECTED, LVIS_SELECTED);
  // The hidden file is cut as well, so that clearing the cut later has a row that must stay
  // ghosted for its other reason.
  SetState(current->list, 2, LVIS_SELECTED, LVIS_SELECTED);
  qm::MarkSelectionCut(host.app());
  EXPECT_TRUE(Cut(current->list, 0));
  EXPECT_FALSE(Cut(current->list, 1));
  EXPECT_FALSE(Cut(same->list, 0)) << "only the current tab's selection is marked";
  // The folder is remembered with the cut, and ClearCutMarks later uses it to decide which tabs to
  // visit.
  EXPECT_EQ(host.app().tab_views.cut_folder, folder.path());

  // Producing the rows' icons again (a refresh does) keeps the cut.
  for (size_t row = 0; row < current->items.count(); ++row)
    current->items.ItemAt(row).dirty |= qm::kDirtyIconAgain;
  // Every row was just flagged for a new icon; this request makes the icons be produced, and with
  // them the state that draws a row ghosted.
  DrawRows(current->list);
  EXPECT_TRUE(Cut(current->list, 0)) << "the cut survives a new icon";
  EXPECT_FALSE(Cut(current->list, 1));

  // Rows of the same folder in another tab, and of another folder, that carry the cut mark.
  same->items.ItemAt(1).marks |= qm::kItemCut;
  // The marks are set on the rows directly, because MarkSelectionCut touches the current tab only
  // and would never give these two tabs a mark to clear or to keep.
  other->items.ItemAt(0).marks |= qm::kItemCut;
  qm::ClearCutMarks(host.app());
  EXPECT_FALSE(Cut(current->list, 0));
  EXPECT_TRUE(Cut(current->list, 2)) << "a hidden file stays ghosted";
  EXPECT_FALSE(Cut(same->list, 1)) << "every tab of the remembered folder";
  EXPECT_TRUE(Cut(other->list, 0)) << "tabs of other folders are left alone";
  // With the marks gone the remembered folder must be empty too.
  EXPECT_TRUE(host.app().tab_views.cut_folder.empty());

  // A second cut replaces the first one's marks.
  SetState(current->list, 0, 0, LVIS_SELECTED);
  SetState(current->list, 1, LVIS_SELECTED, LVIS_SELECTED);
  qm::MarkSelectionCut(host.app());
  // Row 1 is deselected before the second cut, otherwise it would be cut again and the check below
  // could not tell whether its old mark was dropped.
  SetState(current->list, 1, 0, LVIS_SELECTED);
  SetState(current->list, 0, LVIS_SELECTED, LVIS_SELECTED);
  qm::MarkSelectionCut(host.app());
  EXPECT_TRUE(Cut(current->list, 0));
  EXPECT_FALSE(Cut(current->list, 1));
}

// Plays the list's part: it sends the parent window the notification that the control sends before
// it shows a tip. The buffer goes both ways, holding the control's text on entry and the finished
// tip on return. SendMessageA returns only after the handler is done, so a local buffer is enough.
std::string TipOf(ListHost& host, HWND list, int row, const std::string& existing) {
  char text[INFOTIPSIZE] = {};
  // std::string::copy writes no terminator; the zeroed array and the byte held back supply it.
  existing.copy(text, sizeof text - 1);
  NMLVGETINFOTIPA tip = {};
  tip.hdr.hwndFrom = list;
  tip.hdr.idFrom = qm::kTabListControlId;
  tip.hdr.code = LVN_GETINFOTIPA;
  tip.pszText = text;
  tip.cchTextMax = sizeof text;
  tip.iItem = row;
  SendMessageA(host.window(), WM_NOTIFY, qm::kTabListControlId, reinterpret_cast<LPARAM>(&tip));
  return text;
}

TEST(TabListTips, FilesGetTheirTypeAndSizeAfterTheControlsText) {
  TempFolder folder("tablist_tips");
  CreateDirectoryA((folder.path() + "\\dir").c_str(), nullptr);
  // In units of 1048576 bytes this size is 1.177, which the standard form shows as 1.18 MB; in
  // bytes it needs two commas.
  WriteFileBytes(folder.path() + "\\big.txt", 1234567);
  struct Case {
    const char* label;
    uint32_t flag6;
    int row;  // 0 the folder, 1 the file
    const char* existing;
    const char* size;  // nullptr: the tip stays the control's text
  };
  const Case cases[] = {
      {"bytes with commas", 0x180, 1, "", "1,234,567"},
      {"plain bytes after the control's text", 0x80, 1, "big.txt", "1234567"},
      {"the standard size", 0, 1, "", "1.18 MB"},
      {"folders keep the control's text", 0x180, 0, "dir", nullptr},
      {"tips turned off", 0x180 | qm::kFlag6NoTooltips, 1, "big.txt", nullptr},
  };
  for (const Case& c : cases) {
    ListHost host;
    host.app().settings.flag6 = c.flag6;
    qm::TabView* view = host.Open(folder.path());
    ASSERT_NE(view, nullptr);
    // The type name depends on the system, so it is read from the list's type column and not
    // spelled out. It is always taken from row 1, the file, even in the case that asks for the
    // folder's tip.
    const std::string type = ListHost::Text(view->list, 1, 2);
    ASSERT_FALSE(type.empty());
    std::string want = c.existing;
    if (c.size) {
      // The line break separates the control's text from the added lines, so it appears only when
      // there is such text. An empty start gives a tip that begins with the type line.
      if (!want.empty()) want += '\n';
      want += qmtest::Sj("種類: ") + type + "\n" + qmtest::Sj("サイズ: ") + c.size;
    }
    EXPECT_EQ(TipOf(host, view->list, c.row, c.existing), want) << c.label;
  }
}

// The row goes in wParam and the column in iSubItem. The buffer starts zeroed, so a request that
// writes nothing reads as an empty string.
std::wstring WideText(HWND list, int row, int column) {
  wchar_t buffer[300] = {};
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 300;
  SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return buffer;
}

TEST(TabListUnicode, TheListIsAUtf16ControlFedFromTheRows) {
  TempFolder folder("tablist_unicode");
  const std::wstring wide_folder = qm::OemToWide(folder.path());
  const std::wstring japanese = L"\u8cc7\u6599.txt";        // 資料.txt
  const std::wstring foreign = L"caf\u00e9 \ud55c.txt";      // café 한.txt: not in CP932
  // The files are made through the wide call, since the second name cannot be written in the ANSI
  // code page.
  for (const std::wstring& name : {japanese, foreign}) {
    HANDLE h = CreateFileW((wide_folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
  }
  wchar_t short_path[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameW((wide_folder + L"\\" + foreign).c_str(), short_path, MAX_PATH), 0u);
  std::wstring short_name = short_path;
  // Keeps only what follows the last backslash, as the list shows names and not paths.
  short_name = short_name.substr(short_name.rfind(L'\\') + 1);
  ASSERT_FALSE(short_name.empty());
  // Where the volume makes no short names, the system hands back the long one. The test then stops
  // here, because the two spellings could not be told apart below.
  ASSERT_NE(short_name, foreign);

  for (const bool unicode : {true, false}) {
    ListHost host;
    host.app().settings.flag5 = unicode ? qm::kFlag5Unicode : 0;
    qm::TabView* view = host.Open(folder.path());
    ASSERT_NE(view, nullptr);
    // The control reports in UTF-16 exactly in Unicode mode.
    EXPECT_EQ(SendMessageW(view->list, CCM_GETUNICODEFORMAT, 0, 0) != 0, unicode);
    std::set<std::wstring> names;
    const int n = static_cast<int>(SendMessageW(view->list, LVM_GETITEMCOUNT, 0, 0));
    // Collected in a set, so only which names are listed is tested; NamesSortByTheirUtf16Spelling
    // looks at their order.
    for (int row = 0; row < n; ++row) names.insert(WideText(view->list, row, 0));
    if (unicode) {
      EXPECT_EQ(names, (std::set<std::wstring>{japanese, short_name}))
          << "a name the code page cannot carry is listed by its short name";
      EXPECT_FALSE(WideText(view->list, 0, 2).empty()) << "the type column";
      HWND header = reinterpret_cast<HWND>(SendMessageW(view->list, LVM_GETHEADER, 0, 0));
      wchar_t title[64] = {};
      HDITEMW column = {};
      column.mask = HDI_TEXT;
      column.pszText = title;
      column.cchTextMax = 64;
      SendMessageW(header, HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&column));
      EXPECT_EQ(std::wstring(title), L"\u540d\u524d");  // 名前
      // Type-ahead reaches the rows through the UTF-16 find request.
      LVFINDINFOW find = {};
      // A partial search matches the beginning of a name and, started from -1, covers the list
      // from row 0. Only one of the two files begins with this character. A miss would return -1.
      find.flags = LVFI_STRING | LVFI_PARTIAL;
      find.psz = L"\u8cc7";
      const int found = static_cast<int>(
          SendMessageW(view->list, LVM_FINDITEMW, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(&find)));
      EXPECT_EQ(WideText(view->list, found, 0), japanese);
    } else {
      EXPECT_EQ(names, (std::set<std::wstring>{japanese})) << "the other name is left out";
    }
  }
}

// Names the code page cannot carry are listed under their short names, which the system makes
// up in an order of its own; in Unicode mode the rows still sort by the real names, in both
// directions, whether the worker or a header click sorted them.
TEST(TabListUnicode, NamesSortByTheirUtf16Spelling) {
  TempFolder folder("tablist_unicode_sort");
  const std::wstring wide_folder = qm::OemToWide(folder.path());
  std::vector<std::u16string> ascending;
  // x with a, e, i, o, u under a macron: no short name keeps what sets them apart.
  for (const char16_t vowel : u"\u0101\u0113\u012b\u014d\u016b") {
    // A range loop over a string literal also visits its terminating zero. Without this stop it
    // would create a sixth file named just x and expect a sixth name that no row has.
    if (!vowel) break;
    const std::u16string name = std::u16string(u"x") + vowel + u".txt";
    ascending.push_back(name);
    // wchar_t has 16 bits on Windows, like char16_t, so the same units can be passed on without
    // conversion.
    HANDLE h = CreateFileW((wide_folder + L"\\" + reinterpret_cast<const wchar_t*>(name.c_str()))
                               .c_str(),
                           GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
  }
  const std::vector<std::u16string> descending(ascending.rbegin(), ascending.rend());
  ListHost host;
  host.app().settings.flag5 = qm::kFlag5Unicode;
  qm::TabView* view = host.Open(folder.path());
  ASSERT_NE(view, nullptr);
  // Reads the real names from the rows. The texts in the list would be the short names, whose
  // order proves nothing here.
  auto order = [&] {
    std::vector<std::u16string> names;
    for (size_t row = 0; row < view->items.count(); ++row)
      names.emplace_back(view->items.WideName(view->items.ItemAt(row)));
    return names;
  };
  // Gathers the names as displayed, before any click, so that a failure shows which short names
  // the system made up.
  std::string shown;
  for (size_t row = 0; row < view->items.count(); ++row)
    shown += " " + std::string(view->items.Name(view->items.ItemAt(row)));
  EXPECT_EQ(order(), ascending) << "sorted by the worker; shown as" << shown;
  // The listing is already ascending by name, so the first click on that column turns the order
  // round and the second restores it.
  qm::ClickColumn(host.app(), *view, 0);
  EXPECT_EQ(order(), descending) << "sorted again, descending";
  qm::ClickColumn(host.app(), *view, 0);
  EXPECT_EQ(order(), ascending) << "and ascending";
}

// Unicode mode is for the NT family only: elsewhere the option leaves the lists ANSI controls,
// read through the ANSI search, and they still list the folder.
TEST(TabListUnicode, TheWindows9xFamilyKeepsAnsiLists) {
  TempFolder folder("tablist_unicode_9x");
  WriteFileBytes(folder.path() + "\\a.txt", 1);
  WriteFileBytes(folder.path() + "\\" + qmtest::Sj("資料.txt"), 1);
  ListHost host;
  // Both settings are in place before the folder is opened: Unicode mode is asked for, but the
  // system family rules it out.
  host.app().is_nt = false;
  host.app().settings.flag5 = qm::kFlag5Unicode;
  qm::TabView* view = host.Open(folder.path());
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(SendMessageW(view->list, CCM_GETUNICODEFORMAT, 0, 0));
  EXPECT_EQ(ListHost::Names(view->list),
            (std::vector<std::string>{"a.txt", qmtest::Sj("資料.txt")}));
  // The ANSI search yields no UTF-16 spelling, so the row must have none to offer.
  EXPECT_TRUE(view->items.WideName(view->items.ItemAt(0)).empty());
}

TEST(TabListUnicode, TipsOfAUtf16ListAreUtf16) {
  TempFolder folder("tablist_unicode_tip");
  // 2048 bytes are exactly two units of 1024, which gives the 2 KB at the end of the expected tip.
  WriteFileBytes(folder.path() + "\\a.txt", 2048);
  ListHost host;
  host.app().settings.flag5 = qm::kFlag5Unicode;
  qm::TabView* view = host.Open(folder.path());
  ASSERT_NE(view, nullptr);
  wchar_t text[INFOTIPSIZE] = L"a.txt";
  NMLVGETINFOTIPW tip = {};
  tip.hdr.hwndFrom = view->list;
  tip.hdr.idFrom = qm::kTabListControlId;
  tip.hdr.code = LVN_GETINFOTIPW;
  tip.pszText = text;
  // The size is counted in characters here, not in bytes; sizeof would claim twice the room.
  tip.cchTextMax = INFOTIPSIZE;
  tip.iItem = 0;
  // Sending through the A function does no harm: the structure behind a WM_NOTIFY pointer is not
  // converted, and the notification code alone says that its text is UTF-16.
  SendMessageA(host.window(), WM_NOTIFY, qm::kTabListControlId, reinterpret_cast<LPARAM>(&tip));
  const std::wstring want = L"a.txt\n\u7a2e\u985e: " + WideText(view->list, 0, 2) +
                            L"\n\u30b5\u30a4\u30ba: 2 KB";
  EXPECT_EQ(std::wstring(text), want);
}

TEST(TabListServiceList, KeepsTheListViewClassProcedure) {
  for (const bool unicode : {false, true}) {
    ListHost host;
    host.app().settings.flag5 = unicode ? qm::kFlag5Unicode : 0;
    HWND list = qm::CreateServiceList(host.app(), host.window());
    ASSERT_NE(list, nullptr);
    if (unicode) EXPECT_TRUE(IsWindowUnicode(list));
    // Some systems make every list view a UTF-16 window; the procedure is taken in the list's
    // own character set, as it must be called.
    const bool wide = IsWindowUnicode(list) != 0;
    EXPECT_EQ(host.app().tab_views.list_proc_unicode, wide);
    WNDPROC class_proc = nullptr;
    // The A and W class queries may give different values for one and the same window procedure,
    // so the expected value is fetched in the character set that the list reports.
    if (wide) {
      WNDCLASSW wc = {};
      ASSERT_TRUE(GetClassInfoW(nullptr, WC_LISTVIEWW, &wc));
      class_proc = wc.lpfnWndProc;
    } else {
      WNDCLASSA wc = {};
      ASSERT_TRUE(GetClassInfoA(nullptr, WC_LISTVIEWA, &wc));
      class_proc = wc.lpfnWndProc;
    }
    EXPECT_EQ(host.app().tab_views.list_proc, class_proc);
    EXPECT_NE(host.app().tab_views.list_proc, nullptr);
    // The list is destroyed within each round, while its parent window still exists.
    DestroyWindow(list);
  }
}

// The colour of a point of the list when it paints itself (into a bitmap of ours).
COLORREF PixelOf(HWND list, POINT at) {
  RECT client = {};
  GetClientRect(list, &client);
  HDC screen = GetDC(list);
  HDC dc = CreateCompatibleDC(screen);
  // Made compatible with the list's own DC and not with the memory DC, which starts out with a
  // one-pixel monochrome bitmap and would yield a bitmap without colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The background flag is needed because the points tested lie where there are no rows and only
  // the background is painted.
  SendMessageA(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  // The pixel must be read while the bitmap is still selected into the DC; after that the old
  // object goes back first, so that the bitmap can be deleted.
  const COLORREF colour = GetPixel(dc, at.x, at.y);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(list, screen);
  return colour;
}

TEST(TabListPaint, TheSortColumnKeepsItsColourBelowTheLastRow) {
  TempFolder folder("tablist_sort_paint");
  WriteFileBytes(folder.path() + "\\a", 1);
  WriteFileBytes(folder.path() + "\\b", 1);
  constexpr COLORREF kB = RGB(200, 30, 40);
  struct Case {
    const char* label;
    uint32_t flag3;
    int sort_column;
    bool painted_in[2];  // below the rows, in columns 0 and 1
  };
  const Case cases[] = {
      {"by name", qm::kFlag3SortColumnColour, 0, {true, false}},
      {"by size", qm::kFlag3SortColumnColour, 1, {false, true}},
      {"option off", 0, 0, {false, false}},
  };
  for (const Case& c : cases) {
    ListHost host;
    host.app().settings.flag3 = c.flag3;
    host.app().settings.bg_shade[0][0] = kB;
    qm::TabView* view = host.Open(folder.path());
    ASSERT_NE(view, nullptr);
    // A new list is already sorted by column 0. A click there would only reverse it, so the
    // by-name case goes without one.
    if (c.sort_column != 0) qm::ClickColumn(host.app(), *view, c.sort_column);
    qm::ApplyListColours(host.app(), *view, 1);
    RECT client = {};
    GetClientRect(view->list, &client);
    HWND header = reinterpret_cast<HWND>(SendMessageA(view->list, LVM_GETHEADER, 0, 0));
    for (int column = 0; column < 2; ++column) {
      RECT r = {};
      SendMessageA(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&r));
      // The header supplies the column's horizontal extent, and its middle keeps clear of the
      // borders. Five pixels above the lower edge is well below the two rows.
      const POINT below = {(r.left + r.right) / 2, client.bottom - 5};
      // Both columns are checked in every case, so colour that spills into the neighbouring column
      // fails as surely as colour that is absent.
      EXPECT_EQ(PixelOf(view->list, below) == kB, c.painted_in[column])
          << c.label << " column " << column << std::hex << " pixel " << PixelOf(view->list, below);
    }
  }
}

void WriteSolidBitmap(const std::string& path, int width, int height, COLORREF colour) {
  const std::string bytes = qmtest::SolidBitmapFile(width, height, colour);
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD n = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  CloseHandle(h);
}

TEST(TabListPaint, TheWallpaperOfThePaneIsDrawnBehindTheRows) {
  TempFolder folder("tablist_wallpaper");
  WriteFileBytes(folder.path() + "\\a", 1);
  // Each pane has a colour of its own, so a list that took the other pane's wallpaper would be
  // noticed.
  constexpr COLORREF kPaper[2] = {RGB(40, 150, 90), RGB(150, 40, 90)};
  for (int pane = 0; pane < 2; ++pane) {
    const std::string path = folder.path() + "\\paper" + std::to_string(pane) + ".bmp";
    // The pictures lie in the listed folder and become rows themselves, three in all with the file
    // a. At 16 by 16 pixels they are far smaller than the list, so colour near its lower edge
    // means the paper covers more than its own size.
    WriteSolidBitmap(path, 16, 16, kPaper[pane]);
  }
  for (const int role : {1, 2}) {
    ListHost host;
    for (int pane = 0; pane < 2; ++pane)
      host.app().settings.wall_paper[pane] = folder.path() + "\\paper" + std::to_string(pane) + ".bmp";
    qm::TabView* view = host.Open(folder.path());
    ASSERT_NE(view, nullptr);
    // The role counts from 1 and the wallpapers from 0, so role 1 must show kPaper[0] and role 2
    // kPaper[1]. Both papers are set in each round.
    qm::ApplyListColours(host.app(), *view, role);
    RECT client = {};
    GetClientRect(view->list, &client);
    const POINT below = {client.right / 2, client.bottom - 5};
    EXPECT_EQ(PixelOf(view->list, below), kPaper[role - 1]) << "role " << role;
  }
}

}  // namespace

