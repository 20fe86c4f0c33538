/*
 * Checks the store that holds the rows of a folder listing. Rows enter through AddItem or
 * MergeListing, are reordered by SortRows or ApplyOrder, and leave through the remove functions,
 * while the total size and the lookup by name have to stay in step. The name index comes into
 * being with a lookup, so several tests search once early and change the rows afterwards. Dirty
 * bits on a row say which of its texts must be produced again. The last tests cover display names,
 * bounded copying and memory use.
 */
#include "folderview/portable/item_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/portable/folderview/colliding_names.h"

namespace {

using qm::FolderEntry;
using qm::ItemStore;

// The defaults match what Fill stores, archive attribute and time 1, so in the merge tests a
// listing entry with the same name and size counts as unchanged.
FolderEntry Entry(std::string_view name, uint64_t size = 0, uint32_t attributes = qm::kAttrArchive,
                  uint64_t modified = 1) {
  FolderEntry e;
  e.name = name;
  e.size = size;
  e.attributes = attributes;
  e.modified = modified;
  return e;
}

std::vector<std::string> Names(const ItemStore& store) {
  std::vector<std::string> out;
  for (size_t i = 0; i < store.count(); ++i) out.emplace_back(store.Name(store.ItemAt(i)));
  return out;
}

// Row i gets size i + 1. The tests use that size to tell rows apart in predicates and to work out
// totals. A failed ASSERT here leaves only this function, not the test that called it.
void Fill(ItemStore& store, const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i) ASSERT_TRUE(store.AddItem(Entry(names[i], i + 1)));
}

TEST(ItemStore, AddItemStartsEveryRowUnproducedAndKeepsTotals) {
  ItemStore store(qm::kCp932);
  store.SetFolder("C:\\data", "");
  // The first character is a double-byte one whose second byte, 0x5C, is also the ASCII backslash,
  // so code that scans single bytes would take it for a path separator. The size does not fit 32
  // bits, which the total has to survive.
  FolderEntry e = Entry("\x95\x5C.txt", 5000000000ull, qm::kAttrHidden, 0x01D0000000000000ull);
  const std::u16string wide = u"\u8868.txt";
  e.wideName = wide;
  ASSERT_TRUE(store.AddItem(e));
  ASSERT_TRUE(store.AddItem(Entry("sub", 0, qm::kAttrDirectory)));

  ASSERT_EQ(store.count(), 2u);
  EXPECT_EQ(store.total_size(), 5000000000ull);
  const qm::FileItem& item = store.ItemAt(0);
  EXPECT_EQ(store.Name(item), "\x95\x5C.txt");
  EXPECT_STREQ(store.NameZ(item), "\x95\x5C.txt");
  EXPECT_EQ(store.WideName(item), wide);
  EXPECT_EQ(item.iconIndex, -1);
  EXPECT_EQ(item.typeText, qm::kTypeUnknown);
  EXPECT_EQ(item.shellFlags, 0u);
  // A new row starts with the texts still to be produced marked as dirty, in keeping with the icon
  // index of -1 and the unknown type above.
  EXPECT_EQ(item.dirty, 0xFBu);
  EXPECT_EQ(item.attributes, qm::kAttrHidden);
  EXPECT_EQ(item.modified, 0x01D0000000000000ull);
  EXPECT_TRUE(store.WideName(store.ItemAt(1)).empty());
  EXPECT_EQ(store.folder(), "C:\\data");
}

TEST(ItemStore, NamesBeyondTheLimitAreLeftOutAndLongOnesKept) {
  ItemStore store(qm::kCp932);
  const std::string too_long(qm::kMaxItemName + 1, 'x');
  const std::string long_name(600, 'y');
  // A refused entry must leave no trace: neither the count nor the total may move.
  EXPECT_FALSE(store.AddItem(Entry(too_long, 7)));
  EXPECT_EQ(store.count(), 0u);
  EXPECT_EQ(store.total_size(), 0u);
  ASSERT_TRUE(store.AddItem(Entry(long_name, 7)));
  EXPECT_EQ(store.Name(store.ItemAt(0)), long_name);
  EXPECT_EQ(store.FindItemByName(std::string(600, 'Y')), 0);
}

