/*
 * Runs ReadFolder on real folders in the file system and compares the rows it leaves in an
 * ItemStore with what was put on disk. The first half covers one reading into a fresh store: hide
 * options, filter, values, names outside the code page and the fallback from the UTF-16 search to
 * the ANSI one. Later cases pass the same store in twice, first for a full listing and then in an
 * adding mode, so the second call has to merge changes into existing rows. Another case sets stop
 * flags before the reading starts. ColumnText is tested apart from this, on a row added by hand.
 */
#include "folderview/listing.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "folderview/file_info.h"
#include "folderview/listing_texts.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"
#include "tests/folderview/temp_folder.h"
#include "tests/portable/folderview/sjis.h"

namespace {

using qm::ListingRequest;
using qm::ListingResult;
using qm::ListingStatus;
using qmtest::Sj;
using Names = std::vector<std::string>;

constexpr uint64_t kJan2001 = 0x01C07385C89DC000ull;  // 2001-01-01 00:00 UTC as a file time

// A file of `size` bytes with a chosen last write time and attributes.
void MakeFile(const std::string& path, DWORD size, uint64_t written, DWORD attributes = 0) {
  // CREATE_ALWAYS empties a file that already exists, which lets the refresh case rewrite ro.doc
  // under its old name. It fails on a read-only file, so such a file must have that attribute
  // removed first. A failed ASSERT here leaves only this helper, and the calling test runs on.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  std::string bytes(size, 'x');
  DWORD n = 0;
  if (size) WriteFile(h, bytes.data(), size, &n, nullptr);
  const FILETIME ft{static_cast<DWORD>(written), static_cast<DWORD>(written >> 32)};
  // The time is set after the write, because writing would stamp the current time over it.
  SetFileTime(h, nullptr, nullptr, &ft);
  CloseHandle(h);
  // Attributes come last, once the handle is closed, since a read-only file could no longer be
  // opened for writing. With 0 the file keeps whatever the file system gave it, which may include
  // the archive bit.
  if (attributes) ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes)) << path;
}

// Creates an empty file through the UTF-16 call, for names that would not survive a conversion to
// the ANSI code page.
void MakeWideFile(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
}

std::wstring Wide(const std::string& ansi) {
  wchar_t buffer[1024];
  // The length -1 makes the call convert up to and including the terminator, so a success is at
  // least 1 even for an empty string. A result of 0 means failure, for instance a text longer than
  // the buffer, and gives an empty string.
  const int n = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, buffer, 1024);
  return n > 0 ? std::wstring(buffer) : std::wstring();
}

// The file system decides in which order a search returns names, so the tests compare sorted
// lists. The sort goes by bytes: upper case comes before lower case, as in "PLAIN.Txt" before
// "new.txt".
std::vector<std::string> SortedNames(const qm::ItemStore& store) {
  std::vector<std::string> out;
  for (size_t i = 0; i < store.count(); ++i) out.emplace_back(store.Name(store.ItemAt(i)));
  std::sort(out.begin(), out.end());
  return out;
}

int RowOf(qm::ItemStore& store, const std::string& exact) {
  for (size_t i = 0; i < store.count(); ++i)
    if (store.Name(store.ItemAt(i)) == exact) return static_cast<int>(i);
  return -1;
}

// Fills in the folder and the mode only; options, filter, stop flags and search calls stay at
// their defaults until a test changes them.
ListingRequest Request(const std::string& folder, int mode = qm::kListFull) {
  ListingRequest r;
  r.folder = folder;
  r.mode = mode;
  return r;
}

