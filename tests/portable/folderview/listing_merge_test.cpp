/*
 * Checks how a fresh FolderListing is merged into an ItemStore whose rows have already been drawn.
 * Load fills the store and clears the dirty bits, MergeFolderListing brings it up to date, and the
 * tests compare names, dirty bits, counts and total size. Rows that are still listed keep their
 * place and are marked only for what changed, while new entries go to the end. A filter change on
 * a large list instead discards all rows and takes the order of the listing.
 */
#include "folderview/portable/listing_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "folderview/portable/listing_rules.h"

namespace {

// The defaults let a case name only what differs: {"a"} and {"a"} match in size, time and
// attributes, while {"b", 1000} differs in size alone.
struct E {
  std::string name;
  uint64_t size = 1;
  uint64_t modified = 100;
  uint32_t attributes = qm::kAttrArchive;
};

qm::FolderListing ListingOf(const std::vector<E>& entries) {
  qm::FolderListing listing;
  for (const E& e : entries) EXPECT_TRUE(listing.Add(e.name, e.size, e.modified, e.attributes));
  return listing;
}

void Load(qm::ItemStore& store, const std::vector<E>& entries) {
  const qm::FolderListing listing = ListingOf(entries);
  for (const qm::FolderEntry& e : listing.Entries()) ASSERT_TRUE(store.AddItem(e));
  // New rows start out dirty. Without this reset the tests could not tell which bits the merge
  // itself had set.
  for (size_t i = 0; i < store.count(); ++i) store.ItemAt(i).dirty = 0;  // as if drawn
}

std::vector<std::string> Names(const qm::ItemStore& store) {
  std::vector<std::string> out;
  for (size_t i = 0; i < store.count(); ++i) out.emplace_back(store.Name(store.ItemAt(i)));
  return out;
}

TEST(FolderListing, KeepsNamesAndValuesOfEveryEntry) {
  qm::FolderListing listing;
  const std::u16string wide = u"caf\u00e9.txt";
  // The size does not fit in 32 bits, so a value cut short on the way would be noticed.
  ASSERT_TRUE(listing.Add("CAF_~1.TXT", 5000000000ull, 7, 0x21, wide));
  ASSERT_TRUE(listing.Add("b", 0, 8, qm::kAttrDirectory));
  // A name one byte over the limit is refused whole: the count below is still 2.
  EXPECT_FALSE(listing.Add(std::string(qm::kMaxItemName + 1, 'x'), 1, 1, 0));
  const auto entries = listing.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "CAF_~1.TXT");
  EXPECT_EQ(entries[0].wideName, wide);
  EXPECT_EQ(entries[0].size, 5000000000ull);
  EXPECT_EQ(entries[0].modified, 7u);
  EXPECT_EQ(entries[0].attributes, 0x21u);
  EXPECT_EQ(entries[1].name, "b");
  EXPECT_TRUE(entries[1].wideName.empty());
  EXPECT_EQ(entries[1].attributes, qm::kAttrDirectory);
  listing.Clear();
  EXPECT_TRUE(listing.Entries().empty());
}

