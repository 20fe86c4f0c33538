#pragma once
// The list of drive windows open at the end of a run, kept in section [Drives] of the main
// settings file ("DriveCount", "Drive0", "Drive1", ...), so the next start can bring them back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/portable/ini_access.h"

namespace qm {

constexpr const char* kDrivesSection = "Drives";

// Flag bits about the list: 15 set means drive windows are not remembered at all; 16 set means
// they are brought back even when the command line names a folder.
constexpr uint32_t kFlagForgetDriveWindows = 1u << 15;
constexpr uint32_t kFlagRelaunchWithFolder = 1u << 16;

// The stored roots in order, empty entries skipped.
std::vector<std::string> ReadDriveWindows(IniAccess& ini);

// Stores the roots; keys of a longer earlier list are removed.
void WriteDriveWindows(IniAccess& ini, const std::vector<std::string>& roots);

// An entry that can name a drive window: a drive letter root ("C:\\") or a network path. Anything
// else in the list is damage and is neither opened nor relaunched.
bool IsDriveWindowRoot(std::string_view root);

// The first stored root that `root_exists` accepts, or empty.
template <class RootExists>
std::string FirstExistingDriveWindow(IniAccess& ini, RootExists root_exists) {
  for (const std::string& root : ReadDriveWindows(ini))
    if (root_exists(root)) return root;
  return {};
}

// The roots to start a new process for: every stored one except this instance's own, each once,
// and only entries that can name a drive window. Roots compare without regard to case.
std::vector<std::string> DriveWindowsToRelaunch(const std::vector<std::string>& stored,
                                                const std::string& own_root);

}  // namespace qm
