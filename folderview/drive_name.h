#pragma once
// The name a drive is shown under in the status bar and the drive menus.
#include <string>

namespace qm {

// Drive types as the platform numbers them, plus one for a network path (a root beginning with
// a backslash).
enum DriveType : int {
  kDriveUnknown = 0,
  kDriveRemovable = 2,
  kDriveFixed = 3,
  kDriveRemote = 4,
  kDriveCdRom = 5,
  kDriveRamDisk = 6,
  kDriveNetworkPath = 10,
};

struct DriveName {
  std::string name;  // empty for an unknown root
  int type = kDriveUnknown;
};

// "DATA (D:)" with a volume label, else the type's text with the drive letter ("ローカル ディスク
// (C:)"). Floppies are not touched for a label. A network path takes `network_name`, the display
// name of the network location this instance serves.
DriveName DriveDisplayName(const std::string& root, const std::string& network_name);
// Whether the volume that holds the path reports the file system "NTFS".
bool IsNtfsVolume(const std::string& path);

}  // namespace qm
