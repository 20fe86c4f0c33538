// Renaming the way a user does: F2 on a row, typing the new name, Enter; a refused name and its
// message; a folder renamed under tabs that show it and a folder inside it; the rename dialog
// when it is chosen in the settings.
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

constexpr unsigned kFlagRenameDialog = 0x10000000;

bool OnDisk(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

int RowOf(HWND list, const std::string& name) {
  const Names names = NamesOf(list);
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// A click on the row's icon (not its label, where a second click would start an edit of the
// list's own) makes it the one selected and focused row.
bool ClickRow(HWND list, const std::string& name) {
  const int row = RowOf(list, name);
  RECT r{};
  if (row < 0 || !ListRowRect(list, row, &r, LVIR_ICON)) return false;
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(list, &p);
  MouseClick(p, false);
  return WaitUntil([&] { return ListFocusedRow(list) == row && ListSelectedRows(list) == std::vector<int>{row}; },
                   kStepLimit);
}

// The list's own edit control of a label edit.
HWND LabelEdit(HWND list) {
  HWND edit = nullptr;
  WaitUntil([&] {
    edit = FirstChild(list, "Edit");
    return edit && IsWindowVisible(edit);
  }, kStepLimit);
  return edit;
}

// F2, the new name typed over the selected old one, Enter.
bool RenameByKeys(HWND list, const std::string& from, const std::wstring& to) {
  if (!ClickRow(list, from)) return false;
  PressKey(VK_F2);
  if (!LabelEdit(list)) return false;
  TypeText(to);
  PressKey(VK_RETURN);
  return true;
}

std::string AddressText(HWND main) {
  char text[600] = {};
  SendMessageA(AddressEditOf(main), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

bool ClickTab(HWND main, int index) {
  POINT p{};
  if (!TabItemCentre(TabRowOf(main), index, &p)) return false;
  return MouseClick(p, false);
}

TEST(Rename, LabelEditByKeysRenamesOnDiskAndInTheList) {
  Sandbox box("rename_label");
  const std::string folder = box.MakeDir("files");
  WriteBytes(folder + "\\alpha.txt", "a");
  WriteBytes(folder + "\\beta.txt", "b");
  PrepareDriveWindow(box, "");
  HWND main = StartShowing(box, Quoted(folder));
  QM_STEP(box, main, "the window shows");
  QM_STEP(box, NamesBecome(main, {"alpha.txt", "beta.txt"}), "the files are listed:" << DescribeRows(main));
  HWND list = ShownList(main);

  QM_STEP(box, RenameByKeys(list, "alpha.txt", L"gamma.txt"), "F2 opens the label edit");
  QM_STEP(box, NamesBecome(main, {"gamma.txt", "beta.txt"}), "the row shows the new name:" << DescribeRows(main));
  EXPECT_TRUE(OnDisk(folder + "\\gamma.txt"));
  EXPECT_FALSE(OnDisk(folder + "\\alpha.txt"));

  // A name with "?" is refused with the message that lists the forbidden characters.
  QM_STEP(box, RenameByKeys(list, "beta.txt", L"be?ta.txt"), "F2 on beta.txt");
  HWND message = WaitDialog(Ansi("エラー:513：10"), kStepLimit);
  QM_STEP(box, message, "the message of the bad name shows");
  std::string shown;
  for (const std::string& t : DialogTexts(message)) shown += Utf8(t);
  EXPECT_NE(shown.find("ファイル名の変更に失敗しました。"), std::string::npos) << shown;
  EXPECT_NE(shown.find("ファイル名に次の文字・文字列は使えません。"), std::string::npos) << shown;
  EXPECT_NE(shown.find("CON AUX NUL PRN COM1～9 LPT1～9 CLOCK$"), std::string::npos) << shown;
  PressButton(message, "OK");
  QM_STEP(box, WaitGone(message, kStepLimit), "the message closes");
  QM_STEP(box, NamesBecome(main, {"gamma.txt", "beta.txt"}), "the old name stays:" << DescribeRows(main));
  EXPECT_TRUE(OnDisk(folder + "\\beta.txt"));

  // A Japanese name whose characters end in the byte of a backslash (表, ソ) comes out whole.
  QM_STEP(box, RenameByKeys(list, "beta.txt", L"予定表ソ.txt"), "F2 on beta.txt again");
  QM_STEP(box, NamesBecome(main, {"gamma.txt", Ansi("予定表ソ.txt")}), "the Japanese name shows:" << DescribeRows(main));
  EXPECT_TRUE(OnDisk(folder + "\\" + Ansi("予定表ソ.txt")));

  // Escape leaves the name as it was, whatever was typed.
  QM_STEP(box, ClickRow(list, "gamma.txt"), "gamma.txt selected");
  PressKey(VK_F2);
  QM_STEP(box, LabelEdit(list), "the label edit opens");
  TypeText(L"never.txt");
  PressKey(VK_ESCAPE);
  Sleep(300);
  EXPECT_TRUE(OnDisk(folder + "\\gamma.txt"));
  EXPECT_FALSE(OnDisk(folder + "\\never.txt"));
  CloseDriveWindow(box, main);
}

// In Unicode mode the list and its edit work in UTF-16: an item whose name has no Shift_JIS form
// (the list shows it by the name the listing gives such items) is renamed through its UTF-16 path. (What is typed passes the program's ANSI message loop, so
// the new name is one the code page can spell; a character it cannot spell arrives as "?", which
// the name check refuses.)
TEST(Rename, LabelEditInUnicodeMode) {
  Sandbox box("rename_unicode");
  const std::string folder = box.MakeDir("files");
  const std::wstring wide_folder(folder.begin(), folder.end());
  const std::wstring old_name = L"caf\u00e9\uD55C.txt";  // café한: no Shift_JIS form
  HANDLE h = CreateFileW((wide_folder + L"\\" + old_name).c_str(), GENERIC_WRITE, 0, nullptr,
                         CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  PrepareDriveWindow(box, "Flag5=1\r\n");
  HWND main = StartShowing(box, Quoted(folder));
  QM_STEP(box, main, "the window shows");
  HWND list = nullptr;
  QM_STEP(box, WaitUntil([&] { return (list = ShownList(main)) && NamesOf(list).size() == 1; }, kStepLimit),
          "the file is listed:" << DescribeRows(main));
  QM_STEP(box, IsWindowUnicode(list) != 0, "the list is a UTF-16 control");
  const std::wstring new_name = L"\u8868\u30BD\u540D.txt";  // 表ソ名.txt
  QM_STEP(box, RenameByKeys(list, NamesOf(list)[0], new_name), "F2 opens the label edit");
  QM_STEP(box, WaitUntil([&] {
            return GetFileAttributesW((wide_folder + L"\\" + new_name).c_str()) !=
                   INVALID_FILE_ATTRIBUTES;
          }, kStepLimit),
          "the file has the new name on disk");
  EXPECT_EQ(GetFileAttributesW((wide_folder + L"\\" + old_name).c_str()), INVALID_FILE_ATTRIBUTES);
  QM_STEP(box, WaitUntil([&] { return ListViewRowsWide(list)[0][0] == new_name; }, kStepLimit),
          "the row shows the new name");
  CloseDriveWindow(box, main);
}

// The exact spelling the disk has for a name (the file system finds it whatever the case).
std::string DiskSpelling(const std::string& path) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(path.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  FindClose(h);
  return found.cFileName;
}

TEST(Rename, CaseConversionsOfTheSelectedNames) {
  Sandbox box("rename_case");
  const std::string folder = box.MakeDir("files");
  // ャ is 0x83 0x61: its trail byte is a lower-case "a" that must not be made upper case.
  const std::string kana = Ansi("ャa表.txt");
  WriteBytes(folder + "\\Mixed.Txt", "m");
  WriteBytes(folder + "\\" + kana, "k");
  PrepareDriveWindow(box, "");
  HWND main = StartShowing(box, Quoted(folder));
  QM_STEP(box, main, "the window shows");
  QM_STEP(box, NamesBecome(main, {"Mixed.Txt", kana}), "both files listed:" << DescribeRows(main));
  HWND list = ShownList(main);
  QM_STEP(box, ListSelectRows(list, {0, 1}), "both rows selected");
  PostCommand(main, 32870);  // 大文字に変換
  const std::string upper_kana = Ansi("ャA表.TXT");
  QM_STEP(box, NamesBecome(main, {"MIXED.TXT", upper_kana}), "upper case in the list:" << DescribeRows(main));
  EXPECT_EQ(DiskSpelling(folder + "\\mixed.txt"), "MIXED.TXT");
  EXPECT_EQ(Utf8(DiskSpelling(folder + "\\" + kana)), "ャA表.TXT");
  // Ctrl+. is the key of 小文字に変換.
  QM_STEP(box, ClickRow(list, "MIXED.TXT"), "one row clicked");
  PressKeyCode(0x400 | 190);
  QM_STEP(box, NamesBecome(main, {"mixed.txt", upper_kana}), "lower case for the selected row:" << DescribeRows(main));
  EXPECT_EQ(DiskSpelling(folder + "\\MIXED.TXT"), "mixed.txt");
  EXPECT_EQ(ReadBytes(folder + "\\mixed.txt"), "m") << "the same file under its new spelling";
  CloseDriveWindow(box, main);
}

TEST(Rename, RenamedFolderKeepsItsTabsWithTheNewPath) {
  Sandbox box("rename_folder");
  const std::string root = box.MakeDir("top");
  const std::string dir = box.MakeDir("top\\dir");
  const std::string sub = box.MakeDir("top\\dir\\sub");
  WriteBytes(sub + "\\inside.txt", "x");
  WriteBytes(dir + "\\in_dir.txt", "y");
  PrepareDriveWindow(box, "");
  HWND main = StartShowing(box, Quoted(root) + " " + Quoted(dir) + " " + Quoted(sub));
  QM_STEP(box, main, "the window shows");
  HWND tabs = TabRowOf(main);
  QM_STEP(box, WaitUntil([&] { return TabItemCount(tabs) == 3; }, kStartLimit), "three tabs");
  QM_STEP(box, ClickTab(main, 0), "the first tab");
  QM_STEP(box, NamesBecome(main, {"dir"}), "the top folder is shown:" << DescribeRows(main));
  HWND list = ShownList(main);
  // Another tab made current by a command while a label edit runs ends the edit without a
  // rename. (A click elsewhere takes the focus first, and losing the focus ends an edit with
  // its text, as the list control does.)
  QM_STEP(box, ClickRow(list, "dir"), "the folder row selected");
  PressKey(VK_F2);
  QM_STEP(box, LabelEdit(list), "the label edit opens");
  TypeText(L"never");
  QM_STEP(box, PostCommand(main, CMD_TAB_NEXT), "the next tab during the edit");
  QM_STEP(box, WaitUntil([&] { return AddressText(main) == dir; }, kStepLimit), "the second tab is current");
  Sleep(300);
  EXPECT_TRUE(OnDisk(dir)) << "the edit was cancelled";
  EXPECT_FALSE(OnDisk(root + "\\never"));
  QM_STEP(box, ClickTab(main, 0), "back to the first tab");
  QM_STEP(box, NamesBecome(main, {"dir"}), "the top folder is shown again:" << DescribeRows(main));
  list = ShownList(main);
  QM_STEP(box, RenameByKeys(list, "dir", L"moved"), "F2 on the folder");
  QM_STEP(box, NamesBecome(main, {"moved"}), "the folder row is renamed:" << DescribeRows(main));
  const std::string moved = root + "\\moved";
  EXPECT_TRUE(OnDisk(moved + "\\sub\\inside.txt"));
  EXPECT_FALSE(OnDisk(dir));
  QM_STEP(box, TabItemCount(tabs) == 3, "every tab stays open");

  // Each tab now shows its folder under the new name, and follows changes there.
  const std::vector<std::pair<std::string, Names>> expected = {
      {moved, {"in_dir.txt", "sub"}}, {moved + "\\sub", {"inside.txt"}}};
  for (size_t i = 0; i < expected.size(); ++i) {
    QM_STEP(box, ClickTab(main, static_cast<int>(i) + 1), "tab " << i + 1);
    QM_STEP(box, WaitUntil([&] { return AddressText(main) == expected[i].first; }, kStepLimit),
            "the address bar shows the new path: " << AddressText(main));
    HWND shown = ShownList(main);
    Names rows = NamesOf(shown);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, expected[i].second) << "tab " << i + 1;
  }
  WriteBytes(moved + "\\sub\\later.txt", "z");
  QM_STEP(box, WaitUntil([&] {
            Names rows = NamesOf(ShownList(main));
            return std::find(rows.begin(), rows.end(), "later.txt") != rows.end();
          }, 10000),
          "a file made in the renamed folder shows in its tab:" << DescribeRows(main));
  const TabRow row = TabItems(tabs);
  EXPECT_NE(std::find(row.items.begin(), row.items.end(), "moved"), row.items.end())
      << "the tab of the renamed folder shows its new name";
  CloseDriveWindow(box, main);
}

TEST(Rename, DialogWhenChosenMovesDotPartsAndRenames) {
  Sandbox box("rename_dialog");
  const std::string folder = box.MakeDir("files");
  WriteBytes(folder + "\\x.tar.gz", "a");
  PrepareDriveWindow(box, "Flag=" + std::to_string(kFlagDefault | kFlagRenameDialog) + "\r\n");
  HWND main = StartShowing(box, Quoted(folder));
  QM_STEP(box, main, "the window shows");
  QM_STEP(box, NamesBecome(main, {"x.tar.gz"}), "the file is listed:" << DescribeRows(main));
  HWND list = ShownList(main);
  QM_STEP(box, ClickRow(list, "x.tar.gz"), "the row is selected");
  PressKey(VK_F2);
  HWND dialog = WaitDialog(Ansi("名前の変更"), kStepLimit);
  QM_STEP(box, dialog, "F2 opens the rename dialog");
  EXPECT_FALSE(FirstChild(list, "Edit") && IsWindowVisible(FirstChild(list, "Edit")))
      << "no label edit runs beside the dialog";
  auto field = [&](int index) {
    const std::vector<HWND> edits = ChildrenByClass(dialog, "Edit");
    return index < static_cast<int>(edits.size()) ? WindowTitle(edits[index]) : std::string("?");
  };
  EXPECT_EQ(field(0), "x.tar");
  EXPECT_EQ(field(1), "gz");
  QM_STEP(box, PressButton(dialog, "&R>>"), "the right button is there");
  QM_STEP(box, WaitUntil([&] { return field(0) == "x" && field(1) == "tar.gz"; }, kStepLimit),
          "the name's dot part moved to the extension: " << field(0) << " / " << field(1));
  QM_STEP(box, PressButton(dialog, "<<&L"), "the left button is there");
  QM_STEP(box, WaitUntil([&] { return field(0) == "x.tar" && field(1) == "gz"; }, kStepLimit),
          "and back: " << field(0) << " / " << field(1));

  RECT before{};
  GetWindowRect(dialog, &before);
  // The name field still has the focus; Home and Shift+End select its text, typing replaces it.
  PressKey(VK_HOME);
  PressKeyCode(0x200 | VK_END);
  const std::wstring long_name =
      L"令和六年度第三四半期営業報告書最終版の修正案ソフトウェア開発部予定表と議事録のまとめ";
  TypeText(long_name);
  RECT after{};
  QM_STEP(box, WaitUntil([&] {
            GetWindowRect(dialog, &after);
            return after.right - after.left > before.right - before.left;
          }, kStepLimit),
          "the dialog grows with the long name");
  Sleep(300);
  Screenshot(box.root() + "\\rename_dialog.png");
  PressKey(VK_RETURN);
  QM_STEP(box, WaitGone(dialog, kStepLimit), "OK closes the dialog");
  const std::string renamed = Ansi(std::string(
      "令和六年度第三四半期営業報告書最終版の修正案ソフトウェア開発部予定表と議事録のまとめ.gz"));
  QM_STEP(box, NamesBecome(main, {renamed}), "the row shows the new name:" << DescribeRows(main));
  EXPECT_TRUE(OnDisk(folder + "\\" + renamed));
  CloseDriveWindow(box, main);
}

}  // namespace
