/*
 * Checks how the selected and ticked rows of a file list become one summary, and how selection
 * commands change the marks of a row. A small item store supplies names, sizes and attributes, and
 * CollectSelection turns row numbers into entries with full paths, a count and a total size. The
 * summary and the busy flag belong to the caller and live on between calls, which is why some
 * tests call it several times with the same pair. ApplySelectionCommand needs no store: it maps
 * the state of one row to its next state.
 */
#include "folderview/portable/status_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::SelectionMarks;
using qm::SelectionSummary;

// Rows a.txt (1 byte), b.txt (2), c.txt (3), d (folder), e.txt (5) in C:\data.
qm::ItemStore Store(const char* folder = "C:\\data", const char* inner = "") {
  // Items get their row numbers in the order they are added, so d is row 3 and e.txt is row 4. The
  // expected totals rest on these sizes: the five rows together make 11 bytes, with the folder
  // adding 0.
  qm::ItemStore store(qm::kCp932);
  store.SetFolder(folder, inner);
  const struct { const char* name; uint64_t size; uint32_t attributes; } rows[] = {
      {"a.txt", 1, qm::kAttrArchive}, {"b.txt", 2, qm::kAttrArchive},
      {"c.txt", 3, qm::kAttrArchive}, {"d", 0, qm::kAttrDirectory},
      {"e.txt", 5, qm::kAttrArchive}};
  for (const auto& r : rows) {
    qm::FolderEntry e;
    e.name = r.name;
    e.size = r.size;
    e.attributes = r.attributes;
    store.AddItem(e);
  }
  return store;
}

std::vector<int> Rows(const SelectionSummary& s) {
  std::vector<int> out;
  for (const auto& e : s.entries) out.push_back(e.row);
  return out;
}

// Without check boxes the rows come out sorted by number, whatever order they were selected in.
// With check boxes the ticked rows come first in ascending order, then the selected rows that are
// not ticked. Selecting 0 and 4 with 4 and 1 ticked gives 1, 4, 0: row 4 is listed once, and the
// size is 2 + 5 + 1 = 8. Repeated numbers and numbers outside 0 to 4 are dropped.
TEST(CollectSelection, SelectedAndTickedRowsInTheirOrder) {
  const qm::ItemStore store = Store();
  struct Case {
    const char* label;
    std::vector<int> selected;
    std::vector<int> ticked;
    bool checkboxes;
    std::vector<int> rows;
    uint64_t size;
  };
  const Case cases[] = {
      {"nothing", {}, {}, false, {}, 0},
      {"selection in row order", {2, 0, 1}, {}, false, {0, 1, 2}, 6},
      {"ticks ignored without check boxes", {4}, {0, 1}, false, {4}, 5},
      {"two ticked and one other selected", {2}, {3, 0}, true, {0, 3, 2}, 4},
      {"ticked and selected counts once", {0, 4}, {4, 1}, true, {1, 4, 0}, 8},
      {"ticked only", {}, {2}, true, {2}, 3},
      {"repeated and lagging row numbers", {1, 1, -1, 5, 99}, {}, false, {1}, 2},
  };
  for (const auto& c : cases) {
    SelectionSummary summary;
    bool busy = false;
    const int n = qm::CollectSelection(store, {c.selected, c.ticked, c.checkboxes}, &busy,
                                       &summary);
    EXPECT_EQ(Rows(summary), c.rows) << c.label;
    // The return value, the stored count and the number of entries must agree, since callers may
    // read any of them.
    EXPECT_EQ(n, static_cast<int>(c.rows.size())) << c.label;
    EXPECT_EQ(summary.count, n) << c.label;
    EXPECT_EQ(summary.size, c.size) << c.label;
    EXPECT_FALSE(busy) << c.label;
  }
}

TEST(CollectSelection, EntriesCarryFullPaths) {
  struct Case { const char* folder; const char* inner; const char* first; };
  const Case cases[] = {
      {"C:\\data", "", "C:\\data\\b.txt"},
      {"C:\\", "", "C:\\b.txt"},
      {"\\\\srv\\share", "", "\\\\srv\\share\\b.txt"},
      {"C:\\arc.zip", "C:\\Temp\\_qm~\\arc\\sub", "C:\\Temp\\_qm~\\arc\\sub\\b.txt"},
  };
  for (const auto& c : cases) {
    const qm::ItemStore store = Store(c.folder, c.inner);
    SelectionSummary summary;
    bool busy = false;
    const std::vector<int> selected = {1, 3};
    qm::CollectSelection(store, {selected, {}, false}, &busy, &summary);
    // This has to stop the test on failure, because the next lines index the entries.
    ASSERT_EQ(summary.entries.size(), 2u) << c.folder;
    EXPECT_EQ(summary.entries[0].path, c.first);
    // The folder row ends in its own name, with no backslash after it.
    EXPECT_EQ(summary.entries[1].path.back(), 'd') << summary.entries[1].path;
  }
}