TEST(ItemStore, RemoveItemReturnsThePreviousRowAndKeepsOrderAndTotal) {
  struct Case { int row; int returned; std::vector<std::string> left; uint64_t total; };
  // Sizes are 1, 2, 3 for a, b, c.
  const Case cases[] = {
      {0, -1, {"b", "c"}, 5}, {1, 0, {"a", "c"}, 4}, {2, 1, {"a", "b"}, 3},
      {3, 2, {"a", "b", "c"}, 6}, {-1, -2, {"a", "b", "c"}, 6},
  };
  for (const auto& c : cases) {
    ItemStore store(qm::kCp932);
    Fill(store, {"a", "b", "c"});
    // The result is the row before the removed one, so a loop that counts upwards can assign it
    // and carry on. It is row - 1 even for a row that does not exist, where nothing is removed: 3
    // gives 2 and -1 gives -2.
    EXPECT_EQ(store.RemoveItem(c.row), c.returned) << c.row;
    EXPECT_EQ(Names(store), c.left) << c.row;
    EXPECT_EQ(store.total_size(), c.total) << c.row;
    for (size_t i = 0; i < c.left.size(); ++i)
      EXPECT_EQ(store.FindItemByName(c.left[i]), static_cast<int>(i)) << c.row;
  }
}

TEST(ItemStore, RenameItemGivesTheRowItsNewNameAndKeepsTheOthers) {
  ItemStore store(qm::kCp932);
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) ASSERT_TRUE(store.AddItem(Entry(name, 10)));
  ASSERT_EQ(store.FindItemByName("b.txt"), 1);  // the name index is built now
  // Cleared first, so that the name bit seen below can only come from the rename.
  store.ItemAt(1).dirty = 0;
  ASSERT_TRUE(store.RenameItem(1, "\x95\x5Cnew.doc", u""));
  EXPECT_EQ(store.Name(store.ItemAt(1)), "\x95\x5Cnew.doc");
  EXPECT_STREQ(store.NameZ(store.ItemAt(1)), "\x95\x5Cnew.doc");
  EXPECT_NE(store.ItemAt(1).dirty & qm::kDirtyName, 0u);
  // The index was built before the rename, so the old name must have been taken out of it and the
  // new one put in.
  EXPECT_EQ(store.FindItemByName("b.txt"), -1);
  EXPECT_EQ(store.FindItemByName("\x95\x5CNEW.DOC"), 1);
  EXPECT_EQ(store.Name(store.ItemAt(0)), "a.txt");
  EXPECT_EQ(store.Name(store.ItemAt(2)), "c.txt");
  EXPECT_EQ(store.count(), 3u);
  EXPECT_EQ(store.total_size(), 30u);
  EXPECT_FALSE(store.RenameItem(3, "x", u""));  // no such row
  // A name that is too long is refused before the row is touched, as the unchanged "a.txt" below
  // shows.
  EXPECT_FALSE(store.RenameItem(0, std::string(qm::kMaxItemName + 1, 'x'), u""));
  EXPECT_EQ(store.Name(store.ItemAt(0)), "a.txt");
}

TEST(ItemStore, RemoveItemsIfAndClearItems) {
  ItemStore store(qm::kCp932);
  Fill(store, {"a", "b", "c", "d", "e"});
  // Sizes 2 and 4 are even, so b and d go. The rows after them move up, which puts e at row 2 in
  // the later lookup.
  const size_t n = store.RemoveItemsIf([](const qm::FileItem& it) { return it.size % 2 == 0; });
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(Names(store), (std::vector<std::string>{"a", "c", "e"}));
  EXPECT_EQ(store.total_size(), 1u + 3u + 5u);
  EXPECT_EQ(store.FindItemByName("b"), -1);
  EXPECT_EQ(store.FindItemByName("E"), 2);
  store.ClearItems();
  EXPECT_EQ(store.count(), 0u);
  EXPECT_EQ(store.total_size(), 0u);
  EXPECT_EQ(store.MemoryUsed(), 0u);
  EXPECT_EQ(store.FindItemByName("a"), -1);
}

