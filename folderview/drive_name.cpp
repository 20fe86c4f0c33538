/*
 * Builds the display name of a drive from its volume label or, without one, from a text for its
 * type, and tests a volume for NTFS. DriveDisplayName sorts out network paths first, then unknown
 * roots, and only then reads a label.
 */
#include "folderview/drive_name.h"

#include <windows.h>

#include "folderview/file_tests.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"

namespace qm {

namespace {

std::string VolumeLabel(const std::string& root) {
  char label[MAX_PATH + 1] = {};
  if (!GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr,
                             0))
    return std::string();
  return label;
}

UINT TypeText(int type, char letter) {
  switch (type) {
    case kDriveRemovable:
      if (letter == 'A' || letter == 'a') return IDS_DRIVE_FD35;
      if (letter == 'B' || letter == 'b') return IDS_DRIVE_FD5;
      return IDS_DRIVE_REMOVABLE;
    case kDriveFixed: return IDS_DRIVE_FIXED;
    case kDriveRemote: return IDS_DRIVE_REMOTE;
    case kDriveCdRom: return IDS_DRIVE_CDROM;
    // The caller lets only types 2 to 6 through, so a RAM disk is what remains here.
    default: return IDS_DRIVE_RAMDISK;
  }
}

}  // namespace

DriveName DriveDisplayName(const std::string& root, const std::string& network_name) {
  DriveName out;
  // Checked before the platform is asked: for "\\server\share\" it answers "remote", and the
  // name would be built from "\\" as if that were a drive letter.
  if (!root.empty() && root[0] == '\\') {
    out.type = kDriveNetworkPath;
    out.name = network_name;
    return out;
  }
  const UINT type = GetDriveTypeA(root.c_str());
  // The platform answers 0 for an unknown type and 1 for a root that does not exist; both leave
  // the name empty and the type kDriveUnknown.
  if (type < DRIVE_REMOVABLE || type > DRIVE_RAMDISK || root.size() < 2) return out;
  out.type = static_cast<int>(type);
  const std::string letter = root.substr(0, 2);
  // Reading a label needs the medium, so removable drives skip it and get the type's text.
  const std::string label = type == DRIVE_REMOVABLE ? std::string() : VolumeLabel(root);
  if (!label.empty())
    out.name = label + " (" + letter + ")";
  else
    out.name = FormatText(TypeText(out.type, root[0]), letter);
  return out;
}

bool IsNtfsVolume(const std::string& path) {
  bool exists = false;
  std::string root = RootOfPath(path, &exists);
  // GetVolumeInformationA wants the root with a trailing backslash, so "C:" becomes "C:\".
  if (!root.empty() && root.back() != '\\') root += '\\';
  char file_system[MAX_PATH + 1] = {};
  if (!GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, file_system,
                             sizeof file_system))
    return false;
  return SameText(SystemCodePage(), file_system, "NTFS") == 0;
}

}  // namespace qm
