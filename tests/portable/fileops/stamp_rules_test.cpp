/*
 * Pins down three things: how typed dates are corrected, which switch bits two boxes give, and how
 * a listing already held in memory follows a change of attributes or times. The date tests compare
 * whole dates as text. The listing tests fill an ItemStore, describe the change in a StampChange,
 * pass both to ApplyStampChange with the tab's hide options, then check the returned counts and
 * the rows left. ApplyStampChange alters the store it is given, so expectations on a store must
 * follow the call.
 */
#include "fileops/portable/stamp_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::DateFields;
using qm::kAttrArchive;
using qm::kAttrDirectory;
using qm::kAttrHidden;
using qm::kAttrReadOnly;
using qm::kAttrSystem;

// Flattens all six fields into one string, so a single comparison covers the whole date and a
// failure prints it legibly. Values out of range are printed as they are: a typed day of -4 shows
// as "-4".
std::string Text(const DateFields& d) {
  char s[64];
  snprintf(s, sizeof s, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
           d.second);
  return s;
}

// Year and month must be settled before the day, because the day's limit depends on both.
// 1200-02-29 shows it: 1200 is a leap year, so checking the day first would keep 29, but the
// corrected year 1601 allows only 28.
TEST(CorrectDate, EveryFieldIsBroughtIntoItsRange) {
  struct Case { DateFields typed, want; };
  const Case cases[] = {
      // The day is cut to the month's length, February by the leap-year rule.
      {{2023, 2, 30, 12, 0, 0}, {2023, 2, 28, 12, 0, 0}},
      {{2024, 2, 30, 12, 0, 0}, {2024, 2, 29, 12, 0, 0}},
      {{2024, 2, 29, 0, 0, 0}, {2024, 2, 29, 0, 0, 0}},
      {{1900, 2, 29, 0, 0, 0}, {1900, 2, 28, 0, 0, 0}},  // divisible by 100
      {{2000, 2, 31, 0, 0, 0}, {2000, 2, 29, 0, 0, 0}},  // divisible by 400
      {{2100, 2, 29, 0, 0, 0}, {2100, 2, 28, 0, 0, 0}},
      {{2023, 4, 31, 1, 2, 3}, {2023, 4, 30, 1, 2, 3}},
      {{2023, 6, 31, 0, 0, 0}, {2023, 6, 30, 0, 0, 0}},
      {{2023, 9, 31, 0, 0, 0}, {2023, 9, 30, 0, 0, 0}},
      {{2023, 11, 31, 0, 0, 0}, {2023, 11, 30, 0, 0, 0}},
      {{2023, 12, 31, 0, 0, 0}, {2023, 12, 31, 0, 0, 0}},
      {{2023, 1, 45, 0, 0, 0}, {2023, 1, 31, 0, 0, 0}},
      {{2023, 3, 0, 0, 0, 0}, {2023, 3, 1, 0, 0, 0}},
      {{2023, 3, -4, 0, 0, 0}, {2023, 3, 1, 0, 0, 0}},
      // Months are held at the ends; the day then follows the month it became.
      {{2023, 0, 15, 0, 0, 0}, {2023, 1, 15, 0, 0, 0}},
      {{2023, 13, 31, 0, 0, 0}, {2023, 12, 31, 0, 0, 0}},
      {{2023, 99, 15, 0, 0, 0}, {2023, 12, 15, 0, 0, 0}},
      // Years up to 1600 become 1601; later years stay.
      {{1500, 6, 1, 0, 0, 0}, {1601, 6, 1, 0, 0, 0}},
      {{1600, 6, 1, 0, 0, 0}, {1601, 6, 1, 0, 0, 0}},
      {{0, 6, 1, 0, 0, 0}, {1601, 6, 1, 0, 0, 0}},
      {{1601, 1, 1, 0, 0, 0}, {1601, 1, 1, 0, 0, 0}},
      {{30828, 1, 1, 0, 0, 0}, {30828, 1, 1, 0, 0, 0}},
      // A year corrected to 1601 is no leap year.
      {{1200, 2, 29, 0, 0, 0}, {1601, 2, 28, 0, 0, 0}},
      // Times out of range become 0, each field alone.
      {{2023, 5, 5, 24, 30, 30}, {2023, 5, 5, 0, 30, 30}},
      {{2023, 5, 5, -1, 30, 30}, {2023, 5, 5, 0, 30, 30}},
      {{2023, 5, 5, 23, 60, 30}, {2023, 5, 5, 23, 0, 30}},
      {{2023, 5, 5, 23, 59, 60}, {2023, 5, 5, 23, 59, 0}},
      {{2023, 5, 5, 23, 59, 59}, {2023, 5, 5, 23, 59, 59}},
      {{2023, 5, 5, 99, -5, 99}, {2023, 5, 5, 0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(qm::CorrectDate(c.typed)), Text(c.want)) << "typed " << Text(c.typed);
}

TEST(CorrectDate, MonthLengths) {
  const int common[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(qm::DaysInMonth(2023, m), common[m - 1]) << m;
    EXPECT_EQ(qm::DaysInMonth(2024, m), m == 2 ? 29 : common[m - 1]) << m;
  }
  // 1604 is a leap year by the rule of four and 2000 by the rule of 400; 1700 is a century that
  // 400 does not divide.
  EXPECT_TRUE(qm::IsLeapYear(1604));
  EXPECT_TRUE(qm::IsLeapYear(2000));
  EXPECT_FALSE(qm::IsLeapYear(1700));
  EXPECT_FALSE(qm::IsLeapYear(2023));
}

// The second argument matters only when the first is true: without the first, both calls give
// 0x400000. Both together give the union of the two bits, 0x200000 | 0x400000 = 0x600000, so no
// combination yields zero.
TEST(TimeSwitchesOf, NeitherBoxMeansTheWriteTime) {
  EXPECT_EQ(qm::TimeSwitchesOf(false, false), 0x400000u);
  EXPECT_EQ(qm::TimeSwitchesOf(false, true), 0x400000u);
  EXPECT_EQ(qm::TimeSwitchesOf(true, false), 0x200000u);
  EXPECT_EQ(qm::TimeSwitchesOf(true, true), 0x600000u);
}

// A store of `folder` with these rows, every row's texts already produced.
struct Row {
  const char* name;
  uint32_t attributes;
};
// The ASSERT inside needs a void function and on failure leaves only this helper, not the calling
// test. A non-empty `inner` makes the store a listing inside an archive.
void Fill(qm::ItemStore& store, const std::string& folder, const std::vector<Row>& rows,
          const std::string& inner = "") {
  store.SetFolder(folder, inner);
  for (const Row& r : rows) {
    qm::FolderEntry e;
    e.name = r.name;
    e.attributes = r.attributes;
    // A known old time, so that a test can tell an untouched row from one that took a new time.
    e.modified = 1000;
    ASSERT_TRUE(store.AddItem(e));
  }
  // Starting from zero means that any dirty bit seen later was set by ApplyStampChange.
  for (size_t i = 0; i < store.count(); ++i) store.ItemAt(i).dirty = 0;
}

// Copies the names into strings of their own, in row order, so the result does not depend on later
// changes to the store.
std::vector<std::string> Names(const qm::ItemStore& store) {
  std::vector<std::string> names;
  for (size_t i = 0; i < store.count(); ++i) names.emplace_back(store.Name(store.ItemAt(i)));
  return names;
}

qm::ListingOptions HideHidden() {
  qm::ListingOptions o;
  o.hide_hidden = true;
  return o;
}

// One change is applied to three stores to separate the conditions: the folder must match, and a
// matching row is removed only if that tab's options hide its new attributes.
TEST(ApplyStampChange, HiddenItemsLeaveTheListsThatHideThem) {
  const std::vector<Row> rows = {{"a.txt", kAttrArchive}, {"b.txt", kAttrArchive},
                                 {"sub", kAttrDirectory}};
  qm::ItemStore shown(qm::kCp932), other(qm::kCp932), visible(qm::kCp932);
  Fill(shown, "C:\\work", rows);
  Fill(other, "C:\\elsewhere", rows);  // the same names in another folder
  Fill(visible, "C:\\work\\", rows);   // the same folder, in a tab showing hidden items

  qm::StampChange change;
  // The first path differs from the row "a.txt" in letter case only and must still find it.
  change.paths = {"C:\\WORK\\A.TXT", "C:\\work\\sub"};
  change.attributes = kAttrHidden | kAttrReadOnly;

  qm::StampRows r = qm::ApplyStampChange(qm::kCp932, shown, change, HideHidden());
  // Removed rows count as changed too, so both numbers are 2 here.
  EXPECT_EQ(r.changed, 2u);
  EXPECT_EQ(r.removed, 2u);
  EXPECT_EQ(Names(shown), (std::vector<std::string>{"b.txt"}));

  r = qm::ApplyStampChange(qm::kCp932, other, change, HideHidden());
  EXPECT_EQ(r.changed, 0u);
  EXPECT_EQ(Names(other).size(), 3u);

  r = qm::ApplyStampChange(qm::kCp932, visible, change, qm::ListingOptions());
  EXPECT_EQ(r.changed, 2u);
  EXPECT_EQ(r.removed, 0u);
  ASSERT_EQ(Names(visible).size(), 3u);
  // The classic bits are replaced; the directory bit stays; texts and icons are made again.
  EXPECT_EQ(visible.ItemAt(0).attributes, kAttrHidden | kAttrReadOnly);
  EXPECT_EQ(visible.ItemAt(1).attributes, kAttrArchive);
  EXPECT_EQ(visible.ItemAt(2).attributes, kAttrDirectory | kAttrHidden | kAttrReadOnly);
  // The bits are compared exactly, so a date mark on a row whose time was not changed would fail
  // as well.
  EXPECT_EQ(visible.ItemAt(0).dirty, qm::kDirtyAttributes | qm::kDirtyIconAgain);
  EXPECT_EQ(visible.ItemAt(1).dirty, 0u);
}

TEST(ApplyStampChange, EachHideOptionTakesItsOwnAttribute) {
  struct Case {
    uint32_t attributes;
    bool hide_hidden, hide_system, hide_protected;
    bool stays;
  };
  const Case cases[] = {
      {kAttrSystem, true, false, false, true},
      {kAttrSystem, false, true, false, false},
      {kAttrHidden, false, true, false, true},
      {kAttrHidden, false, false, true, true},   // protected needs both
      {kAttrHidden | kAttrSystem, false, false, true, false},
      {kAttrReadOnly | kAttrArchive, true, true, true, true},
  };
  for (const Case& c : cases) {
    qm::ItemStore store(qm::kCp932);
    // The row starts with the archive bit alone, which none of the options hides, so whether it
    // stays is decided by the new attributes.
    Fill(store, "C:\\w", {{"x", kAttrArchive}});
    qm::StampChange change;
    change.paths = {"C:\\w\\x"};
    change.attributes = c.attributes;
    qm::ListingOptions o;
    o.hide_hidden = c.hide_hidden;
    o.hide_system = c.hide_system;
    o.hide_protected = c.hide_protected;
    qm::ApplyStampChange(qm::kCp932, store, change, o);
    EXPECT_EQ(store.count(), c.stays ? 1u : 0u) << std::hex << c.attributes << " " << c.hide_hidden
                                                << c.hide_system << c.hide_protected;
  }
}

// With `below` set, the change covers the named folder's own row and the rows of tabs showing that
// folder or one beneath it. The match must end at a path separator, otherwise "C:\tree2" would be
// caught by "C:\tree".
TEST(ApplyStampChange, AChangeBelowAFolderReachesEveryRowOfTheTabsInsideIt) {
  const std::vector<Row> rows = {{"x", 0}, {"y", kAttrDirectory}};
  qm::ItemStore inside(qm::kCp932), deeper(qm::kCp932), beside(qm::kCp932), parent(qm::kCp932);
  Fill(inside, "C:\\tree", rows);
  Fill(deeper, "C:\\tree\\y", rows);
  Fill(beside, "C:\\tree2", rows);  // shares the folder's name as a prefix only
  // Here the named folder is itself a row: "tree" turns hidden and goes, while its neighbour
  // "tree2" stays.
  Fill(parent, "C:\\", {{"tree", kAttrDirectory}, {"tree2", kAttrDirectory}});

  qm::StampChange change;
  change.paths = {"C:\\tree"};
  change.below = true;
  change.attributes = kAttrHidden;
  for (qm::ItemStore* s : {&inside, &deeper, &beside, &parent})
    qm::ApplyStampChange(qm::kCp932, *s, change, HideHidden());
  EXPECT_EQ(inside.count(), 0u);
  EXPECT_EQ(deeper.count(), 0u);
  EXPECT_EQ(Names(beside).size(), 2u);
  EXPECT_EQ(Names(parent), (std::vector<std::string>{"tree2"}));

  // Without `below` only the folder's own row changes.
  qm::ItemStore again(qm::kCp932);
  Fill(again, "C:\\tree", rows);
  change.below = false;
  // The tab shows "C:\tree" itself, so its rows are "C:\tree\x" and "C:\tree\y"; neither is the
  // path named in the change.
  EXPECT_EQ(qm::ApplyStampChange(qm::kCp932, again, change, HideHidden()).changed, 0u);
  EXPECT_EQ(again.count(), 2u);
}

TEST(ApplyStampChange, NewTimesAreTakenAndArchivesAreLeftAlone) {
  qm::ItemStore store(qm::kCp932), archive(qm::kCp932);
  Fill(store, "C:\\w", {{"a", 0}, {"b", 0}});
  // Same folder and row name as in the ordinary store; only the inner path tells them apart, so
  // matching on the folder alone would wrongly change this row.
  Fill(archive, "C:\\w", {{"a", 0}}, "inner\\");
  qm::StampChange change;
  change.paths = {"C:\\w\\b"};
  // Too large for 32 bits, so a time cut short on its way into the row would be noticed.
  change.modified = 133000000000000000ull;
  EXPECT_EQ(qm::ApplyStampChange(qm::kCp932, store, change, HideHidden()).changed, 1u);
  EXPECT_EQ(store.ItemAt(0).modified, 1000u);
  EXPECT_EQ(store.ItemAt(1).modified, 133000000000000000ull);
  // Only the date is marked, and the attributes stay as they were, because this change carries no
  // attributes.
  EXPECT_EQ(store.ItemAt(1).dirty, qm::kDirtyDate);
  EXPECT_EQ(store.ItemAt(1).attributes, 0u);

  change.paths = {"C:\\w\\a"};
  // The new time from above is still set, so this change carries both a time and attributes, and
  // the archive row must take neither.
  change.attributes = kAttrHidden;
  EXPECT_EQ(qm::ApplyStampChange(qm::kCp932, archive, change, HideHidden()).changed, 0u);
  EXPECT_EQ(archive.count(), 1u);
  EXPECT_EQ(archive.ItemAt(0).modified, 1000u);
}

TEST(ApplyStampChange, NamesWithABackslashTrailByte) {
  // "表" is 0x95 0x5C: its trail byte must not be taken for a path separator.
  const std::string hyo = "\x95\x5C";
  qm::ItemStore store(qm::kCp932), wrong(qm::kCp932);
  // The literal is split before "b" because b is a hex digit and would otherwise be read as part
  // of the \x5C escape.
  Fill(store, "C:\\" + hyo, {{"a", 0}, {"\x95\x5C" "b", 0}});
  Fill(wrong, "C:\\\x95", {{"a", 0}});  // what a byte-wise split would call the folder
  qm::StampChange change;
  // Searching bytes for the last backslash would split the first path inside the final character,
  // giving the name "b" and a folder ending in a lone 0x95. Removing both rows proves that the
  // split respects whole characters.
  change.paths = {"C:\\" + hyo + "\\" + hyo + "b", "C:\\" + hyo + "\\a"};
  change.attributes = kAttrHidden;
  EXPECT_EQ(qm::ApplyStampChange(qm::kCp932, store, change, HideHidden()).removed, 2u);
  EXPECT_EQ(qm::ApplyStampChange(qm::kCp932, wrong, change, HideHidden()).changed, 0u);
}

}  // namespace
