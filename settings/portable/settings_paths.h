#pragma once
// Where the settings live: the folder of each placement and the names of the files in it.
#include <cstdint>
#include <string>

#include "folderview/portable/path_parts.h"  // JoinPath

namespace qm {

// Which window a window state file or style page belongs to.
struct WindowFileOwner {
  bool union_windows = false;  // one window serves all drives
  bool network = false;        // this window serves a network server
  std::string drive_text;      // the drive as stored ("C:\..."); its first character is used
};

// Page 0 is the settings file "qm.ini"; page 1 "qm" + X + ".ini"; page n >= 2 adds n - 1.
std::string SettingsFileNameFor(const std::string& settings_folder, int page,
                                const WindowFileOwner& owner);

// What a placement is computed from. The special folders are already replaced by the program
// folder when they do not exist.
struct PlacementSources {
  std::string program_folder;
  std::string user_name;    // already "QM_Data" when the user name is unknown
  std::string app_data;     // CSIDL_APPDATA
  std::string documents;    // CSIDL_PERSONAL
  std::string data_name;    // "QM_Data"
};

// The settings folder of a placement code; any other value is treated as placement 0.
std::string PlacementFolder(uint32_t placement, const PlacementSources& sources);

// The placements in the order in which a missing settings file is looked for elsewhere.
constexpr uint32_t kPlacementSearchOrder[4] = {0, 0x6000, 0x2000, 0x4000};

// Placement bits of a DirPlaceID value (the other bits of the word are not a placement).
inline uint32_t PlacementOf(uint32_t word) { return word & 0x6000; }

}  // namespace qm
