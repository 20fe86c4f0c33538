/*
 * Formats into a fixed stack buffer: longer output is cut at 1023 bytes, and a formatting error
 * gives an empty string.
 */
#include "folderview/portable/display_texts.h"

#include <cstdarg>
#include <cstdio>

namespace qm {

std::string Printf(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return n < 0 ? std::string() : std::string(buffer);
}

}  // namespace qm
