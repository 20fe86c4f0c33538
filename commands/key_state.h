#pragma once
// The key bindings of a running instance: the live table the key presses use, the working copy
// of the key settings dialog, and the small runtime state around key presses and the hotkey.
#include <cstdint>

#include "commands/portable/key_table.h"

namespace qm {

struct KeyState {
  KeyTable live;             // read from "QM.qmk" at start, else the defaults
  KeyTable edit;             // the key settings dialog's copy, only while it is open
  bool editing = false;
  uint16_t last_code = 0;    // the code of the last lookup that found a binding
  uint32_t last_command = 0;  // the command the last bound key or typed character ran
  bool mnemonics_suppressed = false;
  bool hotkey_registered = false;
  int hotkeys = 0;           // identifiers 8 .. 8 + hotkeys - 1 are registered
  KeyNames names;            // the names of the key texts, from the string table
  bool names_loaded = false;
  const void* key_window = nullptr;  // the window whose key runs the command now (an HWND)
  bool swallow_alt_up = false;  // a bound Alt key ran: its release must not open the menu bar
};

}  // namespace qm
