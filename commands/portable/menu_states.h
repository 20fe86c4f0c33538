#pragma once
// Which items of a menu are greyed and which carry a check mark when it opens. The window side
// applies the record to the real menu; the decisions live here so that they can be tested
// without one.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm {

struct MenuStates {
  std::vector<uint32_t> greyed;
  std::vector<uint32_t> checked;
  // One radio group: the items first..last, of which `radio_checked` carries the dot (0: none).
  uint32_t radio_first = 0, radio_last = 0, radio_checked = 0;

  bool IsGreyed(uint32_t id) const;
  bool IsChecked(uint32_t id) const;
};

// The tab menu, opened for the tab at `position` of `tab_count`.
struct TabMenuInput {
  size_t tab_count = 0;
  int position = 0;
  bool tab_locked = false;
  bool folder_locked = false;
  uint32_t flag = 0;            // bit 3 manual tab order, bit 19 folder lock available
  bool listing_running = false;  // a folder listing worker still runs
  int tab_style = 0;             // 0 "TAB_NOR", 1 "TAB_BTN", 2 "TAB_FLT"
};

MenuStates TabMenuStates(const TabMenuInput& in);

}  // namespace qm
