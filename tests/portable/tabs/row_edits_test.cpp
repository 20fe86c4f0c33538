/*
 * Checks RowEdits by replaying its result: the edits computed for a shown and a wanted row are
 * applied one after another to a copy of the shown row, which must end up equal to the wanted one.
 * Apply plays the part of the control and Edits supplies plain string equality, so no window is
 * needed. Fixed rows pin the number of edits, pseudo-random rows check the result on mixed input,
 * and a growing row checks the cost of appending. The last test covers SameLook, the comparison
 * for real tab labels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tabs/portable/row_edits.h"
#include "tabs/portable/tab_text.h"

namespace qm {
namespace {

using Row = std::vector<std::string>;

// What a control does with the edits, item by item.
Row Apply(Row row, const Row& wanted, const std::vector<RowEdit>& edits) {
  // A position counts in the row as the earlier edits left it, so the list only works in its given
  // order; e.wanted indexes the wanted row instead.
  for (const RowEdit& e : edits) {
    // Taken anew for each edit, because insert and erase invalidate iterators. An insert may use
    // pos == size() to append, while set and delete need an existing item.
    const auto at = row.begin() + e.pos;
    switch (e.kind) {
      case RowEdit::kInsert: row.insert(at, wanted[e.wanted]); break;
      case RowEdit::kSet: *at = wanted[e.wanted]; break;
      case RowEdit::kDelete: row.erase(at); break;
    }
  }
  return row;
}

std::vector<RowEdit> Edits(const Row& shown, const Row& wanted) {
  return RowEdits(shown, wanted, [](const std::string& a, const std::string& b) { return a == b; });
}

TEST(RowEdits, EachChangeCostsOnlyTheItemsItTouches) {
  struct Case {
    const char* label;
    Row shown, wanted;
    size_t edits;
  };
  // There is no move edit, so a swap costs two. Turning c b a into d c b also costs two, an insert
  // at the top and a delete at the end, where rewriting in place would cost three.
  const Case cases[] = {
      {"nothing changed", {"a", "b", "c"}, {"a", "b", "c"}, 0},
      {"one added at the end", {"a", "b", "c"}, {"a", "b", "c", "d"}, 1},
      {"one added at the top", {"b", "c", "d"}, {"a", "b", "c", "d"}, 1},
      {"one removed in the middle", {"a", "b", "c", "d"}, {"a", "c", "d"}, 1},
      {"last removed", {"a", "b", "c"}, {"a", "b"}, 1},
      {"one renamed", {"a", "b", "c"}, {"a", "B", "c"}, 1},
      {"two swapped", {"a", "b", "c", "d"}, {"a", "c", "b", "d"}, 2},
      {"all new", {"a", "b"}, {"x", "y", "z"}, 3},
      {"first of an empty row", {}, {"a"}, 1},
      {"emptied", {"a", "b"}, {}, 2},
      {"equal neighbours", {"a", "a", "a"}, {"a", "a"}, 1},
      {"one added at the top of a full list", {"c", "b", "a"}, {"d", "c", "b"}, 2},
      {"two added at the top", {"c", "b", "a"}, {"e", "d", "c", "b", "a"}, 2},
  };
  for (const Case& c : cases) {
    const std::vector<RowEdit> edits = Edits(c.shown, c.wanted);
    EXPECT_EQ(Apply(c.shown, c.wanted, edits), c.wanted) << c.label;
    EXPECT_EQ(edits.size(), c.edits) << c.label;
  }
}

TEST(RowEdits, AnyRowBecomesAnyOther) {
  // Small rows over few texts: equal neighbours, moves and repeats in every mix.
  uint32_t seed = 12345;
  // Unsigned overflow wraps, so the fixed seed gives the same rows in each run. The shift drops
  // the low bits, which repeat quickly in such a generator.
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 5000; ++round) {
    Row shown, wanted;
    for (uint32_t n = next() % 12; n > 0; --n) shown.push_back(std::string(1, 'a' + next() % 4));
    for (uint32_t n = next() % 12; n > 0; --n) wanted.push_back(std::string(1, 'a' + next() % 4));
    const std::vector<RowEdit> edits = Edits(shown, wanted);
    ASSERT_EQ(Apply(shown, wanted, edits), wanted) << round;
    // Deleting the whole shown row and inserting the whole wanted one always works, so more edits
    // than that are a failure.
    EXPECT_LE(edits.size(), shown.size() + wanted.size()) << round;
  }
}

TEST(RowEdits, OpeningManyTabsCostsOneEditEach) {
  Row shown;
  for (int n = 1; n <= 300; ++n) {
    Row wanted = shown;
    wanted.push_back("tab" + std::to_string(n % 7));  // texts repeat, as folder names do
    const std::vector<RowEdit> edits = Edits(shown, wanted);
    // Stops here on an empty list, since edits[0] is read next.
    ASSERT_EQ(edits.size(), 1u) << n;
    EXPECT_EQ(edits[0].kind, RowEdit::kInsert) << n;
    shown = Apply(shown, wanted, edits);
    ASSERT_EQ(shown, wanted) << n;
  }
}

TEST(RowEdits, TabLabelsDifferByTextImageOrHighlightOnly) {
  const TabLabel plain{"dir", -1, false, false};
  const struct {
    TabLabel other;
    bool same;
  } cases[] = {{{"dir", -1, false, true}, true},  // dead keeps what it shows
               {{"dir*", -1, false, false}, false},
               {{"dir", 0, false, false}, false},
               {{"dir", -1, true, false}, false}};
  for (const auto& c : cases) EXPECT_EQ(SameLook(plain, c.other), c.same) << c.other.text;
}

}  // namespace
}  // namespace qm
