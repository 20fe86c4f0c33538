// The execution protection on real files and folders: every spelling Windows accepts for a
// path in a target folder is judged as that folder (letter case, short names, trailing dots
// and blanks, "..\", "\\?\" and the drive's administrative share), the extension after the last
// dot counts, a shortcut is judged with its target, a work folder member as its archive, and
// the refusal shows its error number and texts.
#include "shell/execution_protection.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "core/app_context.h"
#include "settings/message_box.h"
#include "shell/open_items.h"
#include "tests/folderview/temp_folder.h"
#include "tests/portable/folderview/sjis.h"
#include "tests/settings/dialog_answerer.h"
#include "tests/shortcut_file.h"

namespace {

using qmtest::Sj;

constexpr char kMask[] = "EXE|COM|BAT|CMD|VBS|JS|WSF|LNK|URL|PIF|SCR";

void Touch(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

std::string ShortOf(const std::string& path) {
  char buffer[MAX_PATH * 2] = {};
  const DWORD n = GetShortPathNameA(path.c_str(), buffer, sizeof buffer);
  return n ? std::string(buffer, n) : std::string();
}

class ExecutionProtectionFiles : public ::testing::Test {
 protected:
  ExecutionProtectionFiles() : root_("protect") {
    const std::string r = root_.path();
    for (const char* f :
         {"Forbidden Folder", "Forbidden Folderx", "prog", "Tools", "Toolsx", "_qm~", "_qm~\\1"})
      CreateDirectoryA((r + "\\" + f).c_str(), nullptr);
    for (const char* f :
         {"Forbidden Folder\\a.exe", "Forbidden Folder\\a.txt", "Forbidden Folder\\a.txt.exe",
          "Forbidden Folder\\a.exe.txt", "Forbidden Folderx\\a.exe", "prog\\helper.exe",
          "Tools\\a.exe", "Toolsx\\a.exe", "Toolsx\\a.txt", "_qm~\\1\\member.exe"})
      Touch(r + "\\" + f);
    app_.instance = GetModuleHandleA(nullptr);
    app_.program_folder = r + "\\prog";
    app_.work_folder = r + "\\_qm~";
    app_.settings.ep_mask = kMask;
    // No dialog can block a judgement that refuses by mistake.
    app_.settings.message_box_open = true;
  }

  void Forbid(const std::vector<std::string>& folders) {
    app_.settings.flag6 = 0x8000;
    app_.settings.ep_paths = folders;
  }
  void AllowOnly(const std::vector<std::string>& folders) {
    app_.settings.flag6 = 0x10000;
    app_.settings.ep_paths = folders;
  }
  std::string At(const std::string& relative) const { return root_.path() + "\\" + relative; }

  qmtest::Ole ole_;
  qmtest::TempFolder root_;
  qm::AppContext app_;
};

struct Case {
  std::string path;
  bool allowed;
  int error;
};

void ExpectCases(qm::AppContext& app, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const qm::ExecutionJudgement j = qm::JudgeExecutionOf(app, c.path);
    EXPECT_EQ(j.allowed, c.allowed) << "judged as " << j.judged_path;
    EXPECT_EQ(j.error, c.error);
  }
}

TEST_F(ExecutionProtectionFiles, EverySpellingOfAForbiddenFolderIsRefused) {
  const std::string folder = At("Forbidden Folder");
  Forbid({At("elsewhere"), folder});
  const std::string short_folder = ShortOf(folder);
  ASSERT_FALSE(short_folder.empty());
  ASSERT_NE(short_folder, folder) << "a long name has a short form of its own";
  std::string upper = folder;
  for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
  std::vector<Case> cases = {
      {folder + "\\a.exe", false, 519},
      {upper + "\\A.EXE", false, 519},
      {folder + "\\A.ExE", false, 519},
      {short_folder + "\\a.exe", false, 519},
      {folder + "\\a.exe.", false, 519},
      {folder + "\\a.exe ", false, 519},
      {folder + "\\a.exe. .", false, 519},
      {At("Toolsx\\..\\Forbidden Folder\\a.exe"), false, 519},
      {At("Forbidden Folder\\.\\a.exe"), false, 519},
      {"\\\\?\\" + folder + "\\a.exe", false, 519},
      {folder + "/a.exe", false, 519},
      {folder + "\\a.txt.exe", false, 519},
      {folder + "\\a.exe::$DATA", false, 519},
      // Allowed: another extension, a folder that only begins like the target, the program's
      // own folder.
      {folder + "\\a.txt", true, 0},
      {folder + "\\a.exe.txt", true, 0},
      {At("Forbidden Folderx\\a.exe"), true, 0},
      {At("prog\\helper.exe"), true, 0},
  };
  // The drive's administrative share names the same folder.
  if (folder.size() > 2 && folder[1] == ':')
    cases.push_back(
        {"\\\\localhost\\" + std::string(1, folder[0]) + "$" + folder.substr(2) + "\\a.exe", false,
         519});
  ExpectCases(app_, cases);

  // The folder entered in its short form holds the long spelling too.
  Forbid({short_folder});
  ExpectCases(app_, {{folder + "\\a.exe", false, 519}, {folder + "\\a.txt", true, 0}});
}

TEST_F(ExecutionProtectionFiles, AllowedOnlyInsideTheFolders) {
  AllowOnly({At("Tools")});
  ExpectCases(app_, {
                        {At("Tools\\a.exe"), true, 0},
                        {At("TOOLS\\A.EXE"), true, 0},
                        {At("Toolsx\\a.exe"), false, 527},
                        {At("Toolsx\\a.txt"), true, 0},
                        // ".." leads out of the allowed folder although the text begins in it.
                        {At("Tools\\..\\Toolsx\\a.exe"), false, 527},
                        {At("prog\\helper.exe"), true, 0},
                    });
}

// Under Wine the Z: drive is the whole file system, so every folder of C: has a second
// spelling there; the file's final path names it once.
TEST_F(ExecutionProtectionFiles, ASecondDriveLetterToTheSameFolderIsTheSameFolder) {
  using UnixName = char*(__cdecl*)(const wchar_t*);
  const auto unix_name = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!unix_name) GTEST_SKIP() << "not under Wine";
  const std::string folder = At("Forbidden Folder");
  wchar_t wide[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, folder.c_str(), -1, wide, MAX_PATH);
  char* name = unix_name(wide);
  ASSERT_NE(name, nullptr);
  std::string z = std::string("Z:") + name;
  HeapFree(GetProcessHeap(), 0, name);
  for (char& c : z)
    if (c == '/') c = '\\';
  ASSERT_NE(GetFileAttributesA((z + "\\a.exe").c_str()), INVALID_FILE_ATTRIBUTES) << z;
  Forbid({folder});
  ExpectCases(app_, {{z + "\\a.exe", false, 519}});
  Forbid({z});
  ExpectCases(app_, {{folder + "\\a.exe", false, 519}});
}

