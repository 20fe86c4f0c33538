/*
 * Equal entries are removed before a text goes to the front, so adding it again moves it.
 */
#include "folderview/portable/filter_history.h"

#include <algorithm>

#include "folderview/portable/text_search.h"

namespace qm {

void FilterHistory::Add(const CodePage& cp, std::string_view text) {
  Remove(cp, text);
  entries.insert(entries.begin(), std::string(text));
  // A negative save_max counts as 0, so the new entry survives; 10 keeps 11.
  const size_t keep = static_cast<size_t>(std::clamp(save_max, 0, kMaskSaveMaxLimit)) + 1;
  if (entries.size() > keep) entries.resize(keep);
}

void FilterHistory::Remove(const CodePage& cp, std::string_view text) {
  std::erase_if(entries, [&](const std::string& e) { return SameText(cp, e, text) == 0; });
}

}  // namespace qm
