// The key settings dialog driven the way a user does: rows clicked, buttons clicked, the new key
// pressed on the keyboard into the key box. What it writes is read back byte by byte from the
// key file, and the binding is tried with a real key press after a restart and in a second
// drive window.
#include "e2e_windows.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/messages.h"
#include "resources/resource_ids.h"
#include "tests/default_bindings.h"

namespace {

using namespace qmt;

using qm::UM_LAST_KEY_COMMAND;
constexpr const char* kClassC = "QMClassWindowC";

constexpr uint32_t kRefresh = 32783;  // "最新の情報に更新", F5 by default
constexpr uint16_t kCtrlShiftK = 0x400 | 0x200 | 'K';

// A key file as its format lays it out: "QMKY", a count, then six bytes per binding.
struct KeyFileBytes {
  bool valid = false;
  std::vector<std::pair<uint32_t, uint16_t>> records;
};

KeyFileBytes ReadKeyFileBytes(const std::string& path) {
  KeyFileBytes out;
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return out;
  std::string bytes(1 << 16, '\0');
  DWORD got = 0;
  ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(f);
  bytes.resize(got);
  auto u8 = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
  if (bytes.size() < 8 || bytes.compare(0, 4, "QMKY") != 0) return out;
  const uint32_t n = u8(4) | u8(5) << 8 | u8(6) << 16 | u8(7) << 24;
  if (bytes.size() != 8 + 6ull * n) return out;
  for (uint32_t i = 0; i < n; ++i) {
    const size_t at = 8 + 6 * i;
    out.records.push_back({u8(at) | u8(at + 1) << 8 | u8(at + 2) << 16 | u8(at + 3) << 24,
                           static_cast<uint16_t>(u8(at + 4) | u8(at + 5) << 8)});
  }
  out.valid = true;
  return out;
}

std::vector<std::pair<uint32_t, uint16_t>> DefaultRecords() {
  std::vector<std::pair<uint32_t, uint16_t>> records;
  for (const auto& b : qmtest::kDefaultBindings)
    records.push_back({b.command, qmtest::KeyCodeOfText(b.keys)});
  return records;
}

// Presses the keys in order and lets them go in the opposite order.
bool PressCombination(std::initializer_list<WORD> keys) {
  std::vector<INPUT> in;
  for (WORD vk : keys) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
    in.push_back(i);
  }
  for (auto it = keys.end(); it != keys.begin();) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = *--it;
    i.ki.wScan = static_cast<WORD>(MapVirtualKeyA(*it, 0));
    i.ki.dwFlags = KEYEVENTF_KEYUP;
    in.push_back(i);
  }
  const bool ok = SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT)) == in.size();
  Sleep(100);
  return ok;
}

POINT CentreOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The window another start brings up may lie over the dialog: it comes to the front first.
void BringForward(HWND control) {
  HWND top = GetAncestor(control, GA_ROOT);
  if (top && GetForegroundWindow() != top) {
    SetForegroundWindow(top);
    Sleep(100);
  }
}

bool ClickControl(HWND w, bool right = false) {
  if (w) BringForward(w);
  const bool ok = w && MouseClick(CentreOf(w), right);
  Sleep(150);
  return ok;
}

std::string TextOf(HWND w) {
  char text[256] = {};
  SendMessageA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

// Reading the whole list costs a few hundred milliseconds, so a test reads it once where it
// looks at several rows.
using Rows = std::vector<std::vector<std::string>>;

// The row of the key list whose command column is `caption` (as listed, with its blank).
int RowOf(const Rows& rows, const std::string& caption) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].empty() && rows[i][0] == Ansi(" " + caption)) return static_cast<int>(i);
  return -1;
}
int RowOf(HWND list, const std::string& caption) { return RowOf(ListViewRows(list), caption); }

std::string KeyColumn(const Rows& rows, int row) {
  return row >= 0 && row < static_cast<int>(rows.size()) && rows[row].size() > 1
             ? Utf8(rows[row][1]) : "<none>";
}
std::string KeyColumn(HWND list, int row) { return KeyColumn(ListViewRows(list), row); }

