#pragma once
// The history of recently used filter texts, most recent first. The window state file keeps it
// (FilterMask, MaskSaveMax, MaskCount, Mask1..).
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/code_page.h"

namespace qm {

constexpr int kMaskSaveMaxDefault = 10;
constexpr int kMaskSaveMaxLimit = 64;

struct FilterHistory {
  std::vector<std::string> entries;    // most recent first
  int save_max = kMaskSaveMaxDefault;  // entries kept besides the current one

  // Moves text (ignoring case) to the top and keeps at most save_max + 1 entries.
  void Add(const CodePage& cp, std::string_view text);
  void Remove(const CodePage& cp, std::string_view text);
  void Clear() { entries.clear(); }
};

}  // namespace qm
