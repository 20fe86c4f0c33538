/*
 * Answers the three dialogs of a first start in turn, each awaited before its button is pressed,
 * then checks the stored choices while the main window is open and the window state once the
 * process has ended.
 */
#include <windows.h>

#include "e2e_support.h"

namespace {

using namespace qmt;

TEST(SettingsFirstStart, SharedProgramFolderAndUnionAreStored) {
  Sandbox box("settings_first_start");
  // A start folder, so that start-up needs no drive choice after the settings are made.
  Process& qm = box.Start("\"" + box.MakeDir("work") + "\"");
  HWND first = WaitDialog(Ansi("確認"), kStartLimit);
  QM_STEP(box, first != nullptr, "confirmation 152 appears");
  bool has_text = false;
  for (const auto& t : DialogTexts(first))
    if (Utf8(t).find("設定ファイルの保存先を指定してください。") != std::string::npos) has_text = true;
  EXPECT_TRUE(has_text);
  QM_STEP(box, PressButton(first, "OK"), "OK pressed");
  HWND place = WaitDialog(Ansi("設定保存先の指定"), kStepLimit);
  QM_STEP(box, place != nullptr, "placement dialog appears");
  QM_STEP(box, PressButton(place, Ansi("設定を共有(&H)")), "sharing checked");
  QM_STEP(box, PressButton(place, "OK"), "placement chosen");
  HWND ask = WaitDialog(Ansi("確認"), kStepLimit);
  QM_STEP(box, ask != nullptr, "question 446 appears");
  QM_STEP(box, PressButton(ask, Ansi("はい")), "Yes to one window for all drives");
  // With Union on, the class name carries no drive letter; a window for drive Z alone is
  // QMClassWindowZ.
  HWND main = WaitWindow("QMClassWindow", "", kStartLimit);
  QM_STEP(box, main != nullptr, "main window of the Union class appears");

  const std::string locator = box.program_dir() + "\\qm.ini";
  const std::string settings = box.program_dir() + "\\QM_Data\\qm.ini";
  // 24576 is the placement that goes with QM_Data beside the program.
  EXPECT_EQ(IniValue(locator, "IniDir", "DirPlaceID"), "24576");
  EXPECT_EQ(IniValue(settings, "Config", "Union"), "1");
  EXPECT_EQ(IniValue(settings, "Config", "TabStyle"), "TAB_FLT");
  EXPECT_EQ(IniValue(settings, "Config", "SbarWidth3"), "120");
  EXPECT_EQ(IniValue(settings, "Colors", "BGColor1"), "16777215");

  PostMessageA(main, WM_CLOSE, 0, 0);
  // A nonzero start value keeps an exit code that was never filled in from passing as 0.
  DWORD code = 1234;
  QM_STEP(box, WaitExit(qm, kStepLimit * 2, &code), "process ends");
  EXPECT_EQ(code, 0u);
  // Any value passes; only a missing key fails.
  EXPECT_NE(IniValue(box.program_dir() + "\\QM_Data\\qmUN.ini", "Config", "WinMode"), kMissing);
}

}  // namespace
