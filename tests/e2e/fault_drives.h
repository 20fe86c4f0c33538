#pragma once
// The drives that tools/test.sh prepares for the tests of faults: a small size-limited drive, a
// read-only drive and a second file system with a drive letter of its own. Each is named by an
// environment variable, which says "unavailable: ..." when it could not be made.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace qmt {

// The value of the variable: a Linux path (or a drive letter), or why there is none.
inline std::string FaultDrive(const char* variable) {
  const char* value = std::getenv(variable);
  return value ? value : "";
}

inline std::string SmallDrive() { return FaultDrive("QM_SMALL_DRIVE"); }

// Empty when the drive is usable, otherwise why not (for an assertion message).
inline std::string FaultDriveProblem(const char* variable) {
  const std::string value = FaultDrive(variable);
  if (value.empty()) return std::string(variable) + " is not set: tools/test.sh prepares it";
  if (value.find("unavailable") != std::string::npos) return value;
  return "";
}

// Fills the drive of `folder` up to its last byte, then gives `leave` bytes back; false when it
// did not run full. The filler is the file "filler" in the folder.
inline bool FillDrive(const std::string& folder, DWORD leave) {
  HANDLE f = CreateFileA((folder + "\\filler").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  std::string chunk(65536, 'f');
  bool full = false;
  DWORD written = 0;
  for (size_t size : {size_t{65536}, size_t{4096}, size_t{1}}) {
    for (int i = 0; i < 100000; ++i) {
      DWORD done = 0;
      const bool ok = WriteFile(f, chunk.data(), static_cast<DWORD>(size), &done, nullptr);
      written += done;
      if (!ok || done < size) {
        full = true;
        break;
      }
    }
  }
  if (full && leave) {
    SetFilePointer(f, static_cast<LONG>(written - std::min(leave, written)), nullptr, FILE_BEGIN);
    full = SetEndOfFile(f) != 0;
  }
  CloseHandle(f);
  return full;
}

}  // namespace qmt
