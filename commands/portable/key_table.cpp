#include "commands/portable/key_table.h"

// Interim until the key module lands: the declarations link, the tables are empty.
namespace qm {

uint16_t MakeKeyCode(uint8_t key, bool win, bool ctrl, bool shift, bool alt) {
  return static_cast<uint16_t>(key | (win ? kCodeWin : 0) | (ctrl ? kCodeCtrl : 0) |
                               (shift ? kCodeShift : 0) | (alt ? kCodeAlt : 0));
}

const KeyTable& DefaultKeyTable() {
  static const KeyTable table;
  return table;
}

}  // namespace qm
