#pragma once
// State of the lists' key, mouse and wheel handling. The right-button flags (the wait for a
// second right click, the context menu request a right double click or wheel turn used up) are
// the menus' (commands/menu_state.h).

namespace qm {

struct ListInputState {
  // The key the list's procedure was handed ran a bound command (the message loop then makes
  // no character of it).
  bool key_ran_command = false;
};

}  // namespace qm
