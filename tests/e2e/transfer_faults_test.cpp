// Copies and moves that fail part way, through the program's own engine: a drive that runs full,
// a read-only target, a kill in the middle of a move between drives, a cancel while the job is
// still gathering its items. Whatever happens, no file is lost, no old target is destroyed and
// no truncated file is left under a target's name.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fault_drives.h"
#include "tests/folder_files.h"
#include "transfer_support.h"

namespace {

using namespace qmt;
using qmtest::FilesIn;

// A text of `size` bytes that differs for every `seed`, so that a file cut short or swapped with
// another one is seen.
std::string Content(const std::string& seed, size_t size) {
  std::string text;
  text.reserve(size + seed.size() + 8);
  for (size_t i = 0; text.size() < size; ++i) text += seed + ":" + std::to_string(i) + "\n";
  text.resize(size);
  return text;
}

// Removes the drive's filler when the test ends, so that later tests find the drive empty.
struct Filler {
  std::string folder;
  ~Filler() { DeleteFileA((folder + "\\filler").c_str()); }
};

// A copy onto a drive that runs full fails with the engine's message and location code: the new
// file is not there at all, an old file of the same name keeps its contents, the source stays,
// and nothing half-written is left beside them.
TEST(TransferFaults, ACopyOntoAFullDriveReportsTheErrorAndKeepsSourceAndOldTarget) {
  const std::string problem = FaultDriveProblem("QM_SMALL_DRIVE");
  ASSERT_TRUE(problem.empty()) << problem;
  Sandbox box("transfer_full_drive");
  Sandbox target_box("transfer_full_drive_target", SmallDrive());
  const std::string source = box.MakeDir("source");
  const std::string target = target_box.MakeDir("target");
  const std::string big = Content("big", 2 * 1024 * 1024);
  ASSERT_TRUE(box.WriteFile(source + "\\new.bin", big));
  ASSERT_TRUE(box.WriteFile(source + "\\old.bin", big));
  ASSERT_TRUE(target_box.WriteFile(target + "\\old.bin", "the old target"));
  Filler filler{target};
  ASSERT_TRUE(FillDrive(target, 256 * 1024)) << "the small drive runs full";
  PrepareEngineWindow(box);
  HWND main = StartShowing(box, Quoted(target));
  QM_STEP(box, main != nullptr, "the window shows the target folder");

  struct Case {
    const char* name;
    bool conflict;
    int location;  // the first try of a new file, or the overwrite of an old one
  };
  for (const Case& c : {Case{"new.bin", false, 116}, Case{"old.bin", true, 118}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(PasteFiles(main, {source + "\\" + c.name}, kEffectCopied));
    if (c.conflict) {
      HWND question = WaitDialog(Ansi("ファイルの上書きの確認"), kStepLimit);
      QM_STEP(box, question != nullptr, "the overwrite question comes");
      PressButton(question, Ansi("はい(&Y)"));
    }
    HWND error = WaitErrorAt(c.location, kStepLimit);
    QM_STEP(box, error != nullptr, "the engine reports the failed copy with its location code");
    EXPECT_NE(AllDialogTexts(error).find(Ansi("のコピーに失敗しました。")), std::string::npos)
        << AllDialogTexts(error);
    EXPECT_EQ(WindowTitle(error), Ansi("エラー:112：") + std::to_string(c.location))
        << "the system's code for a full disk";
    PostMessageA(error, WM_CLOSE, 0, 0);
    QM_STEP(box, WaitGone(error, kStepLimit), "the error box closes");
  }
  EXPECT_EQ(FileBytes(box, source + "\\new.bin"), big);
  EXPECT_EQ(FileBytes(box, source + "\\old.bin"), big);
  EXPECT_EQ(FileBytes(target_box, target + "\\old.bin"), "the old target");
  WaitUntil([&] { return FilesIn(target).size() == 2; }, kStepLimit);
  EXPECT_EQ(FilesIn(target), (std::vector<std::string>{"filler", "old.bin"}))
      << "no new file and no temporary file is left";
}

// A read-only target changes nothing: neither a new file nor an overwrite gets in, and the old
// file stays as it was.
TEST(TransferFaults, AReadOnlyTargetChangesNothing) {
  const std::string problem = FaultDriveProblem("QM_READONLY_DRIVE");
  ASSERT_TRUE(problem.empty()) << problem;
  const std::string target = WinPath(FaultDrive("QM_READONLY_DRIVE"));
  Sandbox box("transfer_read_only");
  const std::string source = box.MakeDir("source");
  ASSERT_TRUE(box.WriteFile(source + "\\old.txt", "new contents"));
  ASSERT_TRUE(box.WriteFile(source + "\\fresh.txt", "fresh"));
  ASSERT_EQ(FilesIn(target), std::vector<std::string>{"old.txt"});
  PrepareEngineWindow(box);
  HWND main = StartShowing(box, Quoted(target));
  QM_STEP(box, main != nullptr, "the window shows the read-only folder");

  ASSERT_TRUE(PasteFiles(main, {source + "\\fresh.txt"}, kEffectCopied));
  HWND error = WaitErrorAt(116, kStepLimit);
  QM_STEP(box, error != nullptr, "a new file is refused with the copy message");
  PostMessageA(error, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(error, kStepLimit), "the error box closes");

  ASSERT_TRUE(PasteFiles(main, {source + "\\old.txt"}, kEffectCopied));
  HWND question = WaitDialog(Ansi("ファイルの上書きの確認"), kStepLimit);
  QM_STEP(box, question != nullptr, "the overwrite question comes");
  PressButton(question, Ansi("はい(&Y)"));
  error = WaitErrorAt(118, kStepLimit);
  QM_STEP(box, error != nullptr, "the overwrite is refused with the copy message");
  PostMessageA(error, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(error, kStepLimit), "the error box closes");

  // A cut that cannot arrive leaves its source where it was.
  ASSERT_TRUE(PasteFiles(main, {source + "\\fresh.txt"}, kEffectCut));
  error = WaitErrorAt(119, kStepLimit);
  QM_STEP(box, error != nullptr, "the move is refused with the move message");
  PostMessageA(error, WM_CLOSE, 0, 0);
  EXPECT_EQ(FilesIn(target), std::vector<std::string>{"old.txt"});
  EXPECT_EQ(FileBytes(box, target + "\\old.txt"), "old");
  EXPECT_EQ(FileBytes(box, source + "\\fresh.txt"), "fresh");
  EXPECT_EQ(FileBytes(box, source + "\\old.txt"), "new contents");
}

// Killing the program in the middle of a move of 1,000 files between two drives: every file is
// either still whole at its source or whole at its target (or both, when the kill came between
// the copy and the removal of the source), and no target name holds a part of a file.
TEST(TransferFaults, AKillDuringAMoveBetweenDrivesLosesNoFile) {
  const std::string problem = FaultDriveProblem("QM_OTHER_DRIVE");
  ASSERT_TRUE(problem.empty()) << problem;
  Sandbox box("transfer_kill_move");
  Sandbox other("transfer_kill_move", FaultDrive("QM_OTHER_DRIVE"));
  const std::string source = box.MakeDir("source");
  const std::string target = other.MakeDir("moved");
  constexpr int kFiles = 1000;
  constexpr size_t kSize = 48 * 1024;
  std::vector<std::string> names, contents, paths;
  for (int i = 0; i < kFiles; ++i) {
    names.push_back("file" + std::to_string(i) + ".dat");
    contents.push_back(Content(names.back(), kSize));
    ASSERT_TRUE(box.WriteFile(source + "\\" + names.back(), contents.back()));
    paths.push_back(source + "\\" + names.back());
  }
  PrepareEngineWindow(box);
  Process& qm = box.Start(Quoted(target));
  const std::string window_class = std::string("QMClassWindow") + FaultDrive("QM_OTHER_DRIVE")[0];
  HWND main = WaitWindow(window_class, "", kStartLimit);
  QM_STEP(box, main && WaitUntil([&] { return IsWindowVisible(main) != 0; }, kStartLimit),
          "the window of the other drive shows the target");
  ASSERT_TRUE(PasteFiles(main, paths, kEffectCut));
  QM_STEP(box, WaitUntil([&] { return FilesIn(target).size() >= 100; }, 60000),
          "the move is under way");
  qm.Kill();
  QM_STEP(box, WaitExit(qm, kStepLimit, nullptr), "the program is gone");

  const std::vector<std::string> arrived = FilesIn(target);
  int at_source = 0, at_target = 0, both = 0;
  for (int i = 0; i < kFiles; ++i) {
    const std::string from = FileBytes(box, source + "\\" + names[i]);
    const std::string to = FileBytes(other, target + "\\" + names[i]);
    const bool whole_at_source = from == contents[i], whole_at_target = to == contents[i];
    EXPECT_TRUE(whole_at_source || whole_at_target) << names[i] << " is lost";
    EXPECT_TRUE(to == "(none)" || whole_at_target) << names[i] << " is cut short at the target";
    EXPECT_TRUE(from == "(none)" || whole_at_source) << names[i] << " changed at the source";
    at_source += whole_at_source && !whole_at_target;
    at_target += whole_at_target && !whole_at_source;
    both += whole_at_source && whole_at_target;
  }
  std::printf("after the kill: %d files at the source, %d at the target, %d at both; %zu names "
              "in the target folder\n", at_source, at_target, both, arrived.size());
  EXPECT_GT(at_target, 0);
  EXPECT_GT(at_source, 0) << "the kill came after the move had ended";
}

// A cancel while the job is still gathering its items copies nothing at all.
TEST(TransferFaults, ACancelDuringTheGatheringCopiesNothing) {
  Sandbox box("transfer_cancel_gathering");
  const std::string source = box.MakeDir("source");
  const std::string target = box.MakeDir("target");
  // Enough entries that gathering them takes a while.
  constexpr int kFolders = 60, kPerFolder = 1000;
  for (int f = 0; f < kFolders; ++f) {
    const std::string folder = box.MakeDir("source\\d" + std::to_string(f));
    for (int i = 0; i < kPerFolder; ++i) {
      HANDLE h = CreateFileA((folder + "\\e" + std::to_string(i)).c_str(), GENERIC_WRITE, 0,
                             nullptr, CREATE_NEW, 0, nullptr);
      ASSERT_NE(h, INVALID_HANDLE_VALUE);
      CloseHandle(h);
    }
  }
  PrepareEngineWindow(box);
  HWND main = StartShowing(box, Quoted(target));
  QM_STEP(box, main != nullptr, "the window shows the target");
  ASSERT_TRUE(PasteFiles(main, {source}, kEffectCopied));
  const std::string preparing = Ansi("コピーの準備中..."), copying = Ansi("コピーしています...");
  HWND progress = nullptr;
  std::string seen;  // the title the window had when it was found
  WaitUntil([&] {
    for (HWND w : TopWindowsOfClass("#32770")) {
      const std::string title = WindowTitle(w);
      if (title == preparing || title == copying) {
        progress = w;
        seen = title;
        return true;
      }
    }
    return false;
  }, kStepLimit);
  QM_STEP(box, progress != nullptr, "the progress window opens");
  PressButton(progress, Ansi("キャンセル"));
  QM_STEP(box, WaitGone(progress, 60000), "the cancelled job ends");
  int copied = 0;
  for (int f = 0; f < kFolders; ++f)
    copied += static_cast<int>(FilesIn(target + "\\source\\d" + std::to_string(f)).size());
  if (seen == preparing) {
    EXPECT_FALSE(Exists(target + "\\source")) << "not even the top folder is made";
    EXPECT_EQ(copied, 0);
  } else {
    // On a busy machine the gathering can end before the window is first seen: the cancel
    // then still stops the job after the item in hand.
    std::printf("the gathering had ended when the window was seen; %d files copied\n", copied);
    EXPECT_LT(copied, kFolders * kPerFolder);
  }
  EXPECT_TRUE(FilesIn(target).empty());
}

}  // namespace
