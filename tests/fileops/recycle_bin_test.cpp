// The former path of an item in a recycle bin folder, read from a real INFO2 beside it.
#include "fileops/recycle_bin.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>

#include <cstring>
#include <string>

#include "tests/file_bytes.h"
#include "tests/folderview/temp_folder.h"

namespace {

using qmtest::WriteBytes;


// One INFO2 record of 800 bytes (this is an NT system): number, ANSI and UTF-16 former path.
std::string Record(uint32_t number, const std::string& ansi, const std::string& wide) {
  std::string r(800, '\0');
  std::memcpy(r.data(), ansi.data(), ansi.size());
  for (int b = 0; b < 4; ++b) r[260 + b] = static_cast<char>((number >> (8 * b)) & 0xFF);
  for (size_t i = 0; i < wide.size(); ++i) r[280 + 2 * i] = wide[i];
  return r;
}

TEST(FormerPathOfRecycled, ReadsTheRecordOfTheNumberInTheName) {
  qmtest::TempFolder bin("recycled");
  const std::string dir = bin.path();
  const std::string existing = dir + "\\exists.txt";
  WriteBytes(existing, "x");
  WriteBytes(dir + "\\INFO2", std::string(20, '\0') + Record(3, "C:\\old\\one.txt", "C:\\gone\\one.txt") +
                              Record(4, "C:\\old\\two.txt", existing));
  WriteBytes(dir + "\\desktop.ini",
        "[.ShellClassInfo]\r\nCLSID={645ff040-5081-101b-9f08-00aa002f954e}\r\n");
  ASSERT_EQ(GetVersion() & 0x80000000u, 0u) << "the records of this test are those of NT";
  struct Case {
    std::string item, former;
  } cases[] = {
      // No file at the UTF-16 path: the ANSI one counts.
      {dir + "\\Dc3.txt", "C:\\old\\one.txt"},
      {dir + "\\Dc4.txt", existing},
      {dir + "\\Dc5.txt", dir + "\\Dc5.txt"},  // beyond the file
      {dir + "\\Dc.txt", dir + "\\Dc.txt"},    // no number
  };
  for (const Case& c : cases) EXPECT_EQ(qm::FormerPathOfRecycled(c.item), c.former) << c.item;

  // Without the recycle bin's CLSID the folder is an ordinary one.
  WriteBytes(dir + "\\desktop.ini", "[.ShellClassInfo]\r\nCLSID={00000000-0000-0000-0000-000000000000}\r\n");
  EXPECT_EQ(qm::FormerPathOfRecycled(dir + "\\Dc3.txt"), dir + "\\Dc3.txt");
  DeleteFileA((dir + "\\desktop.ini").c_str());
  EXPECT_EQ(qm::FormerPathOfRecycled(dir + "\\Dc3.txt"), dir + "\\Dc3.txt");
}

}  // namespace

namespace {

constexpr const char* kBitBucket = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket";

void SetDword(const std::string& key, const char* name, DWORD value) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k,
                            nullptr), ERROR_SUCCESS) << key;
  RegSetValueExA(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(k);
}

// The registry of this system, as the recycle state reads it: the global switch, else the key
// of the drive.
TEST(SystemRecycles, GlobalOrPerDriveNukeOnDeleteOfTheRegistry) {
  HKEY existing = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kBitBucket, 0, KEY_READ, &existing) == ERROR_SUCCESS) {
    RegCloseKey(existing);
    GTEST_SKIP() << "the system has recycle bin settings of its own; they are left alone";
  }
  ASSERT_EQ(GetVersion() & 0x80000000u, 0u) << "the values of Windows 2000 and later";
  struct RemoveAfter {
    ~RemoveAfter() { SHDeleteKeyA(HKEY_LOCAL_MACHINE, kBitBucket); }
  } remove_after;
  EXPECT_FALSE(qm::SystemRecycles('C')) << "no settings: deletions are permanent";
  SetDword(kBitBucket, "UseGlobalSettings", 0);
  SetDword(std::string(kBitBucket) + "\\C", "NukeOnDelete", 0);
  SetDword(std::string(kBitBucket) + "\\D", "NukeOnDelete", 1);
  SetDword(kBitBucket, "NukeOnDelete", 1);
  EXPECT_TRUE(qm::SystemRecycles('C'));
  EXPECT_FALSE(qm::SystemRecycles('D'));
  EXPECT_FALSE(qm::SystemRecycles('E')) << "a drive without its key";
  SetDword(kBitBucket, "UseGlobalSettings", 1);
  EXPECT_FALSE(qm::SystemRecycles('C')) << "the global NukeOnDelete 1 holds for every drive";
  SetDword(kBitBucket, "NukeOnDelete", 0);
  EXPECT_TRUE(qm::SystemRecycles('D'));
}

}  // namespace
