/*
 * Writes keys to a real ini file in the temporary folder and checks that KeyNames returns one
 * section's keys in the order written, and an empty list when the file or section is missing.
 */
#include "settings/profile_ini.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(ProfileIni, KeyNamesListsTheKeysOfOneSectionOfARealFile) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string path = std::string(temp) + "qm_profile_ini_test.ini";
  // A file left by an earlier run would spoil the first check.
  DeleteFileA(path.c_str());
  qm::ProfileIni ini(path);
  EXPECT_EQ(ini.KeyNames("Drives"), std::vector<std::string>{}) << "no file yet";
  ini.Write("Drives", "DriveCount", "100000");
  ini.Write("Drives", "Drive0", "");
  ini.Write("Drives", "Drive7", "D:\\");
  ini.Write("Other", "Drive1", "C:\\");
  EXPECT_EQ(ini.KeyNames("Drives"), (std::vector<std::string>{"DriveCount", "Drive0", "Drive7"}));
  EXPECT_EQ(ini.KeyNames("drives")->size(), 3u) << "section names ignore case";
  EXPECT_EQ(ini.KeyNames("Missing"), std::vector<std::string>{});
  DeleteFileA(path.c_str());
}

}  // namespace