// The folder of the attribute cases: plain, hidden, system, hidden+system files, a read-only
// file and a hidden folder.
class ListingFolder : public testing::Test {
 protected:
  // The file sizes differ so that a total tells which files were counted: 1536 + 10 + 20 + 30 =
  // 1596 for the whole folder, and 1536 + 20 = 1556 once the hidden ones are left out.
  void SetUp() override {
    MakeFile(Path("plain.txt"), 1536, kJan2001);
    MakeFile(Path("hid.txt"), 10, kJan2001, FILE_ATTRIBUTE_HIDDEN);
    MakeFile(Path("sys.dat"), 20, kJan2001, FILE_ATTRIBUTE_SYSTEM);
    MakeFile(Path("prot.sys"), 30, kJan2001, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // File times count steps of 100 ns, so 10000000 of them are a second and 3600 times that is
    // one hour after the other files.
    MakeFile(Path("ro.doc"), 0, kJan2001 + 10000000ull * 3600, FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(CreateDirectoryA(Path("sub").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(Path("hdir").c_str(), nullptr));
    ASSERT_TRUE(SetFileAttributesA(Path("hdir").c_str(), FILE_ATTRIBUTE_HIDDEN));
  }
  std::string Path(const std::string& name) const { return folder_.path() + "\\" + name; }

  qmtest::TempFolder folder_{"listing"};
};

TEST_F(ListingFolder, HideOptionsAndTheProtectedRuleChooseTheRows) {
  // 0x800 in the first word drops the hidden entries hdir, hid.txt and prot.sys, and 0x1000 drops
  // the system files sys.dat and prot.sys. Bit 0x1 of the third word drops prot.sys alone, so
  // together with 0x800 it changes nothing further.
  struct Case { uint32_t flag, flag3; std::vector<std::string> names; };
  const Case cases[] = {
      {0, 0, {"hdir", "hid.txt", "plain.txt", "prot.sys", "ro.doc", "sub", "sys.dat"}},
      {0x800, 0, {"plain.txt", "ro.doc", "sub", "sys.dat"}},
      {0x1000, 0, {"hdir", "hid.txt", "plain.txt", "ro.doc", "sub"}},
      {0x1800, 0, {"plain.txt", "ro.doc", "sub"}},
      // Hidden and system together never show with the protected rule; either alone does.
      {0, 0x1, {"hdir", "hid.txt", "plain.txt", "ro.doc", "sub", "sys.dat"}},
      {0x800, 0x1, {"plain.txt", "ro.doc", "sub", "sys.dat"}},
  };
  for (const auto& c : cases) {
    ListingRequest r = Request(folder_.path());
    r.options = qm::ListingOptions::FromWords(c.flag, c.flag3, 0);
    // A new store for each case, so that the number of added rows equals the number of names
    // expected.
    qm::ItemStore store(qm::SystemCodePage());
    ListingResult result;
    EXPECT_TRUE(qm::ReadFolder(r, store, &result)) << std::hex << c.flag << " " << c.flag3;
    EXPECT_EQ(result.status, ListingStatus::kListed);
    EXPECT_EQ(SortedNames(store), c.names) << std::hex << c.flag << " " << c.flag3;
    EXPECT_EQ(result.added, c.names.size());
    EXPECT_TRUE(result.full_listing);
    EXPECT_EQ(store.folder(), folder_.path());
  }
}

TEST_F(ListingFolder, RowsCarryTheValuesOfTheFileSystemAndNoTexts) {
  qm::ItemStore store(qm::SystemCodePage());
  ListingResult result;
  ASSERT_TRUE(qm::ReadFolder(Request(folder_.path()), store, &result));
  // A written value of 0 means the time is not compared: the folder sub gets its time from the
  // moment it is created.
  struct Want { const char* name; uint64_t size; uint64_t written; uint32_t attributes; };
  const Want wants[] = {
      {"plain.txt", 1536, kJan2001, 0},
      {"hid.txt", 10, kJan2001, FILE_ATTRIBUTE_HIDDEN},
      {"prot.sys", 30, kJan2001, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
      {"ro.doc", 0, kJan2001 + 10000000ull * 3600, FILE_ATTRIBUTE_READONLY},
      {"sub", 0, 0, FILE_ATTRIBUTE_DIRECTORY},
  };
  for (const auto& w : wants) {
    const int row = RowOf(store, w.name);
    ASSERT_GE(row, 0) << w.name;
    const qm::FileItem& item = store.ItemAt(row);
    EXPECT_EQ(item.size, w.size) << w.name;
    if (w.written) EXPECT_EQ(item.modified, w.written) << w.name;
    // Only these four bits are compared, because the file system may add others of its own, such
    // as the archive bit on a new file.
    const uint32_t kinds = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY;
    EXPECT_EQ(item.attributes & kinds, w.attributes) << w.name;
    // A freshly read row has no texts and no icon yet: the dirty bits ask for the texts to be
    // made, and -1 stands for no icon index.
    EXPECT_EQ(item.dirty, qm::kDirtyInitial) << w.name;
    EXPECT_EQ(item.iconIndex, -1) << w.name;
  }
  EXPECT_EQ(store.total_size(), 1536u + 10 + 20 + 30);
}

TEST_F(ListingFolder, TheFilterTakesFilesAndFoldersOnlyWithItsOption) {
  // Without the option, folders pass whatever the mask says, so hdir and sub stay even under
  // "*.txt". The last case shows that "s*.*" also takes sub, a name without a dot.
  struct Case { const char* mask; bool folders; std::vector<std::string> names; };
  const Case cases[] = {
      {"*.txt", false, {"hdir", "hid.txt", "plain.txt", "sub"}},
      {"*.txt", true, {"hid.txt", "plain.txt"}},
      {"*.*|!*.txt", false, {"hdir", "prot.sys", "ro.doc", "sub", "sys.dat"}},
      {"s*.*", true, {"sub", "sys.dat"}},
  };
  for (const auto& c : cases) {
    // The request holds only pointers to the filter and the gate, so both must live until
    // ReadFolder has returned.
    qm::Filter filter;
    qm::FilterGate gate;
    filter.text = c.mask;
    qm::ParseFilter(qm::SystemCodePage(), c.mask, filter, gate);
    ListingRequest r = Request(folder_.path());
    r.filter = &filter;
    r.gate = &gate;
    r.options.filter_folders = c.folders;
    qm::ItemStore store(qm::SystemCodePage());
    ListingResult result;
    ASSERT_TRUE(qm::ReadFolder(r, store, &result));
    EXPECT_EQ(SortedNames(store), c.names) << c.mask << " " << c.folders;
  }
}

TEST(Listing, FoldersThatCannotBeListedMakeTheTabDead) {
  qmtest::TempFolder folder("listing_gone");
  MakeFile(folder.path() + "\\file.txt", 1, kJan2001);
  // An empty path, a name that does not exist, a file in place of a folder, and two paths far
  // beyond MAX_PATH. Messages print the length of the path instead of the path, which is enough to
  // tell the cases apart.
  const std::string cases[] = {
      "", folder.path() + "\\missing", folder.path() + "\\file.txt",
      folder.path() + "\\" + std::string(600, 'a'), std::string(600, 'C'),
  };
  for (const auto& path : cases) {
    for (int mode : {qm::kListFull, qm::kListAddNew}) {
      qm::ItemStore store(qm::SystemCodePage());
      qm::FolderEntry keep;
      keep.name = "kept";
      store.AddItem(keep);
      ListingResult result;
      EXPECT_FALSE(qm::ReadFolder(Request(path, mode), store, &result)) << path.size();
      EXPECT_EQ(result.status, ListingStatus::kFolderGone) << path.size();
      EXPECT_TRUE(result.dead());
    }
  }
}

// An empty folder is a successful listing, unlike a folder that is gone. The full mode replaces
// what the store held, so the stale row must go and its 9 bytes must leave the total.
TEST(Listing, AnEmptyFolderGivesNoRowsAndNoSize) {
  qmtest::TempFolder folder("listing_empty");
  qm::ItemStore store(qm::SystemCodePage());
  qm::FolderEntry stale;
  stale.name = "stale";
  stale.size = 9;
  store.AddItem(stale);
  ListingResult result;
  ASSERT_TRUE(qm::ReadFolder(Request(folder.path()), store, &result));
  EXPECT_EQ(store.count(), 0u);
  EXPECT_EQ(store.total_size(), 0u);
  EXPECT_EQ(result.added, 0u);
}

// Names outside code page 932: U+00E9 and U+4E02. A Japanese name the code page carries is
// listed under its own name in both modes.
TEST(Listing, NamesTheCodePageCannotCarryUseTheShortNameInUnicodeModeOnly) {
  qmtest::TempFolder folder("listing_wide");
  const std::wstring base = Wide(folder.path()) + L"\\";
  MakeWideFile(base + L"caf\u00e9.txt");
  MakeWideFile(base + L"\u4e02x.txt");
  const std::string japanese = Sj("日本語.txt");
  MakeFile(folder.path() + "\\" + japanese, 3, kJan2001);

  // Asks the system for the short name, since the file system makes it up and it cannot be written
  // down here. The lambda returns a value, so it can use EXPECT but not ASSERT.
  auto short_name = [&](const std::wstring& name) {
    wchar_t buffer[MAX_PATH * 2];
    const DWORD n = GetShortPathNameW((base + name).c_str(), buffer, MAX_PATH * 2);
    EXPECT_GT(n, 0u);
    const std::wstring full(buffer, n);
    // The call gives the whole path, of which only the part after the last backslash is the name
    // of a row.
    const std::wstring part = full.substr(full.rfind(L'\\') + 1);
    char ansi[MAX_PATH];
    WideCharToMultiByte(CP_ACP, 0, part.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr);
    return std::string(ansi);
  };
  const std::string cafe_short = short_name(L"caf\u00e9.txt");
  const std::string kanji_short = short_name(L"\u4e02x.txt");

  struct Case { bool unicode; bool wide_search; std::vector<std::string> names; };
  std::vector<std::string> unicode_names = {cafe_short, kanji_short, japanese};
  // The short names are known only at run time, so their place among the others has to be found by
  // sorting, to match SortedNames.
  std::sort(unicode_names.begin(), unicode_names.end());
  const Case cases[] = {
      {true, true, unicode_names},
      {false, true, {japanese}},
  };
  for (const auto& c : cases) {
    ListingRequest r = Request(folder.path());
    r.options.unicode = c.unicode;
    r.wide_search = c.wide_search;
    qm::ItemStore store(qm::SystemCodePage());
    ListingResult result;
    ASSERT_TRUE(qm::ReadFolder(r, store, &result));
    EXPECT_EQ(SortedNames(store), c.names) << c.unicode;
    // Outside Unicode mode the two files with foreign letters have no row at all, so there is
    // nothing to look up.
    if (!c.unicode) continue;
    // The row keeps the real name in UTF-16 beside the short name it is shown under.
    const int cafe = RowOf(store, cafe_short);
    ASSERT_GE(cafe, 0);
    EXPECT_EQ(store.WideName(store.ItemAt(cafe)), std::u16string(u"caf\u00e9.txt"));
    const int jp = RowOf(store, japanese);
    ASSERT_GE(jp, 0);
    EXPECT_EQ(store.WideName(store.ItemAt(jp)), std::u16string(u"\u65e5\u672c\u8a9e.txt"));
    // A refresh finds the rows under the same names and changes nothing.
    ListingResult again;
    // Uses the same request as the first reading. If the short names were not matched with the
    // files they came from, these rows would be removed and added again.
    ASSERT_TRUE(qm::RefreshItems(r, store, &again));
    EXPECT_EQ(again.added + again.removed + again.changed, 0u);
  }
}

// The UTF-16 search of a system that has none: kernel32 of the Windows 9x family answers its
// stubs with ERROR_CALL_NOT_IMPLEMENTED; a system may also not export the calls at all.
HANDLE WINAPI NotImplementedFirst(LPCWSTR, WIN32_FIND_DATAW*) {
  // INVALID_HANDLE_VALUE is also the answer for a folder that does not exist; the error code is
  // what tells an unusable search from a missing folder.
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return INVALID_HANDLE_VALUE;
}
// Gives the same answer for the follow-up call, so neither half of the pair works.
BOOL WINAPI NotImplementedNext(HANDLE, WIN32_FIND_DATAW*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return FALSE;
}

// Without a working UTF-16 search the folder is read through the ANSI one: the same rows in both
// modes, never an empty list; with the system's calls, Unicode mode keeps the UTF-16 names.
TEST_F(ListingFolder, WithoutTheUtf16SearchTheAnsiSearchListsTheFolder) {
  // Three situations must be kept apart: a pair without functions, a pair of stubs that fail, and
  // a null pointer in the request, which means the system's own calls.
  const qm::WideSearchCalls missing;
  const qm::WideSearchCalls stubs{NotImplementedFirst, NotImplementedNext};
  const Names expected = {"plain.txt", "ro.doc", "sub", "sys.dat"};
  struct Case {
    const qm::WideSearchCalls* calls;
    bool unicode;
    bool wide_names;  // the rows carry their UTF-16 names
    const char* what;
  };
  const Case cases[] = {
      {&missing, false, false, "calls missing"},
      {&missing, true, false, "calls missing, Unicode mode"},
      {&stubs, false, false, "stubs"},
      {&stubs, true, false, "stubs, Unicode mode"},
      {nullptr, true, true, "the system's calls, Unicode mode"},
  };
  for (const Case& c : cases) {
    for (const int mode : {qm::kListFull, qm::kListAddNew}) {
      SCOPED_TRACE(testing::Message() << c.what << ", mode " << mode);
      ListingRequest r = Request(folder_.path(), mode);
      // Leaves out hdir, hid.txt and prot.sys, which shows that the options also hold for rows
      // read through the ANSI search. The files that remain add up to 1536 + 0 + 20 bytes.
      r.options.hide_hidden = true;
      r.options.unicode = c.unicode;
      r.wide_calls = c.calls;
      qm::ItemStore store(qm::SystemCodePage());
      ListingResult result;
      ASSERT_TRUE(qm::ReadFolder(r, store, &result));
      EXPECT_EQ(SortedNames(store), expected);
      EXPECT_EQ(store.total_size(), 1536u + 20u);
      // Checked row by row: either all rows have a UTF-16 name or none has, and a mixture fails.
      for (size_t i = 0; i < store.count(); ++i)
        EXPECT_EQ(store.WideName(store.ItemAt(i)).empty(), !c.wide_names);
    }
  }
}

TEST_F(ListingFolder, TheNarrowSearchGivesTheSameRows) {
  qm::ItemStore wide(qm::SystemCodePage()), narrow(qm::SystemCodePage());
  ListingResult a, b;
  ListingRequest r = Request(folder_.path());
  r.options.hide_hidden = true;
  ASSERT_TRUE(qm::ReadFolder(r, wide, &a));
  // Nothing else in the request changes between the two readings, so a difference in rows or total
  // can come only from the kind of search.
  r.wide_search = false;
  ASSERT_TRUE(qm::ReadFolder(r, narrow, &b));
  EXPECT_EQ(SortedNames(narrow), SortedNames(wide));
  EXPECT_EQ(narrow.total_size(), wide.total_size());
}

TEST_F(ListingFolder, RefreshFollowsRenamesDeletionsNewFilesAndChanges) {
  qm::ItemStore store(qm::SystemCodePage());
  ListingRequest r = Request(folder_.path());
  r.options.hide_hidden = true;
  ListingResult result;
  ASSERT_TRUE(qm::ReadFolder(r, store, &result));
  // Rows start out marked for all their texts. Clearing the marks first means that a bit found
  // after the refresh was set by the refresh.
  for (size_t i = 0; i < store.count(); ++i) store.ItemAt(i).dirty = 0;  // drawn
  // The rows as they will stand: survivors in their order, the case-only rename in place.
  std::vector<std::string> want_order;
  // Built from the order the first reading really gave, as the file system's order is not known
  // beforehand. The new file belongs at the end, after the survivors.
  for (size_t i = 0; i < store.count(); ++i) {
    const std::string name(store.Name(store.ItemAt(i)));
    if (name == "sys.dat" || name == "sub") continue;
    want_order.push_back(name == "plain.txt" ? "PLAIN.Txt" : name);
  }
  want_order.push_back("new.txt");

  // Renamed in case only (through a third name: Wine takes a direct case-only move for a no-op).
  ASSERT_TRUE(MoveFileA(Path("plain.txt").c_str(), Path("plain.tmp").c_str()));
  ASSERT_TRUE(MoveFileA(Path("plain.tmp").c_str(), Path("PLAIN.Txt").c_str()));
  ASSERT_TRUE(DeleteFileA(Path("sys.dat").c_str()));
  ASSERT_TRUE(SetFileAttributesA(Path("sub").c_str(), FILE_ATTRIBUTE_HIDDEN));  // now hidden
  // The read-only attribute must go before MakeFile can open the file for writing again.
  ASSERT_TRUE(SetFileAttributesA(Path("ro.doc").c_str(), FILE_ATTRIBUTE_NORMAL));
  // One step of 100 ns after the common time, so the later comparison needs a file system that
  // stores times that finely. The old time was an hour later, so the change goes backwards and
  // must still be noticed.
  MakeFile(Path("ro.doc"), 77, kJan2001 + 1);
  MakeFile(Path("new.txt"), 5, kJan2001);

  // The same options with another mode: hiding hidden entries still applies, so sub disappears
  // from the rows although it is still on disk.
  r.mode = qm::kListAddSelect;
  ASSERT_TRUE(qm::ReadFolder(r, store, &result));
  EXPECT_EQ(result.status, ListingStatus::kListed);
  EXPECT_FALSE(result.full_listing);
  EXPECT_EQ(result.removed, 2u);  // sys.dat gone, sub hidden
  EXPECT_EQ(result.added, 1u);
  // The renamed file keeps its row with the new spelling, marked for a new name text.
  const int renamed = RowOf(store, "PLAIN.Txt");
  ASSERT_GE(renamed, 0) << testing::PrintToString(SortedNames(store));
  std::vector<std::string> order;
  for (size_t i = 0; i < store.count(); ++i) order.emplace_back(store.Name(store.ItemAt(i)));
  EXPECT_EQ(order, want_order);
  EXPECT_EQ(RowOf(store, "plain.txt"), -1);
  EXPECT_TRUE(store.ItemAt(renamed).dirty & qm::kDirtyName);
  // The size did not change with the rename, so its text must not be asked for again.
  EXPECT_FALSE(store.ItemAt(renamed).dirty & qm::kDirtySize);
  // The rewritten file has its new size, time and attributes, each marked for a new text.
  const qm::FileItem& ro = store.ItemAt(RowOf(store, "ro.doc"));
  EXPECT_EQ(ro.size, 77u);
  EXPECT_EQ(ro.modified, kJan2001 + 1);
  EXPECT_FALSE(ro.attributes & FILE_ATTRIBUTE_READONLY);
  // The size went from 0 to 77, the time moved and the read-only bit went away, and the icon is to
  // be fetched again. The comparison asks for these bits and allows others beside them.
  const uint32_t want = qm::kDirtySize | qm::kDirtyDate | qm::kDirtyAttributes | qm::kDirtyIconAgain;
  EXPECT_EQ(ro.dirty & want, want);
  // The new file is the last row, the one mode 2 selects.
  EXPECT_EQ(store.Name(store.ItemAt(store.count() - 1)), "new.txt");
  EXPECT_EQ(SortedNames(store), (std::vector<std::string>{"PLAIN.Txt", "new.txt", "ro.doc"}));
  EXPECT_EQ(store.total_size(), 1536u + 77 + 5);
}

TEST_F(ListingFolder, StopRequestsEndTheListingAsTheirKindSays) {
  // An abandon request wins over a stop request. A stop leaves the tab dead after a full listing
  // but keeps it after an adding one, unless the program is closing as well, which makes it dead
  // in that mode too. Where rows_kept is false, the test does not check the rows.
  struct Case { bool abandon, stop, closing; int mode; ListingStatus status; bool rows_kept; };
  const Case cases[] = {
      {true, false, false, qm::kListFull, ListingStatus::kAbandoned, false},
      {true, true, false, qm::kListAddNew, ListingStatus::kAbandoned, true},
      {false, true, false, qm::kListFull, ListingStatus::kStoppedDead, false},
      {false, true, false, qm::kListAddNew, ListingStatus::kStoppedKept, true},
      {false, true, false, qm::kListAddSelect, ListingStatus::kStoppedKept, true},
      {false, true, true, qm::kListAddNew, ListingStatus::kStoppedDead, true},
      // Closing alone stops every kind of listing; the tab stays.
      {false, false, true, qm::kListFull, ListingStatus::kStoppedClosing, false},
      {false, false, true, qm::kListAddNew, ListingStatus::kStoppedClosing, true},
      {false, false, true, qm::kListAddSelect, ListingStatus::kStoppedClosing, true},
  };
  for (const auto& c : cases) {
    // The flags are set before the reading begins, so no timing between threads is involved. The
    // request gets their addresses, so they must outlive the call.
    std::atomic<bool> abandon{c.abandon}, stop{c.stop}, closing{c.closing};
    qm::ItemStore store(qm::SystemCodePage());
    ListingResult result;
    // This first reading has no stop flags and completes; it supplies the rows that an interrupted
    // refresh must leave alone.
    ASSERT_TRUE(qm::ReadFolder(Request(folder_.path()), store, &result));
    const std::vector<std::string> before = SortedNames(store);
    // A file that a completed refresh would add.
    MakeFile(Path("extra.txt"), 1, kJan2001);
    ListingRequest r = Request(folder_.path(), c.mode);
    r.stop = {&abandon, &stop, &closing};
    EXPECT_FALSE(qm::ReadFolder(r, store, &result));
    EXPECT_EQ(result.status, c.status) << c.abandon << c.stop << c.closing << c.mode;
    EXPECT_EQ(result.dead(), c.status == ListingStatus::kStoppedDead);
    if (c.rows_kept) EXPECT_EQ(SortedNames(store), before);  // no merge of a half-read folder
    // Without this, the next case would already have the file in its first reading, and an
    // unwanted merge would go unnoticed.
    ASSERT_TRUE(DeleteFileA(Path("extra.txt").c_str()));
  }
}

TEST(ListingTexts, ColumnsUseTheConfiguredStylesAndTheProgramTexts) {
  qm::SettingsValues settings;
  settings.flag = qm::kFlagHideShortcutExt;
  settings.flag3 = 0x8;  // Japanese date separators
  const qm::ColumnContext context = qm::ListColumnContext(settings, false);
  qm::ItemStore store(qm::SystemCodePage());
  qm::FolderEntry e;
  e.name = "memo.lnk";
  e.size = 1536;
  e.modified = kJan2001;
  e.attributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY;
  ASSERT_TRUE(store.AddItem(e));
  char text[300];
  qm::ColumnText(store, 0, qm::kColumnName, context, text, sizeof text);
  EXPECT_STREQ(text, "memo");
  qm::ColumnText(store, 0, qm::kColumnSize, context, text, sizeof text);
  // 1536 bytes are one and a half KB and are shown as 2 KB.
  EXPECT_STREQ(text, "2 KB");
  qm::ColumnText(store, 0, qm::kColumnAttributes, context, text, sizeof text);
  // The letters follow a fixed order, read-only before archive, whatever the order of the bits in
  // the expression above.
  EXPECT_STREQ(text, "RA");
  qm::ColumnText(store, 0, qm::kColumnDate, context, text, sizeof text);
  const FILETIME ft{static_cast<DWORD>(kJan2001), static_cast<DWORD>(kJan2001 >> 32)};
  qm::DateStyle japanese;
  japanese.japanese = true;
  // The expected text comes from FormatDate, so no written-out date is needed. The search for the
  // year character then proves that the Japanese style really reached the column.
  EXPECT_EQ(std::string(text), qm::FormatDate(ft, japanese));
  EXPECT_NE(std::string(text).find(Sj("年")), std::string::npos) << text;
  // Making a text clears its mark, so this check has to come after the three ColumnText calls
  // above.
  EXPECT_EQ(store.ItemAt(0).dirty & (qm::kDirtySize | qm::kDirtyDate | qm::kDirtyAttributes), 0u);
}

}  // namespace

namespace {

// Without its extension the shortcut is shown as "a", just like the file beside it. The store must
// go on telling them apart by the full name, or the refresh would match one row with the other's
// file.
TEST(Listing, AShortcutShownWithoutItsExtensionIsStillFoundByItsFullName) {
  qmtest::TempFolder folder("listing_lnk");
  MakeFile(folder.path() + "\\a.lnk", 4, kJan2001);
  MakeFile(folder.path() + "\\a", 5, kJan2001);
  ListingRequest r = Request(folder.path());
  r.options.hide_shortcut_extensions = true;
  qm::ItemStore store(qm::SystemCodePage());
  ListingResult result;
  ASSERT_TRUE(qm::ReadFolder(r, store, &result));
  ASSERT_EQ(store.count(), 2u);
  EXPECT_GE(store.FindItemByName("a.lnk"), 0);
  EXPECT_NE(store.FindItemByName("a.lnk"), store.FindItemByName("a"));
  r.mode = qm::kListAddNew;
  ASSERT_TRUE(qm::ReadFolder(r, store, &result));
  // The files have 4 and 5 bytes, so a mix-up of the two rows would show as a change. The sum is 0
  // only if nothing was added, removed or changed.
  EXPECT_EQ(result.added + result.removed + result.changed, 0u);
  EXPECT_EQ(SortedNames(store), (std::vector<std::string>{"a", "a.lnk"}));
}

}  // namespace
