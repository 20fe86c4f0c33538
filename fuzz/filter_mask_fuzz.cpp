// Filter texts and the names they are matched against: the first line is the filter text (as
// typed into the status bar's box), every further line a folder entry name, which is also typed
// as a tab's own filter.
#include <algorithm>

#include "folderview/portable/filter_history.h"
#include "folderview/portable/filter_mask.h"
#include "folderview/portable/listing_rules.h"
#include "folderview/portable/text_search.h"
#include "fuzz/fuzz_input.h"
#include "tests/portable/folderview/mask_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const qm::CodePage& cp = in.CodePage();
  const std::string_view text = in.Line();
  qm::Filter filter;
  qm::FilterGate gate;
  filter.text = std::string(text);
  const bool parsed = qm::ParseFilter(cp, text, filter, gate);
  QM_FUZZ_CHECK(gate.parsing.load() == 0);
  // A parse that succeeds always leaves an inclusion.
  QM_FUZZ_CHECK(!parsed || !filter.include.empty());
  qm::FilterHistory history;
  history.save_max = 3;
  history.Add(cp, text);
  for (int names = 0; !in.empty() && names < 64; ++names) {
    const std::string_view name = in.Line();
    const bool accepted = qm::FilterAccepts(cp, name, filter, gate);
    // "*.*" takes every name, whatever it is.
    if (filter.exclude.empty() && filter.include.size() == 1 && filter.include[0].text == "*.*")
      QM_FUZZ_CHECK(accepted);
    // The matcher against the rules as they read, where the rules' recursion stays shallow
    // (a call per '*') and their retries cheap.
    const std::string low = qm::Lowered(cp, name);
    for (const auto& mask : filter.include) {
      const bool match = qm::MatchMask(cp, name, mask.text);
      const size_t stars = std::count(mask.text.begin(), mask.text.end(), '*');
      if (mask.text.size() <= 64 || (stars <= 16 && mask.text.size() * name.size() <= 1000000))
        QM_FUZZ_CHECK(match == qmtest::RuleMatch(low, qm::Lowered(cp, mask.text)));
    }
    QM_FUZZ_CHECK(qm::MatchMask(cp, name, "*"));
    std::string_view base, ext;
    qm::SplitAtExtension(cp, name, base, ext);
    QM_FUZZ_CHECK(name.substr(0, base.size()) == base);
    QM_FUZZ_CHECK(ext.size() <= name.size() && name.substr(name.size() - ext.size()) == ext);
    history.Add(cp, name);
    // The first names typed as the tab's filter (each is parsed twice, so not all): the tab
    // takes one when it differs (a text without masks reads as "*.*"), and the application and
    // the tab agree afterwards unless each keeps its own.
    if (names >= 4) continue;
    qm::Filter tab;
    tab.text = qm::DialogFilterText(name);
    if (qm::TakeFilterText(cp, name, text, tab, gate))
      QM_FUZZ_CHECK(tab.text == name || (tab.text == "*.*" && tab.include.size() == 1));
    qm::Filter application = filter;
    const bool per_tab = names & 1;
    (void)qm::ReconcileFilters(cp, per_tab, names & 2, application, tab, gate);
    if (!per_tab) QM_FUZZ_CHECK(qm::SameText(cp, application.text, tab.text) == 0);
    QM_FUZZ_CHECK(gate.parsing.load() == 0);
  }
  QM_FUZZ_CHECK(history.entries.size() <= 4);
  history.Remove(cp, text);
  for (const std::string& entry : history.entries) QM_FUZZ_CHECK(qm::SameText(cp, entry, text) != 0);
  return 0;
}
