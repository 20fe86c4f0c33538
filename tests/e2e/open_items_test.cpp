// Opening items in the running program with the real keyboard and mouse: folders open in a new
// or the current tab, files start the program of their own association with the quoted path or
// the shell's association, and the execution protection refuses what its settings forbid with
// its error number, while the program's own folder always runs. Recorder copies stand in for
// the editor and the programs run; their logs say what started with which command line.
#include <string>
#include <vector>

#include "core/messages.h"
#include "tab_window_support.h"
#include "tests/file_bytes.h"

namespace {

using namespace qmt;

std::string RecorderPath() {
  std::string qm = WinPath(std::getenv("QM_EXE") ? std::getenv("QM_EXE") : "");
  return qm.substr(0, qm.find_last_of('\\') + 1) + "qmrec.exe";
}

// A copy of the recorder under `path`; its log is path + ".log".
bool PlaceRecorder(const std::string& path) {
  DeleteFileA((path + ".log").c_str());
  return CopyFileA(RecorderPath().c_str(), path.c_str(), FALSE) != 0;
}

std::string LogOf(const std::string& recorder) {
  const std::string bytes = qmtest::ReadBytes(recorder + ".log");
  return bytes == "(missing)" ? std::string() : bytes;
}

bool LogHas(const std::string& recorder, const std::string& text, DWORD limit = kStepLimit) {
  return WaitUntil([&] { return LogOf(recorder).find(text) != std::string::npos; }, limit);
}

int RowOf(HWND list, const std::string& name) {
  const auto rows = ListViewRows(list);
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].empty() && rows[i][0] == name) return static_cast<int>(i);
  return -1;
}

POINT RowPoint(HWND list, int row) {
  RECT rc{};
  ListRowRect(list, row, &rc, LVIR_LABEL);
  POINT p{rc.left + 8, (rc.top + rc.bottom) / 2};
  ClientToScreen(list, &p);
  return p;
}

// Clicks the row (which selects it and gives the list the keyboard) and presses Enter.
bool EnterOn(HWND list, const std::string& name) {
  const int row = RowOf(list, name);
  if (row < 0) return false;
  Sleep(GetDoubleClickTime() + 50);  // never a double click with the click before
  if (!MouseClick(RowPoint(list, row), false)) return false;
  if (!WaitUntil([&] { return ListSelectedRows(list) == std::vector<int>{row}; }, kStepLimit))
    return false;
  return PressKey(VK_RETURN);
}

// Two clicks on the row within the double-click time.
bool DoubleClickOn(HWND list, const std::string& name) {
  const int row = RowOf(list, name);
  if (row < 0) return false;
  Sleep(GetDoubleClickTime() + 50);
  const POINT p = RowPoint(list, row);
  return MouseClick(p, false) && MouseClick(p, false);
}

// A click on a tab of the row makes it current.
bool ClickTab(const Running& r, int index) {
  POINT p{};
  if (!TabItemCentre(r.row, index, &p)) return false;
  Sleep(GetDoubleClickTime() + 50);
  if (!MouseClick(p, false)) return false;
  return WaitUntil([&] { return TabItems(r.row).selected == index; }, kStepLimit);
}

// The error box of the protection: its title, its texts; closed with OK.
struct Refusal {
  bool shown = false;
  std::string texts;
};
Refusal TakeRefusal(int number) {
  Refusal r;
  HWND box = WaitDialog(Ansi("エラー:" + std::to_string(number) + "：102"), kStepLimit);
  if (!box) return r;
  r.shown = true;
  for (const std::string& t : DialogTexts(box)) r.texts += t + "|";
  PressButton(box, "OK");
  WaitGone(box, kStepLimit);
  return r;
}

