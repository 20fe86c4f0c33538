// Key bindings pressed on the real keyboard path (SendInput): every default binding reaches its
// command, a key file changes what a key does (Alt+F, a plain letter), typed names search the
// list, and a damaged key file leaves the defaults in force with a message.
#include <set>

#include "core/messages.h"
#include "e2e_windows.h"
#include "tests/default_bindings.h"

namespace {

using namespace qmt;

// The command the last bound key started, read and cleared; 0 when none did.
unsigned LastKeyCommand(HWND main) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(main, qm::UM_LAST_KEY_COMMAND, 0, 0, SMTO_ABORTIFHUNG, kStepLimit,
                           &answer))
    return ~0u;
  return static_cast<unsigned>(answer);
}

// Waits for a bound key's command to be reported (a command may first open a window of its own).
unsigned AwaitKeyCommand(HWND main, DWORD limit = 3000) {
  unsigned got = 0;
  WaitUntil([&] { return (got = LastKeyCommand(main)) != 0; }, limit);
  return got;
}

std::vector<HWND> TopWindows() {
  std::vector<HWND> all;
  EnumWindows(
      [](HWND w, LPARAM lp) __attribute__((stdcall)) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

// Closes what a command opened: the program's dialogs and other windows, and windows of programs
// it started (any visible top-level window that was not there at the start).
void CloseOpenedWindows(HWND main, const std::set<HWND>& before) {
  const DWORD pid = ProcessOf(main);
  for (int round = 0; round < 20; ++round) {
    bool any = false;
    for (HWND w : TopWindows()) {
      if (w == main || !IsWindowVisible(w) || before.count(w)) continue;
      const bool ours = ProcessOf(w) == pid;
      if (ours && GetWindow(w, GW_OWNER) == nullptr && ClassOf(w) != "#32770" &&
          ClassOf(w) != "QMDriveSelect")
        continue;
      PostMessageA(w, WM_CLOSE, 0, 0);
      any = true;
    }
    if (!any) return;
    Sleep(150);
  }
}

// Gives the keyboard to the list again, as a click of the user's would; the window is kept
// above the others so that the click meets it.
void FocusList(HWND main) {
  HWND list = ShownList(main);
  if (!list) return;
  if (FocusOfThread(main) == list && GetForegroundWindow() == main) return;
  SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetForegroundWindow(main);
  RECT r{};
  GetWindowRect(list, &r);
  MouseClick({r.right - 24, r.bottom - 24}, false);
  WaitUntil([&] { return FocusOfThread(main) == list; }, 2000);
}

// A start in an empty folder of a prepared settings folder, `key_file` (when given) as QM.qmk.
struct Started {
  HWND main = nullptr;
  HWND list = nullptr;
};
Started StartIn(Sandbox& box, const std::string& folder, const std::string& key_file = "",
                const std::string& config = "") {
  const std::string data = PrepareDriveWindow(box, config);
  if (!key_file.empty()) box.WriteFile(data + "\\QM.qmk", key_file);
  Started s;
  s.main = StartShowing(box, Quoted(folder));
  if (!s.main) return s;
  WaitUntil([&] { return (s.list = ShownList(s.main)) != nullptr; }, kStepLimit);
  return s;
}

std::string KeyFile(const qmtest::KeyRecords& records) {
  return qmtest::KeyFileBytes("QMKY", static_cast<uint32_t>(records.size()), records);
}

int ShownMenus() {
  int n = 0;
  for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w;
       w = FindWindowExA(nullptr, w, "#32768", nullptr))
    n += IsWindowVisible(w) != 0;
  return n;
}

bool IsMouseCode(uint16_t code) {
  const unsigned key = code & 0xFF;
  return key == 1 || key == 2 || key == 4;
}

TEST(KeyBindings, EveryDefaultBindingReachesItsCommand) {
  Sandbox box("keys_defaults");
  PrepareDriveWindow(box, "");
  HWND main = StartShowing(box, Quoted(box.MakeDir("empty")) + " " + Quoted(box.MakeDir("second")));
  QM_STEP(box, main, "the program shows its window");
  Started s{main, nullptr};
  HWND row = TabRowOf(main);
  QM_STEP(box, WaitUntil([&] { return TabItemCount(row) == 2; }, kStepLimit), "two tabs");
  WaitUntil([&] { return (s.list = ShownList(s.main)) != nullptr; }, kStepLimit);
  const DWORD pid = ProcessOf(s.main);

  // The two mouse bindings of the tab row: a right click shows the tab menu, a double click
  // closes the tab clicked.
  LastKeyCommand(s.main);
  POINT tab{};
  QM_STEP(box, TabItemCentre(row, 0, &tab) && MouseClick(tab, true), "right click on a tab");
  EXPECT_EQ(AwaitKeyCommand(s.main), 40323u) << "right click";
  EXPECT_TRUE(WaitUntil([] { return ShownMenus() > 0; }, kStepLimit)) << "the tab menu shows";
  PressKey(VK_ESCAPE);
  QM_STEP(box, WaitUntil([] { return ShownMenus() == 0; }, kStepLimit), "the menu closes");
  QM_STEP(box, TabItemCentre(row, 1, &tab) && MouseClick(tab, false) && MouseClick(tab, false),
          "double click on a tab");
  EXPECT_EQ(AwaitKeyCommand(s.main), 32831u) << "double click";
  EXPECT_TRUE(WaitUntil([&] { return TabItemCount(row) == 1; }, kStepLimit)) << "the tab closed";
  s.list = ShownList(s.main);

  // Keys that end the program, or close its only tab, go last; the hotkeys are the system's.
  const std::set<unsigned> last = {32784, 32830, 105};
  std::vector<qmtest::DefaultBinding> order, hotkeys;
  for (const auto& b : qmtest::kDefaultBindings) {
    const uint16_t code = qmtest::KeyCodeOfText(b.keys);
    if (IsMouseCode(code)) continue;
    if (b.command == 32898) hotkeys.push_back(b);
    else if (!last.count(b.command)) order.push_back(b);
  }
  for (unsigned command : {32784u, 32830u, 105u})
    for (const auto& b : qmtest::kDefaultBindings)
      if (b.command == command) order.push_back(b);
  QM_STEP(box, order.size() + hotkeys.size() == 100, "100 keyboard bindings, 2 mouse");

  // The two hotkeys are held by the program: the same combination cannot be had by another.
  for (const auto& b : hotkeys) {
    const uint16_t code = qmtest::KeyCodeOfText(b.keys);
    UINT mods = 0;
    if (code & 0x100) mods |= MOD_ALT;
    if (code & 0x200) mods |= MOD_SHIFT;
    if (code & 0x400) mods |= MOD_CONTROL;
    if (code & 0x800) mods |= MOD_WIN;
    const BOOL taken = !RegisterHotKey(nullptr, 0x7000, mods, code & 0xFF);
    if (!taken) UnregisterHotKey(nullptr, 0x7000);
    EXPECT_TRUE(taken) << b.keys << " is registered as a hotkey by the program";
  }

  // Pressed, a hotkey comes back to the program as the hotkey message.
  std::set<HWND> before;
  for (HWND w : TopWindows())
    if (IsWindowVisible(w)) before.insert(w);
  LastKeyCommand(s.main);
  for (const auto& b : hotkeys) {
    FocusList(s.main);
    QM_STEP(box, PressKeyCode(qmtest::KeyCodeOfText(b.keys)), b.keys << ": input accepted");
    EXPECT_EQ(AwaitKeyCommand(s.main), b.command) << b.keys << " pressed";
  }

  for (const auto& b : order) {
    if (!IsWindow(s.main)) {
      ADD_FAILURE() << "the window went away before " << b.keys;
      break;
    }
    FocusList(s.main);
    const uint16_t code = qmtest::KeyCodeOfText(b.keys);
    QM_STEP(box, PressKeyCode(code), b.keys << ": input accepted");
    const unsigned got = AwaitKeyCommand(s.main);
    EXPECT_EQ(got, b.command) << b.keys << DescribeDialogs(pid) << " visible "
                                << IsWindowVisible(s.main) << " focus "
                                << ClassOf(FocusOfThread(s.main)) << " foreground "
                                << ClassOf(GetForegroundWindow());
    // A window the command opens may come a moment after the command started; the shell's
    // folder window of "explore" and "open" (on the tab's folder, nothing being selected) takes
    // longer, and a key typed meanwhile would go to it.
    Sleep(300);
    if (b.command == 32822 || b.command == 32823) {
      WaitUntil([&] {
        for (HWND w : TopWindows())
          if (w != s.main && IsWindowVisible(w) && !before.count(w)) return true;
        return false;
      }, kStepLimit);
      Sleep(300);
    }
    CloseOpenedWindows(s.main, before);
    // Maximising and the shade are toggles: the same key puts the window back, so that the
    // next key meets the window as it was (a shade pressed on a maximised window restores it
    // instead of rolling it up).
    if (b.command == 40220 || b.command == 40221) {
      FocusList(s.main);
      PressKeyCode(code);
      EXPECT_EQ(AwaitKeyCommand(s.main), b.command) << b.keys << " again";
    }
  }
}

// A key file: the defaults with some bindings of the test's put in front (the first binding of a
// key is the one that counts).
std::string DefaultsWith(const qmtest::KeyRecords& own) {
  qmtest::KeyRecords all = own;
  for (const auto& b : qmtest::kDefaultBindings)
    all.push_back({b.command, qmtest::KeyCodeOfText(b.keys)});
  return KeyFile(all);
}


constexpr uint16_t kAltF = 0x100 | 'F', kAltE = 0x100 | 'E', kAlt1 = 0x100 | '1';
constexpr unsigned kCmdViewList = 32774, kCmdSortByName = 32809;

TEST(KeyBindings, AltFBoundToACommandRunsItInsteadOfOpeningTheFileMenu) {
  Sandbox box("keys_alt_f");
  Started s = StartIn(box, box.MakeDir("files"), DefaultsWith({{kCmdViewList, kAltF}}));
  QM_STEP(box, s.main && s.list, "the program shows its list");
  FocusList(s.main);
  LastKeyCommand(s.main);
  QM_STEP(box, PressKeyCode(kAltF), "Alt+F typed");
  EXPECT_EQ(AwaitKeyCommand(s.main), kCmdViewList);
  EXPECT_TRUE(WaitUntil([&] { return ListViewMode(ShownList(s.main)) == LVS_LIST; }, kStepLimit))
      << "the bound command changed the view";
  Sleep(500);
  EXPECT_EQ(ShownMenus(), 0) << "no menu opened, not even on the release of Alt";
  // The keys go on to the bindings (the menu bar did not take the keyboard)...
  QM_STEP(box, PressKeyCode(kAlt1), "Alt+1 typed");
  EXPECT_EQ(AwaitKeyCommand(s.main), kCmdSortByName);
  // ...and an Alt letter without a binding still opens its menu.
  QM_STEP(box, PressKeyCode(kAltE), "Alt+E typed");
  EXPECT_TRUE(WaitUntil([] { return ShownMenus() > 0; }, kStepLimit)) << "the Edit menu opens";
  PressKey(VK_ESCAPE);
  PressKey(VK_ESCAPE);
  WaitUntil([] { return ShownMenus() == 0; }, kStepLimit);
  CloseDriveWindow(box, s.main);
}

TEST(KeyBindings, TypedLettersSearchTheListAndABoundLetterRunsItsCommandInstead) {
  Sandbox box("keys_typed_search");
  const std::string folder = box.MakeDir("files");
  for (const char* name : {"alpha.txt", "readme.txt", "report.doc", "zeta.txt"})
    MakeEmptyFile(folder + "\\" + name);
  // Plain Z runs the list view; nothing else of the defaults binds a plain letter.
  Started s = StartIn(box, folder, DefaultsWith({{kCmdViewList, 'Z'}}));
  QM_STEP(box, s.main && s.list, "the program shows its list");
  QM_STEP(box, NamesBecome(s.main, {"alpha.txt", "readme.txt", "report.doc", "zeta.txt"}),
          "rows:" << DescribeRows(s.main));
  FocusList(s.main);
  QM_STEP(box, TypeText(L"rep"), "typed");
  EXPECT_TRUE(WaitUntil([&] { return ListSelectedRows(s.list) == std::vector<int>{2}; },
                        kStepLimit))
      << "report.doc is selected";
  EXPECT_EQ(ListFocusedRow(s.list), 2);

  // A while later (a new search), the bound letter runs its command and the selection stays.
  Sleep(1500);
  LastKeyCommand(s.main);
  QM_STEP(box, PressKeyCode('Z'), "Z pressed");
  EXPECT_EQ(AwaitKeyCommand(s.main), kCmdViewList) << "the key ran its command";
  EXPECT_TRUE(WaitUntil([&] { return ListViewMode(s.list) == LVS_LIST; }, kStepLimit));
  Sleep(300);
  EXPECT_EQ(ListSelectedRows(s.list), std::vector<int>{2}) << "the selection did not move";
  // The same letter handed over as a character (as an input method does) is swallowed too.
  Sleep(1500);
  QM_STEP(box, TypeText(L"z"), "z typed as a character");
  EXPECT_EQ(AwaitKeyCommand(s.main), kCmdViewList) << "the character was the bound key";
  Sleep(300);
  EXPECT_EQ(ListSelectedRows(s.list), std::vector<int>{2}) << "the selection did not move";
  // An unbound letter still searches.
  Sleep(1500);
  QM_STEP(box, TypeText(L"a"), "a typed");
  EXPECT_TRUE(WaitUntil([&] { return ListSelectedRows(s.list) == std::vector<int>{0}; },
                        kStepLimit))
      << "alpha.txt is selected";
  CloseDriveWindow(box, s.main);
}

TEST(KeyBindings, ADamagedKeyFileStartsWithTheDefaultsAndSaysSo) {
  struct Case { const char* what; std::string bytes; };
  const Case cases[] = {
      {"shorter than its head", "QMK"},
      {"another magic", [] {
         std::string b = KeyFile({{32809, 0x100 | 'Z'}});
         b[3] = 'Z';
         return b;
       }()},
      {"records cut short", KeyFile({{32809, 0x100 | 'Z'}, {32810, 0x100 | 'Y'}}).substr(0, 17)},
  };
  for (const Case& c : cases) {
    Sandbox box("keys_damaged");
    const std::string data = PrepareDriveWindow(box, "");
    const std::string key_file = data + "\\QM.qmk";
    box.WriteFile(key_file, c.bytes);
    box.Start(Quoted(box.MakeDir("files")));
    HWND report = WaitDialog(Ansi("エラー:13：13002"), kStartLimit);
    QM_STEP(box, report, c.what << ": the damaged key file is reported");
    std::string text;
    for (const auto& t : DialogTexts(report)) text += t + "\n";
    EXPECT_NE(text.find(key_file), std::string::npos) << c.what << ": names the file: " << Utf8(text);
    PressButton(report, "OK");
    HWND main = WaitWindow(kClassZ, "", kStartLimit);
    QM_STEP(box, main && WaitUntil([&] { return IsWindowVisible(main) != 0; }, kStartLimit),
            c.what << ": the program starts");
    // The defaults are in force: Alt+1 sorts by name.
    FocusList(main);
    LastKeyCommand(main);
    QM_STEP(box, PressKeyCode(kAlt1), c.what << ": Alt+1 typed");
    EXPECT_EQ(AwaitKeyCommand(main), kCmdSortByName) << c.what;
    CloseDriveWindow(box, main);
    std::string after;
    EXPECT_TRUE(box.ReadFile(key_file, &after)) << c.what;
    EXPECT_EQ(after, c.bytes) << c.what << ": the file is left as it was";
  }
}

}  // namespace