// Clicks a row once (it must then be the only selected one) or twice in a row.
bool ClickRow(HWND list, int row, bool twice = false) {
  if (row < 0) return false;
  SendMessageA(list, LVM_ENSUREVISIBLE, row, FALSE);
  RECT r{};
  if (!ListRowRect(list, row, &r)) return false;
  POINT p{r.left + 20, (r.top + r.bottom) / 2};
  ClientToScreen(list, &p);
  BringForward(list);
  const bool ok = MouseClick(p, false) && (!twice || MouseClick(p, false));
  Sleep(200);
  return ok && (twice || ListSelectedRows(list) == std::vector<int>{row});
}

HWND OpenKeySettings(Sandbox& box, HWND main) {
  PostCommand(main, 32872);
  HWND dialog = WaitDialog(Ansi("ショートカットキー設定"), kStepLimit);
  if (!dialog) box.KeepScreenshot(CurrentTestName() + "_no_dialog");
  return dialog;
}

// Starts the program on a folder of the sandbox and opens the key settings in it.
HWND StartWithKeySettings(Sandbox& box, HWND* main) {
  *main = StartShowing(box, Quoted(box.MakeDir("shown")));
  if (!*main) return nullptr;
  SetForegroundWindow(*main);
  return OpenKeySettings(box, *main);
}

// Clicks the list's empty area (the keyboard goes to it) and presses the keys there.
bool PressInList(HWND main, std::initializer_list<WORD> keys) {
  HWND list = ShownList(main);
  RECT r{};
  GetWindowRect(list, &r);
  MouseClick({r.right - 30, r.bottom - 30}, false);
  Sleep(150);
  return PressCombination(keys);
}

class KeyDialog : public ::testing::Test {
 protected:
  static constexpr const char* kCRoot = "C:\\qm_e2e_key_dialog";
  void TearDown() override { RemoveTree(kCRoot); }
};