TEST_F(ExecutionProtectionFiles, AShortcutIsJudgedWithItsTarget) {
  const std::string link = At("Toolsx\\run.lnk");
  ASSERT_TRUE(qmtest::MakeShortcut(link, At("Forbidden Folder\\a.exe")));
  // LNK left out of the mask: the shortcut itself passes, what it starts does not.
  app_.settings.ep_mask = "EXE";
  Forbid({At("Forbidden Folder")});
  ExpectCases(app_, {{link, false, 519}});
  // A shortcut to an allowed program is allowed.
  const std::string good = At("Toolsx\\good.lnk");
  ASSERT_TRUE(qmtest::MakeShortcut(good, At("Tools\\a.exe")));
  ExpectCases(app_, {{good, true, 0}});
  // With LNK in the mask the shortcut in a forbidden folder is refused by its own extension.
  app_.settings.ep_mask = kMask;
  const std::string inside = At("Forbidden Folder\\x.lnk");
  ASSERT_TRUE(qmtest::MakeShortcut(inside, At("Tools\\a.exe")));
  ExpectCases(app_, {{inside, false, 519}});
}

TEST_F(ExecutionProtectionFiles, AWorkFolderMemberIsJudgedAsItsArchive) {
  AllowOnly({At("Tools")});
  const std::string member = At("_qm~\\1\\member.exe");
  // Not mapped: it lies in the temporary folder, outside the allowed folder.
  ExpectCases(app_, {{member, false, 527}});
  const std::string index = At("_qm~\\arc.ini");
  WritePrivateProfileStringA("VPath", At("_qm~\\1").c_str(), At("Tools\\a.lzh").c_str(),
                             index.c_str());
  ExpectCases(app_, {{member, true, 0}});
  WritePrivateProfileStringA("VPath", At("_qm~\\1").c_str(), At("Toolsx\\a.lzh").c_str(),
                             index.c_str());
  ExpectCases(app_, {{member, false, 527}});
}

