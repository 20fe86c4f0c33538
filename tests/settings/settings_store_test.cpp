/*
 * Runs LocateSettings, EnsureFolder and the message boxes against a scratch program folder. Its
 * qm.ini is the locator, whose DirPlaceID picks the folder of the settings file proper. The boxes
 * are modal and hold up the test thread, so a DialogAnswerer with the expected titles and clicks
 * is started before the call. Tests of LocateSettings without an answerer first write files that
 * let it finish without a question. Results are checked in the AppContext and, through ProfileIni,
 * on disk.
 */
#include "settings/settings_store.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "core/app_context.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/profile_ini.h"
#include "tests/settings/dialog_answerer.h"

namespace {

using qmtest::Answer;
using qmtest::DialogAnswerer;

// A fresh program folder per test under the temporary folder.
class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder_ = std::string(temp) + "qm_settings_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an interrupted earlier run of the same test left, since the folder name depends
    // only on the test's name.
    Remove(folder_);
    CreateDirectoryA(folder_.c_str(), nullptr);
    app_.program_folder = folder_;
  }
  void TearDown() override { Remove(folder_); }
  static void Remove(const std::string& path) {
    // pFrom is a list of names ended by an empty one, so it needs two zero bytes: this one and the
    // terminator that c_str() adds.
    std::string from = path + '\0';
    SHFILEOPSTRUCTA fo = {};
    fo.wFunc = FO_DELETE;
    fo.pFrom = from.c_str();
    // No prompt, progress or error window may appear: the folder is often absent here, and a stray
    // dialog would halt the run.
    fo.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationA(&fo);
  }
  std::string Read(const std::string& file, const char* section, const char* key) {
    qm::ProfileIni ini(file);
    auto v = ini.Read(section, key);
    // Tells an absent key from one that is stored with an empty value.
    return v ? *v : "(missing)";
  }
  std::string folder_;
  qm::AppContext app_;
};

// Loaded during static initialisation, before any test body runs, so LoadText must work without an
// AppContext.
const std::string kConfirm = qm::LoadText(IDS_TITLE_CONFIRM);
const std::string kInfo = qm::LoadText(IDS_TITLE_INFO);

std::string PlaceTitle() {
  // The dialog's own caption, straight from its template.
  return "\x90\xdd\x92\xe8\x95\xdb\x91\xb6\x90\xe6\x82\xcc\x8e\x77\x92\xe8";  // 設定保存先の指定
}

TEST_F(SettingsStore, FirstStartInTheSharedProgramFolderCreatesEveryDefault) {
  // The answers are used strictly in this order. A dialog with another title ends the answering
  // thread without a click, and Done then stays false.
  DialogAnswerer answers({{kConfirm, {IDOK}, nullptr},
                          {PlaceTitle(), {IDC_PLACE_SHARED, IDOK}, nullptr},
                          {kConfirm, {IDYES}, nullptr}});
  ASSERT_TRUE(qm::LocateSettings(app_));
  // The answering thread fills seen without a lock, so it is read only after Done has returned
  // true.
  ASSERT_TRUE(answers.Done());
  ASSERT_EQ(answers.seen.size(), 3u);
  EXPECT_NE(answers.seen[0].texts.find(qm::LoadText(IDS_FIRST_START)), std::string::npos);
  EXPECT_NE(answers.seen[2].texts.find(qm::LoadText(IDS_ASK_UNION)), std::string::npos);

  // 24576 is 0x6000, the placement that leads to QM_Data; the locator stays in the program folder
  // itself.
  EXPECT_EQ(Read(folder_ + "\\qm.ini", "IniDir", "DirPlaceID"), "24576");
  const std::string file = folder_ + "\\QM_Data\\qm.ini";
  EXPECT_EQ(app_.settings.settings_folder, folder_ + "\\QM_Data");
  EXPECT_EQ(Read(file, "Config", "Union"), "1");
  EXPECT_TRUE(app_.runtime & qm::kRtUnion);
  struct Key { const char* section; const char* key; std::string want; };
  const Key keys[] = {
      {"Config", "Flag", "0"},   {"Config", "Flag3", "33554432"},
      {"Config", "TabStyle", "TAB_FLT"}, {"Config", "ListStyle", "LV_REPORT010120080120120080"},
      {"Config", "TitFormat", "$ff $st [$tt]"}, {"Config", "SbarWidth0", "560"},
      {"Config", "RbtnMenu2", "3"},    {"Config", "ScrollSize", "20"},
      {"Config", "CopyName", qm::LoadText(IDS_DEFAULT_COPY_NAME)},
      {"Colors", "BGColor2", "12632256"}, {"Colors", "Alpha", "255"},
      {"Config", "MakeNewLength", "2"},
  };
  for (const Key& k : keys) {
    EXPECT_EQ(Read(file, k.section, k.key), k.want) << k.section << "/" << k.key;
  }
  EXPECT_NE(Read(file, "Fonts", "T.FontName"), "(missing)") << "the default GUI font is stored";
  EXPECT_EQ(Read(file, "Config", "TabWait"), "(missing)") << "kept only with its option";
}

