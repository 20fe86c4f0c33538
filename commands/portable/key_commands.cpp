#include "commands/portable/key_commands.h"

#include "commands/command_ids.h"

namespace qm {

uint8_t CursorKeyOf(uint32_t id) {
  // Up, down, left, right, page up, page down, home, end: the Win32 virtual-key codes, written
  // as numbers because this code does not see the Windows headers.
  static constexpr uint8_t kKeys[] = {0x26, 0x28, 0x25, 0x27, 0x21, 0x22, 0x24, 0x23};
  if (id < CMD_KEY_CURSOR_UP || id > CMD_KEY_LAST) return 0;
  return kKeys[id - CMD_KEY_CURSOR_UP];
}

std::optional<DeleteVariant> DeleteVariantOf(uint32_t id) {
  switch (id) {
    case CMD_DELETE: return DeleteVariant{false, false};
    case CMD_KEY_DELETE_DIRECTLY: return DeleteVariant{true, false};
    case CMD_KEY_DELETE_NO_CONFIRM: return DeleteVariant{false, true};
    case CMD_KEY_DELETE_DIRECTLY_NO_CONFIRM: return DeleteVariant{true, true};
    default: return std::nullopt;
  }
}

}  // namespace qm
