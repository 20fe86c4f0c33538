#pragma once
// The name a new shortcut gets in a folder: from the last component of what it points at (a
// drive root by its letter), made a valid file name, and numbered "(1)", "(2)" ... when taken.
#include <functional>
#include <string>
#include <string_view>

#include "folderview/portable/code_page.h"

namespace qm {

// The base name of a shortcut to `target`: the drive letter of a root, the name without its
// extension for a file of a nonzero kind (programs, scripts, shortcuts), else the whole name.
std::string ShortcutBaseName(const CodePage& cp, std::string_view target, bool target_is_folder);

// The full path of the new shortcut in `folder`: "<base>.lnk", repaired into a valid name, or
// "<base>(n).lnk" with the first free n from 1. Empty when the path would be too long.
std::string FreeShortcutPath(const CodePage& cp, std::string_view folder, std::string_view base,
                             const std::function<bool(const std::string&)>& exists);

}  // namespace qm
