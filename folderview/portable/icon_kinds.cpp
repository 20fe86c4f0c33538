#include "folderview/portable/icon_kinds.h"

namespace qm {

int ArcColourSet(int kind) {
  static const int kSets[kArchiveKinds] = {0, 1, 2, 3, 4, 4, 5};
  return (kind >= 1 && kind <= kArchiveKinds) ? kSets[kind - 1] : -1;
}

const char* ArchiveKindExtension(int kind) {
  static const char* const kExt[kArchiveKinds] = {"lzh", "zip", "cab", "7z", "tgz", "tbz", "rar"};
  return (kind >= 1 && kind <= kArchiveKinds) ? kExt[kind - 1] : "";
}

std::string ArchiveIconFileName(int kind, bool shell_icon) {
  if (kind < 1 || kind > kArchiveKinds) return {};
  return "arc" + std::to_string(kind) + "." + (shell_icon ? ArchiveKindExtension(kind) : "ico");
}

}  // namespace qm

namespace qm {

const char* ArcColourSetName(int set) {
  static const char* const kNames[kArcColourSets] = {"LHA", "ZIP", "CAB", "7Z", "TAR", "RAR"};
  return (set >= 0 && set < kArcColourSets) ? kNames[set] : "";
}

bool ParseIconLocation(std::string_view location, std::string* file, int* index) {
  *index = 0;
  std::string_view path = location;
  // A comma inside the path is kept: only a number after the last comma is an index.
  const size_t comma = location.rfind(',');
  if (comma != std::string_view::npos) {
    std::string_view number = location.substr(comma + 1);
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    const bool negative = !number.empty() && number.front() == '-';
    if (negative) number.remove_prefix(1);
    // Counted in 64 bits whatever `long` is, and an index beyond what the 32-bit index holds
    // (-2147483648 .. 2147483647) is no index: the comma then belongs to the path.
    const int64_t limit = negative ? int64_t{0x80000000} : int64_t{0x7FFFFFFF};
    int64_t value = 0;
    bool digits = !number.empty();
    for (char c : number) {
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      value = value * 10 + (c - '0');
      if (value > limit) {
        digits = false;
        break;
      }
    }
    if (digits) {
      *index = static_cast<int>(negative ? -value : value);
      path = location.substr(0, comma);
    }
  }
  while (!path.empty() && path.back() == ' ') path.remove_suffix(1);
  while (!path.empty() && path.front() == ' ') path.remove_prefix(1);
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
    path = path.substr(1, path.size() - 2);
  if (path.empty()) return false;
  *file = std::string(path);
  return true;
}

}  // namespace qm