// A lookup can change the row it finds. If the names differ only in case, the row takes over the
// spelling that was asked for and its name is marked dirty; with the exact spelling, or without a
// match, nothing changes.
TEST(ItemStore, FindItemByNameIgnoresCaseOfSingleByteLettersOnly) {
  struct Case {
    const qm::CodePage* cp;
    const char* stored;
    const char* query;
    bool found;
    const char* spelling_after;  // what the row holds afterwards
  };
  const Case cases[] = {
      {&qm::kCp932, "Readme.TXT", "Readme.TXT", true, "Readme.TXT"},
      {&qm::kCp932, "Readme.TXT", "readme.txt", true, "readme.txt"},
      {&qm::kCp932, "Readme.TXT", "readme.tx", false, "Readme.TXT"},
      {&qm::kCp932, "Readme.TXT", "", false, "Readme.TXT"},
      // 0x83 0x41 and 0x83 0x61 are two different katakana: the trail byte is not a letter.
      {&qm::kCp932, "\x83\x41", "\x83\x61", false, "\x83\x41"},
      {&qm::kSingleByte, "\x83\x41", "\x83\x61", true, "\x83\x61"},
      {&qm::kCp932, "\x95\x5C" "ABC", "\x95\x5C" "abc", true, "\x95\x5C" "abc"},
      // A shortcut is shown without its extension but is still found by its real name.
      {&qm::kCp932, "a.lnk", "A.LNK", true, "A.LNK"},
      {&qm::kCp932, "a.lnk", "a", false, "a.lnk"},
  };
  for (const auto& c : cases) {
    ItemStore store(*c.cp);
    // The row under test stands between two others, so a hit must be row 1 and not merely the
    // first or last.
    Fill(store, {"other", c.stored, "last"});
    const int row = store.FindItemByName(c.query);
    EXPECT_EQ(row, c.found ? 1 : -1) << c.stored << " / " << c.query;
    EXPECT_EQ(store.Name(store.ItemAt(1)), c.spelling_after) << c.stored << " / " << c.query;
    const bool respelt = std::string(c.stored) != c.spelling_after;
    EXPECT_EQ((store.ItemAt(1).dirty & qm::kDirtyName) != 0, respelt) << c.stored;
  }
}

// An exact match goes before a match by case, and neither row is respelt. Taking the first match
// that ignores case would return row 0 for "DATA.BIN" and overwrite the name stored there.
TEST(ItemStore, FindItemByNamePrefersTheExactSpellingAmongCaseTwins) {
  // Archives can hold names that differ only in case.
  ItemStore store(qm::kCp932);
  Fill(store, {"data.bin", "DATA.BIN"});
  EXPECT_EQ(store.FindItemByName("DATA.BIN"), 1);
  EXPECT_EQ(store.FindItemByName("data.bin"), 0);
  EXPECT_EQ(Names(store), (std::vector<std::string>{"data.bin", "DATA.BIN"}));
}

TEST(ItemStore, IndexFollowsRowsThroughAddsSortsAndRemovals) {
  ItemStore store(qm::kCp932);
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) names.push_back("File" + std::to_string(i) + ".dat");
  // Only ten rows exist when the index is built. The other 290 have to be entered into it as they
  // are added, and it has to grow with them.
  Fill(store, std::vector<std::string>(names.begin(), names.begin() + 10));
  EXPECT_EQ(store.FindItemByName("file3.dat"), 3);  // the index now exists
  for (size_t i = 10; i < names.size(); ++i) ASSERT_TRUE(store.AddItem(Entry(names[i], i + 1)));
  for (size_t i = 0; i < names.size(); ++i) ASSERT_EQ(store.FindItemByName(names[i]), int(i));

  // Largest first reverses the list: File299.dat has size 300 and moves to row 0, File0.dat has
  // size 1 and ends at row 299. The index must give the new row numbers.
  store.SortRows([](const qm::FileItem& a, const qm::FileItem& b) { return a.size > b.size; });
  EXPECT_EQ(store.Name(store.ItemAt(0)), "File299.dat");
  EXPECT_EQ(store.FindItemByName("FILE299.DAT"), 0);
  EXPECT_EQ(store.FindItemByName("File0.dat"), 299);

  store.RemoveItem(0);
  EXPECT_EQ(store.FindItemByName("File299.dat"), -1);
  // Removing row 0 moves every later row up by one, so 299 becomes 298.
  EXPECT_EQ(store.FindItemByName("File0.dat"), 298);
}

