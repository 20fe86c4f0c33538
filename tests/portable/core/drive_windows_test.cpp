#include "core/portable/drive_windows.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "tests/portable/settings/memory_ini.h"

namespace {

using namespace qm;

// An ini file in memory, keyed by (section, key).
class MemoryIni : public IniAccess {
 public:
  std::map<std::pair<std::string, std::string>, std::string> keys;
  std::optional<std::string> Read(const std::string& s, const std::string& k) override {
    auto it = keys.find({s, k});
    if (it == keys.end()) return std::nullopt;
    return it->second;
  }
  bool Write(const std::string& s, const std::string& k, const std::string& v) override {
    keys[{s, k}] = v;
    return true;
  }
  bool Remove(const std::string& s, const std::string& k) override {
    keys.erase({s, k});
    return true;
  }
  bool RemoveSection(const std::string& s) override {
    std::erase_if(keys, [&](const auto& e) { return e.first.first == s; });
    return true;
  }
};

using Roots = std::vector<std::string>;

TEST(DriveWindows, WritesAndReadsBackInOrder) {
  MemoryIni ini;
  WriteDriveWindows(ini, {"\\\\srv\\share\\", "C:\\", "D:\\"});
  EXPECT_EQ(ini.keys.at({"Drives", "DriveCount"}), "3");
  EXPECT_EQ(ini.keys.at({"Drives", "Drive0"}), "\\\\srv\\share\\");
  EXPECT_EQ(ReadDriveWindows(ini), (Roots{"\\\\srv\\share\\", "C:\\", "D:\\"}));
}

TEST(DriveWindows, ShorterListRemovesTheOldKeys) {
  MemoryIni ini;
  WriteDriveWindows(ini, {"C:\\", "D:\\", "E:\\"});
  WriteDriveWindows(ini, {"Z:\\"});
  EXPECT_EQ(ini.keys.size(), 2u);  // DriveCount and Drive0
  EXPECT_EQ(ini.keys.count({"Drives", "Drive1"}), 0u);
  EXPECT_EQ(ReadDriveWindows(ini), Roots{"Z:\\"});
}

// A removal rewrites the whole file and every read parses it: a damaged count must not turn into
// that many calls, whether or not the store can list its keys.
TEST(DriveWindows, AnAbsurdCountCostsOnlyTheKeysThatExist) {
  for (const bool can_list : {true, false}) {
    qmtest::CountingIni ini;
    ini.can_list = can_list;
    ini.Write("Drives", "DriveCount", "100000");
    ini.Write("Drives", "Drive0", "");
    ini.Write("Drives", "Drive1", "C:\\");
    ini.Write("Drives", "Drive7", "D:\\");
    EXPECT_EQ(ReadDriveWindows(ini), (Roots{"C:\\", "D:\\"})) << can_list;
    WriteDriveWindows(ini, {"Z:\\"});
    EXPECT_EQ(ini.removals, 2) << "Drive1 and Drive7, nothing else; listing " << can_list;
    if (can_list) {
      EXPECT_LT(ini.reads, 20) << "reads follow the keys, not the count";
    }
    EXPECT_EQ(ReadDriveWindows(ini), Roots{"Z:\\"});
  }
}

TEST(DriveWindows, DamagedSectionsReadSafely) {
  struct Case {
    const char* count;
    std::map<int, std::string> entries;
    Roots roots;
  };
  const Case cases[] = {
      {"2", {{0, "C:\\"}, {1, "D:\\"}, {2, "E:\\"}}, {"C:\\", "D:\\"}},  // only DriveCount many
      {"x2y", {{0, "C:\\"}, {1, "D:\\"}}, {"C:\\", "D:\\"}},            // lenient number
      {"-3", {{0, "C:\\"}}, {}},                                        // negative count
      {"", {{0, "C:\\"}}, {}},
      {"3", {{0, ""}, {2, "E:\\"}}, {"E:\\"}},                          // gaps and empties
      {"999999999", {{0, "C:\\"}}, {"C:\\"}},                          // absurd count
  };
  for (const Case& c : cases) {
    MemoryIni ini;
    ini.Write("Drives", "DriveCount", c.count);
    for (const auto& [i, root] : c.entries) ini.Write("Drives", "Drive" + std::to_string(i), root);
    EXPECT_EQ(ReadDriveWindows(ini), c.roots) << c.count;
  }
}

TEST(DriveWindows, FirstExistingRootAndRelaunchList) {
  MemoryIni ini;
  WriteDriveWindows(ini, {"Q:\\", "\\\\srv\\gone\\", "D:\\", "C:\\"});
  auto exists = [](const std::string& r) { return r == "D:\\" || r == "C:\\"; };
  EXPECT_EQ(FirstExistingDriveWindow(ini, exists), "D:\\");
  EXPECT_EQ(FirstExistingDriveWindow(ini, [](const std::string&) { return false; }), "");
  EXPECT_EQ(DriveWindowsToRelaunch(ReadDriveWindows(ini), "d:\\"),
            (Roots{"Q:\\", "\\\\srv\\gone\\", "C:\\"}));
}

// Each entry of a damaged list would start a process of its own: junk, folders below a root and
// repeated roots start none.
TEST(DriveWindows, ADamagedListRelaunchesEachRootOnce) {
  const Roots stored = {"C:\\", "c:\\", "garbage", "Z:\\work", "\x81:\\", "1:\\",
                        "\\\\srv\\share\\", "D:\\", "C:\\", "\\\\SRV\\share\\", "E:"};
  EXPECT_EQ(DriveWindowsToRelaunch(stored, "D:\\"), (Roots{"C:\\", "\\\\srv\\share\\"}));
}

}  // namespace
