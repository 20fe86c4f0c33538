/*
 * Checks the functions that cut and join folder paths as byte strings, mostly in code page 932,
 * where a trail byte can equal the backslash and must not be taken for a separator. Tables pair a
 * path with its expected results; functions that edit their argument get a fresh copy, so the
 * edited text can be compared as well. IsDriveRoot learns which folders exist from a callback, so
 * no real folders are needed.
 */
#include "folderview/portable/path_parts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/portable/folderview/sjis.h"

namespace {

using qm::kCp932;
using qm::kSingleByte;
using qmtest::Hex;

const std::string kHyo = "\x95\x5c";  // 表, trail byte '\\'

TEST(PathParts, NameExtensionAndStrip) {
  struct Case {
    std::string path, name, ext, stripped, stripped_name;
  };
  const Case cases[] = {
      {"C:\\dir\\a.txt", "a.txt", "txt", "C:\\dir\\a", "a"},
      {"a.b\\c", "c", "", "a.b\\c", "c"},  // the dot belongs to a folder
      {".profile", ".profile", "", ".profile", ".profile"},
      {"x.tar.gz", "x.tar.gz", "gz", "x.tar", "x.tar"},
      {"C:\\" + kHyo, kHyo, "", "C:\\" + kHyo, kHyo},  // 表 is a name, not "\\" + name
      {"C:\\" + kHyo + ".txt", kHyo + ".txt", "txt", "C:\\" + kHyo, kHyo},
      {"noext", "noext", "", "noext", "noext"},
      {"dir\\", "", "", "dir\\", ""},
      {"a.", "a.", "", "a", "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::NamePart(kCp932, c.path), c.name) << Hex(c.path);
    EXPECT_EQ(qm::ExtensionPart(kCp932, c.path), c.ext) << Hex(c.path);
    std::string p = c.path;
    // StripExtension shortens p and returns the name left in it: for "C:\dir\a.txt" p becomes
    // "C:\dir\a" and the result is "a".
    EXPECT_EQ(qm::StripExtension(kCp932, p), c.stripped_name) << Hex(c.path);
    EXPECT_EQ(p, c.stripped) << Hex(c.path);
  }
  // In a single-byte page the same bytes are a backslash and an empty name.
  EXPECT_EQ(qm::NamePart(kSingleByte, "C:\\" + kHyo), "");
}

TEST(PathParts, ExecutableClassByExtension) {
  struct Case {
    const char* path;
    int cls;
  };
  // Letter case does not matter, and only the last extension counts, so a.exe.txt gives 0. A name
  // that is nothing but a dot and letters (.exe) and a dot in a folder name (d.exe\x) give 0 too.
  const Case cases[] = {{"a.EXE", 1}, {"a.com", 2}, {"a.Bat", 3},   {"a.cmd", 3}, {"a.vbs", 3},
                        {"a.js", 3},  {"a.wsf", 3}, {"a.lnk", 4},   {"a.URL", 5}, {"a.exe.txt", 0},
                        {"exe", 0},   {".exe", 0},  {"d.exe\\x", 0}};
  for (const auto& c : cases) EXPECT_EQ(qm::ExecutableClass(kCp932, c.path), c.cls) << c.path;
}

TEST(PathParts, ParentJoinRootServerTrim) {
  struct Parent {
    std::string path, cut, returned;
  };
  // Cutting C:\a keeps the backslash of the root, while deeper paths lose theirs. A leading quote
  // stays in the edited path but is missing from the returned one, and a path without a backslash
  // comes back unchanged.
  const Parent parents[] = {
      {"C:\\a", "C:\\", "C:\\"},          {"C:\\a\\b", "C:\\a", "C:\\a"},
      {"\"C:\\a\\b", "\"C:\\a", "C:\\a"}, {"C:\\a\\" + kHyo, "C:\\a", "C:\\a"},
      {"name", "name", "name"},
  };
  for (const auto& c : parents) {
    std::string p = c.path;
    EXPECT_EQ(qm::ParentInPlace(kCp932, p), c.returned) << Hex(c.path);
    EXPECT_EQ(p, c.cut) << Hex(c.path);
  }

  EXPECT_EQ(qm::JoinPath("C:\\", "a"), "C:\\a");
  EXPECT_EQ(qm::JoinPath("C:\\dir", "a"), "C:\\dir\\a");
  EXPECT_EQ(qm::JoinPath("\\\\srv\\share", "a"), "\\\\srv\\share\\a");

  struct Root {
    std::string path, root, server;
  };
  // The root of a UNC path ends after the share and has no final backslash; a drive letter comes
  // out in upper case, and c: gains no backslash here.
  const Root roots[] = {
      {"c:\\dir\\x", "C:\\", ""},
      {"\\\\srv\\share\\dir", "\\\\srv\\share", "srv"},
      {"\\\\srv\\share", "\\\\srv\\share", "srv"},
      {"\\\\srv", "\\\\srv", "srv"},
      {"\\\\" + kHyo + "\\s\\d", "\\\\" + kHyo + "\\s", kHyo},
      {"c:", "C:", ""},
  };
  for (const auto& c : roots) {
    EXPECT_EQ(qm::RootOf(kCp932, c.path), c.root) << Hex(c.path);
    EXPECT_EQ(qm::ServerOf(kCp932, c.path), c.server) << Hex(c.path);
  }

  struct Trim {
    std::string path, trimmed;
  };
  const Trim trims[] = {
      {"C:\\", "C:\\"},
      {"C:\\\\", "C:\\"},
      {"C:\\dir\\\\", "C:\\dir"},
      {"C:\\" + kHyo, "C:\\" + kHyo},  // the trail byte stays
      {"C:\\" + kHyo + "\\", "C:\\" + kHyo},
      {"\\\\srv\\share\\", "\\\\srv\\share"},
      {"", ""},
  };
  for (const auto& c : trims) {
    std::string p = c.path;
    qm::TrimTrailingBackslashes(kCp932, p);
    EXPECT_EQ(p, c.trimmed) << Hex(c.path);
  }
}

TEST(PathParts, IsDriveRootAsksTheFileSystemAndCompletesDriveLetters) {
  const std::set<std::string> folders = {"C:\\", "\\\\srv\\share", "\\\\srv\\share\\dir"};
  const qm::FolderProbe probe = [&](const std::string& p) { return folders.count(p) > 0; };
  struct Case {
    std::string path;
    bool root;
    std::string after;
  };
  const Case cases[] = {
      {"C:\\", true, "C:\\"},
      {"c:", true, "C:\\"},  // completed in place
      {"D:", false, "D:"},   // not an existing folder: left alone
      {"", false, ""},
      {"\\\\srv\\share", true, "\\\\srv\\share"},
      {"\\\\srv\\share\\dir", false, "\\\\srv\\share\\dir"},  // four backslashes
      {"C:\\x", false, "C:\\x"},
      {"ab", false, "ab"},
  };
  for (const auto& c : cases) {
    std::string p = c.path;
    EXPECT_EQ(qm::IsDriveRoot(kCp932, p, probe), c.root) << c.path;
    EXPECT_EQ(p, c.after) << c.path;
  }
}

TEST(PathParts, LongPathsAndLoneLeadBytes) {
  std::string path = "C:";
  for (int i = 0; i < 70; ++i) path += "\\" + kHyo + "dir.d";
  path += "\\name.txt\x95";  // ends in a lone lead byte: 600+ bytes in all
  ASSERT_GT(path.size(), 520u);
  EXPECT_EQ(qm::NamePart(kCp932, path), "name.txt\x95");
  EXPECT_EQ(qm::ExtensionPart(kCp932, path), "txt\x95");
  EXPECT_EQ(qm::RootOf(kCp932, path), "C:\\");
  std::string p = path;
  qm::TrimTrailingBackslashes(kCp932, p);
  EXPECT_EQ(p, path);
  // The 10 bytes cut are the backslash, the eight of name.txt and the lone lead byte.
  EXPECT_EQ(qm::ParentInPlace(kCp932, p), path.substr(0, path.size() - 10));
}

}  // namespace
