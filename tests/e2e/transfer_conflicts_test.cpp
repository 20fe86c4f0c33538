// Name conflicts of copies and moves through the program's own engine, answered the way a user
// answers the overwrite question.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/folder_files.h"
#include "transfer_support.h"

namespace {

using namespace qmt;
using qmtest::FilesIn;

constexpr unsigned kFlag3RenameStandard = 0x20000;  // rename the existing target
const char kQuestion[] = "ファイルの上書きの確認";

HWND StartEngineWindow(Sandbox& box, const std::string& folder, unsigned flag3 = 0) {
  PrepareEngineWindow(box, flag3);
  return StartShowing(box, Quoted(folder));
}

std::string Upper(std::string path) {
  CharUpperBuffA(path.data(), static_cast<DWORD>(path.size()));
  return path;
}

// "いいえ(&N)" with "以降すべて(&A)" is asked once and leaves every conflicting file as it was;
// the file without a conflict still arrives.
TEST(TransferConflicts, NoForAllLeavesEveryConflictingFileAndAsksOnce) {
  Sandbox box("conflicts_no_for_all");
  const std::string source = box.MakeDir("source"), target = box.MakeDir("target");
  std::vector<std::string> files;
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
    ASSERT_TRUE(box.WriteFile(source + "\\" + name, std::string("new ") + name));
    if (name[0] != 'd') ASSERT_TRUE(box.WriteFile(target + "\\" + name, "old"));
    files.push_back(source + "\\" + name);
  }
  HWND main = StartEngineWindow(box, target);
  QM_STEP(box, main != nullptr, "the window shows the target");
  ASSERT_TRUE(PasteFiles(main, files, kEffectCopied));
  HWND question = WaitDialog(Ansi(kQuestion), kStepLimit);
  QM_STEP(box, question != nullptr, "the first conflict asks");
  const std::string text = AllDialogTexts(question);
  EXPECT_NE(text.find(Ansi("このフォルダには既に 'a.txt' が存在します。")), std::string::npos)
      << Utf8(text);
  PressButton(question, Ansi("以降すべて(&A)"));
  PressButton(question, Ansi("いいえ(&N)"));
  QM_STEP(box, WaitGone(question, kStepLimit), "the question closes");
  QM_STEP(box, WaitUntil([&] { return FileBytes(box, target + "\\d.txt") == "new d.txt"; },
                         kStepLimit), "the file without a conflict arrives");
  EXPECT_EQ(WaitDialog(Ansi(kQuestion), 1500), nullptr) << "a second question came";
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    EXPECT_EQ(FileBytes(box, target + "\\" + name), "old") << name;
  EXPECT_EQ(FilesIn(target), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
}

// The standard condition that renames the existing target: the old a.txt becomes a1.txt and the
// incoming file takes the name a.txt.
TEST(TransferConflicts, TheConditionButtonRenamesTheExistingTarget) {
  Sandbox box("conflicts_rename_target");
  const std::string source = box.MakeDir("source"), target = box.MakeDir("target");
  ASSERT_TRUE(box.WriteFile(source + "\\a.txt", "incoming"));
  ASSERT_TRUE(box.WriteFile(target + "\\a.txt", "existing"));
  HWND main = StartEngineWindow(box, target, kFlag3RenameStandard);
  QM_STEP(box, main != nullptr, "the window shows the target");
  ASSERT_TRUE(PasteFiles(main, {source + "\\a.txt"}, kEffectCopied));
  HWND question = WaitDialog(Ansi(kQuestion), kStepLimit);
  QM_STEP(box, question != nullptr, "the conflict asks");
  QM_STEP(box, PressButton(question, Ansi("コピー先のファイル名を変更(&W)")),
          "the condition button is captioned by the standard condition");
  QM_STEP(box, WaitUntil([&] { return FileBytes(box, target + "\\a.txt") == "incoming"; },
                         kStepLimit), "the incoming file takes the name");
  EXPECT_EQ(FileBytes(box, target + "\\a1.txt"), "existing");
  EXPECT_EQ(FilesIn(target), (std::vector<std::string>{"a.txt", "a1.txt"}));
  EXPECT_EQ(FileBytes(box, source + "\\a.txt"), "incoming");
}

// Moving a file onto its own path, named in another letter case, fails with the move message
// and leaves the file as it was.
TEST(TransferConflicts, AMoveOntoItsOwnPathInAnotherCaseFails) {
  Sandbox box("conflicts_own_path");
  const std::string folder = box.MakeDir("folder");
  ASSERT_TRUE(box.WriteFile(folder + "\\a.txt", "mine"));
  HWND main = StartEngineWindow(box, folder);
  QM_STEP(box, main != nullptr, "the window shows the folder");
  ASSERT_TRUE(PasteFiles(main, {Upper(folder) + "\\a.txt"}, kEffectCut));
  HWND question = WaitDialog(Ansi(kQuestion), kStepLimit);
  QM_STEP(box, question != nullptr, "the file meets itself as a conflict");
  PressButton(question, Ansi("はい(&Y)"));
  HWND error = WaitErrorAt(117, kStepLimit);
  QM_STEP(box, error != nullptr, "the move fails with its message");
  const std::string all = AllDialogTexts(error);
  EXPECT_NE(all.find(Ansi("の移動に失敗しました。")), std::string::npos) << Utf8(all);
  PostMessageA(error, WM_CLOSE, 0, 0);
  EXPECT_EQ(FileBytes(box, folder + "\\a.txt"), "mine");
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"a.txt"});
}

}  // namespace
