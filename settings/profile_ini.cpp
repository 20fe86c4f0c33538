/*
 * Each operation hands the path to a Windows private profile call, so no file contents are kept
 * here. Reads retry with a buffer four times larger until the result fits or a size cap is
 * reached. Removal reuses the write call: a null value deletes one key, a null key the whole
 * section.
 */
#include "settings/profile_ini.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace qm {

std::optional<std::string> ProfileIni::Read(const std::string& section, const std::string& key) {
  // A default that no stored value can equal tells a missing key from an empty one.
  static const char kMissing[] = "\x01\x02\x03";
  std::vector<char> buffer(1024);
  for (;;) {
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, buffer.data(),
                                             static_cast<DWORD>(buffer.size()), path_.c_str());
    // A cut value returns the buffer size minus one, so anything shorter is complete. At 65536
    // bytes the value is accepted even if cut.
    if (n + 1 < buffer.size() || buffer.size() >= 65536) {
      std::string value(buffer.data(), n);
      if (value == kMissing) return std::nullopt;
      return value;
    }
    buffer.resize(buffer.size() * 4);
  }
}

bool ProfileIni::Write(const std::string& section, const std::string& key,
                       const std::string& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path_.c_str());
}

bool ProfileIni::Remove(const std::string& section, const std::string& key) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, path_.c_str());
}

bool ProfileIni::RemoveSection(const std::string& section) {
  return WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, path_.c_str());
}

std::optional<std::vector<std::string>> ProfileIni::KeyNames(const std::string& section) {
  // With no key name the call fills the buffer with every key name, each ended by a zero.
  std::vector<char> buffer(4096);
  DWORD n = 0;
  for (;;) {
    n = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(),
                                 static_cast<DWORD>(buffer.size()), path_.c_str());
    // A cut list ends in two zeros and returns the size minus two, hence the 2 here.
    if (n + 2 < buffer.size() || buffer.size() >= (1u << 24)) break;
    buffer.resize(buffer.size() * 4);
  }
  std::vector<std::string> names;
  for (size_t i = 0; i < n;) {
    const size_t len = strnlen(buffer.data() + i, n - i);
    if (len) names.emplace_back(buffer.data() + i, len);
    i += len + 1;
  }
  return names;
}

}  // namespace qm
