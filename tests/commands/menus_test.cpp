// The main menu as the created main window holds it, and the popups that hand their choice
// back to the caller, chosen with the menu's own keys.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "commands/command_ids.h"
#include "commands/command_list.h"
#include "commands/menus.h"
#include "commands/portable/command_table.h"
#include "core/app_context.h"
#include "core/instances.h"
#include "core/main_window.h"
#include "settings/message_box.h"
#include "tests/ansi_text.h"
#include "tests/folderview/temp_folder.h"

namespace {

// The same value as DRIVE_FIXED of GetDriveType; the 2 used further down is DRIVE_REMOVABLE.
constexpr int kFixedDrive = 3;

// Owns a temporary settings folder, the context and a main window made from them. The folder is
// declared first so that it is destroyed last, after the window and the context that refers to it.
struct Window {
  qmtest::TempFolder settings{"menus_settings"};
  qm::AppContext app;
  HWND hwnd = nullptr;

  Window(bool union_mode, int drive_kind) {
    // The fields are filled in before CreateMainWindow, because the menu is put together from the
    // drive kind and the union flag while the window is created.
    app.instance = GetModuleHandleA(nullptr);
    app.instance_key = "C";
    app.instance_name = qm::InstanceNameFor(app.instance, "QmMenusTest");
    app.instance_root = "C:\\";
    app.drive_kind = drive_kind;
    app.is_nt = true;
    if (union_mode) app.runtime |= qm::kRtUnion;
    app.settings.settings_folder = settings.path();
    hwnd = qm::CreateMainWindow(app);
  }
  ~Window() {
    if (hwnd) {
      // Set before DestroyWindow, whose messages arrive during the call, so their handlers already
      // see the flag.
      app.runtime |= qm::kRtClosed;
      DestroyWindow(hwnd);
    }
    // Comes after the window is gone, since Windows refuses to unregister a class that still has
    // windows. The next Window in the same process uses the same name.
    UnregisterClassA(app.instance_name.c_str(), app.instance);
  }
};

std::vector<UINT> Ids(HMENU menu) {
  std::vector<UINT> ids;
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    ids.push_back(GetSubMenu(menu, i) ? 1u : GetMenuItemID(menu, i));  // 1 a submenu, 0 a line
  return ids;
}

// The text stays in the ANSI code page; convert it before comparing it with a UTF-8 literal.
std::string Caption(HMENU menu, int position) {
  char text[256] = {};
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST(MainMenuAtStart, PutTogetherForTheWindowsDriveAndTheTabMenu) {
  struct Case {
    const char* what;
    bool union_mode;
    int drive_kind;
    std::vector<UINT> recycle;
  };
  const Case cases[] = {
      {"a fixed drive's own window", false, kFixedDrive,
       {CMD_RECYCLE_OPEN, CMD_RECYCLE_EMPTY, CMD_RECYCLE_EMPTY_ALL}},
      {"one window for all drives", true, kFixedDrive,
       {CMD_RECYCLE_OPEN, CMD_RECYCLE_EMPTY, CMD_RECYCLE_EMPTY_ALL, 0, CMD_TRASH_RESTORE,
        CMD_TRASH_RESTORE_ALL}},
      {"a removable drive's window", false, 2,
       {CMD_RECYCLE_OPEN, CMD_RECYCLE_EMPTY, CMD_RECYCLE_EMPTY_ALL, 0, CMD_TRASH_RESTORE,
        CMD_TRASH_RESTORE_ALL}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new window for each case, as the differences checked here come about at creation.
    Window w(c.union_mode, c.drive_kind);
    ASSERT_NE(w.hwnd, nullptr);
    HMENU bar = GetMenu(w.hwnd);
    ASSERT_NE(bar, nullptr);
    // GetMenuState answers -1 for an identifier that is nowhere in the menu, so this says that the
    // undo item was taken out.
    EXPECT_EQ(GetMenuState(bar, CMD_UNDO, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(bar, CMD_UNDO_SELECTED, MF_BYCOMMAND), static_cast<UINT>(-1));
    HMENU recycle = qm::FindMenuPlace(bar, w.app.popup_menus.get(), qm::MenuPlace::kToolsRecycle);
    ASSERT_NE(recycle, nullptr);
    EXPECT_EQ(Ids(recycle), c.recycle);
    // The favourites menu of the bar, the same one, then a line, before "新規タブ".
    HMENU tab = GetSubMenu(w.app.popup_menus.get(), qm::kPopupIndexTab);
    ASSERT_NE(tab, nullptr);
    const std::vector<UINT> ids = Ids(tab);
    size_t at = 0;
    while (at < ids.size() && ids[at] != CMD_TAB_NEW) ++at;
    // Keeps at - 1 and at - 2 below from wrapping around when the new-tab item stands too near the
    // top.
    ASSERT_GE(at, 2u);
    EXPECT_EQ(ids[at - 1], 0u);
    // Compares handles, not contents: the tab menu holds the very submenu of the bar, so a change
    // to one shows in both.
    EXPECT_EQ(GetSubMenu(tab, static_cast<int>(at - 2)), GetSubMenu(bar, 4));
    EXPECT_EQ(Caption(tab, static_cast<int>(at - 2)), Caption(bar, 4));
  }
}

TEST(MainMenuAtStart, TheToolsItemsComeAndGoWithTheSettings) {
  Window w(false, kFixedDrive);
  ASSERT_NE(w.hwnd, nullptr);
  HMENU tools = GetSubMenu(GetMenu(w.hwnd), 5);
  // Taken before any option is set. The expected lists are built from it, and the last case, with
  // no flags, must lead back to it exactly.
  const std::vector<UINT> plain = Ids(tools);
  struct Case { uint32_t menu_flag, flag; std::vector<UINT> inserted; };
  const Case cases[] = {
      {0x4000 | 0x10000 | 0x8000, 0x100000, {40315, 40317, 40316, 0, 40443, 0}},
      {0x10000, 0, {40317, 0}},
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    w.app.settings.menu_flag = c.menu_flag;
    w.app.settings.flag = c.flag;
    // All cases run on the same window, so each refresh also has to remove what the one before put
    // in: after the six entries of the first case, only 40317 and its line may stand before the
    // key settings item.
    qm::RefreshMenuSettings(w.app);
    std::vector<UINT> expected = plain;
    size_t at = 0;
    while (at < expected.size() && expected[at] != CMD_KEY_SETTINGS) ++at;
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), c.inserted.begin(),
                    c.inserted.end());
    EXPECT_EQ(Ids(tools), expected) << c.menu_flag << " " << c.flag;
    if (!c.inserted.empty()) {
      // The caption, and the key text after a tab when the item has a key.
      const std::string caption = Caption(tools, static_cast<int>(at));
      EXPECT_EQ(caption.substr(0, caption.find('\t')), qm::LoadText(c.inserted[0]));
    }
  }
}

// Presses the keys in the first menu window of this process that shows, from another thread,
// and notes the menu's first caption.
class MenuKeys {
 public:
  // The call that shows a popup does not return until the menu closes, so the keys must come from
  // a second thread. The lambda copies the list because the parameter is gone once the constructor
  // ends.
  explicit MenuKeys(std::vector<WORD> keys) : thread_([this, keys] { Run(keys); }) {}
  ~MenuKeys() { Join(); }
  // The first caption once the keys are pressed (in UTF-8).
  std::string Join() {
    // Join runs twice when a test calls it and the destructor follows; the check lets the second
    // call pass.
    if (thread_.joinable()) thread_.join();
    return first_caption_;
  }

 private:
  void Run(const std::vector<WORD>& keys) {
    HWND menu = nullptr;
    // Waits up to 500 times 10 ms, about five seconds. If no menu shows, the caption stays empty
    // and the comparison in the test fails.
    for (int i = 0; i < 500 && !menu; ++i) {
      HWND w = nullptr;
      // "#32768" is the window class of Windows menus. Other processes may have one open as well,
      // hence the check of the process identifier.
      while ((w = FindWindowExA(nullptr, w, "#32768", nullptr)) != nullptr) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (IsWindowVisible(w) && pid == GetCurrentProcessId()) menu = w;
      }
      if (!menu) Sleep(10);
    }
    if (!menu) return;
    // Sent, not posted, so the handle is back and the caption is read before any key can close the
    // menu.
    HMENU shown = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
    if (shown) first_caption_ = qmtest::AnsiToUtf8(Caption(shown, 0));
    for (WORD key : keys) {
      PostMessageA(menu, WM_KEYDOWN, key, 0);
      // Gives the menu time to handle one key before the next is posted.
      Sleep(50);
    }
  }
  std::string first_caption_;
  // Must stay the last member: members are constructed in the order of declaration, and the thread
  // writes first_caption_ as soon as it runs.
  std::thread thread_;
};

TEST(PopupChoice, TheAssociationMenuHandsBackTheOwnOrTheStandardOpening) {
  Window w(false, kFixedDrive);
  ASSERT_NE(w.hwnd, nullptr);
  ShowWindow(w.hwnd, SW_SHOW);
  struct Case { std::vector<WORD> keys; uint32_t chosen; };
  // Each Down moves to the next item that can be chosen and passes over the line, so the third one
  // lands on the cancel item.
  const Case cases[] = {
      {{VK_DOWN, VK_RETURN}, CMD_SORT_BY_ATTRIBUTES},  // the own association, as item 32846
      {{VK_DOWN, VK_DOWN, VK_RETURN}, CMD_OPEN_STANDARD_ASSOCIATION},
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 0},  // "キャンセル"
      {{VK_ESCAPE}, 0},
  };
  for (const Case& c : cases) {
    // Started before the call below, which blocks until the keys have closed the menu.
    MenuKeys keys(c.keys);
    const uint32_t chosen = qm::ChooseAssociation(w.app, "Notepad(&E)", POINT{100, 100});
    EXPECT_EQ(keys.Join(), "Notepad(&E)") << "the own association comes first";
    EXPECT_EQ(chosen, c.chosen) << c.keys.size() << " keys";
  }
}

