// Dates and attributes the way a user changes them: Ctrl+Y and Ctrl+R on the selection of the
// list, the dialogs filled in and confirmed, and what the lists, the files and the settings show
// afterwards.
#include <algorithm>
#include <string>
#include <vector>

#include "e2e_windows.h"

namespace {

using namespace qmt;

constexpr unsigned kCtrl = 0x400;
constexpr unsigned kFlagHideHidden = 0x800;
constexpr unsigned kFlagSetCreation = 0x200000;
constexpr unsigned kFlagSetWrite = 0x400000;
constexpr unsigned kFlagAttributesBelow = 0x2000000;

// Control ids of the two dialogs.
constexpr int kYear = 9601, kMonth = 9602, kDay = 9603, kHour = 9604, kMinute = 9605,
              kSecond = 9606, kCreationBox = 9607, kWriteBox = 9608;
constexpr int kArchiveBox = 9621, kReadOnlyBox = 9622, kHiddenBox = 9623, kSystemBox = 9624,
              kBelowBox = 9625;

Names Sorted(Names n) {
  std::sort(n.begin(), n.end());
  return n;
}

// The list among the tab lists (shown or not) whose rows are `names` in any order.
HWND ListShowing(HWND main, const Names& names) {
  for (HWND l : TabLists(main))
    if (Sorted(NamesOf(l)) == Sorted(names)) return l;
  return nullptr;
}

bool SelectNamed(HWND list, const std::string& name) {
  const Names rows = NamesOf(list);
  const auto it = std::find(rows.begin(), rows.end(), name);
  return it != rows.end() && ListSelectRows(list, {static_cast<int>(it - rows.begin())});
}

// Selects the row, types the key combination on the list and waits for the dialog it opens.
HWND DialogByKey(HWND main, HWND list, const std::string& row, unsigned key, const char* title) {
  FocusList(main);
  if (!SelectNamed(list, row) || !PressKeyCode(key)) return nullptr;
  return WaitDialog(Ansi(title), kStepLimit);
}

// The texts of a message box, joined.
std::string Said(HWND box) {
  std::string said;
  for (const auto& t : DialogTexts(box)) said += Utf8(t);
  return said;
}

std::string Text(HWND dialog, int id) {
  char text[64] = {};
  SendMessageA(GetDlgItem(dialog, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}
void SetText(HWND dialog, int id, const std::string& text) {
  SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
bool Checked(HWND dialog, int id) {
  return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
void SetCheck(HWND dialog, int id, bool on) {
  if (Checked(dialog, id) != on) SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

std::string DateField(HWND list, const std::string& name) {
  for (const auto& row : ListViewRows(list))
    if (row.size() > 3 && row[0] == name) return row[3];
  return "(no row)";
}

std::string LocalWriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA d{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return "(gone)";
  FILETIME local;
  SYSTEMTIME st;
  FileTimeToLocalFileTime(&d.ftLastWriteTime, &local);
  FileTimeToSystemTime(&local, &st);
  char text[32];
  wsprintfA(text, "%04d/%02d/%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
            st.wMinute, st.wSecond);
  return text;
}

TEST(Attributes, DatesAndAttributesOfTheSelectionByTheirKeys) {
  Sandbox box("attributes");
  // Hidden items are hidden; of the date boxes only "作成日時" is on.
  const std::string data = PrepareDriveWindow(
      box, "Flag=" + std::to_string(kFlagSetCreation | kFlagHideHidden) +
               "\r\nListStyle=LV_REPORT120200060100160070\r\n");
  const std::string dir = box.MakeDir("shown");
  const std::string tree = box.MakeDir("shown\\tree");
  const std::string sub = box.MakeDir("shown\\tree\\sub");
  MakeFile(dir + "\\a.txt", 3);
  MakeFile(dir + "\\b.txt", 3);
  MakeFile(tree + "\\x.txt", 3);
  MakeFile(sub + "\\y.txt", 3);
  MakeFile(sub + "\\z.txt", 3);

  // Two tabs: the folder, and a folder inside the tree that will be hidden.
  HWND main = StartShowing(box, Quoted(dir) + " " + Quoted(sub));
  QM_STEP(box, main != nullptr, "window");
  HWND list = nullptr, inner = nullptr;
  QM_STEP(box, WaitUntil([&] {
            list = ListShowing(main, {"a.txt", "b.txt", "tree"});
            inner = ListShowing(main, {"y.txt", "z.txt"});
            return list && inner;
          }, kStepLimit),
          "both tabs listed" << DescribeRows(main));

  // ---- Ctrl+Y on a.txt: 2024/02/30 12:00 with both boxes cleared.
  HWND dates = DialogByKey(main, list, "a.txt", kCtrl | 'Y', "日付の変更");
  QM_STEP(box, dates != nullptr, "Ctrl+Y on a.txt: the date dialog");
  EXPECT_TRUE(Checked(dates, kCreationBox));
  EXPECT_FALSE(Checked(dates, kWriteBox));
  // Preset with the file's own time.
  const std::string now = LocalWriteTime(dir + "\\a.txt");
  EXPECT_EQ(Text(dates, kYear) + "/" + Text(dates, kMonth) + "/" + Text(dates, kDay) + " " +
                Text(dates, kHour) + ":" + Text(dates, kMinute) + ":" + Text(dates, kSecond),
            now);
  SetText(dates, kYear, "2024");
  SetText(dates, kMonth, "2");
  SetText(dates, kDay, "30");
  SetText(dates, kHour, "12");
  SetText(dates, kMinute, "0");
  SetText(dates, kSecond, "0");
  SetCheck(dates, kCreationBox, false);
  // 適用 keeps the dialog: the fields show the corrected date, the write time box is on.
  QM_STEP(box, PressButton(dates, Ansi("適用")), "apply pressed");
  QM_STEP(box, WaitUntil([&] { return Text(dates, kDay) == "29"; }, kStepLimit),
          "the day shows corrected: " << Text(dates, kDay));
  EXPECT_EQ(Text(dates, kYear), "2024");
  EXPECT_EQ(Text(dates, kMonth), "02");
  EXPECT_EQ(Text(dates, kMinute), "00");
  EXPECT_TRUE(Checked(dates, kWriteBox)) << "neither box: the write time is set and its box on";
  EXPECT_FALSE(Checked(dates, kCreationBox));
  QM_STEP(box, PressButton(dates, "OK") && WaitGone(dates, kStepLimit), "OK closes");

  EXPECT_EQ(LocalWriteTime(dir + "\\a.txt"), "2024/02/29 12:00:00");
  EXPECT_NE(LocalWriteTime(dir + "\\b.txt"), "2024/02/29 12:00:00");
  // The row shows the new time at once (read from the list's date column).
  QM_STEP(box, WaitUntil([&] { return DateField(list, "a.txt") == "2024/02/29 12:00:00"; },
                         kStepLimit),
          "row date " << DateField(list, "a.txt"));
  // The boxes as they were closed are the settings now.
  EXPECT_EQ(IniValue(data + "\\qm.ini", "Config", "Flag"),
            std::to_string(kFlagSetWrite | kFlagHideHidden));

  // ---- A date no file can carry, then a file that went away while the dialog was open.
  dates = DialogByKey(main, list, "b.txt", kCtrl | 'Y', "日付の変更");
  QM_STEP(box, dates != nullptr, "Ctrl+Y on b.txt: the date dialog");
  const std::string b_before = LocalWriteTime(dir + "\\b.txt");
  SetText(dates, kYear, "30828");
  QM_STEP(box, PressButton(dates, "OK"), "OK pressed");
  HWND error = WaitDialog(Ansi("エラー:87：4"), kStepLimit);
  QM_STEP(box, error != nullptr, "the out-of-range report");
  EXPECT_NE(Said(error).find("30828/"), std::string::npos) << Said(error);
  QM_STEP(box, PressButton(error, "OK") && WaitGone(error, kStepLimit), "report closed");
  QM_STEP(box, IsWindowVisible(dates), "the date dialog stays for another date");
  EXPECT_EQ(LocalWriteTime(dir + "\\b.txt"), b_before) << "nothing was set";
  DeleteFileA((dir + "\\b.txt").c_str());
  SetText(dates, kYear, "2020");
  QM_STEP(box, PressButton(dates, "OK"), "OK pressed");
  error = WaitDialog(Ansi("エラー:2：1"), kStepLimit);
  QM_STEP(box, error != nullptr, "the report of the vanished file");
  EXPECT_NE(Said(error).find(Utf8(dir) + "\\b.txtの日時の更新に失敗しました。"), std::string::npos)
      << Said(error);
  QM_STEP(box, PressButton(error, "OK") && WaitGone(error, kStepLimit), "report closed");
  QM_STEP(box, WaitGone(dates, kStepLimit), "OK still closes the dialog");
  QM_STEP(box, WaitUntil([&] { return Sorted(NamesOf(list)) == Names{"a.txt", "tree"}; },
                         10000),
          "the vanished file leaves the list" << DescribeRows(main));

  // ---- Ctrl+R on the tree: read-only and hidden, into the subfolders.
  HWND attributes = DialogByKey(main, list, "tree", kCtrl | 'R', "属性の変更");
  QM_STEP(box, attributes != nullptr, "Ctrl+R on the tree: the attribute dialog");
  EXPECT_FALSE(Checked(attributes, kHiddenBox)) << "preset from the folder";
  EXPECT_FALSE(Checked(attributes, kBelowBox));
  SetCheck(attributes, kArchiveBox, false);
  SetCheck(attributes, kReadOnlyBox, true);
  SetCheck(attributes, kHiddenBox, true);
  SetCheck(attributes, kSystemBox, false);
  SetCheck(attributes, kBelowBox, true);
  QM_STEP(box, PressButton(attributes, "OK") && WaitGone(attributes, kStepLimit), "OK closes");

  for (const std::string& file : {tree + "\\x.txt", sub + "\\y.txt", sub + "\\z.txt"})
    EXPECT_EQ(GetFileAttributesA(file.c_str()) & 0x7u,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN))
        << file;
  // Wine keeps no read-only mark on folders; hidden it keeps.
  for (const std::string& folder : {tree, sub})
    EXPECT_TRUE(GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_HIDDEN) << folder;
  // The tree leaves the folder's list, and the tab inside it loses every row.
  QM_STEP(box, WaitUntil([&] { return Sorted(NamesOf(list)) == Names{"a.txt"}; },
                         kStepLimit),
          "tree row gone:" << DescribeRows(main));
  QM_STEP(box, WaitUntil([&] { return NamesOf(inner).empty(); }, kStepLimit),
          "rows of the hidden folder's tab: " << NamesOf(inner).size());
  EXPECT_EQ(IniValue(data + "\\qm.ini", "Config", "Flag"),
            std::to_string(kFlagSetWrite | kFlagHideHidden | kFlagAttributesBelow));

  // ---- Nothing selected: the folder itself gets the date.
  FocusList(main);
  QM_STEP(box, ListSelectRows(list, {}) && PressKeyCode(kCtrl | 'Y'), "Ctrl+Y with no selection");
  dates = WaitDialog(Ansi("日付の変更"), kStepLimit);
  QM_STEP(box, dates != nullptr, "the date dialog for the folder");
  EXPECT_EQ(Text(dates, kYear) + "/" + Text(dates, kMonth) + "/" + Text(dates, kDay) + " " +
                Text(dates, kHour) + ":" + Text(dates, kMinute) + ":" + Text(dates, kSecond),
            LocalWriteTime(dir))
      << "preset with the folder's own time";
  SetText(dates, kYear, "2019");
  SetText(dates, kMonth, "07");
  SetText(dates, kDay, "01");
  SetText(dates, kHour, "08");
  SetText(dates, kMinute, "30");
  SetText(dates, kSecond, "15");
  QM_STEP(box, PressButton(dates, "OK") && WaitGone(dates, kStepLimit), "OK closes");
  EXPECT_EQ(LocalWriteTime(dir), "2019/07/01 08:30:15");
  EXPECT_EQ(LocalWriteTime(dir + "\\a.txt"), "2024/02/29 12:00:00") << "the rows keep theirs";

  CloseDriveWindow(box, main);
  for (const std::string& file : {tree + "\\x.txt", sub + "\\y.txt", sub + "\\z.txt"})
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
