#pragma once
// Runtime state of the program's menus: the tab a tab menu was opened for, the right-click wait.
#include <cstdint>

namespace qm {

struct MenuState {
  bool tab_menu_open = false;      // favourites chosen from it open in that tab
  bool right_wait_running = false;  // the wait for a second right click runs
  bool context_menu_consumed = false;  // a right double click ran 40222: no menu this time
};

}  // namespace qm
