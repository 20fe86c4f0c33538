// Renaming real files through a tab's list: the disk, the row, names that must be refused and
// names that must come out exactly as asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fileops/rename.h"
#include "folderview/list_text.h"
#include "folderview/portable/listing_rules.h"
#include "folderview/system_code_page.h"
#include "tests/file_bytes.h"
#include "tests/folderview/tab_list_fixture.h"
#include "tests/portable/folderview/sjis.h"

namespace {

using qmtest::ListHost;
using qmtest::ReadBytes;
using qmtest::WriteBytes;
using qmtest::Sj;
using qmtest::TempFolder;

// True for a folder as well as a file. A failed attribute query of whatever cause counts as
// absent.
bool ExistsA(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
bool ExistsW(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The names the folder holds, spelled as the disk has them.
std::vector<std::string> DiskNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA e;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &e);
  // A folder that cannot be read gives an empty list, so a comparison with expected names fails
  // instead of passing unnoticed.
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = e.cFileName;
    // The two directory entries come back with the pattern \* as well and would spoil the exact
    // comparisons.
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(h, &e));
  FindClose(h);
  // The order of enumeration depends on the file system. Sorting by bytes lets the tests compare
  // with a fixed list, which must itself be in ascending order.
  std::sort(names.begin(), names.end());
  return names;
}

// Goes from row to item through ItemAt, since the row shown is what RenameItem takes while names
// are kept by item. The comparison is case-sensitive. No match gives -1, so callers check for a
// row of at least 0 before using it.
int RowNamed(qm::TabView& view, const std::string& name) {
  for (size_t i = 0; i < view.items.count(); ++i)
    if (view.items.Name(view.items.ItemAt(i)) == name) return static_cast<int>(i);
  return -1;
}

class RenameFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Error reports return at once instead of waiting for a click.
    host_.app().settings.message_box_open = true;
  }
  // Gives each file its own name as its content, so that after a rename ReadBytes tells which
  // original file lies under a name. The files are written before the tab opens so that its
  // listing finds them.
  qm::TabView* OpenWith(const std::vector<std::string>& names) {
    for (const std::string& n : names) WriteBytes(folder_.path() + "\\" + n, n);
    return host_.Open(folder_.path());
  }
  // Joins without checking, so forbidden characters, trailing dots and even a backslash reach
  // RenameItem just as the test spells them.
  std::string P(const std::string& name) const { return folder_.path() + "\\" + name; }

  ListHost host_;
  TempFolder folder_{"rename"};
};

TEST_F(RenameFiles, RenamesOnDiskAndInTheRow) {
  qm::TabView* view = OpenWith({"old.txt", "other.txt"});
  ASSERT_NE(view, nullptr);
  const int row = RowNamed(*view, "old.txt");
  ASSERT_GE(row, 0);
  EXPECT_EQ(qm::RenameItem(host_.app(), *view, row, P("old.txt"), P("new.txt")), 1);
  EXPECT_EQ(DiskNames(folder_.path()), (std::vector<std::string>{"new.txt", "other.txt"}));
  // The old name as content shows that the file itself was renamed and not created anew under the
  // new name.
  EXPECT_EQ(ReadBytes(P("new.txt")), "old.txt");
  // Reads the list control rather than view->items, so the text on display is checked too.
  EXPECT_EQ(ListHost::Text(view->list, row, 0), "new.txt");
}

TEST_F(RenameFiles, TypedNamesAreTidiedAsTheRulesSay) {
  struct Case {
    std::string typed, on_disk;
  };
  const Case cases[] = {
      {"b.", "b"},
      {"c.tar.", "c.tar"},
      {"blank.txt ", "blank.txt"},
      // Double-byte characters whose trail byte is a backslash stay whole: no folder "\x95" and
      // no cut name.
      {Sj("表.txt"), Sj("表.txt")},
      {Sj("ソフト"), Sj("ソフト")},
      {Sj("予定表"), Sj("予定表")},
  };
  qm::TabView* view = OpenWith({"a.txt"});
  ASSERT_NE(view, nullptr);
  // One file passes through all the cases, each starting from the name the last one left: "b."
  // leaves b, then "c.tar." is applied to b and leaves c.tar, losing just its final dot.
  std::string current = "a.txt";
  for (const Case& c : cases) {
    const int row = RowNamed(*view, current);
    ASSERT_GE(row, 0) << current;
    EXPECT_EQ(qm::RenameItem(host_.app(), *view, row, P(current), P(c.typed)), 1) << c.typed;
    EXPECT_EQ(DiskNames(folder_.path()), std::vector<std::string>{c.on_disk}) << c.typed;
    EXPECT_EQ(view->items.Name(view->items.ItemAt(row)), c.on_disk);
    // The tidied name is carried on, not the typed one: after "b." there is no item called "b."
    // for RowNamed to find.
    current = c.on_disk;
  }
}