TEST_F(SettingsStore, CancelAtTheFirstQuestionEndsWithoutALocator) {
  DialogAnswerer answers({{kConfirm, {IDCANCEL}, nullptr}});
  EXPECT_FALSE(qm::LocateSettings(app_));
  EXPECT_TRUE(answers.Done());
  EXPECT_FALSE(qm::FileExists(folder_ + "\\qm.ini"));
}

TEST_F(SettingsStore, BadValuesLoadWithTheDefaultsAndNoDialog) {
  CreateDirectoryA((folder_ + "\\QM_Data").c_str(), nullptr);
  const std::string file = folder_ + "\\QM_Data\\qm.ini";
  // With a locator for QM_Data and a settings file there, LocateSettings has nothing to ask. No
  // answerer runs in this test, so a dialog would leave it hanging.
  WritePrivateProfileStringA("IniDir", "DirPlaceID", "24576", (folder_ + "\\qm.ini").c_str());
  const char* body =
      "[Config]\r\nFlag=1992195\r\nFlag3=\r\nTabWait=abc\r\nRbtnWait=100000\r\nScrollSize=-5\r\n"
      "SbarWidth0=\r\nSbarWidth1=100000\r\nRbtnMenu1=4\r\nTabMax=-5\r\nUnion=zz\r\nTabStyle=\r\n"
      "TitFormat=\r\nTabWidth=5\r\nWinDivSize=1000\r\n[Colors]\r\nAlpha=\r\nBGColor1=\r\n"
      "[Fonts]\r\nT.FontName=\r\nT.FontPoint=abc\r\n";
  // Written as raw bytes so that empty and malformed values reach the loader exactly as spelled
  // here.
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written;
  WriteFile(h, body, static_cast<DWORD>(strlen(body)), &written, nullptr);
  CloseHandle(h);

  ASSERT_TRUE(qm::LocateSettings(app_));
  const qm::Settings& s = app_.settings;
  // A default-constructed SettingsValues supplies the expected defaults, so those checks follow a
  // change of the defaults by themselves.
  qm::SettingsValues d;
  // 0x6000 comes from DirPlaceID in the locator, not from the Flag key of the settings file.
  EXPECT_EQ(s.flag, 0x6000u) << "0x1E6603 of the file never reaches Flag";
  EXPECT_EQ(s.flag3, 0u);
  EXPECT_EQ(s.tab_wait, d.tab_wait);
  EXPECT_EQ(s.rbtn_wait, d.rbtn_wait);
  EXPECT_EQ(s.scroll_size, d.scroll_size);
  EXPECT_EQ(s.sbar_width[0], 560u);
  // Each index has its own fallback: the empty SbarWidth0 gives 560, the oversized SbarWidth1
  // gives 440.
  EXPECT_EQ(s.sbar_width[1], 440u);
  EXPECT_EQ(s.rbtn_menu[1], 2u);
  EXPECT_EQ(s.tab_max, 0u);
  EXPECT_EQ(s.union_windows, 0);
  EXPECT_EQ(s.tab_style, qm::kTabStyleFlat);
  EXPECT_EQ(s.tit_format, "$ff $st [$tt]");
  EXPECT_EQ(s.tab_width, 120u);
  EXPECT_EQ(s.win_div_size, 0u);
  EXPECT_EQ(s.alpha, 255u);
  EXPECT_EQ(s.bg_color[0], 0xFFFFFFu);
  EXPECT_NE(s.fonts[qm::kTabFont].get(), nullptr);
  // The load also changes the file: TabWidth=5 is deleted from it, while the value in memory is
  // 120.
  EXPECT_EQ(Read(file, "Config", "TabWidth"), "(missing)") << "removed while its option is off";
}

