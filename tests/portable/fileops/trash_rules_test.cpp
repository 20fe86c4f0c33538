/*
 * Checks the names, folders and restore script used for items moved to a trash folder. A
 * deletion's time gives a stamp, the stamp names both a folder and a .bat file beside it, and the
 * script's first line records where the items came from. The tests therefore also go backwards,
 * from script path to stamp folder and from script text to source folder.
 */
#include "fileops/portable/trash_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qm {
namespace {

// 表 in code page 932: its trail byte is a backslash.
#define HYO "\x95\x5C"

TEST(TrashStamp, NamesTheLocalTimeAndKeepsSameSecondDeletionsInOrder) {
  EXPECT_EQ(StampName({2024, 1, 31, 23, 59, 59}, 0), "20240131235959");
  EXPECT_EQ(StampName({2024, 2, 3, 4, 5, 6}, 0), "20240203040506");
  EXPECT_EQ(StampName({999, 1, 1, 0, 0, 0}, 0), "09990101000000");
  EXPECT_EQ(StampName({2024, 1, 31, 23, 59, 59}, 1), "20240131235959_01");
  // The suffix has two digits, so 1 to 99 are usable; anything outside 0 to 99 gives an empty name
  // instead of one that would sort wrongly.
  EXPECT_EQ(StampName({2024, 1, 31, 23, 59, 59}, 100), "");
  EXPECT_EQ(StampName({2024, 1, 31, 23, 59, 59}, -1), "");

  // The greatest script name is the latest deletion, whatever the number of the same second.
  std::vector<std::string> in_time_order;
  // Plain byte order has to equal time order. The unnumbered name comes first because '.' sorts
  // before '_', and zero padding puts _09 before _10.
  for (int extra : {0, 1, 2, 9, 10, 11, 99})
    in_time_order.push_back(StampName({2024, 1, 31, 23, 59, 59}, extra) + ".bat");
  in_time_order.push_back(StampName({2024, 2, 1, 0, 0, 0}, 0) + ".bat");
  std::vector<std::string> sorted = in_time_order;
  // Reversed first, so that the sort has to restore the order itself.
  std::reverse(sorted.begin(), sorted.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, in_time_order);
}

TEST(TrashPaths, DriveFolderSourceFolderAndStampOfScript) {
  EXPECT_EQ(TrashDriveFolder("C:\\users\\q\\QM", "E"), "C:\\users\\q\\QM\\Trash\\E");
  EXPECT_EQ(TrashDriveFolder("C:\\users\\q\\QM", "Net0"), "C:\\users\\q\\QM\\Trash\\Net0");

  struct Case {
    const char* first_item;
    const char* source;
  } cases[] = {
      {"E:\\a.txt", "E:\\"},  // a drive root keeps its backslash
      {"E:\\docs\\a.txt", "E:\\docs"},
      {"E:\\docs\\sub", "E:\\docs"},
      {"E:\\" HYO "\\a.txt", "E:\\" HYO},  // the trail byte is no separator
      {"E:\\" HYO, "E:\\"},
      {"\\\\srv\\share\\d\\a.txt", "\\\\srv\\share\\d"},
  };
  for (const Case& c : cases) EXPECT_EQ(SourceFolderOf(kCp932, c.first_item), c.source) << c.first_item;

  EXPECT_EQ(StampFolderOfScript(kCp932, "C:\\T\\E\\20240131235959.bat"), "C:\\T\\E\\20240131235959");
  EXPECT_EQ(StampFolderOfScript(kCp932, "C:\\T\\E\\20240131235959.BAT"), "C:\\T\\E\\20240131235959");
  EXPECT_EQ(StampFolderOfScript(kCp932, "C:\\T\\E\\20240131235959.txt"), "");
  // With nothing before the extension there is no stamp folder to name.
  EXPECT_EQ(StampFolderOfScript(kCp932, ".bat"), "");
}

// The label line carries the source folder, which ScriptSourceFolder must return unchanged, even
// with a backslash trail byte in it. The script deletes itself last, since the command interpreter
// reads a batch file from disk while running it.
TEST(RestoreScript, IsTheFourLinesWithCrLfAndReadsBackItsSourceFolder) {
  const std::string stamp = "C:\\QM\\Trash\\E\\20240131235959";
  const std::string script = stamp + ".bat";
  struct Case {
    std::string source;
    std::string expected;
  } cases[] = {
      {"E:\\",
       ":E:\\\r\n"
       "xcopy \"C:\\QM\\Trash\\E\\20240131235959\\*.*\" \"E:\\\" /e\r\n"
       "rmdir \"C:\\QM\\Trash\\E\\20240131235959\" /s /q\r\n"
       "del \"C:\\QM\\Trash\\E\\20240131235959.bat\"\r\n"},
      {"E:\\" HYO "\\" "d",
       ":E:\\" HYO "\\d\r\n"
       "xcopy \"C:\\QM\\Trash\\E\\20240131235959\\*.*\" \"E:\\" HYO "\\d\" /e\r\n"
       "rmdir \"C:\\QM\\Trash\\E\\20240131235959\" /s /q\r\n"
       "del \"C:\\QM\\Trash\\E\\20240131235959.bat\"\r\n"},
  };
  for (const Case& c : cases) {
    const std::string text = RestoreScript(c.source, stamp, script);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(ScriptSourceFolder(text), c.source);
  }
}

TEST(RestoreScript, SourceFolderNeedsTheLabel) {
  EXPECT_EQ(ScriptSourceFolder(":E:\\d\nxcopy"), "E:\\d");  // LF alone ends the line too
  // A label without a line end is accepted and runs to the end of the text.
  EXPECT_EQ(ScriptSourceFolder(":E:\\d"), "E:\\d");
  EXPECT_EQ(ScriptSourceFolder("E:\\d\r\n"), "");
  EXPECT_EQ(ScriptSourceFolder(""), "");
}

}  // namespace
}  // namespace qm