TEST(ItemStore, CraftedNamesCostTheIndexNoMoreThanOrdinaryOnes) {
  // A refresh looks up every entry of the new listing. Names made to share the slot of a weak
  // hash used to pile up in one run of the table: 20,000 of them took 100 times as long to
  // refresh as ordinary names. Counted here in slots visited per lookup.
  constexpr size_t kRows = 20000;
  std::vector<std::string> ordinary;
  for (size_t i = 0; i < kRows; ++i) ordinary.push_back("file" + std::to_string(i) + ".txt");
  const std::vector<std::string> crafted = qmtest::CollidingNames(kRows);
  ASSERT_EQ(crafted.size(), kRows);
  // Without as_const the two pointers would have different types, since crafted is const, and the
  // type of the braced list could not be deduced.
  for (const std::vector<std::string>* names : {&std::as_const(ordinary), &crafted}) {
    ItemStore store(qm::kCp932);
    std::vector<FolderEntry> listing;
    for (const std::string& name : *names) {
      ASSERT_TRUE(store.AddItem(Entry(name)));
      // The rows were added with size 0, so size 1 makes each of them count as changed while none
      // is added or removed.
      listing.push_back(Entry(name, 1));
    }
    const ItemStore::MergeResult merged = store.MergeListing(listing, [](const FolderEntry&) {
      return true;
    });
    EXPECT_EQ(merged.changed, kRows);
    EXPECT_EQ(merged.added + merged.removed, 0u);
    const uint64_t built = store.index_probes();  // the index built and searched once
    for (size_t i = 0; i < kRows; i += 97) ASSERT_EQ(store.FindItemByName((*names)[i]), int(i));
    // With the table at most half full a lookup visits about two slots on average.
    EXPECT_LE(built, 2 * 4 * kRows) << (names == &crafted ? "crafted" : "ordinary");
    // Steps of 97 over 20,000 rows make 207 lookups, which is 20,000 / 97 rounded down plus one.
    EXPECT_LE(store.index_probes() - built, 4 * (kRows / 97 + 1));
  }
}

TEST(ItemStore, SortRowsIsStable) {
  ItemStore store(qm::kCp932);
  const std::vector<std::string> names = {"b1", "a1", "b2", "a2", "b3"};
  // The a names get size 1 and the b names size 2, so rows that compare equal can be told apart
  // only by their digits, which must stay in the order of insertion.
  for (const auto& n : names) store.AddItem(Entry(n, n[0] == 'a' ? 1 : 2));
  store.SortRows([](const qm::FileItem& a, const qm::FileItem& b) { return a.size < b.size; });
  EXPECT_EQ(Names(store), (std::vector<std::string>{"a1", "a2", "b1", "b2", "b3"}));
}