// A damaged locator must not hand the per-window option bits (direct delete, no confirmation
// before deleting, ...) to a window that has no window state file yet: only the placement is
// taken from it.
TEST_F(SettingsStore, ADamagedPlacementCodeGivesOnlyThePlacement) {
  struct Case {
    const char* stored;
    uint32_t flag;
  };
  const Case cases[] = {
      {"24576", 0x6000},        // as written
      {"26115", 0x6000},        // 0x6603: the delete bits 0x600 and 0x3 beside the placement
      {"24576\x81", 0x6000},   // a lone lead byte after the number
      {"x2457y6", 0x6000},      // junk around the digits
      {"1992195", 0x6000},      // 0x1E6603: every per-window bit set as well
  };
  CreateDirectoryA((folder_ + "\\QM_Data").c_str(), nullptr);
  WritePrivateProfileStringA("Config", "Union", "0", (folder_ + "\\QM_Data\\qm.ini").c_str());
  for (const Case& c : cases) {
    const std::string locator = "[IniDir]\r\nDirPlaceID=" + std::string(c.stored) + "\r\n";
    // CREATE_ALWAYS replaces the locator of the case before, and raw bytes put the lone 0x81
    // directly in front of the line end.
    HANDLE h = CreateFileA((folder_ + "\\qm.ini").c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, 0, nullptr);
    DWORD written;
    WriteFile(h, locator.data(), static_cast<DWORD>(locator.size()), &written, nullptr);
    CloseHandle(h);
    // A new context for each case, so that a flag set by an earlier one cannot make a later check
    // pass.
    qm::AppContext app;
    app.program_folder = folder_;
    ASSERT_TRUE(qm::LocateSettings(app)) << c.stored;
    EXPECT_EQ(app.settings.flag, c.flag) << c.stored;
    EXPECT_EQ(app.settings.settings_folder, folder_ + "\\QM_Data") << c.stored;
  }
}

TEST_F(SettingsStore, ASettingsFileFoundAtAnotherPlacementIsMovedAndReported) {
  CreateDirectoryA((folder_ + "\\QM_Data").c_str(), nullptr);
  WritePrivateProfileStringA("Config", "ScrollSize", "42", (folder_ + "\\QM_Data\\qm.ini").c_str());
  // Placement 0 means a folder named after the Windows user, yet the only settings file lies in
  // QM_Data. This mismatch is what sets off the move.
  WritePrivateProfileStringA("IniDir", "DirPlaceID", "0", (folder_ + "\\qm.ini").c_str());
  // Room for the longest user name, 256 characters, and its terminator.
  char user[257] = {};
  DWORD size = sizeof user;
  GetUserNameA(user, &size);
  const std::string target = folder_ + "\\" + user;

  DialogAnswerer answers({{kInfo, {IDOK}, nullptr}});
  ASSERT_TRUE(qm::LocateSettings(app_));
  ASSERT_TRUE(answers.Done());
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_NE(answers.seen[0].texts.find(folder_ + "\\QM_Data"), std::string::npos)
      << answers.seen[0].texts;
  EXPECT_NE(answers.seen[0].texts.find(target), std::string::npos);
  EXPECT_EQ(app_.settings.settings_folder, target);
  EXPECT_TRUE(qm::FileExists(target + "\\qm.ini"));
  // The emptied source folder has to go too, not just the file in it.
  EXPECT_FALSE(qm::FolderExists(folder_ + "\\QM_Data"));
  EXPECT_EQ(app_.settings.scroll_size, 42u);
}