// Ctrl+Shift+K added to "最新の情報に更新" is written to QM.qmk by 適用, reaches a second
// drive window at once and still runs after a restart; 標準に戻す and 適用 delete the file
// again. (Wine gives no process another one's menus, so the menu texts are not read here.)
TEST_F(KeyDialog, ChangedBindingIsSavedSharedKeptAndUndoneByTheDefaults) {
  Sandbox box("key_dialog_binding");
  const std::string data = PrepareDriveWindow(box, "");
  const std::string key_file = data + "\\QM.qmk";
  const std::string dir = box.MakeDir("shown");
  MakeEmptyFile(dir + "\\a.txt");
  RemoveTree(kCRoot);
  CreateDirectoryA(kCRoot, nullptr);
  HWND main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "drive Z window");
  box.Start(Quoted(kCRoot));
  HWND other = WaitWindow(kClassC, "", kStartLimit);
  QM_STEP(box, other && WaitUntil([&] { return IsWindowVisible(other) != 0; }, kStartLimit),
          "drive C window");
  SetForegroundWindow(other);
  QM_STEP(box, PressInList(other, {VK_CONTROL, VK_SHIFT, 'K'}), "keys in the C window");
  EXPECT_EQ(SendMessageA(other, UM_LAST_KEY_COMMAND, 0, 0), 0) << "not bound yet";
  SetForegroundWindow(main);

  HWND dialog = OpenKeySettings(box, main);
  QM_STEP(box, dialog, "key settings open");
  HWND list = GetDlgItem(dialog, IDC_KEYS_LIST);
  HWND apply = GetDlgItem(dialog, IDC_KEYS_APPLY);
  const int row = RowOf(list, "最新の情報に更新");
  QM_STEP(box, row > 0, "the refresh row");
  EXPECT_EQ(KeyColumn(list, row), "F5");
  EXPECT_FALSE(IsWindowEnabled(apply)) << "nothing changed yet";
  QM_STEP(box, ClickRow(list, row), "row chosen");
  QM_STEP(box, ClickControl(GetDlgItem(dialog, IDC_KEYS_ASSIGN)), "設定・追加 clicked");
  HWND assign = WaitDialog(Ansi("キーの割り当て"), kStepLimit);
  QM_STEP(box, assign, "キーの割り当て opens");
  HWND key_box = GetDlgItem(assign, IDC_ASSIGN_BOX);
  QM_STEP(box, ClickControl(key_box), "key box clicked");
  QM_STEP(box, PressCombination({VK_CONTROL, VK_SHIFT, 'K'}), "keys pressed");
  EXPECT_EQ(TextOf(key_box), "Ctrl+Shift+K");
  QM_STEP(box, ClickControl(GetDlgItem(assign, IDC_ASSIGN_ADD)), "追加 clicked");
  QM_STEP(box, ClickControl(GetDlgItem(assign, IDOK)), "閉じる clicked");
  QM_STEP(box, WaitGone(assign, kStepLimit), "キーの割り当て closes");
  EXPECT_EQ(KeyColumn(list, row), "F5,Ctrl+Shift+K");
  EXPECT_TRUE(IsWindowEnabled(apply));
  EXPECT_FALSE(Exists(key_file)) << "nothing is written before 適用";

  QM_STEP(box, ClickControl(apply), "適用 clicked");
  QM_STEP(box, WaitUntil([&] { return ReadKeyFileBytes(key_file).valid; }, kStepLimit),
          "QM.qmk written");
  auto want = DefaultRecords();
  want.push_back({kRefresh, kCtrlShiftK});
  EXPECT_EQ(ReadKeyFileBytes(key_file).records, want);
  EXPECT_FALSE(IsWindowEnabled(apply)) << "applied";
  QM_STEP(box, ClickControl(GetDlgItem(dialog, IDOK)), "OK clicked");
  QM_STEP(box, WaitGone(dialog, kStepLimit), "dialog closes");

  // The other drive window reloaded the table: the key runs the command there.
  SetForegroundWindow(other);
  SendMessageA(other, UM_LAST_KEY_COMMAND, 0, 0);
  QM_STEP(box, PressInList(other, {VK_CONTROL, VK_SHIFT, 'K'}), "keys in the C window");
  EXPECT_EQ(SendMessageA(other, UM_LAST_KEY_COMMAND, 0, 0), static_cast<LRESULT>(kRefresh));
  CloseDriveWindow(box, other);

  // A new start reads the file.
  CloseDriveWindow(box, main);
  main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "drive Z window again");
  SetForegroundWindow(main);
  QM_STEP(box, PressInList(main, {VK_CONTROL, VK_SHIFT, 'K'}), "keys after the restart");
  EXPECT_EQ(SendMessageA(main, UM_LAST_KEY_COMMAND, 0, 0), static_cast<LRESULT>(kRefresh));

  dialog = OpenKeySettings(box, main);
  QM_STEP(box, dialog, "key settings open again");
  list = GetDlgItem(dialog, IDC_KEYS_LIST);
  apply = GetDlgItem(dialog, IDC_KEYS_APPLY);
  EXPECT_EQ(KeyColumn(list, row), "F5,Ctrl+Shift+K");
  QM_STEP(box, ClickControl(GetDlgItem(dialog, IDC_KEYS_DEFAULTS)), "標準に戻す clicked");
  EXPECT_EQ(KeyColumn(list, row), "F5");
  EXPECT_TRUE(IsWindowEnabled(apply));
  QM_STEP(box, ClickControl(apply), "適用 clicked");
  QM_STEP(box, WaitUntil([&] { return !Exists(key_file); }, kStepLimit), "QM.qmk deleted");
  QM_STEP(box, ClickControl(GetDlgItem(dialog, IDCANCEL)), "キャンセル clicked");
  QM_STEP(box, WaitGone(dialog, kStepLimit), "dialog closes");
  CloseDriveWindow(box, main);
}

