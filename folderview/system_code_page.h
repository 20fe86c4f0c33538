#pragma once
// The code page the program runs in: the platform's lead-byte test and lower-casing.
#include "folderview/portable/code_page.h"

namespace qm {

// IsDBCSLeadByte and CharLowerBuffA of the system code page.
const CodePage& SystemCodePage();

}  // namespace qm