TEST_F(RenameFiles, RefusedNamesKeepTheOldName) {
  // Device names are refused in either case and with an extension, and in "nul .log" even with a
  // blank before the dot. "sub\\dir" must be refused rather than taken as a move into a subfolder.
  const std::string refused[] = {
      "a?b.txt", "x*", "q\"", "l<g", "p|p", "c:d", "s/t", "sub\\dir",  // forbidden characters
      "CON", "con.txt", "Nul", "nul .log", "COM1", "com9.txt", "LPT1", "aux", "PRN.doc", "clock$",
      "...", " ",                     // nothing left once the dots and blanks go
      "abc\x95", Sj("表") + "\x83",  // ends in a lone lead byte
      std::string(259, 'n'),          // longer than a name can be
  };
  qm::TabView* view = OpenWith({"keep.txt"});
  ASSERT_NE(view, nullptr);
  for (const std::string& name : refused) {
    // Row 0 and keep.txt stay valid through the whole loop because a refusal leaves disk and list
    // as they were.
    EXPECT_EQ(qm::RenameItem(host_.app(), *view, 0, P("keep.txt"), P(name)), 0) << name;
    EXPECT_EQ(DiskNames(folder_.path()), std::vector<std::string>{"keep.txt"}) << name;
    EXPECT_EQ(view->items.Name(view->items.ItemAt(0)), "keep.txt");
  }
}

TEST_F(RenameFiles, NeverReplacesAnotherFile) {
  qm::TabView* view = OpenWith({"a.txt", "b.txt"});
  ASSERT_NE(view, nullptr);
  const int row = RowNamed(*view, "a.txt");
  EXPECT_EQ(qm::RenameItem(host_.app(), *view, row, P("a.txt"), P("b.txt")), 0);
  // In any case: the other file is the same case-blind name.
  EXPECT_EQ(qm::RenameItem(host_.app(), *view, row, P("a.txt"), P("B.TXT")), 0);
  // Both contents still match their names, so neither file was overwritten or swapped by the
  // refused attempts.
  EXPECT_EQ(ReadBytes(P("a.txt")), "a.txt");
  EXPECT_EQ(ReadBytes(P("b.txt")), "b.txt");
  EXPECT_EQ(DiskNames(folder_.path()), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(RenameFiles, CaseOnlyRenamesAndTheUnchangedName) {
  qm::TabView* view = OpenWith({"case.txt"});
  ASSERT_NE(view, nullptr);
  // A name left as it was counts as success, not as a clash with an existing file.
  EXPECT_EQ(qm::RenameItem(host_.app(), *view, 0, P("case.txt"), P("case.txt")), 1);
  // The new name already exists when case is ignored, but it belongs to the file being renamed, so
  // the refusal that protects other files must not apply here.
  EXPECT_EQ(qm::RenameItem(host_.app(), *view, 0, P("case.txt"), P("Case.TXT")), 1);
  EXPECT_EQ(DiskNames(folder_.path()), std::vector<std::string>{"Case.TXT"});
  EXPECT_EQ(ListHost::Text(view->list, 0, 0), "Case.TXT");
  EXPECT_EQ(ReadBytes(P("Case.TXT")), "case.txt");
}

TEST_F(RenameFiles, TheLongestNameTheDiskTakesAndOneTooLong) {
  // The Linux file system under Wine takes 255 bytes of UTF-8 per name: 85 characters of 表 (3
  // bytes each) fit, 86 do not. The UTF-16 rename is not bound to MAX_PATH for the whole path.
  qm::AppContext& app = host_.app();
  qm::TabView* view = OpenWith({"long.txt"});
  ASSERT_NE(view, nullptr);
  const std::wstring folder = qm::OemToWide(folder_.path()) + L"\\";
  const std::wstring fits(85, L'\u8868');
  const std::wstring too_long(86, L'\u8868');
  // The refused length comes first, so long.txt is still in row 0 for the rename that succeeds.
  // The result relies on a limit counted in bytes: 86 characters need 258, three more than the 255
  // allowed.
  EXPECT_EQ(qm::RenameItem(app, *view, 0, folder + L"long.txt", folder + too_long), 0);
  EXPECT_TRUE(ExistsW(folder + L"long.txt"));
  EXPECT_EQ(DiskNames(folder_.path()), std::vector<std::string>{"long.txt"})
      << "the name must not come out cut short";
  EXPECT_EQ(qm::RenameItem(app, *view, 0, folder + L"long.txt", folder + fits), 1);
  EXPECT_TRUE(ExistsW(folder + fits));
  EXPECT_FALSE(ExistsW(folder + L"long.txt"));
  EXPECT_EQ(DiskNames(folder_.path()).size(), 1u);
}

TEST_F(RenameFiles, UnicodeNamesWithoutAnAnsiForm) {
  // Set before the tab opens, as the view's unicode flag is checked straight after opening.
  host_.app().settings.flag5 |= qm::kFlag5Unicode;
  qm::TabView* view = OpenWith({"w.txt"});
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->unicode) << "Unicode mode on an NT-family system";
  const std::wstring folder = qm::OemToWide(folder_.path()) + L"\\";
  // U+00E9 and U+AC00 have no Shift_JIS form.
  const std::wstring name = L"caf\u00e9\uAC00.txt";
  EXPECT_EQ(qm::RenameItem(host_.app(), *view, 0, folder + L"w.txt", folder + name), 1);
  EXPECT_TRUE(ExistsW(folder + name));
  EXPECT_FALSE(ExistsW(folder + L"w.txt"));
  const std::u16string_view wide = view->items.WideName(view->items.ItemAt(0));
  // wchar_t has 16 bits on Windows, so the units can be reread as they are. The length is passed
  // along because a string view need not end in a zero.
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), wide.size()), name);
  // Forbidden characters are refused in UTF-16 too.
  EXPECT_EQ(qm::RenameItem(host_.app(), *view, 0, folder + name, folder + L"a?.txt"), 0);
  EXPECT_EQ(qm::RenameItem(host_.app(), *view, 0, folder + name, folder + L"CON.txt"), 0);
  EXPECT_TRUE(ExistsW(folder + name));
}

