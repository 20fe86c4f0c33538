#pragma once
// What the key-only commands that stand for another action amount to, so that their handlers
// stay one line: the cursor commands are key presses sent to the current list, the delete
// variants are the delete command with its options changed for one call.
#include <cstdint>
#include <optional>

namespace qm {

// The virtual-key code a cursor command sends to the current list as a key-down; 0 for any
// other number.
uint8_t CursorKeyOf(uint32_t id);

struct DeleteVariant {
  bool directly;         // past the recycle bin, for this one call
  bool no_confirmation;  // without the question, for this one call
};
// The delete command itself (both false) and its three key variants; nothing for other numbers.
std::optional<DeleteVariant> DeleteVariantOf(uint32_t id);

}  // namespace qm