TEST_F(SettingsStore, ErrorBoxTitlesAndOnlyOneDialogAtATime) {
  int nested = -1;
  // The callback runs on the answering thread while ErrorBox is open on the test thread. InfoBox
  // has to return at once there: if it opened a box, that thread would wait in it and never click
  // OK. ErrorTitle takes the error code first, ErrorBox takes it last.
  DialogAnswerer answers({{qm::ErrorTitle(5, 109), {IDOK}, [&] { nested = qm::InfoBox(app_, "x"); }}});
  EXPECT_EQ(qm::ErrorBox(app_, IDS_FOLDER_CREATE_FAILED, std::string("C:\\q"), 109, 5), qm::kBoxOk);
  ASSERT_TRUE(answers.Done());
  EXPECT_EQ(nested, qm::kBoxCancel) << "a second request while one is open returns Cancel";
  ASSERT_EQ(answers.seen.size(), 1u);
  const std::string text = answers.seen[0].texts;
  EXPECT_EQ(text.find(qm::FormatText(IDS_FOLDER_CREATE_FAILED, std::string("C:\\q")) + "\n\n"),
            0u)
      << text;
  // The 3 covers the two line feeds and the '|' that Look appends, so a greater length means that
  // more text follows the message.
  EXPECT_GT(text.size(), qm::FormatText(IDS_FOLDER_CREATE_FAILED, std::string("C:\\q")).size() + 3)
      << "the system's text follows";
  // The literal is split because a hex escape takes in every hex digit after it: "\x46109" would
  // be read as one escape.
  EXPECT_EQ(qm::ErrorTitle(5, 109), "\x83\x47\x83\x89\x81\x5b:5\x81\x46" "109");
}

TEST_F(SettingsStore, QuestionsAnswerYesNoAndTheCloseBoxGivesNo) {
  struct Case { int click; int want; };
  for (const Case& c : {Case{IDYES, qm::kBoxYes}, Case{IDNO, qm::kBoxNo}, Case{IDCANCEL, qm::kBoxNo}}) {
    // An answerer goes through its list once, so each round needs its own; its destructor joins
    // the thread before the next one starts.
    DialogAnswerer answers({{kConfirm, {c.click}, nullptr}});
    EXPECT_EQ(qm::QuestionBox(app_, IDS_ASK_OPEN_TAB, std::string("E:\\a")), c.want);
    ASSERT_TRUE(answers.Done());
  }
  DialogAnswerer answers({{kConfirm, {IDCANCEL}, nullptr}});
  // The same click that QuestionBox turns into No comes back from ConfirmBox as Cancel.
  EXPECT_EQ(qm::ConfirmBox(app_, "go?"), qm::kBoxCancel);
}

TEST_F(SettingsStore, EnsureFolderCreatesOneLevelOnly) {
  // The argument is the path of a file; the folder made is the one that would hold it.
  EXPECT_TRUE(qm::EnsureFolder(app_, folder_ + "\\one\\qm.ini"));
  EXPECT_TRUE(qm::FolderExists(folder_ + "\\one"));
  DialogAnswerer answers({{qm::ErrorTitle(ERROR_PATH_NOT_FOUND, 109), {IDOK}, nullptr}});
  // Neither a nor b exists, so b cannot be made in one step. The call reports ERROR_PATH_NOT_FOUND
  // in a box that names the folder, and returns false.
  EXPECT_FALSE(qm::EnsureFolder(app_, folder_ + "\\a\\b\\qm.ini"));
  ASSERT_TRUE(answers.Done());
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_NE(answers.seen[0].texts.find(folder_ + "\\a\\b"), std::string::npos);
}

}  // namespace
