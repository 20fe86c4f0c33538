#pragma once
// Whether a text can be used as a file name on the target systems.
#include <string>
#include <string_view>

#include "folderview/portable/code_page.h"

namespace qm {

// False when the name holds a single-byte " * / : < > ? | or \, or when the name without its
// extension and trailing blanks is a reserved device name (con, prn, aux, nul, com1-9, lpt1-9,
// clock$, any case). When `repaired` is given it receives the name with each forbidden character
// turned into '_' and a reserved stem into underscores of the same length.
bool ValidFileName(const CodePage& cp, std::string_view name, std::string* repaired = nullptr);

}  // namespace qm
