#pragma once
// The settings held in memory: option words, numbers, colours, texts and the window state.
#include <cstdint>
#include <string>

namespace qm {

struct Settings {
  // Option words. At allocation Flag is 0x400000 and Flag3 0x2000000.
  uint32_t flag = 0x400000;
  uint32_t flag2 = 0, flag3 = 0x2000000, flag4 = 0, flag5 = 0, flag6 = 0, menu_flag = 0;
  int union_windows = 0;         // "Union": 1 or more means one window serves all drives
  std::string settings_folder;   // where qm.ini and the window state files live
};

}  // namespace qm
