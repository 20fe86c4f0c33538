#include "fileops/portable/shortcut_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qm {
namespace {

TEST(ShortcutName, BaseNameComesFromTheLastComponent) {
  struct Case {
    const char* target;
    bool folder;
    const char* base;
  };
  const Case cases[] = {
      {"C:\\", true, "C"},
      {"d:", true, "d"},
      {"D:\\Work\\Docs", true, "Docs"},
      {"D:\\Work\\Docs\\", true, "Docs"},
      {"D:\\Work\\v1.2", true, "v1.2"},       // a folder keeps its dot
      {"D:\\Work\\tool.exe", true, "tool.exe"},  // even one named like a program
      {"\\\\server\\share", true, "share"},
      {"C:\\Windows\\notepad.exe", false, "notepad"},
      {"C:\\run.bat", false, "run"},
      {"C:\\readme.txt", false, "readme.txt"},
      {"D:\\\x83\x5c\x83\x74\x83\x67", true, "\x83\x5c\x83\x74\x83\x67"},  // ソフト: trail byte 5C
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShortcutBaseName(kCp932, c.target, c.folder), c.base) << c.target;
}

TEST(ShortcutName, TakenNamesAreNumberedFromOne) {
  std::set<std::string> taken;
  auto exists = [&](const std::string& p) { return taken.count(p) != 0; };
  EXPECT_EQ(FreeShortcutPath(kCp932, "C:\\Fav", "Docs", exists), "C:\\Fav\\Docs.lnk");
  taken = {"C:\\Fav\\Docs.lnk", "C:\\Fav\\Docs(1).lnk"};
  EXPECT_EQ(FreeShortcutPath(kCp932, "C:\\Fav", "Docs", exists), "C:\\Fav\\Docs(2).lnk");
  taken = {"D:\\C.lnk"};
  EXPECT_EQ(FreeShortcutPath(kCp932, "D:\\", "C", exists), "D:\\C(1).lnk");
  // A reserved device name is repaired before it is used.
  taken.clear();
  EXPECT_EQ(FreeShortcutPath(kCp932, "C:\\Fav", "con", exists), "C:\\Fav\\___.lnk");
  // Too long for a path: no name at all rather than a cut one.
  EXPECT_EQ(FreeShortcutPath(kCp932, "C:\\Fav", std::string(516, 'a'), exists), "");
  auto all_taken = [](const std::string&) { return true; };
  EXPECT_EQ(FreeShortcutPath(kCp932, "C:\\Fav", "x", all_taken), "");
}

}  // namespace
}  // namespace qm