TEST(ItemStore, ApplyOrderTakesOnlyAPermutation) {
  struct Case { std::vector<uint32_t> order; bool ok; std::vector<std::string> after; };
  // Each entry names the old row that goes to that place: {2, 0, 1} puts c first. A repeated row,
  // a row out of range or a list that is too short is refused with the rows untouched, since
  // applying it would lose or invent rows.
  const Case cases[] = {
      {{2, 0, 1}, true, {"c", "a", "b"}},
      {{0, 1, 2}, true, {"a", "b", "c"}},
      {{0, 0, 1}, false, {"a", "b", "c"}},
      {{0, 1, 3}, false, {"a", "b", "c"}},
      {{0, 1}, false, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    ItemStore store(qm::kCp932);
    Fill(store, {"a", "b", "c"});
    EXPECT_EQ(store.ApplyOrder(c.order), c.ok);
    EXPECT_EQ(Names(store), c.after);
  }
}

TEST(ItemStore, NamesSurviveCompactionAfterMassRemoval) {
  ItemStore store(qm::kCp932);
  std::vector<std::string> names;
  // The names begin with double-byte characters, so moving the name bytes during compaction is
  // checked on more than ASCII.
  for (int i = 0; i < 10000; ++i) names.push_back("\x83\x74\x83\x40\x83\x43\x83\x8B" + std::to_string(i));
  Fill(store, names);
  const size_t before = store.MemoryUsed();
  store.RemoveItemsIf([](const qm::FileItem& it) { return it.size % 10 != 0; });
  ASSERT_EQ(store.count(), 1000u);
  for (size_t row = 0; row < store.count(); ++row) {
    // Only sizes divisible by ten stay, and a size is the old row plus one, so new row 0 was row 9
    // and new row 1 was row 19.
    const std::string& want = names[row * 10 + 9];
    ASSERT_EQ(store.Name(store.ItemAt(row)), want);
    // The null-terminated form is checked as well, because the terminator has to move together
    // with its name.
    ASSERT_STREQ(store.NameZ(store.ItemAt(row)), want.c_str());
    ASSERT_EQ(store.FindItemByName(want), static_cast<int>(row));
  }
  EXPECT_LT(store.MemoryUsed(), before);
}

TEST(ItemStore, MergeListingBringsRowsUpToDate) {
  // Rows before: a (size 1), B.txt (2), c (3), d (4), all with archive attribute and time 1.
  struct Case {
    const char* what;
    std::vector<FolderEntry> listing;
    std::vector<std::string> rows_after;
    size_t removed, changed, added;
    uint64_t total;
  };
  const auto hidden = qm::kAttrHidden | qm::kAttrArchive;
  // Rows that stay keep their present order whatever the order of the listing, and new ones go to
  // the end: d, new, a gives a, d, new. A row that has become hidden counts as both changed and
  // removed, while a new entry that is not visible is not counted at all.
  const Case cases[] = {
      {"unchanged", {Entry("a", 1), Entry("B.txt", 2), Entry("c", 3), Entry("d", 4)},
       {"a", "B.txt", "c", "d"}, 0, 0, 0, 10},
      {"gone and new", {Entry("d", 4), Entry("new", 9), Entry("a", 1)},
       {"a", "d", "new"}, 2, 0, 1, 14},
      {"renamed in case", {Entry("a", 1), Entry("b.TXT", 2), Entry("c", 3), Entry("d", 4)},
       {"a", "b.TXT", "c", "d"}, 0, 1, 0, 10},
      {"size and time", {Entry("a", 11), Entry("B.txt", 2, qm::kAttrArchive, 7), Entry("c", 3),
                         Entry("d", 4)},
       {"a", "B.txt", "c", "d"}, 0, 2, 0, 20},
      {"now hidden", {Entry("a", 1, hidden), Entry("B.txt", 2), Entry("c", 3), Entry("d", 4)},
       {"B.txt", "c", "d"}, 1, 1, 0, 9},
      {"new but hidden", {Entry("a", 1), Entry("B.txt", 2), Entry("c", 3), Entry("d", 4),
                          Entry("h", 5, hidden)},
       {"a", "B.txt", "c", "d"}, 0, 0, 0, 10},
      {"empty folder", {}, {}, 4, 0, 0, 0},
  };
  // The predicate decides which entries may have a row; it applies to rows already present as well
  // as to new entries.
  const auto visible = [](const FolderEntry& e) { return !(e.attributes & qm::kAttrHidden); };
  for (const auto& c : cases) {
    ItemStore store(qm::kCp932);
    Fill(store, {"a", "B.txt", "c", "d"});
    for (size_t i = 0; i < store.count(); ++i) {
      store.ItemAt(i).dirty = 0;  // as if every row had been drawn
      // The icon number records the original row, so a row can be recognised after the merge even
      // if its position or spelling has changed.
      store.ItemAt(i).iconIndex = 40 + static_cast<int>(i);
    }
    const auto r = store.MergeListing(c.listing, visible);
    EXPECT_EQ(Names(store), c.rows_after) << c.what;
    EXPECT_EQ(r.removed, c.removed) << c.what;
    EXPECT_EQ(r.changed, c.changed) << c.what;
    EXPECT_EQ(r.added, c.added) << c.what;
    EXPECT_EQ(store.total_size(), c.total) << c.what;
    // Rows that stayed keep what was produced for them (their icon here).
    for (size_t i = 0; i < store.count(); ++i) {
      if (store.ItemAt(i).dirty == qm::kDirtyInitial) continue;  // an added row
      const int was = store.ItemAt(i).iconIndex - 40;
      // Setting bit 0x20 makes the first letter lower case, so both B.txt and b.TXT match the b of
      // "abcd".
      EXPECT_EQ(Names(store)[i][0] | 0x20, "abcd"[was]) << c.what;
    }
  }
}

TEST(ItemStore, MergeListingMarksExactlyTheTextsThatChanged) {
  struct Case { FolderEntry now; uint32_t dirty; int32_t type_after; };
  // Only the texts that depend on the changed field are marked. New attributes also ask for the
  // icon again but keep the type, whereas a folder in place of a file loses its type text and has
  // to be looked up anew. The date bit stays clear there because Entry gives both the same time.
  const Case cases[] = {
      {Entry("f", 1), 0, 3},
      {Entry("f", 2), qm::kDirtySize, 3},
      {Entry("f", 1, qm::kAttrArchive, 9), qm::kDirtyDate, 3},
      {Entry("f", 1, qm::kAttrReadOnly), qm::kDirtyIconAgain | qm::kDirtyAttributes, 3},
      {Entry("F", 1), qm::kDirtyName, 3},
      // Replaced by a folder of the same name: its type has to be looked up again.
      {Entry("f", 0, qm::kAttrDirectory),
       qm::kDirtyIconAgain | qm::kDirtyAttributes | qm::kDirtySize | qm::kDirtyTypeLookup,
       qm::kTypeUnknown},
  };
  for (const auto& c : cases) {
    ItemStore store(qm::kCp932);
    ASSERT_TRUE(store.AddItem(Entry("f", 1)));
    store.ItemAt(0).dirty = 0;
    store.ItemAt(0).typeText = 3;
    const FolderEntry listing[] = {c.now};
    store.MergeListing(listing, [](const FolderEntry&) { return true; });
    ASSERT_EQ(store.count(), 1u);
    EXPECT_EQ(store.ItemAt(0).dirty, c.dirty) << c.now.name << ' ' << c.now.attributes;
    EXPECT_EQ(store.ItemAt(0).typeText, c.type_after) << c.now.name;
  }
}

TEST(ItemStore, DisplayNameCutsShortcutExtensionsAndArchiveSlashes) {
  struct Case { const char* name; uint32_t attributes; bool hide; bool archive; const char* shown; };
  // A shortcut extension is cut only at the very end of the name, in any case, and only for items
  // that are not folders. ".lnk" stays whole because nothing would be left to show. The closing
  // slash goes only when the name comes from an archive.
  const Case cases[] = {
      {"a.lnk", qm::kAttrArchive, true, false, "a"},
      {"a.LNK", qm::kAttrArchive, true, false, "a"},
      {"site.Url", 0, true, false, "site"},
      {"old.pif", 0, true, false, "old"},
      {"a.lnk", qm::kAttrArchive, false, false, "a.lnk"},
      {"a.lnk", qm::kAttrDirectory, true, false, "a.lnk"},
      {"a.lnk.txt", 0, true, false, "a.lnk.txt"},
      {".lnk", 0, true, false, ".lnk"},
      {"\x95\x5C.lnk", 0, true, false, "\x95\x5C"},
      {"dir/", qm::kAttrDirectory, false, true, "dir"},
      {"dir/", qm::kAttrDirectory, false, false, "dir/"},
      {"", 0, true, true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qm::DisplayName(qm::kCp932, c.name, c.attributes, c.hide, c.archive), c.shown)
        << c.name;
}

TEST(ItemStore, CopyDisplayTextNeverSplitsACharacter) {
  struct Case { const char* text; size_t capacity; const char* copied; };
  // The capacity includes the terminating null: 3 leaves room for two bytes, so "abc" becomes
  // "ab". A double-byte character after the a needs a capacity of 4.
  const Case cases[] = {
      {"abc", 10, "abc"},
      {"abc", 3, "ab"},
      {"abc", 1, ""},
      {"a\x95\x5C", 3, "a"},          // the double-byte character does not fit whole
      {"a\x95\x5C", 4, "a\x95\x5C"},
      {"ab\x95", 10, "ab"},           // a lone lead byte at the end is no character
      {"\x83", 10, ""},
  };
  for (const auto& c : cases) {
    char buffer[16];
    // Filled with a mark so that the byte right after the capacity shows an overrun; the buffer is
    // larger than the largest capacity used.
    std::memset(buffer, '#', sizeof buffer);
    const size_t n = qm::CopyDisplayText(qm::kCp932, c.text, buffer, c.capacity);
    EXPECT_EQ(n, std::strlen(c.copied)) << c.text << ' ' << c.capacity;
    EXPECT_STREQ(buffer, c.copied) << c.text << ' ' << c.capacity;
    EXPECT_EQ(buffer[c.capacity], '#') << "wrote past the capacity";
  }
  char untouched = '#';
  // With no capacity there is no room even for the terminator, so the buffer must not be written
  // at all.
  EXPECT_EQ(qm::CopyDisplayText(qm::kCp932, "abc", &untouched, 0), 0u);
  EXPECT_EQ(untouched, '#');
}

TEST(ItemStore, ARowCostsAtMost256BytesBeyondItsName) {
  ItemStore store(qm::kCp932);
  size_t name_bytes = 0;
  for (int i = 0; i < 100000; ++i) {
    const std::string name = "item" + std::to_string(i) + ".txt";
    // Counts the name bytes without their terminators, so a terminator is part of the 256 bytes
    // allowed per row, as is the row's share of the index.
    name_bytes += name.size();
    ASSERT_TRUE(store.AddItem(Entry(name, i)));
  }
  ASSERT_EQ(store.FindItemByName("ITEM99999.TXT"), 99999);  // with the name index built
  const size_t per_row = (store.MemoryUsed() - name_bytes) / store.count();
  EXPECT_LE(per_row, 256u);
}

TEST(ItemStore, TrimKeepsRowsAndGivesBackSpareRoom) {
  ItemStore store(qm::kCp932);
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("n" + std::to_string(i));
  Fill(store, names);
  // Sizes up to 1000 are the first 1000 rows, so the 4000 left begin with names[1000].
  store.RemoveItemsIf([](const qm::FileItem& it) { return it.size <= 1000; });
  store.Trim();
  size_t name_bytes = 0;
  for (size_t i = 0; i < store.count(); ++i) {
    ASSERT_EQ(store.Name(store.ItemAt(i)), names[i + 1000]);
    // The extra byte is the null that follows each stored name.
    name_bytes += names[i + 1000].size() + 1;
  }
  // Records and names only: no growth room and no names of removed rows are left.
  EXPECT_EQ(store.MemoryUsed(), store.count() * sizeof(qm::FileItem) + name_bytes);
  // This comes after the exact memory check on purpose: a lookup builds the name index, which
  // takes memory of its own.
  EXPECT_EQ(store.FindItemByName("N4999"), 3999);
}

}  // namespace
