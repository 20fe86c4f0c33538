// The automatic tab order under the real collation: one sort key per tab must order the tabs
// exactly as comparing their folder keys pair by pair with lstrcmpA does.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "folderview/portable/code_page.h"
#include "folderview/portable/text_search.h"
#include "folderview/sort_keys_win32.h"
#include "tabs/portable/path_ops_cp.h"
#include "tabs/portable/tab_set.h"

namespace {

using namespace qm;

// The folder key of a path, sorted by the selection sort with lstrcmpA per comparison.
std::vector<std::string> PairwiseOrder(std::vector<std::string> paths) {
  auto key = [](std::string p) {
    const bool network = IsNetworkPath(p);
    ReplaceCharByText(kCp932, p, '\\', "\n");
    if (network) p[0] = 'z';
    return p;
  };
  for (size_t i = 0; i + 1 < paths.size(); ++i) {
    size_t least = i;
    for (size_t j = i + 1; j < paths.size(); ++j)
      if (lstrcmpA(key(paths[j]).c_str(), key(paths[least]).c_str()) < 0) least = j;
    std::swap(paths[i], paths[least]);
  }
  return paths;
}

TEST(TabSort, CollationKeysOrderTheTabsAsPairwiseComparisonsDo) {
  const std::vector<std::vector<std::string>> sets = {
      // Subfolders before a sibling that continues with a blank, a hyphen or a digit.
      {"C:\\a b", "C:\\a\\b", "C:\\a-b", "C:\\a1", "C:\\a"},
      // Case, a drive root, another drive and network paths.
      {"\\\\srv\\x", "Z:\\q", "C:\\B", "c:\\a", "C:\\", "\\\\alpha\\share\\deep", "D:\\A"},
      // Double-byte names, one of them with 0x5C as its trail byte.
      {"C:\\\x95\x5c\x8e\xa6", "C:\\\x82\xa0", "C:\\\x83\x41", "C:\\abc", "C:\\\x82\xa0\\x"},
  };
  const PathOps ops = PathOpsFor(kCp932);
  for (const auto& paths : sets) {
    TabSet set;
    for (const auto& p : paths) set.Append(p);
    set.SortTabs(SystemCollation(), ops);
    std::vector<std::string> got;
    for (size_t i = 0; i < set.count(); ++i) got.push_back(set.at(i).path);
    EXPECT_EQ(got, PairwiseOrder(paths)) << "first path " << paths[0];
  }
}

}  // namespace