// The key box takes mouse buttons as keys; a mouse code for a keyboard command and a key for a
// tab menu command are refused with their message and change nothing. A key of another command
// is taken after a question, and every row that showed it follows.
TEST_F(KeyDialog, KeyAssignmentRefusesAsksAndRefreshesTheRows) {
  Sandbox box("key_dialog_refusals");
  PrepareDriveWindow(box, "");
  HWND main = nullptr;
  HWND dialog = StartWithKeySettings(box, &main);
  QM_STEP(box, dialog, "key settings open");
  HWND list = GetDlgItem(dialog, IDC_KEYS_LIST);
  struct Case {
    const char* row;       // the command's caption in the list
    enum { kEnter, kRightClick, kDoubleClick } input;
    const char* captured;  // the key box's text
    const char* title;     // the refusal
    const char* detail;
    const char* keys;      // the row's keys afterwards
  };
  const Case cases[] = {
      {"削除", Case::kRightClick, "右クリック", "エラー:326：104", "マウスボタンが含まれています。",
       "Del"},
      {"削除", Case::kDoubleClick, "ダブルクリック", "エラー:326：104",
       "マウスボタンが含まれています。", "Del"},
      // The tab menu's "閉じる" is the third row of that caption, after the File and Tab menus'.
      {"閉じる#3", Case::kEnter, "Enter", "エラー:325：104", "マウスボタンが含まれていません。",
       "ダブルクリック"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.captured);
    std::string caption = c.row;
    int row = -1;
    if (caption.size() > 2 && caption.substr(caption.size() - 2) == "#3") {
      caption.resize(caption.size() - 2);
      const auto rows = ListViewRows(list);
      int seen = 0;
      for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].empty() && rows[i][0] == Ansi(" " + caption) && ++seen == 3)
          row = static_cast<int>(i);
    } else {
      row = RowOf(list, caption);
    }
    QM_STEP(box, ClickRow(list, row), "row chosen");
    QM_STEP(box, ClickControl(GetDlgItem(dialog, IDC_KEYS_ASSIGN)), "設定・追加 clicked");
    HWND assign = WaitDialog(Ansi("キーの割り当て"), kStepLimit);
    QM_STEP(box, assign, "キーの割り当て opens");
    HWND key_box = GetDlgItem(assign, IDC_ASSIGN_BOX);
    QM_STEP(box, ClickControl(key_box), "key box clicked");
    switch (c.input) {
      case Case::kEnter: QM_STEP(box, PressCombination({VK_RETURN}), "Enter pressed"); break;
      case Case::kRightClick:
        QM_STEP(box, ClickControl(key_box, true), "right click in the box");
        break;
      case Case::kDoubleClick:
        QM_STEP(box, MouseClick(CentreOf(key_box), false) && MouseClick(CentreOf(key_box), false),
                "double-click in the box");
        Sleep(150);
        break;
    }
    EXPECT_EQ(Utf8(TextOf(key_box)), c.captured);
    QM_STEP(box, ClickControl(GetDlgItem(assign, IDC_ASSIGN_ADD)), "追加 clicked");
    HWND error = WaitDialog(Ansi(c.title), kStepLimit);
    QM_STEP(box, error, "the refusal " << c.title);
    std::string texts;
    for (const auto& t : DialogTexts(error)) texts += Utf8(t) + "|";
    EXPECT_NE(texts.find(std::string("このコマンドに") + c.captured + "は割り当てられません。"),
              std::string::npos) << texts;
    EXPECT_NE(texts.find(c.detail), std::string::npos) << texts;
    QM_STEP(box, PressButton(error, "OK"), "refusal closed");
    QM_STEP(box, WaitGone(error, kStepLimit), "refusal gone");
    QM_STEP(box, ClickControl(GetDlgItem(assign, IDOK)), "閉じる clicked");
    QM_STEP(box, WaitGone(assign, kStepLimit), "キーの割り当て closes");
    EXPECT_EQ(KeyColumn(list, row), c.keys);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_KEYS_APPLY)));
  }

  // Keys another row shows: the plain ↑ is the fallback of "カーソルを上に移動", and Tab of the
  // focus switch is also what "ウィンドウ切り替え" shows. Both go to "次のタブに移動".
  Rows rows = ListViewRows(list);
  const int up = RowOf(rows, "カーソルを上に移動");
  const int focus = RowOf(rows, "フォーカス・ウィンドウの切り替え");
  const int window_switch = RowOf(rows, "ウィンドウ切り替え");
  const int next_tab = RowOf(rows, "次のタブに移動");
  EXPECT_EQ(KeyColumn(rows, up), "↑");
  EXPECT_EQ(KeyColumn(rows, focus), "Tab");
  EXPECT_EQ(KeyColumn(rows, window_switch), "Tab");
  QM_STEP(box, ClickRow(list, next_tab), "次のタブに移動 chosen");
  QM_STEP(box, ClickControl(GetDlgItem(dialog, IDC_KEYS_ASSIGN)), "設定・追加 clicked");
  HWND assign = WaitDialog(Ansi("キーの割り当て"), kStepLimit);
  QM_STEP(box, assign, "キーの割り当て opens");
  HWND key_box = GetDlgItem(assign, IDC_ASSIGN_BOX);
  QM_STEP(box, ClickControl(key_box) && PressCombination({VK_UP}), "↑ pressed");
  QM_STEP(box, ClickControl(GetDlgItem(assign, IDC_ASSIGN_ADD)), "追加 clicked");
  EXPECT_EQ(KeyColumn(list, up), "") << "the plain ↑ runs another command now";
  QM_STEP(box, ClickControl(key_box) && PressCombination({VK_TAB}), "Tab pressed");
  EXPECT_EQ(TextOf(key_box), "Tab");
  QM_STEP(box, ClickControl(GetDlgItem(assign, IDC_ASSIGN_ADD)), "追加 clicked");
  HWND question = WaitDialog(Ansi("確認"), kStepLimit);
  QM_STEP(box, question, "the question before taking Tab");
  std::string texts;
  for (const auto& t : DialogTexts(question)) texts += Utf8(t);
  EXPECT_NE(texts.find("Tabは現在 [フォーカス・ウィンドウの切り替え] に割り当てられています。"),
            std::string::npos) << texts;
  QM_STEP(box, ClickControl(GetDlgItem(question, IDYES)), "はい");
  QM_STEP(box, WaitGone(question, kStepLimit), "question gone");
  rows = ListViewRows(list);
  EXPECT_EQ(KeyColumn(rows, focus), "");
  EXPECT_EQ(KeyColumn(rows, window_switch), "") << "its fallback went with the key";
  QM_STEP(box, ClickControl(GetDlgItem(assign, IDOK)), "閉じる clicked");
  QM_STEP(box, WaitGone(assign, kStepLimit), "キーの割り当て closes");
  EXPECT_EQ(KeyColumn(list, next_tab), "Ctrl+Tab,↑,Tab");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_KEYS_APPLY)));
  QM_STEP(box, ClickControl(GetDlgItem(dialog, IDCANCEL)), "キャンセル clicked");
  QM_STEP(box, WaitGone(dialog, kStepLimit), "dialog closes");
  EXPECT_FALSE(Exists(box.program_dir() + "\\QM_Data\\QM.qmk")) << "cancelled";
  CloseDriveWindow(box, main);
}