TEST_F(ExecutionProtectionFiles, PathVariablesInTheFoldersAreReplaced) {
  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof temp, temp);
  const std::string base = temp;
  const std::string r = root_.path();
  ASSERT_EQ(r.compare(0, base.size(), base), 0) << "the test folder lies in the temporary folder";
  Forbid({"%TEMP%\\" + r.substr(base.size()) + "\\Tools"});
  ExpectCases(app_, {{At("Tools\\a.exe"), false, 519}, {At("Toolsx\\a.exe"), true, 0}});
}

TEST_F(ExecutionProtectionFiles, TheDesktopVariableForbidsProgramsOnTheDesktop) {
  char desktop[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, TRUE));
  const std::string exe = std::string(desktop) + "\\qmtest_protect.exe";
  const std::string txt = std::string(desktop) + "\\qmtest_protect.txt";
  Touch(exe);
  Touch(txt);
  Forbid({"%DESKTOP%"});
  ExpectCases(app_, {{exe, false, 519}, {txt, true, 0}, {At("Tools\\a.exe"), true, 0}});
  const qm::ExecutionJudgement j = qm::JudgeExecutionOf(app_, exe);
  EXPECT_EQ(j.folder, "%DESKTOP%") << "the folder is named as entered";
  DeleteFileA(exe.c_str());
  DeleteFileA(txt.c_str());
}

TEST_F(ExecutionProtectionFiles, NoModeNoJudgement) {
  app_.settings.flag6 = 0;
  app_.settings.ep_paths = {At("Forbidden Folder")};
  ExpectCases(app_, {{At("Forbidden Folder\\a.exe"), true, 0}});
}

TEST_F(ExecutionProtectionFiles, TheRefusalNamesItsNumberExtensionAndFolder) {
  app_.settings.message_box_open = false;
  const std::string entered = At("Forbidden Folder");
  Forbid({entered});
  {
    qmtest::DialogAnswerer answer({{Sj("エラー:519：102"), {IDOK}, nullptr}});
    EXPECT_FALSE(qm::CheckExecution(app_, entered + "\\a.ExE"));
    ASSERT_TRUE(answer.Done()) << (answer.seen.empty()
                                       ? std::string("no dialog")
                                       : answer.seen[0].title + " " + answer.seen[0].texts);
    ASSERT_EQ(answer.seen.size(), 1u);
    const std::string& text = answer.seen[0].texts;
    EXPECT_NE(text.find(Sj("ExEファイルの実行を中止しました。")), std::string::npos) << text;
    EXPECT_NE(text.find(Sj("フォルダ\"") + entered + Sj("\"内での実行が禁止されています。")),
              std::string::npos)
        << text;
  }
  AllowOnly({At("Tools")});
  {
    qmtest::DialogAnswerer answer({{Sj("エラー:527：102"), {IDOK}, nullptr}});
    // The gate refuses with 5 and starts nothing.
    EXPECT_EQ(qm::ShellRun(app_, nullptr, At("Toolsx\\a.exe"), "", "", SW_SHOWNORMAL, false, true),
              5u);
    ASSERT_TRUE(answer.Done()) << (answer.seen.empty()
                                       ? std::string("no dialog")
                                       : answer.seen[0].title + " " + answer.seen[0].texts);
    ASSERT_EQ(answer.seen.size(), 1u);
    EXPECT_NE(answer.seen[0].texts.find(Sj("指定フォルダ内以外での実行が禁止されています。")),
              std::string::npos)
        << answer.seen[0].texts;
  }
}

}  // namespace
