/*
 * Checks the order, case-insensitive matching and length limit of the filter history.
 */
#include "folderview/portable/filter_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::kCp932;
using V = std::vector<std::string>;

TEST(FilterHistory, AddMovesToTopIgnoringCaseAndCutsToSaveMaxPlusOne) {
  qm::FilterHistory h;
  h.save_max = 2;
  for (const char* t : {"*.txt", "*.doc", "*.TXT", "*.c", "*.h"}) h.Add(kCp932, t);
  // With save_max 2, three entries stay: "*.TXT" replaces "*.txt" and brings its new spelling,
  // then adding "*.h" pushes out "*.doc".
  EXPECT_EQ(h.entries, (V{"*.h", "*.c", "*.TXT"}));
  h.Remove(kCp932, "*.C");
  EXPECT_EQ(h.entries, (V{"*.h", "*.TXT"}));
  h.save_max = 0;
  h.Add(kCp932, "x");
  EXPECT_EQ(h.entries, V{"x"});
  h.save_max = -5;  // a damaged setting keeps the current text only
  h.Add(kCp932, "y");
  EXPECT_EQ(h.entries, V{"y"});
  h.Clear();
  EXPECT_TRUE(h.entries.empty());
}

}  // namespace
