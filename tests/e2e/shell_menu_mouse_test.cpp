// The item context menu of the running program, opened with the real right mouse button on a
// file row and on the empty area of a list, and driven by its keys as a user does.
#include <string>
#include <vector>

#include "tab_window_support.h"

#include "core/messages.h"

namespace {

using namespace qmt;

std::vector<HWND> VisibleMenus(DWORD pid) {
  std::vector<HWND> menus;
  HWND w = nullptr;
  while ((w = FindWindowExA(nullptr, w, "#32768", nullptr)) != nullptr)
    if (IsWindowVisible(w) && ProcessOf(w) == pid) menus.push_back(w);
  return menus;
}

// The right button at a point of the list (client coordinates); the menu window that opens.
HWND RightClickAt(HWND list, POINT client) {
  ClientToScreen(list, &client);
  // Two clicks within the double-click time would be one right double-click.
  Sleep(GetDoubleClickTime() + 100);
  if (!MouseClick(client, true)) return nullptr;
  const DWORD pid = ProcessOf(list);
  HWND menu = nullptr;
  WaitUntil([&] {
    const auto menus = VisibleMenus(pid);
    menu = menus.empty() ? nullptr : menus[0];
    return menu != nullptr;
  }, kStepLimit);
  return menu;
}

POINT OnRow(HWND list, int row) {
  RECT rc{};
  ListRowRect(list, row, &rc);
  return {rc.left + 12, (rc.top + rc.bottom) / 2};
}

POINT BelowRows(HWND list) {
  RECT rc{};
  GetClientRect(list, &rc);
  return {rc.right / 2, rc.bottom - 12};
}

// A key of the menu as the keyboard gives it: its mnemonic, or Escape.
void MenuChar(HWND menu, char key) { PostMessageA(menu, WM_CHAR, key, 0); }
void MenuEscape(HWND menu) { PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0); }

bool MenusBecome(DWORD pid, size_t n) {
  return WaitUntil([&] { return VisibleMenus(pid).size() == n; }, kStepLimit);
}

TEST(ShellMenuMouse, RightClickOnAFileAndOnTheEmptyAreaBringsTheProgramsItems) {
  Sandbox box("shell_menu");
  PrepareDriveWindow(box, "");
  const std::string a = box.MakeDir("a"), b = box.MakeDir("b");
  const std::string file = a + "\\x.txt";
  MakeFile(file, 10);
  Running r = StartWith(box, Quoted(a) + " " + Quoted(b), 2);
  QM_STEP(box, r.main && TabsAre(r.row, {"a", "b"}, 0), "two tabs: " << Describe(r.row));
  QM_STEP(box, NamesBecome(r.main, {"x.txt"}), "rows" << DescribeRows(r.main));
  HWND list = ShownList(r.main);
  const DWORD pid = ProcessOf(r.main);

  // On the file: the right click selects its row, and the menu is taller than the same menu
  // without the program's items; MenuFlag bit 6 takes one item ("名前の変更(&M)") away.
  struct Setting {
    unsigned menu_flag;
    LONG height = 0;
  };
  Setting settings[] = {{0}, {1u << 6}, {0x3FFFFF}};
  for (Setting& setting : settings) {
    SendMessageA(r.main, qm::UM_SET_MENUFLAG, 0, static_cast<LPARAM>(setting.menu_flag));
    HWND menu = RightClickAt(list, OnRow(list, 0));
    QM_STEP(box, menu != nullptr, "a menu opens on the file row, MenuFlag " << setting.menu_flag);
    EXPECT_EQ(ListSelectedRows(list), (std::vector<int>{0}));
    RECT rc{};
    GetWindowRect(menu, &rc);
    setting.height = rc.bottom - rc.top;
    MenuEscape(menu);
    QM_STEP(box, MenusBecome(pid, 0), "Escape closes it");
  }
  EXPECT_LT(settings[1].height, settings[0].height) << "rename left out";
  EXPECT_LT(settings[2].height, settings[1].height) << "every own item left out";
  SendMessageA(r.main, qm::UM_SET_MENUFLAG, 0, 0);

  // The shell's delete is the program's: its own question asks, and "いいえ" keeps the file.
  HWND menu = RightClickAt(list, OnRow(list, 0));
  QM_STEP(box, menu != nullptr, "the menu opens on the file row again");
  MenuChar(menu, 'd');
  QM_STEP(box, MenusBecome(pid, 0), "choosing delete closes the menu");
  HWND question = WaitDialog(Ansi("ファイルの削除の確認"), kStepLimit);
  QM_STEP(box, question != nullptr, "the program's delete question asks");
  EXPECT_EQ(DialogsOf(pid).size(), 1u) << "only the program's question, none of the shell's";
  PressButton(question, Ansi("いいえ"));
  QM_STEP(box, WaitGone(question, kStepLimit), "the question closes");
  Sleep(500);
  EXPECT_NE(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES);

  // On the empty area: nothing stays selected and the menu is the folder's, with the program's
  // tab menu; its "閉じる(&C)" closes the current tab.
  menu = RightClickAt(list, BelowRows(list));
  QM_STEP(box, menu != nullptr, "a menu opens on the empty area");
  EXPECT_TRUE(ListSelectedRows(list).empty());
  MenuChar(menu, 't');
  QM_STEP(box, MenusBecome(pid, 2), "the program's tab sub-menu opens");
  MenuChar(menu, 'c');
  QM_STEP(box, MenusBecome(pid, 0), "choosing closes the menus");
  QM_STEP(box, TabsAre(r.row, {"b"}, 0), "the current tab closed: " << Describe(r.row));

  // Closing the window while the menu is open ends the menu, then the window.
  list = ShownList(r.main);
  menu = RightClickAt(list, BelowRows(list));
  QM_STEP(box, menu != nullptr, "a menu opens on the empty area of the other tab");
  PostMessageA(r.main, WM_CLOSE, 0, 0);
  QM_STEP(box, MenusBecome(pid, 0), "the close ends the menu");
  QM_STEP(box, WaitGone(r.main, kStepLimit), "and then the window");
}

}  // namespace
