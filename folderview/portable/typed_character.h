#pragma once
// Characters typed into an ANSI edit field. A double-byte character comes from the keyboard as
// a lead byte and then a trail byte, each in a WM_CHAR of its own, and from an input method as
// one WM_IME_CHAR with both bytes (lead byte high). An edit field that reads each byte on its own
// turns Japanese into garbage, so the two bytes are joined and put in as one character.
#include <cstdint>

#include "folderview/portable/code_page.h"

namespace qm {

struct TypedCharacter {
  enum Action {
    kPass,    // not ours: the field handles the message as it is
    kHold,    // a lead byte, kept until its trail byte arrives
    kInsert,  // `bytes` (one double-byte character, zero-terminated) replaces the selection
  };
  Action action = kPass;
  char bytes[3] = {};
};

// `code` is the message's character code, `from_input_method` tells WM_IME_CHAR from WM_CHAR;
// `lead` is the field's pending lead byte (0 for none), updated here.
TypedCharacter JoinTypedCharacter(const CodePage& cp, uint32_t code, bool from_input_method,
                                  unsigned char& lead);

}  // namespace qm