TEST_F(RenameFiles, ItemLeavesTheListWhenTheFilterExcludesItsNewName) {
  qm::AppContext& app = host_.app();
  WriteBytes(P("a.txt"), "a");
  WriteBytes(P("b.txt"), "b");
  WriteBytes(P("skip.doc"), "c");
  // The filter has to be in place before the tab opens, since the count of 2 below depends on the
  // first listing leaving out skip.doc.
  app.tab_views.filter.text = "*.txt";
  qm::TabView* view = host_.Open(folder_.path());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->items.count(), 2u) << "the filter lists the .txt files only";
  const int row = RowNamed(*view, "a.txt");
  // The result 0 does not mean that the disk rename failed: a.doc exists afterwards. Here it goes
  // with the item having left the list, so a caller must not go on using the row.
  EXPECT_EQ(qm::RenameItem(app, *view, row, P("a.txt"), P("a.doc")), 0);
  EXPECT_TRUE(ExistsA(P("a.doc")));
  EXPECT_EQ(view->items.count(), 1u);
  // The control's count has to fall together with view->items, or its rows would no longer match
  // the items.
  EXPECT_EQ(SendMessageA(view->list, LVM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(ListHost::Text(view->list, 0, 0), "b.txt");
  // A name the filter still takes stays.
  EXPECT_EQ(qm::RenameItem(app, *view, 0, P("b.txt"), P("c.txt")), 1);
  EXPECT_EQ(view->items.count(), 1u);
}

TEST_F(RenameFiles, LabelsGetTheHiddenExtensionBackAndEmptyLabelsDoNothing) {
  qm::AppContext& app = host_.app();
  app.settings.flag |= qm::kFlagHideShortcutExt;
  qm::TabView* view = OpenWith({"memo.lnk"});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(qm::RenameByLabel(app, *view, 0, std::string()), 0);
  EXPECT_EQ(DiskNames(folder_.path()), std::vector<std::string>{"memo.lnk"});
  // The label lacks the hidden extension, which is put back from the old name: memo.lnk with the
  // label notes becomes notes.lnk.
  EXPECT_EQ(qm::RenameByLabel(app, *view, 0, std::string("notes")), 1);
  EXPECT_EQ(DiskNames(folder_.path()), std::vector<std::string>{"notes.lnk"});
  EXPECT_EQ(qm::RenameByLabel(app, *view, 0, std::wstring(L"\u8868")), 1);
  // DiskNames uses the ANSI calls, so the name given in UTF-16 is expected back in Shift_JIS.
  EXPECT_EQ(DiskNames(folder_.path()), std::vector<std::string>{Sj("表") + ".lnk"});
  // With the extensions shown, the label is the whole name.
  app.settings.flag &= ~qm::kFlagHideShortcutExt;
  // The changed flag takes effect in the tab already open: .lnk is not added again, and the file
  // ends up as plain.txt.
  EXPECT_EQ(qm::RenameByLabel(app, *view, 0, std::string("plain.txt")), 1);
  EXPECT_EQ(DiskNames(folder_.path()), std::vector<std::string>{"plain.txt"});
}

}  // namespace