TEST(PopupChoice, TheRightDropMenuOffersOnlyWhatTheSourceAllows) {
  Window w(false, kFixedDrive);
  ASSERT_NE(w.hwnd, nullptr);
  ShowWindow(w.hwnd, SW_SHOW);
  struct Case { bool move; uint32_t allowed; std::vector<WORD> keys; int kind; const char* first; };
  // The mask and the result count differently. In the mask 1 allows copying, 2 moving and 4 a
  // shortcut; the result is 2 for copy, 1 for move, 120 for a shortcut and 0 for cancel or Escape.
  // With a mask of 3, three Downs go to copy, move and, past the line, cancel, which gives 0.
  const Case cases[] = {
      // Copy, move, shortcut, line, cancel.
      {true, 7, {VK_DOWN, VK_RETURN}, 2, "ここにコピー(&C)"},
      {true, 7, {VK_DOWN, VK_DOWN, VK_RETURN}, 1, "ここにコピー(&C)"},
      {true, 7, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 120, "ここにコピー(&C)"},
      // No shortcuts: copy, move, line, cancel.
      {true, 3, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 0, "ここにコピー(&C)"},
      // Only copying: copy, line, cancel.
      {true, 1, {VK_DOWN, VK_DOWN, VK_RETURN}, 0, "ここにコピー(&C)"},
      // Only moving: move first.
      {false, 2, {VK_DOWN, VK_RETURN}, 1, "ここに移動(&M)"},
      {true, 7, {VK_ESCAPE}, 0, "ここにコピー(&C)"},
  };
  for (const Case& c : cases) {
    MenuKeys keys(c.keys);
    const int kind = qm::ChooseRightDrop(w.app, c.move, c.allowed, POINT{100, 100});
    EXPECT_EQ(keys.Join(), c.first) << c.allowed;
    EXPECT_EQ(kind, c.kind) << c.allowed << ", " << c.keys.size() << " keys";
  }
}

}  // namespace
