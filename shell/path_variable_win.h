#pragma once
// The path variables over the real folders of this system.
#include <string>

#include "shell/portable/path_variable.h"

namespace qm {

// Asks the platform for every folder a variable stands for.
PathVariableFolders LookUpPathVariableFolders();

// ExpandPathVariable with the system code page's double-byte rule and the real folders.
bool ExpandPathVariable(std::string& path);

}  // namespace qm
