// The settings store recovering from what it finds on disk: a settings file full of bad values,
// and a settings folder that sits at another placement than the locator names.
#include <windows.h>

#include "e2e_support.h"

namespace {

using namespace qmt;

TEST(SettingsRecovery, BadValuesStartWithTheDefaultsWithoutAnyDialog) {
  Sandbox box("settings_bad_values");
  box.WriteFile(box.program_dir() + "\\qm.ini", "[IniDir]\r\nDirPlaceID=24576\r\n");
  const std::string data = box.program_dir() + "\\QM_Data";
  CreateDirectoryA(data.c_str(), nullptr);
  // Letters, negatives, huge numbers, empty keys, and the per-window bits 0x1E6603 in Flag.
  box.WriteFile(data + "\\qm.ini",
                "[Config]\r\nFlag=1992195\r\nFlag2=abc\r\nFlag3=\r\nUnion=-5\r\nTabWait=abc\r\n"
                "RbtnWait=100000\r\nScrollSize=-5\r\nTabMax=100000\r\nTabStyle=\r\nTitFormat=\r\n"
                "TabWidth=5\r\nWinDivSize=1000\r\nSbarWidth0=\r\nSbarWidth1=100000\r\n"
                "[Colors]\r\nAlpha=-1\r\nBGColor1=zz\r\n[Fonts]\r\nT.FontName=\r\nT.FontPoint=abc\r\n"
                "[Drives]\r\nDriveCount=100000\r\nDrive0=\r\n");
  box.WriteFile(data + "\\qmZ.ini",
                "[Config]\r\nLeft=abc\r\nTop=-\r\nWidth=-5\r\nHeight=100000\r\nWinMode=xyz\r\n"
                "[Tab]\r\nTabCount=100000\r\nTab0=\r\n");

  Process& qm = box.Start("\"" + box.MakeDir("work") + "\"");
  HWND main = WaitWindow("QMClassWindowZ", "", kStartLimit);
  QM_STEP(box, main != nullptr, "the drive Z window appears: Union=-5 reads as off");
  QM_STEP(box, WaitUntil([&] { return IsWindowVisible(main) != 0; }, kStepLimit), "shown");
  EXPECT_TRUE(DialogsOf(qm.pid).empty()) << DescribeDialogs(qm.pid);
  RECT r{};
  GetWindowRect(main, &r);
  const int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_GT(r.right - r.left, 100) << "a negative width falls back to a usable window";
  EXPECT_LE(r.bottom - r.top, screen_h) << "a huge height is not taken";
  EXPECT_LT(r.left, screen_w);
  EXPECT_LT(r.top, screen_h);
  // A key whose option is off goes away when the file is loaded.
  EXPECT_EQ(IniValue(data + "\\qm.ini", "Config", "TabWidth"), kMissing);
  CloseAndExpectCleanEnd(box, qm, main);
  // The window state written at the end is plain numbers again.
  for (const char* key : {"Left", "Top", "Width", "Height", "WinMode"}) {
    const std::string v = IniValue(data + "\\qmZ.ini", "Config", key);
    ASSERT_FALSE(v.empty()) << key;
    EXPECT_EQ(v.find_first_not_of("-0123456789"), std::string::npos) << key << "=" << v;
  }
  EXPECT_EQ(IniValue(data + "\\qm.ini", "Drives", "Drive0"), "Z:\\");
}

TEST(SettingsRecovery, ASettingsFolderAtAnotherPlacementIsMovedAndReported) {
  Sandbox box("settings_moved");
  // The locator names the per-user folder beside the program; the settings sit in QM_Data.
  box.WriteFile(box.program_dir() + "\\qm.ini", "[IniDir]\r\nDirPlaceID=0\r\n");
  const std::string data = box.program_dir() + "\\QM_Data";
  CreateDirectoryA(data.c_str(), nullptr);
  box.WriteFile(data + "\\qm.ini", "[Config]\r\nUnion=0\r\nScrollSize=42\r\n");
  char user[257] = {};
  DWORD size = sizeof user;
  GetUserNameA(user, &size);
  const std::string target = box.program_dir() + "\\" + user;

  Process& qm = box.Start("\"" + box.MakeDir("work") + "\"");
  HWND report = WaitDialog(Ansi("情報"), kStartLimit);
  QM_STEP(box, report != nullptr, "the move is reported");
  std::string texts;
  for (const auto& t : DialogTexts(report)) texts += t + "\n";
  EXPECT_NE(texts.find(data), std::string::npos) << Utf8(texts);
  EXPECT_NE(texts.find(target), std::string::npos) << Utf8(texts);
  QM_STEP(box, PressButton(report, "OK"), "report acknowledged");
  HWND main = WaitWindow("QMClassWindowZ", "", kStartLimit);
  QM_STEP(box, main != nullptr, "start-up goes on with the moved settings");
  EXPECT_TRUE(Exists(target + "\\qm.ini"));
  EXPECT_FALSE(Exists(data)) << "nothing is left at the old placement";
  EXPECT_EQ(IniValue(target + "\\qm.ini", "Config", "ScrollSize"), "42");
  CloseAndExpectCleanEnd(box, qm, main);
  EXPECT_TRUE(Exists(target + "\\qmZ.ini")) << "the window state goes to the new folder";
}

}  // namespace
