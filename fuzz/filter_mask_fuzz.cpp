// Filter texts and the names they are matched against: the first line is the filter text (as
// typed into the status bar's box), every further line a folder entry name.
#include "folderview/portable/filter_history.h"
#include "folderview/portable/filter_mask.h"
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
    // The matcher against the rules as they read, where the rules' recursion stays shallow.
    const std::string low = qm::Lowered(cp, name);
    for (const auto& mask : filter.include) {
      const bool match = qm::MatchMask(cp, name, mask.text);
      if (mask.text.size() <= 64)
        QM_FUZZ_CHECK(match == qmtest::RuleMatch(low, qm::Lowered(cp, mask.text)));
    }
    QM_FUZZ_CHECK(qm::MatchMask(cp, name, "*"));
    history.Add(cp, name);
  }
  QM_FUZZ_CHECK(history.entries.size() <= 4);
  return 0;
}