TEST(OpenItems, EnterOpensFoldersAndFilesByTheirAssociation) {
  Sandbox box("open_items");
  const std::string tools = box.MakeDir("tools");
  const std::string editor = tools + "\\editor.exe";
  const std::string shell_editor = tools + "\\shelled.exe";
  ASSERT_TRUE(PlaceRecorder(editor) && PlaceRecorder(shell_editor));
  PrepareDriveWindow(box, "Flag=" + std::to_string(kFlagDefault) + "\r\n[ExApplication]\r\ntxt=" +
                              Ansi("編集") + "/" + editor + "/-r $f -q\r\n");
  const std::string a = box.MakeDir("a");
  box.MakeDir("a\\sub");
  box.MakeDir("a\\sub\\deeper");
  box.MakeDir("a\\other\\inner");
  MakeFile(a + "\\my note.txt", 5);
  MakeFile(a + "\\plain.txt", 5);
  MakeFile(a + "\\readme.doc", 5);  // plain text under a Word name
  Running r = StartWith(box, Quoted(a), 1);
  QM_STEP(box, r.main && TabsAre(r.row, {"a"}, 0), "one tab: " << Describe(r.row));
  QM_STEP(box, NamesBecome(r.main, {"other", "sub", "my note.txt", "plain.txt", "readme.doc"}),
          DescribeRows(r.main));

  // Enter on a folder: a new tab by default.
  QM_STEP(box, EnterOn(ShownList(r.main), "sub"), "Enter on sub");
  QM_STEP(box, TabsAre(r.row, {"a", "sub"}, 1), "sub opens in a new tab: " << Describe(r.row));
  QM_STEP(box, NamesBecome(r.main, {"deeper"}), DescribeRows(r.main));
  // Flag 0x4: the current tab goes there.
  SendMessageA(r.main, qm::UM_SET_FLAG, 0, kFlagDefault | kSameTab);
  QM_STEP(box, EnterOn(ShownList(r.main), "deeper"), "Enter on deeper");
  QM_STEP(box, TabsAre(r.row, {"a", "deeper"}, 1), "the same tab moves: " << Describe(r.row));
  SendMessageA(r.main, qm::UM_SET_FLAG, 0, kFlagDefault);

  // A .txt file: the own association with the path in quotes in place of $f.
  QM_STEP(box, ClickTab(r, 0) && TabsAre(r.row, {"a", "deeper"}, 0),
          "back on a: " << Describe(r.row));
  QM_STEP(box, NamesBecome(r.main, {"other", "sub", "my note.txt", "plain.txt", "readme.doc"}),
          DescribeRows(r.main));
  QM_STEP(box, EnterOn(ShownList(r.main), "my note.txt"), "Enter on my note.txt");
  QM_STEP(box, LogHas(editor, "-r \"" + a + "\\my note.txt\" -q"),
          "the editor starts with the quoted path: " << LogOf(editor));
  // Started in its own folder.
  EXPECT_NE(LogOf(editor).find("start\t" + tools + "\t"), std::string::npos) << LogOf(editor);

  // "標準の関連付けで実行" (Flag 0x10): the shell's association of .txt runs instead.
  HKEY key = nullptr;
  char old_class[256] = {};
  LONG old_size = sizeof old_class;
  const bool had_class = RegQueryValueA(HKEY_CLASSES_ROOT, ".txt", old_class, &old_size) == 0;
  RegSetValueA(HKEY_CLASSES_ROOT, ".txt", REG_SZ, "qmtest.txtfile", 0);
  const std::string command = "\"" + shell_editor + "\" \"%1\"";
  RegSetValueA(HKEY_CLASSES_ROOT, "qmtest.txtfile\\shell\\open\\command", REG_SZ, command.c_str(),
               0);
  SendMessageA(r.main, qm::UM_SET_FLAG, 0, kFlagDefault | 0x10);
  QM_STEP(box, EnterOn(ShownList(r.main), "plain.txt"), "Enter on plain.txt");
  const bool shelled = LogHas(shell_editor, a + "\\plain.txt");
  // A .doc that is plain text goes to the program of .txt files, its path quoted.
  const bool doc_as_text =
      EnterOn(ShownList(r.main), "readme.doc") && LogHas(shell_editor, "\"" + a + "\\readme.doc\"");
  Sleep(300);
  const std::string own_log = LogOf(editor);
  // Put the prefix's association back before any check can end the test.
  if (had_class)
    RegSetValueA(HKEY_CLASSES_ROOT, ".txt", REG_SZ, old_class, 0);
  else
    RegDeleteKeyA(HKEY_CLASSES_ROOT, ".txt");
  if (RegOpenKeyA(HKEY_CLASSES_ROOT, "qmtest.txtfile\\shell\\open", &key) == 0) {
    RegDeleteKeyA(key, "command");
    RegCloseKey(key);
  }
  RegDeleteKeyA(HKEY_CLASSES_ROOT, "qmtest.txtfile\\shell\\open");
  RegDeleteKeyA(HKEY_CLASSES_ROOT, "qmtest.txtfile\\shell");
  RegDeleteKeyA(HKEY_CLASSES_ROOT, "qmtest.txtfile");
  QM_STEP(box, shelled, "the shell's association starts: " << LogOf(shell_editor));
  EXPECT_TRUE(doc_as_text) << "readme.doc opens as text: " << LogOf(shell_editor);
  EXPECT_EQ(own_log.find("plain.txt"), std::string::npos) << "not the own association";

  // A double click on a folder: a new tab by default, the same tab with Flag 0x4.
  SendMessageA(r.main, qm::UM_SET_FLAG, 0, kFlagDefault);
  QM_STEP(box, DoubleClickOn(ShownList(r.main), "other"), "a double click on other");
  QM_STEP(box, TabsAre(r.row, {"a", "other", "deeper"}, 1),
          "a new tab beside a: " << Describe(r.row));
  QM_STEP(box, NamesBecome(r.main, {"inner"}), DescribeRows(r.main));
  SendMessageA(r.main, qm::UM_SET_FLAG, 0, kFlagDefault | kSameTab);
  QM_STEP(box, DoubleClickOn(ShownList(r.main), "inner"), "a double click on inner");
  QM_STEP(box, TabsAre(r.row, {"a", "inner", "deeper"}, 1), "the same tab: " << Describe(r.row));

  PostMessageA(r.main, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(r.main, kStepLimit), "the window closes");
}

