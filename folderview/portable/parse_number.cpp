/*
 * Digits build up in unsigned arithmetic and the sign is applied last, so "1-2a3" gives 123, then
 * -123.
 */
#include "folderview/portable/parse_number.h"

namespace qm {

int32_t ParseNumber(std::string_view text) {
  uint32_t value = 0;
  bool negative = false;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      value = value * 10u + static_cast<uint32_t>(c - '0');
    else if (c == '-')
      negative = true;
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

}  // namespace qm
