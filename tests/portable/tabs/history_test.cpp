/*
 * Checks the lists behind Back and Forward and the targets of the Up and Root commands.
 * AddressHistory holds the newest entry first, so going back raises its selected index; TabHistory
 * holds the oldest first, so going back lowers its current index. GoBack and GoForward pick one of
 * the two lists by their first argument. Paths are compared through kOps, which ignores letter
 * case and knows CP932 double-byte characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tabs/portable/navigation.h"
#include "tabs/portable/tab_history.h"
#include "folderview/portable/code_page.h"
#include "tabs/portable/path_ops_cp.h"

namespace qm {
namespace {

const PathOps kOps = PathOpsFor(kCp932);
using List = std::vector<std::string>;

TEST(AddressHistory, NewestFirstWithoutDuplicates) {
  AddressHistory h;
  for (const char* p : {"A", "B", "C", "b"}) h.Add(p, false, kOps);
  // Adding "b" removes "B" and puts the new spelling in front: C, B, A becomes b, C, A.
  EXPECT_EQ(h.entries(), (List{"b", "C", "A"}));
  h.Add("a", true, kOps);  // only if new: "A" is there already
  EXPECT_EQ(h.entries(), (List{"b", "C", "A"}));
  EXPECT_EQ(h.selected(), 0);
}

TEST(AddressHistory, GoingBackThenOpeningDropsTheNewerEntries) {
  AddressHistory h;
  for (const char* p : {"A", "B", "C"}) h.Add(p, false, kOps);
  EXPECT_EQ(h.Back(), "B");
  h.Add("D", false, kOps);
  // Back had selected B at index 1, so adding D first drops C at index 0 and then goes in front of
  // B.
  EXPECT_EQ(h.entries(), (List{"D", "B", "A"}));
}

TEST(AddressHistory, BackAndForwardStopAtTheEnds) {
  AddressHistory h;
  h.Add("A", false, kOps);
  EXPECT_EQ(h.Back(), std::nullopt);  // fewer than two entries
  h.Add("B", false, kOps);
  h.Add("C", false, kOps);
  EXPECT_EQ(h.Forward(), std::nullopt);
  EXPECT_EQ(h.Back(), "B");
  EXPECT_EQ(h.Back(), "A");
  EXPECT_EQ(h.Back(), std::nullopt);
  // The failed Back left the selection on A, so one step forward reaches B.
  EXPECT_EQ(h.Forward(), "B");
  EXPECT_EQ(h.Forward(), "C");
  EXPECT_EQ(h.Forward(), std::nullopt);
}

TEST(AddressHistory, HoldsAtMost256AndSavesAtMost32) {
  AddressHistory h;
  for (int i = 0; i < 300; ++i) h.Add("C:\\" + std::to_string(i), false, kOps);
  EXPECT_EQ(h.entries().size(), 256u);
  EXPECT_EQ(h.entries().front(), "C:\\299");
  // Of the entries 0 to 299 the newest 256 remain, and 300 - 256 = 44 is the oldest of them.
  EXPECT_EQ(h.entries().back(), "C:\\44");
  EXPECT_EQ(h.EntriesToSave(100).size(), 32u);
  EXPECT_EQ(h.EntriesToSave(5).size(), 5u);
  // A negative limit must count as 0; converted to an unsigned size it would become huge.
  EXPECT_EQ(h.EntriesToSave(-3).size(), 0u);
}

TEST(AddressHistory, RemovingAnEntryKeepsTheSelectionValid) {
  AddressHistory h;
  for (const char* p : {"A", "B", "C"}) h.Add(p, false, kOps);
  h.Back();
  h.Back();  // selected: A (the last)
  h.Remove("a", kOps);
  EXPECT_EQ(h.entries(), (List{"C", "B"}));
  // Index 2 no longer exists after the removal, so the selection moves to the new last entry.
  EXPECT_EQ(h.selected(), 1);
  h.Remove("C", kOps);
  // Removing C in front of the selected B shifts the index from 1 to 0, so B stays selected.
  EXPECT_EQ(h.selected(), 0);
  h.Remove("B", kOps);
  // -1 stands for an empty list, from which Back must return nothing.
  EXPECT_EQ(h.selected(), -1);
  EXPECT_EQ(h.Back(), std::nullopt);
}

TEST(TabHistory, RecordsAndTruncatesForwardEntries) {
  TabHistory h;
  for (const char* p : {"A", "B", "b", "C", "D"}) h.Record(p, kOps);
  // "b" equals the current entry and is not recorded, so the older spelling stays, unlike in
  // AddressHistory.
  EXPECT_EQ(h.entries(), (List{"A", "B", "C", "D"}));
  EXPECT_EQ(h.Back(), "C");
  EXPECT_EQ(h.Back(), "B");
  h.Record("B", kOps);  // the tab opened the entry gone back to: nothing changes
  EXPECT_EQ(h.entries().size(), 4u);
  h.Record("E", kOps);
  // The current entry was B at index 1, so recording E cuts off C and D behind it.
  EXPECT_EQ(h.entries(), (List{"A", "B", "E"}));
  EXPECT_EQ(h.Forward(), std::nullopt);
  EXPECT_EQ(h.Back(), "B");
  EXPECT_EQ(h.Back(), "A");
  EXPECT_EQ(h.Back(), std::nullopt);
}

TEST(TabHistory, PruneKeepsExistingEntriesAndFindsTheTabsPath) {
  struct Case { List entries; List gone; const char* tab_path; List left; int current; };
  // The current index is found again by the tab's path: without B, C moves from index 2 to 1. An
  // empty list gives -1.
  const Case cases[] = {
      {{"A", "B", "C", "D"}, {"B"}, "C", {"A", "C", "D"}, 1},
      {{"A", "B", "C"}, {"A", "C"}, "X", {"B"}, 0},  // tab path gone too: the last entry
      {{"A", "B"}, {"A", "B"}, "A", {}, -1},
  };
  for (const auto& c : cases) {
    TabHistory h;
    for (const auto& e : c.entries) h.Record(e, kOps);
    // The predicate returns true for a path that still exists; entries it returns false for are
    // dropped.
    h.Prune([&](const std::string& p) {
      for (const auto& g : c.gone) if (p == g) return false;
      return true;
    }, c.tab_path, kOps);
    EXPECT_EQ(h.entries(), c.left);
    EXPECT_EQ(h.current(), c.current);
  }
}

TEST(BackForward, EachHistoryMode) {
  AddressHistory address;
  for (const char* p : {"A", "B", "C"}) address.Add(p, false, kOps);
  Tab tab;
  for (const char* p : {"X", "Y"}) tab.history.Record(p, kOps);

  EXPECT_EQ(GoBack(true, &tab, address), "X");   // per tab: the tab's own list
  EXPECT_EQ(GoForward(true, &tab, address), "Y");
  EXPECT_EQ(address.selected(), 0);              // untouched
  EXPECT_EQ(GoBack(false, &tab, address), "B");  // instance-wide: the address bar list
  EXPECT_EQ(tab.history.current(), 1);
  EXPECT_EQ(GoForward(false, &tab, address), "C");
  // The address list could still go back here, so the empty result shows that a missing tab does
  // not fall back to it.
  EXPECT_EQ(GoBack(true, nullptr, address), std::nullopt);
}

TEST(UpAndRoot, Targets) {
  // flag goes to the function that up selects. For Up, true suppresses the drive chooser at a
  // drive root; for Root, false gives kNothing.
  struct Case {
    const char* folder; bool up; bool flag; UpTarget::Kind kind; const char* path;
    const char* previous;
  };
  // Up also returns the name of the folder being left, so that it can be selected in the parent;
  // Root leaves it empty. In "C:\\\x95\x5C\\b" the byte 0x5C is a trail byte, and splitting there
  // would give a broken parent.
  const Case cases[] = {
      {"C:\\a\\b", true, false, UpTarget::kOpen, "C:\\a", "b"},
      {"C:\\a", true, false, UpTarget::kOpen, "C:\\", "a"},
      {"C:\\", true, false, UpTarget::kChooseDrive, "", ""},
      {"C:\\", true, true, UpTarget::kNothing, "", ""},  // Flag5 bit 2
      {"\\\\srv\\share\\x", true, false, UpTarget::kOpen, "\\\\srv\\share", "x"},
      {"\\\\srv\\share", true, false, UpTarget::kBrowseFolder, "\\\\srv", ""},
      {"C:\\\x95\x5C\\b", true, false, UpTarget::kOpen, "C:\\\x95\x5C", "b"},
      {"C:\\a\\b", false, true, UpTarget::kOpen, "C:\\", ""},
      {"C:\\", false, true, UpTarget::kNothing, "", ""},
      {"\\\\srv\\share", false, true, UpTarget::kBrowseNetwork, "", ""},
      {"\\\\srv\\share\\x", false, true, UpTarget::kBrowseNetwork, "", ""},
      {"\\\\srv\\share\\x", false, false, UpTarget::kNothing, "", ""},  // root gone
  };
  for (const auto& c : cases) {
    const UpTarget t = c.up ? GoUpTarget(c.folder, c.flag, kOps)
                            : GoRootTarget(c.folder, c.flag, kOps);
    EXPECT_EQ(t.kind, c.kind) << c.folder << (c.up ? " up" : " root");
    EXPECT_EQ(t.path, c.path) << c.folder;
    EXPECT_EQ(t.previous_name, c.previous) << c.folder;
  }
}

TEST(PreviousFolder, NamedOnlyForTheParentItWasLeftForAndWithTheOption) {
  constexpr uint32_t kOn = 1u << 1;
  const PreviousFolder left{"b", "C:\\x\\a"};
  struct Case { uint32_t flag5; PreviousFolder remembered; const char* shown; const char* want; };
  // The whole path has to match: neither the parent "C:\\x" nor the subfolder "C:\\x\\a\\b" of the
  // remembered folder selects anything.
  const Case cases[] = {
      {kOn, left, "C:\\x\\a", "b"},
      {kOn, left, "c:\\X\\A", "b"},          // the same folder in other letter case
      {kOn | 0x10, left, "C:\\x\\a", "b"},   // other bits do not matter
      {0, left, "C:\\x\\a", ""},             // option off
      {kOn, left, "C:\\x", ""},                // another folder is listed
      {kOn, left, "C:\\x\\a\\b", ""},
      {kOn, {}, "C:\\x\\a", ""},             // nothing remembered
  };
  for (const Case& c : cases)
    EXPECT_EQ(PreviousFolderToSelect(c.flag5, c.remembered, c.shown, kOps), c.want)
        << c.flag5 << " " << c.shown;
}

}  // namespace
}  // namespace qm
