// Deleting on a removable drive (M: of the test prefix is a floppy): the questions with their
// texts, the trash entries each deletion makes, restoring them, and deleting for good.
#include <algorithm>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "e2e_windows.h"
#include "tests/file_bytes.h"

namespace {

using qmtest::ReadBytes;
using qmtest::WriteBytes;
using namespace qmt;

constexpr const char* kClassM = "QMClassWindowM";
constexpr const char* kFolder = "M:\\qm_e2e_delete";



// The entries of a folder, sorted, with a '\' behind folder names.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string n = fd.cFileName;
    if (n == "." || n == "..") continue;
    names.push_back(n + ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "\\" : ""));
  } while (FindNextFileA(find, &fd));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

std::string Describe(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += " [" + s + "]";
  return out;
}

std::string Stamp(const SYSTEMTIME& t) {
  char text[32];
  wsprintfA(text, "%04d%02d%02d%02d%02d%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
            t.wSecond);
  return text;
}

// The window of Z: that opening the bin starts is no process of the sandbox: it is closed here,
// also after a failed step.
struct CloseDriveZWindow {
  ~CloseDriveZWindow() {
    if (HWND z = FindWindowA(kClassZ, nullptr)) {
      PostMessageA(z, WM_CLOSE, 0, 0);
      WaitGone(z, kStepLimit);
    }
  }
};

struct DeleteSession {
  CloseDriveZWindow close_z;
  Sandbox box{"delete_trash"};
  std::string trash;  // the trash drive folder of M:
  HWND main = nullptr;
  HWND list = nullptr;

  bool Start() {
    const std::string data = PrepareDriveWindow(box, "");
    // A new window of a drive other than a hard disk starts with direct delete on; this one
    // has been switched to recycling.
    box.WriteFile(data + "\\qmM.ini", "[Config]\r\nFlag=0\r\n");
    trash = data + "\\Trash\\M";
    box.Start(Quoted(kFolder));
    main = WaitWindow(kClassM, "", kStartLimit);
    if (!main || !WaitUntil([&] { return IsWindowVisible(main) != 0; }, kStartLimit)) return false;
    return WaitUntil([&] { return (list = ShownList(main)) != nullptr; }, kStepLimit);
  }
  bool Shows(const Names& names) {
    Names sorted = names;
    std::sort(sorted.begin(), sorted.end());
    return WaitUntil([&] {
      HWND l = ShownList(main);
      if (!l) return false;
      Names now = NamesOf(l);
      std::sort(now.begin(), now.end());
      return now == sorted;
    }, kStepLimit);
  }
  bool Select(const Names& names) {
    list = ShownList(main);
    const Names rows = NamesOf(list);
    std::vector<int> picked;
    for (size_t i = 0; i < rows.size(); ++i)
      if (std::find(names.begin(), names.end(), rows[i]) != names.end())
        picked.push_back(static_cast<int>(i));
    return picked.size() == names.size() && ListSelectRows(list, picked);
  }
  // The question that a delete command asks: its title and text; answered with `button`.
  bool Answer(const std::string& title, const std::string& text, const std::string& button,
              std::string* seen) {
    HWND q = WaitDialog(Ansi(title), kStepLimit);
    if (!q) return false;
    for (const auto& t : DialogTexts(q)) *seen += Utf8(t);
    const bool ok = *seen == text;
    PressButton(q, Ansi(button));
    return WaitGone(q, kStepLimit) && ok;
  }
};