TEST(OpenItems, ProtectionRefusesWithItsNumberOrAllows) {
  Sandbox box("open_protect");
  const std::string bad = box.MakeDir("bad");
  const std::string good = box.MakeDir("good");
  // The programs that may run are recorders; those that must not are recorders too, so that
  // a start by mistake shows in their logs.
  const std::vector<std::string> forbidden = {bad + "\\a.exe", bad + "\\B.EXE",
                                              bad + "\\doc.txt.exe"};
  for (const std::string& f : forbidden) ASSERT_TRUE(PlaceRecorder(f));
  ASSERT_TRUE(PlaceRecorder(good + "\\ok.exe"));
  ASSERT_TRUE(PlaceRecorder(box.program_dir() + "\\own.exe"));
  MakeFile(bad + "\\readme.txt", 3);
  const std::string editor = good + "\\editor.exe";
  ASSERT_TRUE(PlaceRecorder(editor));
  // Forbidden inside bad and inside the program's own folder (which runs all the same).
  PrepareDriveWindow(box,
                     "Flag=" + std::to_string(kFlagDefault) +
                         "\r\nFlag6=32768\r\n"
                         "[ExApplication]\r\ntxt=Edit/" +
                         editor +
                         "/$f\r\n"
                         "[EXEProtect]\r\nEPMask=EXE|COM|BAT|CMD|VBS|JS|WSF|LNK|URL|PIF|SCR\r\n"
                         "EPPathCount=2\r\nEPPath0=" +
                         bad + "\r\nEPPath1=" + box.program_dir() + "\r\n");
  Running r = StartWith(box, Quoted(bad) + " " + Quoted(good) + " " + Quoted(box.program_dir()), 3);
  QM_STEP(box, r.main && TabItems(r.row).items.size() == 3, "three tabs: " << Describe(r.row));
  QM_STEP(box, ClickTab(r, 0) && TabsAre(r.row, {"bad", "good", "prog"}, 0), Describe(r.row));
  QM_STEP(box, NamesBecome(r.main, {"a.exe", "B.EXE", "doc.txt.exe", "readme.txt"}),
          DescribeRows(r.main));

  for (const char* name : {"a.exe", "B.EXE", "doc.txt.exe"}) {
    QM_STEP(box, EnterOn(ShownList(r.main), name), "Enter on " << name);
    const Refusal refusal = TakeRefusal(519);
    QM_STEP(box, refusal.shown, name << " is refused with 519" << DescribeDialogs(0));
    EXPECT_NE(refusal.texts.find(Ansi("ファイルの実行を中止しました。")), std::string::npos)
        << Utf8(refusal.texts);
    EXPECT_NE(refusal.texts.find("\"" + bad + "\""), std::string::npos) << Utf8(refusal.texts);
  }
  // A text file in the forbidden folder opens (with its own association).
  QM_STEP(box, EnterOn(ShownList(r.main), "readme.txt"), "Enter on readme.txt");
  QM_STEP(box, LogHas(editor, bad + "\\readme.txt"), "readme.txt opens: " << LogOf(editor));

  // Outside the folder the program runs; in the program's own folder too.
  QM_STEP(box, ClickTab(r, 1) && TabsAre(r.row, {"bad", "good", "prog"}, 1), Describe(r.row));
  QM_STEP(box, EnterOn(ShownList(r.main), "ok.exe"), "Enter on ok.exe");
  QM_STEP(box, LogHas(good + "\\ok.exe", "start\t"), "ok.exe runs");
  QM_STEP(box, ClickTab(r, 2) && TabsAre(r.row, {"bad", "good", "prog"}, 2), Describe(r.row));
  QM_STEP(box, WaitUntil([&] { return RowOf(ShownList(r.main), "own.exe") >= 0; }, kStepLimit),
          DescribeRows(r.main));
  QM_STEP(box, EnterOn(ShownList(r.main), "own.exe"), "Enter on own.exe");
  QM_STEP(box, LogHas(box.program_dir() + "\\own.exe", "start\t"),
          "the program folder's own.exe runs");

  Sleep(500);
  for (const std::string& f : forbidden) EXPECT_EQ(LogOf(f), "") << f << " never started";
  PostMessageA(r.main, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(r.main, kStepLimit), "the window closes");
}

