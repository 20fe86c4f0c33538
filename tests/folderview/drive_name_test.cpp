#include "folderview/drive_name.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/portable/folderview/sjis.h"

namespace {

using qmtest::Hex;
using qmtest::Sj;

// tools/wine-drives.sh gives the prefix A:, B: and M: (floppy), N: (CD-ROM), O: (fixed, label
// QMDATA), P: (fixed, no label), Q: (RAM disk) and R: (network), and puts a marker file on P:.
bool DrivesPrepared() {
  return GetFileAttributesA("P:\\qm-drives.txt") != INVALID_FILE_ATTRIBUTES;
}

TEST(DriveDisplayName, EveryTypeOfTheWineDriveSettings) {
  if (!DrivesPrepared()) GTEST_SKIP() << "drive letters missing: run tools/wine-drives.sh";
  struct Case {
    const char* root;
    int type;
    const char* name;
  };
  const Case cases[] = {
      {"A:\\", qm::kDriveRemovable, "3.5 インチ FD (A:)"},
      {"B:\\", qm::kDriveRemovable, "5 インチ FD (B:)"},
      {"M:\\", qm::kDriveRemovable, "リムーバブル ディスク (M:)"},
      {"Q:\\", qm::kDriveRamDisk, "RAM ディスク (Q:)"},
      {"R:\\", qm::kDriveRemote, "ネットワーク ドライブ (R:)"},
      {"N:\\", qm::kDriveCdRom, "CD-ROM (N:)"},
      {"O:\\", qm::kDriveFixed, "QMDATA (O:)"},
      {"P:\\", qm::kDriveFixed, "ローカル ディスク (P:)"},
      {"Y:\\", qm::kDriveUnknown, ""},  // no such drive
      {"\\\\server\\share\\", qm::kDriveNetworkPath, "server の share"},
  };
  for (const auto& c : cases) {
    const qm::DriveName d = qm::DriveDisplayName(c.root, Sj("server の share"));
    EXPECT_EQ(d.type, c.type) << c.root;
    EXPECT_EQ(d.name, Sj(c.name)) << c.root << " " << Hex(d.name);
  }
}

TEST(DriveDisplayName, FileSystemOfAVolume) {
  if (!DrivesPrepared()) GTEST_SKIP() << "drive letters missing: run tools/wine-drives.sh";
  EXPECT_FALSE(qm::IsNtfsVolume("N:\\some\\file"));  // CDFS
  EXPECT_FALSE(qm::IsNtfsVolume("Y:\\x"));
  EXPECT_TRUE(qm::IsNtfsVolume("o:\\dir\\file"));  // Wine's hard-disk drives report NTFS
}

}  // namespace
