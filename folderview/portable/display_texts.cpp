#include "folderview/portable/display_texts.h"

#include <cstdarg>
#include <cstdio>

namespace qm {

namespace {

std::string FormatList(const char* format, va_list args) {
  char buffer[1024];
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  return n < 0 ? std::string() : std::string(buffer);
}

}  // namespace

std::string Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatList(format, args);
  va_end(args);
  return out;
}

std::string FormatLoaded(const std::string& format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatList(format.c_str(), args);
  va_end(args);
  return out;
}

}  // namespace qm