TEST(OpenItems, AllowedOnlyInsideTheFoldersRefusesWith527) {
  Sandbox box("open_allow");
  const std::string tools = box.MakeDir("Tools");
  const std::string toolsx = box.MakeDir("Toolsx");
  ASSERT_TRUE(PlaceRecorder(tools + "\\a.exe"));
  ASSERT_TRUE(PlaceRecorder(toolsx + "\\a.exe"));
  PrepareDriveWindow(box, "Flag=" + std::to_string(kFlagDefault) +
                              "\r\nFlag6=65536\r\n"
                              "[EXEProtect]\r\nEPMask=EXE|LNK\r\nEPPathCount=1\r\nEPPath0=" +
                              tools + "\r\n");
  Running r = StartWith(box, Quoted(toolsx) + " " + Quoted(tools), 2);
  QM_STEP(box, r.main && TabItems(r.row).items.size() == 2, Describe(r.row));
  // Tabs come in name order.
  QM_STEP(box, ClickTab(r, 1) && TabsAre(r.row, {"Tools", "Toolsx"}, 1), Describe(r.row));
  QM_STEP(box, NamesBecome(r.main, {"a.exe"}), DescribeRows(r.main));
  QM_STEP(box, EnterOn(ShownList(r.main), "a.exe"), "Enter on Toolsx\\a.exe");
  const Refusal refusal = TakeRefusal(527);
  QM_STEP(box, refusal.shown, "Toolsx\\a.exe is refused with 527");
  EXPECT_NE(refusal.texts.find(Ansi("指定フォルダ内以外での実行が禁止されています。")),
            std::string::npos)
      << Utf8(refusal.texts);
  QM_STEP(box, ClickTab(r, 0) && TabsAre(r.row, {"Tools", "Toolsx"}, 0), Describe(r.row));
  QM_STEP(box, NamesBecome(r.main, {"a.exe"}), DescribeRows(r.main));
  QM_STEP(box, EnterOn(ShownList(r.main), "a.exe"), "Enter on Tools\\a.exe");
  QM_STEP(box, LogHas(tools + "\\a.exe", "start\t"), "Tools\\a.exe runs");
  EXPECT_EQ(LogOf(toolsx + "\\a.exe"), "");
  PostMessageA(r.main, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(r.main, kStepLimit), "the window closes");
}

HWND WaitMenu(DWORD pid) {
  HWND menu = nullptr;
  WaitUntil(
      [&] {
        HWND w = nullptr;
        while ((w = FindWindowExA(nullptr, w, "#32768", nullptr)) != nullptr)
          if (IsWindowVisible(w) && ProcessOf(w) == pid) menu = w;
        return menu != nullptr;
      },
      kStepLimit);
  return menu;
}

TEST(OpenItems, AskMenuChoosesTheOwnAssociationOrNothing) {
  Sandbox box("open_ask");
  const std::string tools = box.MakeDir("tools");
  const std::string editor = tools + "\\editor.exe";
  ASSERT_TRUE(PlaceRecorder(editor));
  // "実行時に確認する" (Flag 0x20).
  PrepareDriveWindow(box, "Flag=" + std::to_string(kFlagDefault | 0x20) +
                              "\r\n[ExApplication]\r\ntxt=" + Ansi("テキストエディタで編集") + "/" +
                              editor + "/$f\r\n");
  const std::string a = box.MakeDir("a");
  MakeFile(a + "\\note.txt", 5);
  Running r = StartWith(box, Quoted(a), 1);
  QM_STEP(box, r.main && NamesBecome(r.main, {"note.txt"}), DescribeRows(r.main));
  const DWORD pid = ProcessOf(r.main);

  // Cancelled with Escape: nothing starts.
  QM_STEP(box, EnterOn(ShownList(r.main), "note.txt"), "Enter on note.txt");
  HWND menu = WaitMenu(pid);
  QM_STEP(box, menu != nullptr, "the association menu opens");
  Screenshot(box.root() + "\\ask_menu.png");
  PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  QM_STEP(box, WaitGone(menu, kStepLimit) || !IsWindowVisible(menu), "Escape closes it");
  Sleep(500);
  EXPECT_EQ(LogOf(editor), "");

  // Its first item, the entry's menu name, clicked with the mouse: the own association.
  QM_STEP(box, EnterOn(ShownList(r.main), "note.txt"), "Enter on note.txt again");
  menu = WaitMenu(pid);
  QM_STEP(box, menu != nullptr, "the association menu opens again");
  RECT rc{};
  GetWindowRect(menu, &rc);
  QM_STEP(box, MouseClick({rc.left + 30, rc.top + 10}, false), "a click on the first item");
  QM_STEP(box, LogHas(editor, "\"" + a + "\\note.txt\""), "the editor starts: " << LogOf(editor));

  PostMessageA(r.main, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(r.main, kStepLimit), "the window closes");
}

}  // namespace