TEST(DeleteTrash, QuestionsTrashEntriesAndRestoreOnARemovableDrive) {
  RemoveTree(kFolder);
  ASSERT_TRUE(CreateDirectoryA(kFolder, nullptr)) << "M: is the floppy of the test prefix";
  ASSERT_EQ(GetDriveTypeA("M:\\"), static_cast<UINT>(DRIVE_REMOVABLE));
  const std::string folder = kFolder;
  WriteBytes(folder + "\\a.txt", "alpha");
  WriteBytes(folder + "\\b.txt", "bravo");
  WriteBytes(folder + "\\c.txt", "charlie");
  CreateDirectoryA((folder + "\\d").c_str(), nullptr);
  WriteBytes(folder + "\\d\\inner.txt", "inner");

  DeleteSession s;
  QM_STEP(s.box, s.Start(), "the window of M:");
  QM_STEP(s.box, s.Shows({"a.txt", "b.txt", "c.txt", "d"}), "rows" << DescribeRows(s.main));

  // One file: the name in quotes and a blank before the text.
  QM_STEP(s.box, s.Select({"a.txt"}), "select a.txt");
  SYSTEMTIME before, after;
  GetLocalTime(&before);
  PostCommand(s.main, CMD_DELETE);
  std::string seen;
  QM_STEP(s.box,
          s.Answer("ファイルの削除の確認", "'a.txt' をごみ箱に移動してもよろしいですか？", "はい", &seen),
          "question of one file: " << seen);
  QM_STEP(s.box, s.Shows({"b.txt", "c.txt", "d"}), "a.txt goes" << DescribeRows(s.main));
  GetLocalTime(&after);
  std::vector<std::string> entries = Entries(s.trash);
  QM_STEP(s.box, WaitUntil([&] { return (entries = Entries(s.trash)).size() == 2; }, kStepLimit),
          "stamp folder and script:" << Describe(entries));
  const std::string stamp_name = entries[1].substr(0, entries[1].size() - 1);
  EXPECT_EQ(entries[0], stamp_name + ".bat");
  EXPECT_GE(stamp_name, Stamp(before));
  EXPECT_LE(stamp_name, Stamp(after));
  const std::string stamp = s.trash + "\\" + stamp_name;
  EXPECT_EQ(Entries(stamp), (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(ReadBytes(stamp + ".bat"),
            ":M:\\qm_e2e_delete\r\nxcopy \"" + stamp + "\\*.*\" \"M:\\qm_e2e_delete\" /e\r\n" +
                "rmdir \"" + stamp + "\" /s /q\r\ndel \"" + stamp + ".bat\"\r\n");

  // "元に戻す(&U)" brings it back and removes both.
  PostCommand(s.main, CMD_TRASH_RESTORE);
  QM_STEP(s.box, s.Shows({"a.txt", "b.txt", "c.txt", "d"}), "a.txt is back" << DescribeRows(s.main));
  EXPECT_EQ(ReadBytes(folder + "\\a.txt"), "alpha");
  EXPECT_TRUE(WaitUntil([&] { return Entries(s.trash).empty(); }, kStepLimit)) << Describe(Entries(s.trash));

  // One folder; "No" deletes nothing and makes no entry.
  QM_STEP(s.box, s.Select({"d"}), "select d");
  PostCommand(s.main, CMD_DELETE);
  seen.clear();
  QM_STEP(s.box,
          s.Answer("フォルダの削除の確認",
                   "フォルダ 'd' とフォルダ内すべてのファイルをごみ箱に移動してもよろしいですか？",
                   "いいえ", &seen),
          "question of one folder: " << seen);
  Sleep(500);
  EXPECT_EQ(ReadBytes(folder + "\\d\\inner.txt"), "inner");
  EXPECT_TRUE(Entries(s.trash).empty()) << Describe(Entries(s.trash));
  PostCommand(s.main, CMD_DELETE);
  seen.clear();
  QM_STEP(s.box,
          s.Answer("フォルダの削除の確認",
                   "フォルダ 'd' とフォルダ内すべてのファイルをごみ箱に移動してもよろしいですか？",
                   "はい", &seen),
          "question of one folder again: " << seen);
  QM_STEP(s.box, s.Shows({"a.txt", "b.txt", "c.txt"}), "d goes" << DescribeRows(s.main));

  // Several items, at once after the folder: two deletions, kept apart even within one second.
  QM_STEP(s.box, s.Select({"b.txt", "c.txt"}), "select b.txt and c.txt");
  PostCommand(s.main, CMD_DELETE);
  seen.clear();
  QM_STEP(s.box,
          s.Answer("複数ファイルの削除の確認", "これら 2 個のファイルをごみ箱に移動してもよろしいですか？",
                   "はい", &seen),
          "question of several: " << seen);
  QM_STEP(s.box, s.Shows({"a.txt"}), "b.txt and c.txt go" << DescribeRows(s.main));
  QM_STEP(s.box, WaitUntil([&] { return (entries = Entries(s.trash)).size() == 4; }, kStepLimit),
          "two stamp folders and scripts:" << Describe(entries));

  // A file of the same name came meanwhile: the restored one gets a numbered name.
  WriteBytes(folder + "\\b.txt", "newer");
  PostCommand(s.main, CMD_TRASH_RESTORE_ALL);
  QM_STEP(s.box, s.Shows({"a.txt", "b.txt", "b1.txt", "c.txt", "d"}), "all back" << DescribeRows(s.main));
  EXPECT_EQ(ReadBytes(folder + "\\b.txt"), "newer");
  EXPECT_EQ(ReadBytes(folder + "\\b1.txt"), "bravo");
  EXPECT_EQ(ReadBytes(folder + "\\c.txt"), "charlie");
  EXPECT_EQ(ReadBytes(folder + "\\d\\inner.txt"), "inner");
  EXPECT_TRUE(WaitUntil([&] { return Entries(s.trash).empty(); }, kStepLimit)) << Describe(Entries(s.trash));

  // Nothing left to restore: the failure with location code 42.
  PostCommand(s.main, CMD_TRASH_RESTORE);
  HWND error = nullptr;
  QM_STEP(s.box, WaitUntil([&] {
            for (HWND d : DialogsOf(ProcessOf(s.main))) {
              const std::string title = WindowTitle(d);
              if (title.size() > 4 && title.substr(title.size() - 4) == "\x81\x46" "42") error = d;  // "：42"
            }
            return error != nullptr;
          }, kStepLimit), "restore failure" << DescribeDialogs(0));
  std::string error_text;
  for (const auto& t : DialogTexts(error)) error_text += Utf8(t);
  EXPECT_NE(error_text.find("元に戻すのに失敗しました。"), std::string::npos) << error_text;
  PressButton(error, "OK");
  WaitGone(error, kStepLimit);

  // "直接削除": the question without the bin, and no trash entry; without question too.
  QM_STEP(s.box, s.Select({"b1.txt"}), "select b1.txt");
  PostCommand(s.main, CMD_KEY_DELETE_DIRECTLY);
  seen.clear();
  QM_STEP(s.box, s.Answer("ファイルの削除の確認", "'b1.txt' を削除してもよろしいですか？", "はい", &seen),
          "question of a direct delete: " << seen);
  QM_STEP(s.box, s.Shows({"a.txt", "b.txt", "c.txt", "d"}), "b1.txt goes" << DescribeRows(s.main));
  QM_STEP(s.box, s.Select({"c.txt", "d"}), "select c.txt and d");
  PostCommand(s.main, CMD_KEY_DELETE_DIRECTLY_NO_CONFIRM);
  QM_STEP(s.box, s.Shows({"a.txt", "b.txt"}), "c.txt and d go" << DescribeRows(s.main));
  EXPECT_TRUE(DialogsOf(ProcessOf(s.main)).empty()) << DescribeDialogs(0);
  EXPECT_TRUE(Entries(s.trash).empty()) << Describe(Entries(s.trash));
  EXPECT_EQ(GetFileAttributesA((folder + "\\d").c_str()), INVALID_FILE_ATTRIBUTES);

  // Emptying: asked once while the trash holds a deletion, then nothing to empty and nothing
  // asked.
  QM_STEP(s.box, s.Select({"a.txt"}), "select a.txt");
  PostCommand(s.main, CMD_KEY_DELETE_NO_CONFIRM);
  QM_STEP(s.box, s.Shows({"b.txt"}), "a.txt goes to the trash unasked" << DescribeRows(s.main));
  QM_STEP(s.box, WaitUntil([&] { return Entries(s.trash).size() == 2; }, kStepLimit),
          "its entry" << Describe(Entries(s.trash)));
  PostCommand(s.main, CMD_RECYCLE_EMPTY);
  seen.clear();
  QM_STEP(s.box, s.Answer("確認", "ごみ箱を空にします。よろしいですか？", "はい", &seen),
          "question of emptying: " << seen);
  QM_STEP(s.box, WaitUntil([&] { return GetFileAttributesA(s.trash.c_str()) == INVALID_FILE_ATTRIBUTES; },
                           kStepLimit), "the trash drive folder is gone");
  PostCommand(s.main, CMD_RECYCLE_EMPTY);
  Sleep(1000);
  EXPECT_TRUE(DialogsOf(ProcessOf(s.main)).empty()) << "an empty trash asks nothing" << DescribeDialogs(0);

  // Opening the bin of M: shows its trash drive folder, made again, in a tab. The folder lies on
  // Z:, so the window of Z: takes it, as any folder of another drive.
  PostCommand(s.main, CMD_RECYCLE_OPEN);
  HWND z = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(s.box, z != nullptr, "the window of Z:");
  QM_STEP(s.box, WaitUntil([&] { return WindowTitle(AddressEditOf(z)) == s.trash; }, kStepLimit),
          "it shows the trash drive folder: " << WindowTitle(AddressEditOf(z)));
  EXPECT_EQ(Entries(s.trash), std::vector<std::string>{});
  CloseDriveWindow(s.box, z);

  CloseDriveWindow(s.box, s.main);
  RemoveTree(kFolder);
}

// On a hard disk the program's trash is never used. This Wine prefix has no recycle bin
// settings, so the system recycles nothing: the question says the file goes for good, and it does.
TEST(DeleteTrash, AHardDiskDeletesWithoutTheTrash) {
  Sandbox box("delete_hard_disk");
  const std::string data = PrepareDriveWindow(box, "");
  const std::string folder = box.MakeDir("files");
  ASSERT_EQ(GetDriveTypeA("Z:\\"), static_cast<UINT>(DRIVE_FIXED));
  WriteBytes(folder + "\\a.txt", "alpha");
  WriteBytes(folder + "\\b.txt", "bravo");
  HWND main = StartShowing(box, Quoted(folder));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, NamesBecome(main, {"a.txt", "b.txt"}), "rows" << DescribeRows(main));
  QM_STEP(box, ListSelectRows(ShownList(main), {0}), "select a.txt");
  PostCommand(main, CMD_DELETE);
  HWND q = WaitDialog(Ansi("ファイルの削除の確認"), kStepLimit);
  QM_STEP(box, q != nullptr, "the question" << DescribeDialogs(0));
  std::string seen;
  for (const auto& t : DialogTexts(q)) seen += Utf8(t);
  EXPECT_EQ(seen, "'a.txt' を削除してもよろしいですか？");
  PressButton(q, Ansi("はい"));
  QM_STEP(box, NamesBecome(main, {"b.txt"}), "a.txt goes" << DescribeRows(main));
  EXPECT_EQ(GetFileAttributesA((data + "\\Trash").c_str()), INVALID_FILE_ATTRIBUTES)
      << "no trash folder for a hard disk";
  CloseDriveWindow(box, main);
}

}  // namespace
