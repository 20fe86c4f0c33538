#include "bench/bench_names.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_listing.h"
#include "tests/portable/folderview/colliding_names.h"

namespace qm::bench {

namespace {

constexpr size_t kRows = 20000;
constexpr int kRounds = 5;

struct Refresh {
  double seconds;
  double probes_per_row;
};

// A store of the names and a refresh with the same names, as a tab gets it after a change in its
// folder: the index is built and every entry looked up once.
Refresh MeasureRefresh(const std::vector<std::string>& names) {
  ItemStore store(SystemCodePage());
  std::vector<FolderEntry> listing;
  for (const std::string& name : names) {
    FolderEntry e;
    e.name = name;
    e.attributes = kAttrArchive;
    store.AddItem(e);
    e.size = 1;
    listing.push_back(e);
  }
  const double start = Now();
  store.MergeListing(listing, [](const FolderEntry&) { return true; });
  return {Now() - start, static_cast<double>(store.index_probes()) / names.size()};
}

}  // namespace

void ReportNameIndex() {
  const std::vector<std::string> crafted = qmtest::CollidingNames(kRows);
  // Ordinary names of the same length, so that the ratio is the index's alone.
  std::vector<std::string> ordinary;
  for (size_t i = 0; i < kRows; ++i) {
    std::string name = "file" + std::to_string(i);
    name.resize(crafted[i].size() - 4, '_');
    ordinary.push_back(name + ".txt");
  }
  std::vector<double> ratios, plain_ms, crafted_ms;
  Refresh plain{}, hostile{};
  for (int round = 0; round < kRounds; ++round) {
    plain = MeasureRefresh(ordinary);
    hostile = MeasureRefresh(crafted);
    plain_ms.push_back(plain.seconds * 1e3);
    crafted_ms.push_back(hostile.seconds * 1e3);
    ratios.push_back(hostile.seconds / plain.seconds);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("\nname index, refresh of %zu rows (median of %d rounds)\n", kRows, kRounds);
  std::printf("  %-44s %9.1f ms  %5.2f  (%.2f slots per row)\n", "ordinary names",
              median(plain_ms), 1.0, plain.probes_per_row);
  std::printf("  %-44s %9.1f ms  %5.2f  (%.2f slots per row)\n",
              "names crafted to collide in a weak hash", median(crafted_ms), median(ratios),
              hostile.probes_per_row);
  std::fflush(stdout);
}

}  // namespace qm::bench