// While the flag is set, a call leaves the summary as it was and returns its old count. Here row 4
// is asked for, yet the answer stays at rows 0 and 1 with 1 + 2 = 3 bytes. Once the caller clears
// the flag, the same request gives row 4 and 5 bytes.
TEST(CollectSelection, ABusyFlagKeepsTheLastSummary) {
  const qm::ItemStore store = Store();
  SelectionSummary summary;
  bool busy = false;
  const std::vector<int> first = {0, 1};
  ASSERT_EQ(qm::CollectSelection(store, {first, {}, false}, &busy, &summary), 2);

  busy = true;  // a selection-changing operation is under way
  const std::vector<int> second = {4};
  EXPECT_EQ(qm::CollectSelection(store, {second, {}, false}, &busy, &summary), 2);
  EXPECT_EQ(Rows(summary), (std::vector<int>{0, 1}));
  EXPECT_EQ(summary.size, 3u);
  EXPECT_TRUE(busy);  // the flag belongs to whoever set it

  busy = false;
  EXPECT_EQ(qm::CollectSelection(store, {second, {}, false}, &busy, &summary), 1);
  EXPECT_EQ(Rows(summary), (std::vector<int>{4}));
  EXPECT_EQ(summary.size, 5u);
}

// The total must restart from zero on each call. The second call passes an empty selection, so any
// entry or byte carried over from the first one would show.
TEST(CollectSelection, ANewSummaryReplacesTheOldOneWhole) {
  const qm::ItemStore store = Store();
  SelectionSummary summary;
  bool busy = false;
  const std::vector<int> all = {0, 1, 2, 3, 4};
  qm::CollectSelection(store, {all, {}, false}, &busy, &summary);
  ASSERT_EQ(summary.size, 11u);
  EXPECT_EQ(qm::CollectSelection(store, {{}, {}, false}, &busy, &summary), 0);
  EXPECT_TRUE(summary.entries.empty());
  EXPECT_EQ(summary.size, 0u);
}

}  // namespace

namespace {

// Every row state under every command, with and without check boxes.
TEST(SelectionCommand, MovesSelectionAndTicksByTheirRules) {
  using qm::RowChoice;
  using qm::SelectionCommand;
  // The first value is the selection and the second the tick.
  const RowChoice none{false, false}, sel{true, false}, tick{false, true}, both{true, true};
  struct Case {
    SelectionCommand command;
    bool checkboxes;
    RowChoice before, after;
  };
  // With check boxes the two marks move together: inverting a row that has either mark clears
  // both, and inverting an unmarked row sets both. Without them only the selection changes, so
  // inverting a ticked row gives both marks and inverting again leaves the tick.
  const Case cases[] = {
      // Without check boxes the ticks are not the commands' business.
      {SelectionCommand::kSelectAll, false, none, sel},
      {SelectionCommand::kSelectAll, false, tick, both},
      {SelectionCommand::kInvert, false, none, sel},
      {SelectionCommand::kInvert, false, sel, none},
      {SelectionCommand::kInvert, false, tick, both},
      {SelectionCommand::kInvert, false, both, tick},
      {SelectionCommand::kClear, false, both, tick},
      {SelectionCommand::kClear, false, sel, none},
      // With check boxes a row is chosen when it is ticked or selected.
      {SelectionCommand::kSelectAll, true, none, both},
      {SelectionCommand::kSelectAll, true, sel, both},
      {SelectionCommand::kSelectAll, true, tick, both},
      {SelectionCommand::kInvert, true, none, both},
      {SelectionCommand::kInvert, true, sel, none},
      {SelectionCommand::kInvert, true, tick, none},
      {SelectionCommand::kInvert, true, both, none},
      {SelectionCommand::kClear, true, both, none},
      {SelectionCommand::kClear, true, tick, none},
      {SelectionCommand::kClear, true, sel, none},
      {SelectionCommand::kClear, true, none, none},
  };
  for (const Case& c : cases) {
    const RowChoice got = qm::ApplySelectionCommand(c.command, c.before, c.checkboxes);
    EXPECT_EQ(got, c.after) << "command " << static_cast<int>(c.command) << " boxes "
                            << c.checkboxes << " from " << c.before.selected << c.before.ticked
                            << " got " << got.selected << got.ticked;
  }
}

}  // namespace
