#pragma once
// Edit fields that take typed Japanese whole (see folderview/portable/typed_character.h).
#include <windows.h>

namespace qm {

// Subclasses the edit field so that each typed double-byte character goes in as one character.
// The field's other subclasses see every other message unchanged.
void TakeWholeCharacters(HWND edit);

}  // namespace qm
