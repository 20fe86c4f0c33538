#pragma once
// The path rules of the tab models over the folder view's name utilities for one code page.
#include "folderview/portable/code_page.h"
#include "tabs/portable/path_ops.h"

namespace qm {

// `cp` must outlive the returned record (the code pages are program-wide constants).
PathOps PathOpsFor(const CodePage& cp);

}  // namespace qm
