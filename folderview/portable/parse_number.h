#pragma once
#include <cstdint>
#include <string_view>

namespace qm {

// Lenient number reading used for every stored number: each decimal digit anywhere in the text
// accumulates in base 10, everything else is skipped, and a '-' anywhere makes the result
// negative. Accumulation wraps like the 32-bit word it ends up in, so no input is undefined.
int32_t ParseNumber(std::string_view text);

}  // namespace qm
