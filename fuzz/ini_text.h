#pragma once
// Ini text as a settings file holds it ("[Section]" lines and "key=value" lines) read into the
// in-memory store the settings tests use, so that a fuzz input is a settings file.
#include <string_view>

#include "tests/portable/settings/memory_ini.h"

namespace qmfuzz {

// The store looks keys up one by one, so the keys are capped: a settings file has a few hundred,
// and long values (the interesting part) are not limited.
inline void ReadIniText(std::string_view text, qmtest::MemoryIni& ini) {
  constexpr int kMaxLines = 1024;
  std::string section;
  for (int lines = 0; !text.empty() && lines < kMaxLines; ++lines) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    ini.Write(section, std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
  }
}

}  // namespace qmfuzz
