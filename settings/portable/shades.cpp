/*
 * Shifts each colour channel by a step that depends on its own value and on whether all three
 * channels lie on the same side of 128.
 */
#include "settings/portable/shades.h"

namespace qm {

uint32_t DeriveShade(uint32_t color) {
  uint32_t ch[3] = {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
  const bool all_light = ch[0] >= 128 && ch[1] >= 128 && ch[2] >= 128;
  const bool all_dark = ch[0] < 128 && ch[1] < 128 && ch[2] < 128;
  for (uint32_t& c : ch) {
    if (all_light) {
      c -= c >= 192 ? 16 : c >= 144 ? 12 : 8;
    } else if (all_dark) {
      c += c < 64 ? 32 : 16;
    } else if (c >= 192) {
      // In this mixed case no step exceeds its band's lower bound, so a channel cannot wrap below
      // zero.
      c -= 32;
    } else if (c >= 16) {
      c -= 16;
    } else if (c >= 8) {
      c -= 8;
    } else {
      c = 0;
    }
  }
  return ch[0] | (ch[1] << 8) | (ch[2] << 16);
}

}  // namespace qm
