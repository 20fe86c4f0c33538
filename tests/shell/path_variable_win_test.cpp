/*
 * Compares the folders that ExpandPathVariable puts in place of %NAME% variables with those
 * Windows reports through its own calls, so no path is fixed in the tests. Small helpers turn the
 * in-place expansion into a returned string and fetch the expected folders. The tests cover letter
 * case, alternative and Shift_JIS spellings, and text following the variable.
 */
#include "shell/path_variable_win.h"

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

std::string Expanded(const char* text) {
  std::string path = text;
  ExpandPathVariable(path);
  return path;
}

// GetTempPathA ends its result with a backslash, which the expansion leaves out. Stripping stops
// at three characters, so a drive root such as "C:\" stays whole.
std::string TempWithoutBackslash() {
  char buffer[MAX_PATH + 1] = {};
  GetTempPathA(sizeof buffer, buffer);
  std::string temp = buffer;
  while (temp.size() > 3 && temp.back() == '\\') temp.pop_back();
  return temp;
}

TEST(PathVariableWin, TempIsTheTemporaryFolderWithoutItsBackslash) {
  const std::string temp = TempWithoutBackslash();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(Expanded("%TEMP%\\x"), temp + "\\x");
  EXPECT_EQ(Expanded("%temp%\\x"), temp + "\\x");
  // A variable that does not begin the text is left as it stands.
  EXPECT_EQ(Expanded("C:\\%TEMP%\\x"), "C:\\%TEMP%\\x");
}

TEST(PathVariableWin, EverySpellingReachesAnExistingFolder) {
  char windows[MAX_PATH] = {}, system[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  GetSystemDirectoryA(system, MAX_PATH);
  EXPECT_EQ(Expanded("%SystemRoot%"), windows);
  EXPECT_EQ(Expanded("%WINDIR%"), windows);
  EXPECT_EQ(Expanded("%SYSTEM%"), system);
  const std::string program_files = Expanded("%PROGRAM FILES%");
  EXPECT_EQ(Expanded("%PROGRAMFILES%"), program_files);
  EXPECT_EQ(Expanded("%PROGRAM_FILES%"), program_files);
  EXPECT_EQ(Expanded("%MY DOCUMENTS%"), Expanded("%MYDOCUMENTS%"));
  for (const char* v : {"%PROGRAM FILES%", "%MY DOCUMENTS%", "%DESKTOP%", "%SYSTEM%"}) {
    const std::string folder = Expanded(v);
    EXPECT_NE(folder, v);
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory check below would pass for a
    // missing folder without this one.
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << v << " -> " << folder;
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY) << v;
  }
  // The Shift_JIS spelling of the desktop (the test runs in code page 932).
  if (GetACP() == 932)
    EXPECT_EQ(Expanded("%\x83\x66\x83\x58\x83\x4E\x83\x67\x83\x62\x83\x76%"), Expanded("%DESKTOP%"));
}

// Passing FALSE means the folder is not created when absent. A failed lookup gives an empty
// string, which the caller asserts against before comparing.
std::string Special(int csidl) {
  char path[MAX_PATH] = {};
  return SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE) ? path : "";
}

TEST(PathVariableWin, ShellFoldersComeFromTheirSpecialFolders) {
  struct Case { const char* variable; int csidl; };
  const Case cases[] = {
      {"%PROGRAM FILES%\\q", CSIDL_PROGRAM_FILES},
      {"%program_files%\\q", CSIDL_PROGRAM_FILES},
      {"%MY DOCUMENTS%\\q", CSIDL_PERSONAL},
      {"%My_Documents%\\q", CSIDL_PERSONAL},
      {"%mydocuments%\\q", CSIDL_PERSONAL},
      {"%\x83\x7D\x83\x43 \x83\x68\x83\x4C\x83\x85\x83\x81\x83\x93\x83\x67%\\q",
       CSIDL_PERSONAL},  // "%マイ ドキュメント%"
      {"%desktop%\\q", CSIDL_DESKTOPDIRECTORY},
  };
  ASSERT_EQ(GetACP(), 932u) << "the Shift_JIS spellings need code page 932";
  for (const Case& c : cases) {
    const std::string folder = Special(c.csidl);
    ASSERT_FALSE(folder.empty()) << c.variable;
    EXPECT_EQ(Expanded(c.variable), folder + "\\q") << c.variable;
  }
}

}  // namespace
}  // namespace qm
