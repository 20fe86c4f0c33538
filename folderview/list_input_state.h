#pragma once
// State of the lists' key, mouse and wheel handling. The right-button flags (the wait for a
// second right click, the context menu request a right double click or wheel turn used up) are
// the menus' (commands/menu_state.h).

namespace qm {

struct ListInputState {
  // A bound Alt key ran its command: the system character it makes is not the control's.
  bool drop_system_character = false;
};

}  // namespace qm
