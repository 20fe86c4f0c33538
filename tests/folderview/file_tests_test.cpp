/*
 * Asks questions about paths on real folders: whether they exist, are folders or roots, can be
 * written to, and how they read without blanks. Small files are made in temp folders, and the
 * answers are compared with tables of cases. Two tests need more than that: one answers the error
 * box a failed check opens, the other mounts a read-only folder through the Wine host and skips
 * itself where that is not possible. The current directory and the mount are put back before a
 * test ends, because they outlive the objects in it.
 */
#include "folderview/file_tests.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/app_context.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "tests/folderview/temp_folder.h"
#include "tests/portable/folderview/sjis.h"
#include "tests/settings/dialog_answerer.h"

namespace {

using qmtest::Sj;

// Replaces a file of the same name. The ASSERT leaves only this helper, so the calling test goes
// on after a failed open.
void WriteFileText(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  DWORD n = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
  CloseHandle(h);
}

// Reads at most 256 bytes, enough for the short texts here. A file that cannot be opened gives the
// text "<missing>", which then shows up in the failed comparison.
std::string ReadFileText(const std::string& path) {
  HANDLE h =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  char buffer[256];
  DWORD n = 0;
  ReadFile(h, buffer, sizeof buffer, &n, nullptr);
  CloseHandle(h);
  return std::string(buffer, n);
}

TEST(FileTests, ExistsAndIsFolderWithTheClosingRule) {
  qmtest::TempFolder dir("exists");
  const std::string file = dir.path() + "\\" + Sj("表.txt");
  WriteFileText(file, "x");
  qm::AppContext app;
  struct Case {
    std::string path;
    bool exists, folder;
  };
  const Case cases[] = {
      {file, true, false},
      {dir.path(), true, true},
      {dir.path() + "\\missing", false, false},
      {"", false, false},
      {dir.path() + "\\.", false, true},  // a name part of "." is never an existing entry
      {"C:\\", true, true},
  };
  // Both questions are asked of each path, because they can differ: "\\." is a folder but not an
  // existing entry, and a file exists without being a folder.
  for (const auto& c : cases) {
    EXPECT_EQ(qm::Exists(app, c.path), c.exists) << c.path;
    EXPECT_EQ(qm::IsFolder(app, c.path), c.folder) << c.path;
  }
  // While the program closes, both questions are answered with false, even for paths that are
  // there. The final save flag lifts this for Exists, as the next step shows.
  app.runtime = qm::kRtClosing;
  EXPECT_FALSE(qm::Exists(app, file));
  EXPECT_FALSE(qm::IsFolder(app, dir.path()));
  app.runtime = qm::kRtClosing | qm::kRtFinalSave;
  EXPECT_TRUE(qm::Exists(app, file));

  app.runtime = 0;
  // With true as its third argument IsFolder also makes the folder the current one, which is a
  // setting of the whole process, so the old value is kept for the end of the test.
  char before[MAX_PATH];
  GetCurrentDirectoryA(sizeof before, before);
  EXPECT_TRUE(qm::IsFolder(app, dir.path(), true));
  char now[MAX_PATH];
  GetCurrentDirectoryA(sizeof now, now);
  // SameText gives 0 for equal texts.
  EXPECT_EQ(qm::SameText(qm::SystemCodePage(), now, dir.path()), 0) << now;
  EXPECT_FALSE(qm::IsFolder(app, dir.path() + "\\missing", true));
  // Windows does not remove a folder that is the current directory of a process, so the test must
  // step out before its temp folder goes.
  SetCurrentDirectoryA(before);
}

TEST(FileTests, WritableFoldersFilesAndMissingPaths) {
  qmtest::TempFolder dir("writable");
  const std::string file = dir.path() + "\\a.txt";
  WriteFileText(file, "x");
  using V = std::vector<std::string>;
  struct Case {
    V folders;
    bool writable;
  };
  const Case cases[] = {
      {{dir.path()}, true},
      {{file}, true},  // a file stands for its folder
      {{dir.path(), dir.path(), file}, true},
      {{dir.path() + "\\missing\\x"}, false},
      {{dir.path(), dir.path() + "\\missing\\x"}, false},
      {{}, true},
  };
  // One folder that cannot be written to makes the whole list fail, whatever its place in the
  // list; an empty list passes, and naming a folder twice does no harm.
  for (const auto& c : cases) EXPECT_EQ(qm::IsWritableFolder(c.folders, nullptr), c.writable);
  // The check must leave no scratch file behind.
  EXPECT_EQ(qm::Exists(qm::AppContext(), dir.path() + "\\qmwc.tmp"), false);
}

TEST(FileTests, AUsersOwnScratchFileNameIsNeverReplaced) {
  qmtest::TempFolder dir("ownfile");
  const std::string own = dir.path() + "\\qmwc.tmp";
  WriteFileText(own, "the user's data");
  // The name the check would use is taken by a file with content, so it has to find its answer
  // without touching that file.
  EXPECT_TRUE(qm::IsWritableFolder({dir.path()}, nullptr));
  EXPECT_EQ(ReadFileText(own), "the user's data");
}

TEST(FileTests, AFailedCheckIsReportedWhenAsked) {
  if (GetEnvironmentVariableA("DISPLAY", nullptr, 0) == 0) GTEST_SKIP() << "needs a display";
  qmtest::TempFolder dir("report");
  qm::AppContext app;
  // Built before the call, because the box blocks the test's thread and the answerer must already
  // know the title to look for.
  const std::string title = qm::ErrorTitle(ERROR_PATH_NOT_FOUND, 120);
  qmtest::DialogAnswerer answers({{title, {IDOK}, nullptr}});
  EXPECT_FALSE(qm::IsWritableFolder({dir.path() + "\\missing\\x"}, &app));
  ASSERT_TRUE(answers.Done());
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_EQ(answers.seen[0].title, title);
  // The message names the folder that was tried: for "missing\x" the last part is dropped and
  // "missing" remains.
  const std::string message = qm::FormatText(IDS_NOT_WRITABLE, dir.path() + "\\missing");
  EXPECT_NE(answers.seen[0].texts.find(message), std::string::npos) << answers.seen[0].texts;
}

// Runs a shell command of the host (Wine starts Unix programs) and waits for the marker file it
// leaves at its end: the handle of a Unix process does not tell when it ends.
void RunHost(const std::string& command, const std::string& unix_done, const std::string& done) {
  // The semicolon makes the shell touch the marker even when the command failed, so a refused
  // mount does not use up the whole wait. The command stands inside double quotes and must hold
  // none itself.
  std::string line = "/bin/sh -c \"" + command + "; touch " + unix_done + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA("Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi))
    return;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // Waits up to 3000 times 10 ms, about 30 seconds, then goes on without the marker.
  for (int i = 0; i < 3000 && GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
    Sleep(10);
  // The next call uses the same marker name, and an old one would end its wait at once.
  DeleteFileA(done.c_str());
}

TEST(FileTests, AReadOnlyFolderIsNotWritable) {
  // The process id keeps test runs at the same time apart. The folder is needed under two names,
  // the Unix one for the shell and the one on Z: for the Windows calls.
  const std::string unix_base = "/tmp/qm_readonly_" + std::to_string(GetCurrentProcessId());
  std::string base = "Z:" + unix_base;
  qm::ReplaceChar(qm::SystemCodePage(), base, '/', '\\');
  CreateDirectoryA(base.c_str(), nullptr);
  CreateDirectoryA((base + "\\src").c_str(), nullptr);
  CreateDirectoryA((base + "\\ro").c_str(), nullptr);
  WriteFileText(base + "\\src\\inside.txt", "x");
  // chmod does not stop root, so the folder is a read-only bind mount.
  const std::string unix_done = unix_base + "/done", done = base + "\\done";
  // The file "mounted" is made only if both mount commands succeeded. It lies beside the mount, as
  // nothing can be created inside it.
  RunHost("mount --bind " + unix_base + "/src " + unix_base + "/ro && mount -o remount,bind,ro " +
              unix_base + "/ro && touch " + unix_base + "/mounted",
          unix_done, done);
  const bool mounted = GetFileAttributesA((base + "\\mounted").c_str()) != INVALID_FILE_ATTRIBUTES;
  if (mounted) {
    EXPECT_FALSE(qm::IsWritableFolder({base + "\\ro"}, nullptr));
    // The file was written to src and shows up in ro because a bind mount presents the same
    // folder. As a file it stands for the folder it lies in.
    EXPECT_FALSE(qm::IsWritableFolder({base + "\\ro\\inside.txt"}, nullptr));
    EXPECT_FALSE(qm::IsWritableFolder({base + "\\src", base + "\\ro"}, nullptr));
    // The same folder by its other path stays writable, so the refusals above come from the mount
    // and not from the content.
    EXPECT_TRUE(qm::IsWritableFolder({base + "\\src"}, nullptr));
    // Unmounted before the tree is removed: a mount point cannot be deleted, and its content is
    // read-only.
    RunHost("umount " + unix_base + "/ro", unix_done, done);
  }
  qmtest::TempFolder::RemoveTree(base);
  // GTEST_SKIP returns from the test, so it has to come after the cleanup.
  if (!mounted) GTEST_SKIP() << "a read-only bind mount needs root (mount --bind, remount ro)";
}

TEST(FileTests, TempFolderShortNamesAndRoots) {
  qm::AppContext app;
  const std::string temp = qm::TempFolder();
  ASSERT_FALSE(temp.empty());
  // Callers add "\\name" themselves, so the path has to come without a closing backslash.
  EXPECT_NE(temp.back(), '\\');
  EXPECT_TRUE(qm::IsFolder(app, temp));

  qmtest::TempFolder dir("short");
  CreateDirectoryA((dir.path() + "\\with blank").c_str(), nullptr);
  const std::string in_blank_folder = dir.path() + "\\with blank\\file.txt";
  const std::string blank_name = dir.path() + "\\a long name.txt";
  WriteFileText(in_blank_folder, "x");
  WriteFileText(blank_name, "x");

  EXPECT_EQ(qm::QuoteIfLong(blank_name, true), "\"" + blank_name + "\"");
  // With false the name is replaced by a form that differs and still leads to the same file,
  // instead of being put in quotes.
  const std::string short_form = qm::QuoteIfLong(blank_name, false);
  EXPECT_NE(short_form, blank_name);
  EXPECT_TRUE(qm::Exists(app, short_form)) << short_form;
  EXPECT_EQ(qm::QuoteIfLong("C:\\windows\\win.ini", true), "C:\\windows\\win.ini");
  // The name has blanks, but nothing exists there, so it comes back unquoted and unchanged.
  EXPECT_EQ(qm::QuoteIfLong(dir.path() + "\\missing file", true), dir.path() + "\\missing file");

  const qm::CodePage& cp = qm::SystemCodePage();
  const std::string a = qm::NoBlanks(in_blank_folder);  // blank in the folder: name kept
  EXPECT_EQ(qm::CountChar(cp, a, ' '), 0u) << a;
  // "\\file.txt" is nine characters long. The blank was in the folder part, so the file's own name
  // has to survive.
  EXPECT_EQ(a.substr(a.size() - 9), "\\file.txt");
  EXPECT_TRUE(qm::Exists(app, a)) << a;
  const std::string b = qm::NoBlanks(blank_name);  // blank in the name: all short
  EXPECT_EQ(qm::CountChar(cp, b, ' '), 0u) << b;
  EXPECT_TRUE(qm::Exists(app, b)) << b;
  // A path that does not exist has no short name to take, so its blanks stay.
  EXPECT_EQ(qm::NoBlanks(dir.path() + "\\no such file"), dir.path() + "\\no such file");
  EXPECT_EQ(qm::NoBlanks("C:\\windows"), "C:\\windows");

  bool exists = false;
  EXPECT_EQ(qm::RootOfPath("c:\\windows\\x", &exists), "C:\\");
  EXPECT_TRUE(exists);
  // The root text is made even when the drive is missing; only the flag tells the difference.
  EXPECT_EQ(qm::RootOfPath("Y:\\x", &exists), "Y:\\");
  EXPECT_FALSE(exists);
  // IsDriveRoot changes its argument: "c:" becomes "C:\\", with a capital letter and the
  // backslash.
  std::string drive = "c:";
  EXPECT_TRUE(qm::IsDriveRoot(drive));
  EXPECT_EQ(drive, "C:\\");
  EXPECT_FALSE(qm::IsShared(dir.path()));
  EXPECT_FALSE(qm::IsShared("\\\\server\\share"));
}

}  // namespace