uint32_t IniWord(const std::string& ini, const char* key) {
  return static_cast<uint32_t>(std::stoul("0" + IniValue(ini, "Config", key)));
}

bool Checked(HWND dialog, int id) {
  return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Two drive windows, Z and C, over one settings folder.
class KeyDialogTwoWindows : public KeyDialog {
 protected:
  void StartBoth(const char* name) {
    box_ = std::make_unique<Sandbox>(name);
    ini_ = PrepareDriveWindow(*box_, "") + "\\qm.ini";
    dir_ = box_->MakeDir("shown");
    MakeEmptyFile(dir_ + "\\a.txt");
    RemoveTree(kCRoot);
    CreateDirectoryA(kCRoot, nullptr);
    z_ = StartShowing(*box_, Quoted(dir_));
    box_->Start(Quoted(kCRoot));
    c_ = WaitWindow(kClassC, "", kStartLimit);
    // Until its list is there the C window may still come to the front over a dialog of Z.
    if (c_) WaitUntil([&] { return IsWindowVisible(c_) != 0 && TabLists(c_).size() == 1; },
                      kStartLimit);
  }
  std::unique_ptr<Sandbox> box_;
  std::string ini_, dir_;
  HWND z_ = nullptr, c_ = nullptr;
};

// The key help window: the live keys without the editing buttons; Enter and a double-click run
// a row's command but never a deletion; Tab goes round its controls; M keeps it in front, which
// OK saves and tells the other window, and Esc forgets.
TEST_F(KeyDialogTwoWindows, KeyHelpRunsRowsAndKeepsItsTopmostChoice) {
  StartBoth("key_dialog_help");
  Sandbox& box = *box_;
  QM_STEP(box, z_ && c_, "two drive windows");
  SetForegroundWindow(z_);
  PostCommand(z_, 32871);
  HWND help = WaitDialog(Ansi("ショートカットキーヘルプ"), kStepLimit);
  QM_STEP(box, help, "key help opens");
  for (int id : {IDC_KEYS_ASSIGN, IDC_KEYS_CLEAR, IDC_KEYS_DEFAULTS, IDC_KEYS_LOAD, IDC_KEYS_SAVE,
                 IDC_KEYS_APPLY, IDC_KEYS_SEARCH})
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(help, id))) << id;
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(help, IDC_KEYS_TOPMOST)));
  EXPECT_FALSE(Checked(help, IDC_KEYS_TOPMOST));
  HWND list = GetDlgItem(help, IDC_KEYS_LIST);
  EXPECT_EQ(KeyColumn(list, RowOf(list, "最新の情報に更新")), "F5");

  // Enter on "詳細", a double-click on "一覧": the main window's list follows.
  QM_STEP(box, ClickRow(list, RowOf(list, "詳細")), "詳細 chosen");
  QM_STEP(box, PressCombination({VK_RETURN}), "Enter");
  EXPECT_TRUE(WaitUntil([&] { return ListViewMode(ShownList(z_)) == LVS_REPORT; }, kStepLimit))
      << "Enter ran 詳細";
  EXPECT_TRUE(IsWindow(help)) << "Enter runs the row, it does not close the window";
  QM_STEP(box, ClickRow(list, RowOf(list, "一覧"), true), "一覧 double-clicked");
  EXPECT_TRUE(WaitUntil([&] { return ListViewMode(ShownList(z_)) == LVS_LIST; }, kStepLimit))
      << "the double-click ran 一覧";
  // "削除" with a file selected in the list: nothing is deleted and nothing asks.
  QM_STEP(box, ListSelectRows(ShownList(z_), {0}), "a.txt selected");
  QM_STEP(box, ClickRow(list, RowOf(list, "削除")), "削除 chosen");
  QM_STEP(box, PressCombination({VK_RETURN}), "Enter on 削除");
  Sleep(500);
  EXPECT_TRUE(Exists(dir_ + "\\a.txt"));
  EXPECT_EQ(DialogsOf(ProcessOf(z_)).size(), 1u) << DescribeDialogs(ProcessOf(z_));

  // Tab goes list -> 常に前面に表示 -> OK -> キャンセル -> ヘルプ -> list.
  const int order[] = {IDC_KEYS_TOPMOST, IDOK, IDCANCEL, IDC_KEYS_HELP, IDC_KEYS_LIST};
  EXPECT_EQ(FocusOfThread(help), list);
  for (int id : order) {
    PressKey(VK_TAB);
    EXPECT_EQ(FocusOfThread(help), GetDlgItem(help, id)) << "after Tab, " << id;
  }
  QM_STEP(box, PressKey('M'), "M");
  EXPECT_TRUE(Checked(help, IDC_KEYS_TOPMOST));
  EXPECT_TRUE(GetWindowLongA(help, GWL_EXSTYLE) & WS_EX_TOPMOST);
  QM_STEP(box, ClickControl(GetDlgItem(help, IDOK)), "OK clicked");
  QM_STEP(box, WaitGone(help, kStepLimit), "key help closes");
  EXPECT_EQ(IniWord(ini_, "Flag2") & 0x200, 0x200u);

  // The other window was told: its key help opens in front.
  SetForegroundWindow(c_);
  PostCommand(c_, 32871);
  help = WaitDialog(Ansi("ショートカットキーヘルプ"), kStepLimit);
  QM_STEP(box, help && ProcessOf(help) == ProcessOf(c_), "key help of the C window");
  EXPECT_TRUE(Checked(help, IDC_KEYS_TOPMOST));
  EXPECT_TRUE(GetWindowLongA(help, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // M then Esc: closed without keeping the change.
  QM_STEP(box, ClickRow(GetDlgItem(help, IDC_KEYS_LIST), 1), "a row chosen");
  QM_STEP(box, PressKey('M'), "M");
  EXPECT_FALSE(Checked(help, IDC_KEYS_TOPMOST));
  QM_STEP(box, PressKey(VK_ESCAPE), "Esc");
  QM_STEP(box, WaitGone(help, kStepLimit), "Esc closes");
  EXPECT_EQ(IniWord(ini_, "Flag2") & 0x200, 0x200u);
  CloseDriveWindow(box, c_);
  CloseDriveWindow(box, z_);
}

HWND OpenSearchSettings(Sandbox& box, HWND main, HWND* keys) {
  *keys = OpenKeySettings(box, main);
  if (!*keys) return nullptr;
  // Now and then the first click on the new dialog goes astray while the other drive's window
  // still settles (Wine without a window manager): the button is clicked again while nothing
  // shows, and the run says so.
  for (int attempt = 0; attempt < 3; ++attempt) {
    ClickControl(GetDlgItem(*keys, IDC_KEYS_SEARCH));
    if (HWND search = WaitDialog(Ansi("インクリメンタルサーチの設定"), 2000)) {
      if (attempt > 0) fprintf(stderr, "search settings opened at click %d\n", attempt + 1);
      return search;
    }
  }
  return nullptr;
}

// Closes the search settings with `button`, then the key settings with キャンセル.
void CloseSearchAndKeys(Sandbox& box, HWND search, int button, HWND keys) {
  QM_STEP(box, ClickControl(GetDlgItem(search, button)), "search settings button " << button);
  QM_STEP(box, WaitGone(search, kStepLimit), "search settings close");
  QM_STEP(box, ClickControl(GetDlgItem(keys, IDCANCEL)), "key settings closed");
  QM_STEP(box, WaitGone(keys, kStepLimit), "key settings gone");
}

// The incremental search settings: the strictness box only with a lock condition; OK stores
// the choice in Flag and Flag4, and the other window opens with it.
TEST_F(KeyDialogTwoWindows, SearchSettingsAreSavedAndShared) {
  StartBoth("key_dialog_search");
  Sandbox& box = *box_;
  QM_STEP(box, z_ && c_, "two drive windows");
  SetForegroundWindow(z_);
  HWND keys = nullptr;
  HWND search = OpenSearchSettings(box, z_, &keys);
  QM_STEP(box, search, "search settings open");
  EXPECT_TRUE(Checked(search, IDC_SEARCH_AUTOMATIC));
  HWND strict = GetDlgItem(search, IDC_SEARCH_STRICT);
  EXPECT_FALSE(IsWindowEnabled(strict));
  QM_STEP(box, ClickControl(GetDlgItem(search, IDC_SEARCH_CAPS_ON)), "Caps Lock chosen");
  EXPECT_TRUE(IsWindowEnabled(strict));
  QM_STEP(box, ClickControl(strict), "strict ticked");
  QM_STEP(box, ClickControl(GetDlgItem(search, IDC_SEARCH_ALWAYS)), "always chosen");
  EXPECT_FALSE(IsWindowEnabled(strict));
  QM_STEP(box, ClickControl(GetDlgItem(search, IDC_SEARCH_NUM_OFF)), "Num Lock OFF chosen");
  EXPECT_TRUE(IsWindowEnabled(strict));
  CloseSearchAndKeys(box, search, IDOK, keys);
  if (HasFatalFailure()) return;
  EXPECT_EQ(IniWord(ini_, "Flag4") & 0x86, 0x86u);
  EXPECT_EQ(IniWord(ini_, "Flag") & 0xC0000000u, 0u) << "the automatic mode";

  SetForegroundWindow(c_);
  search = OpenSearchSettings(box, c_, &keys);
  QM_STEP(box, search && ProcessOf(search) == ProcessOf(c_), "search settings of the C window");
  EXPECT_TRUE(Checked(search, IDC_SEARCH_NUM_OFF));
  EXPECT_TRUE(Checked(search, IDC_SEARCH_STRICT));
  QM_STEP(box, ClickControl(GetDlgItem(search, IDC_SEARCH_WITH_SHIFT)), "with Shift chosen");
  CloseSearchAndKeys(box, search, IDOK, keys);
  if (HasFatalFailure()) return;
  EXPECT_EQ(IniWord(ini_, "Flag4") & 0x86, 0u) << "no lock condition, no strictness";
  EXPECT_EQ(IniWord(ini_, "Flag") & 0xC0000000u, 0x80000000u) << "only with Shift";

  // And back in the Z window.
  SetForegroundWindow(z_);
  search = OpenSearchSettings(box, z_, &keys);
  QM_STEP(box, search && ProcessOf(search) == ProcessOf(z_), "search settings of Z again");
  EXPECT_TRUE(Checked(search, IDC_SEARCH_WITH_SHIFT));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(search, IDC_SEARCH_STRICT)));
  CloseSearchAndKeys(box, search, IDCANCEL, keys);
  if (HasFatalFailure()) return;
  CloseDriveWindow(box, c_);
  CloseDriveWindow(box, z_);
}

