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

// Two shortcuts to one program in one folder, and one to a root.
TEST(ShortcutName, SecondShortcutToAProgramIsNumbered) {
  std::set<std::string> taken;
  auto exists = [&](const std::string& p) { return taken.count(p) != 0; };
  const std::string base = ShortcutBaseName(kCp932, "C:\\windows\\system32\\notepad.exe", false);
  const std::string first = FreeShortcutPath(kCp932, "Z:\\t", base, exists);
  EXPECT_EQ(first, "Z:\\t\\notepad.lnk");
  taken.insert(first);
  EXPECT_EQ(FreeShortcutPath(kCp932, "Z:\\t", base, exists), "Z:\\t\\notepad(1).lnk");
  EXPECT_EQ(FreeShortcutPath(kCp932, "Z:\\t", ShortcutBaseName(kCp932, "C:\\", true), exists),
            "Z:\\t\\C.lnk");
}

}  // namespace
}  // namespace qm