TEST(MergeFolderListing, BringsRowsUpToDateAndAppendsNewEntries) {
  struct Case {
    const char* what;
    std::vector<E> fresh;
    std::vector<std::string> names;
    std::vector<uint32_t> dirty;
    size_t removed, changed, added;
    uint64_t total;
  };
  // The rows before each case: a (1 byte), b (1 byte), c (1 byte), all drawn.
  const Case cases[] = {
      {"nothing changed", {{"a"}, {"b"}, {"c"}}, {"a", "b", "c"}, {0, 0, 0}, 0, 0, 0, 3},
      {"order of the search does not matter", {{"c"}, {"a"}, {"b"}}, {"a", "b", "c"}, {0, 0, 0},
       0, 0, 0, 3},
      {"a file went", {{"a"}, {"c"}}, {"a", "c"}, {0, 0}, 1, 0, 0, 2},
      {"every file went", {}, {}, {}, 3, 0, 0, 0},
      {"a new file comes last", {{"d", 40}, {"a"}, {"b"}, {"c"}}, {"a", "b", "c", "d"},
       {0, 0, 0, qm::kDirtyInitial}, 0, 0, 1, 43},
      {"size", {{"a"}, {"b", 1000}, {"c"}}, {"a", "b", "c"}, {0, qm::kDirtySize, 0}, 0, 1, 0,
       1002},
      {"time", {{"a"}, {"b"}, {"c", 1, 200}}, {"a", "b", "c"}, {0, 0, qm::kDirtyDate}, 0, 1, 0, 3},
      {"attributes", {{"a", 1, 100, 0x21}, {"b"}, {"c"}}, {"a", "b", "c"},
       {qm::kDirtyIconAgain | qm::kDirtyAttributes, 0, 0}, 0, 1, 0, 3},
      {"renamed in case only: the row stays where it is", {{"a"}, {"B"}, {"c"}},
       {"a", "B", "c"}, {0, qm::kDirtyName, 0}, 0, 1, 0, 3},
      {"renamed: the old row goes, the new one comes last", {{"a"}, {"bee"}, {"c"}},
       {"a", "c", "bee"}, {0, 0, qm::kDirtyInitial}, 1, 0, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qm::ItemStore store(qm::kCp932);
    Load(store, {{"a"}, {"b"}, {"c"}});
    // The false says that the filter did not change, which is why none of these cases may rebuild
    // the list or ask for a new sort.
    const qm::MergeOutcome out = qm::MergeFolderListing(ListingOf(c.fresh), false, store);
    EXPECT_EQ(Names(store), c.names);
    // This has to stop the test on a mismatch, because the loop below indexes the store by the
    // expected count.
    ASSERT_EQ(store.count(), c.dirty.size());
    for (size_t i = 0; i < c.dirty.size(); ++i) EXPECT_EQ(store.ItemAt(i).dirty, c.dirty[i]) << i;
    EXPECT_EQ(out.removed, c.removed);
    EXPECT_EQ(out.changed, c.changed);
    EXPECT_EQ(out.added, c.added);
    EXPECT_EQ(store.total_size(), c.total);
    EXPECT_FALSE(out.rebuilt);
    EXPECT_FALSE(out.sort_again);
  }
}

TEST(MergeFolderListing, AFilterChangeRebuildsLargeListsAndThinsSmallOnes) {
  struct Case { size_t rows; bool rebuilt; };
  // The limit itself already rebuilds; one row fewer is still thinned.
  const Case cases[] = {{3, false}, {qm::kRebuildOnFilterChangeRows - 1, false},
                        {qm::kRebuildOnFilterChangeRows, true}};
  for (const auto& c : cases) {
    std::vector<E> before;
    for (size_t i = 0; i < c.rows; ++i) before.push_back({"f" + std::to_string(i) + ".txt"});
    qm::ItemStore store(qm::kCp932);
    Load(store, before);
    // The new filter takes only the first and the last file, and a file not listed before.
    const std::vector<E> fresh = {{"f0.txt"}, {"new.txt", 5}, {before.back().name}};
    const qm::MergeOutcome out = qm::MergeFolderListing(ListingOf(fresh), true, store);
    SCOPED_TRACE(c.rows);
    EXPECT_EQ(out.rebuilt, c.rebuilt);
    EXPECT_TRUE(out.sort_again);
    // With 3 rows, thinning drops f1 and appends new.txt, so 1 row is removed and 1 added. A
    // rebuild counts every old row as removed and all 3 entries as added. Both end at 1 + 5 + 1 =
    // 7 bytes.
    const std::vector<std::string> want =
        c.rebuilt ? std::vector<std::string>{"f0.txt", "new.txt", before.back().name}
                  : std::vector<std::string>{"f0.txt", before.back().name, "new.txt"};
    EXPECT_EQ(Names(store), want);
    EXPECT_EQ(store.total_size(), 7u);
    // A rebuilt list starts with unproduced rows, a thinned one keeps what was drawn.
    EXPECT_EQ(store.ItemAt(0).dirty, c.rebuilt ? qm::kDirtyInitial : 0u);
    EXPECT_EQ(out.removed, c.rebuilt ? c.rows : c.rows - 2);
    EXPECT_EQ(out.added, c.rebuilt ? 3u : 1u);
  }
}

}  // namespace
