/*
 * Checks the expansion of a leading %name% in a path and the trimming of trailing backslashes,
 * both on CP932 byte strings. ExpandPathVariable edits its argument in place and returns whether
 * it did; it gets the folders through a callable, so they can be counted or left unfetched. Both
 * functions take the lead-byte test as a parameter, because a trail byte can have the value of a
 * backslash or an ASCII letter.
 */
#include "shell/portable/path_variable.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Bytes 0xA1 to 0xDF are single-byte katakana in CP932, so the gap between the ranges keeps them
// from swallowing the next byte. The parameter is unsigned because a negative char would fail both
// range checks.
bool Cp932Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

PathVariableFolders Folders() {
  return {"C:\\WINDOWS", "C:\\WINDOWS\\system32", "C:\\TEMP", "C:\\Program Files",
          "C:\\My Documents", "C:\\Desktop"};
}

TEST(PathVariable, ExpandsALeadingVariableIgnoringCase) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"%TEMP%\\x", "C:\\TEMP\\x"},
      {"%temp%\\x", "C:\\TEMP\\x"},
      {"%SystemRoot%", "C:\\WINDOWS"},
      {"%windir%\\a", "C:\\WINDOWS\\a"},
      {"%SYSTEM%\\drivers", "C:\\WINDOWS\\system32\\drivers"},
      {"%PROGRAM FILES%\\q", "C:\\Program Files\\q"},
      {"%Program_Files%\\q", "C:\\Program Files\\q"},
      {"%PROGRAMFILES%\\q", "C:\\Program Files\\q"},
      {"%MY DOCUMENTS%", "C:\\My Documents"},
      {"%my_documents%", "C:\\My Documents"},
      {"%MyDocuments%\\b", "C:\\My Documents\\b"},
      {"%\x83\x7D\x83\x43 \x83\x68\x83\x4C\x83\x85\x83\x81\x83\x93\x83\x67%\\z",
       "C:\\My Documents\\z"},
      {"%DESKTOP%\\d", "C:\\Desktop\\d"},
      {"%\x83\x66\x83\x58\x83\x4E\x83\x67\x83\x62\x83\x76%", "C:\\Desktop"},
      // Unchanged: in the middle, unknown, incomplete, empty.
      {"C:\\%TEMP%\\x", "C:\\%TEMP%\\x"},
      {"%TMP%\\x", "%TMP%\\x"},
      {"%TEMP", "%TEMP"},
      {"", ""},
      // ツ (0x83 0x63) differs from イ (0x83 0x43) only by the ASCII case of its trail byte.
      {"%\x83\x7D\x83\x63 \x83\x68\x83\x4C\x83\x85\x83\x81\x83\x93\x83\x67%",
       "%\x83\x7D\x83\x63 \x83\x68\x83\x4C\x83\x85\x83\x81\x83\x93\x83\x67%"},
      {"%\x83", "%\x83"},  // a lone lead byte at the end
  };
  for (const auto& c : cases) {
    std::string path = c.in;
    const bool changed = ExpandPathVariable(path, Cp932Lead, Folders);
    EXPECT_EQ(path, c.out) << c.in;
    // The returned flag must agree with the edit, so it is derived from the table instead of being
    // listed.
    EXPECT_EQ(changed, std::string(c.in) != c.out) << c.in;
  }
}

TEST(PathVariable, AsksForTheFoldersOnlyWhenNeeded) {
  int asked = 0;
  auto counting = [&] { ++asked; return Folders(); };
  std::string plain = "C:\\x";
  EXPECT_FALSE(ExpandPathVariable(plain, Cp932Lead, counting));
  EXPECT_EQ(asked, 0);
  std::string var = "%TEMP%";
  EXPECT_TRUE(ExpandPathVariable(var, Cp932Lead, counting));
  EXPECT_EQ(asked, 1);
}

TEST(PathVariable, TemporaryFolderLosesItsTrailingBackslash) {
  struct Case { const char* in; const char* out; };
  // Repeated backslashes all go, but a drive root keeps its own, since "C:" alone means another
  // directory.
  const Case cases[] = {
      {"C:\\TEMP\\", "C:\\TEMP"}, {"C:\\TEMP\\\\", "C:\\TEMP"}, {"C:\\", "C:\\"},
      {"C:\\TEMP", "C:\\TEMP"},   {"", ""},
      {"C:\\\x95\x5C", "C:\\\x95\x5C"},         // 表: its trail byte stays
      {"C:\\\x95\x5C\\", "C:\\\x95\x5C"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutTrailingBackslash(c.in, Cp932Lead), c.out) << c.in;
}

}  // namespace
}  // namespace qm