// The common file dialog the key dialog opens: a dialog of the same process that is not it.
HWND WaitFileDialog(HWND keys) {
  HWND found = nullptr;
  WaitUntil([&] {
    for (HWND d : DialogsOf(ProcessOf(keys)))
      if (d != keys) found = d;
    return found != nullptr;
  }, kStepLimit);
  return found;
}

// Types a name into the file dialog's name box, which has the focus, and confirms it.
bool ChooseFile(HWND keys, HWND button, const std::wstring& name) {
  if (!ClickControl(button)) return false;
  HWND chooser = WaitFileDialog(keys);
  if (!chooser) return false;
  Sleep(300);
  TypeText(name);
  PressKey(VK_RETURN);
  return WaitGone(chooser, kStepLimit);
}

std::string KeyFileOf(const std::vector<std::pair<uint32_t, uint16_t>>& records) {
  std::string bytes = "QMKY";
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(static_cast<uint32_t>(records.size()), 4);
  for (const auto& r : records) {
    put(r.first, 4);
    put(r.second, 2);
  }
  return bytes;
}

// Other key files: one is read into the dialog, saved again under a name without extension
// (it gets ".qmk"), and a file that is no key file is refused with a message while the dialog
// keeps what it had. Nothing of it reaches QM.qmk without 適用.
TEST_F(KeyDialog, OtherKeyFilesAreLoadedSavedAndRefused) {
  Sandbox box("key_dialog_files");
  const std::string data = PrepareDriveWindow(box, "");
  auto mine = DefaultRecords();
  mine.push_back({kRefresh, kCtrlShiftK});
  box.WriteFile(data + "\\mine.qmk", KeyFileOf(mine));
  box.WriteFile(data + "\\bad.qmk", "QMKX not a key file");
  HWND main = nullptr;
  HWND keys = StartWithKeySettings(box, &main);
  QM_STEP(box, keys, "key settings open");
  HWND list = GetDlgItem(keys, IDC_KEYS_LIST);
  const int row = RowOf(list, "最新の情報に更新");

  QM_STEP(box, ChooseFile(keys, GetDlgItem(keys, IDC_KEYS_LOAD), L"mine.qmk"), "mine.qmk read");
  EXPECT_EQ(KeyColumn(list, row), "F5,Ctrl+Shift+K");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(keys, IDC_KEYS_APPLY)));

  QM_STEP(box, ChooseFile(keys, GetDlgItem(keys, IDC_KEYS_SAVE), L"copy"), "copy saved");
  // The file is written once the chooser has gone.
  QM_STEP(box, WaitUntil([&] { return ReadKeyFileBytes(data + "\\copy.qmk").valid; },
                         kStepLimit), "copy.qmk written");
  EXPECT_EQ(ReadKeyFileBytes(data + "\\copy.qmk").records, mine);

  QM_STEP(box, ClickControl(GetDlgItem(keys, IDC_KEYS_LOAD)), "読み込み clicked");
  HWND chooser = WaitFileDialog(keys);
  QM_STEP(box, chooser, "file dialog");
  Sleep(300);
  TypeText(L"bad.qmk");
  PressKey(VK_RETURN);
  HWND info = WaitDialog(Ansi("情報"), kStepLimit);
  QM_STEP(box, info, "the refusal");
  std::string texts;
  for (const auto& t : DialogTexts(info)) texts += Utf8(t);
  EXPECT_NE(texts.find("bad.qmk"), std::string::npos) << texts;
  EXPECT_NE(texts.find("キー設定ファイルではありません"), std::string::npos) << texts;
  QM_STEP(box, PressButton(info, "OK"), "refusal closed");
  QM_STEP(box, WaitGone(info, kStepLimit), "refusal gone");
  EXPECT_EQ(KeyColumn(list, row), "F5,Ctrl+Shift+K") << "the dialog keeps its table";

  QM_STEP(box, ClickControl(GetDlgItem(keys, IDCANCEL)), "キャンセル clicked");
  QM_STEP(box, WaitGone(keys, kStepLimit), "key settings close");
  EXPECT_FALSE(Exists(data + "\\QM.qmk"));
  CloseDriveWindow(box, main);
}

}  // namespace
