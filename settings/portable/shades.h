#pragma once
// The two background shades derived from a pane's background colour.
#include <cstdint>

namespace qm {

// One shade step of a COLORREF (0x00BBGGRR): light colours darken, dark ones lighten, mixed ones
// darken more strongly.
uint32_t DeriveShade(uint32_t color);

}  // namespace qm
