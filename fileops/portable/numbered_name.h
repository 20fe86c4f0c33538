#pragma once
// Free names made by numbering: a.txt becomes a1.txt, or a2.txt when a1.txt is taken too.
#include <cstdint>
#include <functional>
#include <string>

#include "folderview/portable/code_page.h"

namespace qm {

using PathExists = std::function<bool(const std::string& path)>;

// Changes path in place to the first free numbered name from start: the number (zero-padded to
// digits when digits > 0) goes after the base name, or in front of it with number_first. Without
// force a path that does not exist stays as it is; with force it takes a number all the same.
// Returns the number after the last one tried.
uint32_t MakeNumberedName(const CodePage& cp, std::string& path, uint32_t start, int digits,
                          bool number_first, bool force, const PathExists& exists);

}  // namespace qm
