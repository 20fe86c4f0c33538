#pragma once
// Runtime state of the program's menus: the tab a tab menu was opened for, the right-click wait.
#include <cstdint>

namespace qm {

struct MenuState {
  bool tab_menu_open = false;      // favourites chosen from it open in that tab
  bool right_wait_running = false;  // the wait for a second right click runs
  bool context_menu_consumed = false;  // a right double click ran 40222: no menu this time
  // A popup whose shower gives its items their states itself (an HMENU); the states of the
  // main menu leave it alone.
  void* own_states_popup = nullptr;
  // The Tools menu items the settings put in, as they were put in (0: a separator).
  uint32_t tools_inserted[8] = {};
  int tools_inserted_count = 0;
};

}  // namespace qm
