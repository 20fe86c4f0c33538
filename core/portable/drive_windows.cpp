#include "core/portable/drive_windows.h"

#include <algorithm>

#include "folderview/portable/parse_number.h"
#include "folderview/portable/path_parts.h"

namespace qm {
namespace {

constexpr const char* kCountKey = "DriveCount";
// A count read from a damaged file must not make the start read keys without end.
constexpr int kMaxDriveWindows = 26 + 65535;

std::string DriveKeyName(int i) { return "Drive" + std::to_string(i); }

int StoredCount(IniAccess& ini) {
  const auto text = ini.Read(kDrivesSection, kCountKey);
  if (!text) return 0;
  return std::clamp(ParseNumber(*text), 0, kMaxDriveWindows);
}

bool SameRoot(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ReadDriveWindows(IniAccess& ini) {
  std::vector<std::string> roots;
  for (const int i : StoredKeyNumbers(ini, kDrivesSection, "Drive", 0, StoredCount(ini))) {
    const auto root = ini.Read(kDrivesSection, DriveKeyName(i));
    if (root && !root->empty()) roots.push_back(*root);
  }
  return roots;
}

void WriteDriveWindows(IniAccess& ini, const std::vector<std::string>& roots) {
  const int old_count = StoredCount(ini);
  const int count = static_cast<int>(roots.size());
  for (int i = 0; i < count; ++i) ini.Write(kDrivesSection, DriveKeyName(i), roots[i]);
  ini.Write(kDrivesSection, kCountKey, std::to_string(count));
  // Only keys that are there are removed: each removal rewrites the file, and a damaged count
  // may claim tens of thousands of entries that never existed.
  for (const int i : StoredKeyNumbers(ini, kDrivesSection, "Drive", 0, old_count))
    if (i >= count && ini.Read(kDrivesSection, DriveKeyName(i))) ini.Remove(kDrivesSection, DriveKeyName(i));
}

bool IsDriveWindowRoot(std::string_view root) {
  const char letter = root.empty() ? '\0' : static_cast<char>(root[0] | 0x20);
  return (IsDriveLetterRoot(root) && letter >= 'a' && letter <= 'z') || IsUncPath(root);
}

std::vector<std::string> DriveWindowsToRelaunch(const std::vector<std::string>& stored,
                                                const std::string& own_root) {
  // A damaged list must not start a process per junk or repeated entry.
  std::vector<std::string> out;
  for (const std::string& root : stored) {
    if (!IsDriveWindowRoot(root) || SameRoot(root, own_root)) continue;
    bool repeated = false;
    for (const std::string& taken : out) repeated = repeated || SameRoot(taken, root);
    if (!repeated) out.push_back(root);
  }
  return out;
}

}  // namespace qm
