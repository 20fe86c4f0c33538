#include "folderview/portable/typed_character.h"

namespace qm {

TypedCharacter JoinTypedCharacter(const CodePage& cp, uint32_t code, bool from_input_method,
                                  unsigned char& lead) {
  TypedCharacter t;
  if (from_input_method) {
    // An input method hands over whole characters; a byte still waiting is left over from
    // broken keyboard input and would only pair with the wrong byte.
    lead = 0;
    if (code < 0x100) return t;
    t.bytes[0] = static_cast<char>(code >> 8);
    t.bytes[1] = static_cast<char>(code & 0xFF);
  } else if (lead) {
    t.bytes[0] = static_cast<char>(lead);
    t.bytes[1] = static_cast<char>(code & 0xFF);
    lead = 0;
  } else if (code < 0x100 && cp.is_lead_byte(static_cast<unsigned char>(code))) {
    lead = static_cast<unsigned char>(code);
    t.action = TypedCharacter::kHold;
    return t;
  } else {
    return t;
  }
  t.action = TypedCharacter::kInsert;
  return t;
}

}  // namespace qm
