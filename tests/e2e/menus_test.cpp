// The program's menus as a user meets them with the real mouse: which menu a right click in a
// list opens for each right-click setting, the right double click that opens instead of
// showing a menu, and the greyed items of the menu bar with and without a selection.
#include <cctype>
#include <string>
#include <vector>

#include "tab_window_support.h"

#include "commands/command_ids.h"
#include "core/messages.h"
#include "folderview/portable/status_layout.h"

namespace {

using namespace qmt;

constexpr UINT kGrayed = MF_GRAYED;

std::vector<HWND> ShownMenus(DWORD pid) {
  std::vector<HWND> menus;
  HWND w = nullptr;
  while ((w = FindWindowExA(nullptr, w, "#32768", nullptr)) != nullptr)
    if (IsWindowVisible(w) && ProcessOf(w) == pid) menus.push_back(w);
  return menus;
}

HWND WaitMenu(DWORD pid, DWORD limit) {
  HWND menu = nullptr;
  WaitUntil([&] {
    const auto menus = ShownMenus(pid);
    menu = menus.empty() ? nullptr : menus[0];
    return menu != nullptr;
  }, limit);
  return menu;
}

void CloseMenus(DWORD pid) {
  for (HWND m : ShownMenus(pid)) PostMessageA(m, WM_KEYDOWN, VK_ESCAPE, 0);
  WaitUntil([&] { return ShownMenus(pid).empty(); }, kStepLimit);
}

// A menu of the menu bar: after its popup the bar itself stays chosen until a second Escape.
void CloseBarMenu(HWND main, DWORD pid) {
  std::vector<HWND> shown = ShownMenus(pid);
  HWND any = shown.empty() ? main : shown[0];
  PostMessageA(any, WM_KEYDOWN, VK_ESCAPE, 0);
  WaitUntil([&] { return ShownMenus(pid).empty(); }, kStepLimit);
  PostMessageA(any, WM_KEYDOWN, VK_ESCAPE, 0);
  Sleep(300);
}

// The state of a command in the menu a menu window shows (or in the menu bar), as the program
// holds it: GetMenuState's answer plus one, 0 when the menu has no such item.
UINT ItemState(HWND main, UINT command, HWND menu_window = nullptr) {
  LPARAM menu = 0;
  if (menu_window) menu = static_cast<LPARAM>(SendMessageA(menu_window, MN_GETHMENU, 0, 0));
  return static_cast<UINT>(SendMessageA(main, qm::UM_MENU_ITEM_STATE, command, menu));
}

bool Present(HWND main, UINT command, HWND menu_window = nullptr) {
  return ItemState(main, command, menu_window) != 0;
}

bool Greyed(HWND main, UINT command, HWND menu_window = nullptr) {
  const UINT state = ItemState(main, command, menu_window);
  return state != 0 && ((state - 1) & kGrayed);
}

// Which of the program's menus a menu window shows.
enum class Shown { kNone, kItemMenu, kNewItemMenu, kFavoritesMenu, kOther };

Shown WhichMenu(HWND main, HWND menu) {
  if (!menu) return Shown::kNone;
  // The program's items merged into the item menu: its tab submenu on the empty area, the
  // transfers on a file.
  const bool tab = Present(main, CMD_CTXTAB_CLOSE, menu) || Present(main, CMD_COPY_TO_FOLDER, menu);
  const bool templates = Present(main, CMD_OPEN_TEMPLATES_FOLDER, menu);
  const bool favorites = Present(main, CMD_FAVORITES_ADD, menu);
  if (tab) return Shown::kItemMenu;
  if (templates && !favorites) return Shown::kNewItemMenu;
  if (favorites && !templates) return Shown::kFavoritesMenu;
  return Shown::kOther;
}

const char* Name(Shown s) {
  switch (s) {
    case Shown::kNone: return "no menu";
    case Shown::kItemMenu: return "the item menu";
    case Shown::kNewItemMenu: return "the new-item menu";
    case Shown::kFavoritesMenu: return "the favourites menu";
    case Shown::kOther: return "another menu";
  }
  return "?";
}

POINT Screen(HWND w, POINT client) {
  ClientToScreen(w, &client);
  return client;
}

POINT OnRow(HWND list, int row) {
  RECT rc{};
  ListRowRect(list, row, &rc);
  return Screen(list, {rc.left + 12, (rc.top + rc.bottom) / 2});
}

POINT BelowRows(HWND list) {
  RECT rc{};
  GetClientRect(list, &rc);
  return Screen(list, {rc.right / 2, rc.bottom - 12});
}

// The right-click settings of [Config], taken by the running window from its file.
void UseRightClickSettings(Sandbox& box, const std::string& data, HWND main, int menu0,
                           int wait) {
  box.WriteFile(data + "\\qm.ini", "[Config]\r\nUnion=0\r\nRbtnMenu0=" + std::to_string(menu0) +
                                       "\r\nRbtnWait=" + std::to_string(wait) + "\r\n");
  SendMessageA(main, qm::UM_RELOAD_SETTINGS, 0, 0x4 /* the general group */);
}

// The program on a folder that holds one file, "x.txt"; no window when it does not list it.
Running StartOnOneFile(Sandbox& box) {
  const std::string a = box.MakeDir("a");
  MakeFile(a + "\\x.txt", 10);
  Running r = StartWith(box, Quoted(a), 1);
  if (r.main && !NamesBecome(r.main, {"x.txt"})) r.main = nullptr;
  return r;
}

TEST(Menus, ARightClickShowsTheMenuItsSettingNamesOrNone) {
  Sandbox box("menus_right_click");
  const std::string data = PrepareDriveWindow(box, "RbtnWait=0\r\n");
  Running r = StartOnOneFile(box);
  QM_STEP(box, r.main != nullptr, "the folder is listed");
  HWND list = ShownList(r.main);
  const DWORD pid = ProcessOf(r.main);

  struct Case {
    int setting;
    bool on_row;  // on the file (which selects it) or on the empty area
    Shown expected;
  };
  const Case cases[] = {
      {0, false, Shown::kNone},          {0, true, Shown::kNone},
      {1, false, Shown::kItemMenu},      {1, true, Shown::kItemMenu},
      {2, false, Shown::kNewItemMenu},   {2, true, Shown::kNone},
      {3, false, Shown::kFavoritesMenu}, {3, true, Shown::kNone},
  };
  for (const Case& c : cases) {
    UseRightClickSettings(box, data, r.main, c.setting, 0);
    ListSelectRows(list, {});
    Sleep(GetDoubleClickTime() + 100);  // no right double click with the previous case
    QM_STEP(box, MouseClick(c.on_row ? OnRow(list, 0) : BelowRows(list), true), "the click");
    // A menu that should not open is given the time to show that it does not.
    HWND menu = WaitMenu(pid, c.expected == Shown::kNone ? 1500 : kStepLimit);
    EXPECT_STREQ(Name(WhichMenu(r.main, menu)), Name(c.expected))
        << "RbtnMenu0=" << c.setting << (c.on_row ? " on the file" : " on the empty area");
    if (c.on_row) EXPECT_EQ(ListSelectedRows(list), (std::vector<int>{0})) << c.setting;
    CloseMenus(pid);
  }
}

TEST(Menus, ASecondRightClickWithinTheWaitShowsNoMenu) {
  Sandbox box("menus_right_wait");
  // The right double click opens x.txt with the association opposite to the run preference:
  // with the shell's first (Flag 0x10), the program's own, a recorder standing in for an editor.
  const std::string data = PrepareDriveWindow(box, "Flag=" + std::to_string(0x400010) + "\r\n");
  const std::string qm_exe = WinPath(std::getenv("QM_EXE") ? std::getenv("QM_EXE") : "");
  const std::string editor = box.root() + "\\editor.exe";
  CopyFileA((qm_exe.substr(0, qm_exe.find_last_of('\\') + 1) + "qmrec.exe").c_str(),
            editor.c_str(), FALSE);
  Running r = StartOnOneFile(box);
  QM_STEP(box, r.main != nullptr, "the folder is listed");
  HWND list = ShownList(r.main);
  const DWORD pid = ProcessOf(r.main);
  // Half a second to click again.
  UseRightClickSettings(box, data, r.main, 1, 50);
  WritePrivateProfileStringA("ExApplication", "txt", ("Edit/" + editor + "/$f").c_str(),
                             (data + "\\qm.ini").c_str());

  // One click: the menu opens once the wait is over.
  QM_STEP(box, MouseClick(OnRow(list, 0), true), "one right click");
  HWND menu = WaitMenu(pid, kStepLimit);
  EXPECT_EQ(WhichMenu(r.main, menu), Shown::kItemMenu) << "a single click still shows the menu";
  CloseMenus(pid);

  // Two clicks in a row: the second one opens the item instead, and no menu shows.
  Sleep(GetDoubleClickTime() + 100);
  QM_STEP(box, MouseClick(OnRow(list, 0), true) && MouseClick(OnRow(list, 0), true),
          "a right double click");
  menu = WaitMenu(pid, 2000);
  EXPECT_EQ(menu, nullptr) << "no menu after the second click";
  CloseMenus(pid);
  std::string log;
  WaitUntil([&] {
    box.ReadFile(editor + ".log", &log);
    return log.find("x.txt") != std::string::npos;
  }, kStepLimit);
  EXPECT_NE(log.find("x.txt"), std::string::npos) << "the double click opened the file: " << log;

  // The consumed request was the double click's own: the next click shows the menu again.
  Sleep(GetDoubleClickTime() + 100);
  QM_STEP(box, MouseClick(OnRow(list, 0), true), "a right click after the double click");
  menu = WaitMenu(pid, kStepLimit);
  EXPECT_EQ(WhichMenu(r.main, menu), Shown::kItemMenu) << "the next click is not swallowed";
  CloseMenus(pid);
}

TEST(Menus, TheMenuBarGreysWhatTheSelectionDoesNotAllow) {
  Sandbox box("menus_bar_states");
  PrepareDriveWindow(box, "");
  const std::string a = box.MakeDir("a");
  MakeFile(a + "\\x.txt", 10);
  MakeFile(a + "\\y.txt", 10);
  Running r = StartWith(box, Quoted(a), 1);
  QM_STEP(box, r.main && NamesBecome(r.main, {"x.txt", "y.txt"}), "rows" << DescribeRows(r.main));
  HWND list = ShownList(r.main);
  const DWORD pid = ProcessOf(r.main);
  // Nothing of another program's on the clipboard.

  // Put together at start: the undo items are gone, the update checks are not asked for.
  EXPECT_FALSE(Present(r.main, CMD_UNDO));
  EXPECT_FALSE(Present(r.main, CMD_UNDO_SELECTED));
  EXPECT_FALSE(Present(r.main, CMD_UPDATE_CHECK_QM));
  SendMessageA(r.main, qm::UM_SET_MENUFLAG, 0, 0x4000 | 0x8000);
  EXPECT_TRUE(Present(r.main, CMD_UPDATE_CHECK_QM)) << "MenuFlag 0x4000 puts it in";
  EXPECT_TRUE(Present(r.main, CMD_UPDATE_CHECK_DLL)) << "MenuFlag 0x8000 puts it in";
  EXPECT_FALSE(Present(r.main, CMD_UPDATE_CHECK_CALDIX));
  SendMessageA(r.main, qm::UM_SET_MENUFLAG, 0, 0);
  EXPECT_FALSE(Present(r.main, CMD_UPDATE_CHECK_QM)) << "and takes it out again";

  // The File menu opened with the mouse on the menu bar (its first item).
  POINT client_top{0, 0};
  ClientToScreen(r.main, &client_top);
  const POINT file_item{client_top.x + 16, client_top.y - GetSystemMetrics(SM_CYMENU) / 2};
  struct Case {
    std::vector<int> rows;
    std::vector<UINT> greyed, enabled;
  };
  const Case cases[] = {
      {{}, {CMD_DELETE, CMD_FILE_PROPERTIES}, {CMD_PROPERTIES, CMD_CLOSE_WINDOW}},
      {{0}, {CMD_FILE_PROPERTIES}, {CMD_DELETE, CMD_PROPERTIES}},
      // With two or more the file properties come too; sharing needs a folder among them.
      {{0, 1}, {CMD_SHARE}, {CMD_DELETE, CMD_RENAME, CMD_FILE_PROPERTIES}},
  };
  for (const Case& c : cases) {
    ListSelectRows(list, c.rows);
    Sleep(300);
    QM_STEP(box, MouseClick(file_item, false), "a click on the menu bar");
    HWND menu = WaitMenu(pid, kStepLimit);
    QM_STEP(box, menu != nullptr, "the File menu opens, " << c.rows.size() << " selected");
    if (c.rows.size() == 1) Screenshot(box.root() + "\\file_menu.png");
    for (UINT id : c.greyed) EXPECT_TRUE(Greyed(r.main, id)) << id << ", selected " << c.rows.size();
    for (UINT id : c.enabled)
      EXPECT_FALSE(Greyed(r.main, id)) << id << ", selected " << c.rows.size();
    EXPECT_TRUE(Present(r.main, CMD_DELETE, menu)) << "the menu shown is the File menu";
    // A second click on the menu's title closes it, as it does for a user.
    MouseClick(file_item, false);
    QM_STEP(box, WaitUntil([&] { return ShownMenus(pid).empty(); }, kStepLimit), "it closes");
    Sleep(300);
  }

  // The Edit menu: the transfers need a selection. (Whether paste is greyed depends on the
  // clipboard, which under Wine reaches the program late from another process; the unit tests
  // of the states cover it.)
  ListSelectRows(list, {});
  Sleep(300);
  QM_STEP(box, MouseClick(file_item, false), "the File menu again");
  HWND menu = WaitMenu(pid, kStepLimit);
  QM_STEP(box, menu != nullptr, "it opens");
  PostMessageA(menu, WM_KEYDOWN, VK_RIGHT, 0);
  QM_STEP(box, WaitUntil([&] { return Present(r.main, CMD_PASTE, WaitMenu(pid, 100)); }, kStepLimit),
          "the right arrow key goes on to the Edit menu");
  // The menu window can show a moment before the program has given the items their states.
  EXPECT_TRUE(WaitUntil([&] { return Greyed(r.main, CMD_COPY_TO_FOLDER); }, 2000)) << "no selection";
  EXPECT_TRUE(Greyed(r.main, CMD_MOVE_TO_FOLDER)) << "no selection";
  EXPECT_FALSE(Greyed(r.main, CMD_SELECT_ALL));
  CloseBarMenu(r.main, pid);
}

// A point of the status bar by its distance from the right edge of a part (default widths).
POINT OnStatusBar(HWND main, int part, int from_edge) {
  HWND bar = StatusBarOf(main);
  RECT rc{};
  GetClientRect(bar, &rc);
  const uint32_t stored[4] = {560, 440, 240, 120};
  const qm::StatusEdges e = qm::StatusPartEdges(stored, rc.right - rc.left);
  return Screen(bar, {e[part] + from_edge, (rc.bottom - rc.top) / 2});
}

TEST(Menus, TheStatusBarOpensTheDriveAndRecycleBinPopups) {
  for (const bool direct_delete : {false, true}) {
    SCOPED_TRACE(direct_delete ? "direct delete" : "deletes go to the bin");
    Sandbox box("menus_status_popups");
    // Direct delete is a bit of the window's own state file.
    PrepareDriveWindow(box, "", direct_delete ? "Flag=512\r\n" : "");
    Running r = StartOnOneFile(box);
    QM_STEP(box, r.main != nullptr, "the folder is listed");
    const DWORD pid = ProcessOf(r.main);

    // The drive selection icon: one item per drive, then the two browsers.
    Sleep(GetDoubleClickTime() + 100);
    QM_STEP(box, MouseClick(OnStatusBar(r.main, qm::kPartSize, 8), true), "right click on drives");
    HWND menu = WaitMenu(pid, kStepLimit);
    QM_STEP(box, menu != nullptr, "the drive menu opens");
    const DWORD drives = GetLogicalDrives();
    // The window's own drive (another drive's root would go to that drive's window).
    const int own = std::toupper(static_cast<unsigned char>(box.root()[0])) - 'A';
    int downs = 0;
    for (int letter = 0; letter < 26; ++letter) {
      if (!(drives & (1u << letter))) continue;
      if (letter <= own) ++downs;
      EXPECT_TRUE(Present(r.main, CMD_DRIVE_BASE + letter, menu)) << char('A' + letter);
    }
    EXPECT_TRUE(Present(r.main, CMD_DRIVE_BROWSE_NETWORK, menu));
    EXPECT_TRUE(Present(r.main, CMD_DRIVE_BROWSE_FOLDER, menu));
    EXPECT_FALSE(Present(r.main, CMD_DRIVE_BASE + 26, menu));
    // The window's drive, chosen with the menu's keys, opens its root.
    for (int i = 0; i < downs; ++i) {
      PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
      Sleep(50);
    }
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    const std::string root = std::string(1, static_cast<char>('A' + own)) + ":";
    QM_STEP(box, WaitUntil([&] {
      const TabRow row = TabItems(r.row);
      for (const std::string& text : row.items)
        if (text.rfind(root, 0) == 0) return true;
      return false;
    }, kStepLimit), "a tab shows " << root << ": " << Describe(r.row));

    // The recycle bin icon: the Tools menu's recycle bin submenu, or nothing while deletions
    // bypass the bin.
    Sleep(GetDoubleClickTime() + 100);
    QM_STEP(box, MouseClick(OnStatusBar(r.main, qm::kPartFree, -8), true), "right click on the bin");
    menu = WaitMenu(pid, direct_delete ? 1500 : kStepLimit);
    if (direct_delete) {
      EXPECT_EQ(menu, nullptr) << "no recycle bin popup";
    } else {
      QM_STEP(box, menu != nullptr, "the recycle bin popup opens");
      EXPECT_TRUE(Present(r.main, CMD_RECYCLE_OPEN, menu));
      EXPECT_TRUE(Present(r.main, CMD_RECYCLE_EMPTY, menu));
    }
    CloseMenus(pid);
  }
}

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(data))) {
      text = p;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

TEST(Menus, APanesTitleBarMenuActsOnTheTabShownThere) {
  Sandbox box("menus_title_bar");
  PrepareDriveWindow(box, "");
  const std::string a = box.MakeDir("a"), b = box.MakeDir("b");
  Running r = StartWith(box, Quoted(a) + " " + Quoted(b), 2);
  QM_STEP(box, r.main && TabsAre(r.row, {"a", "b"}, 0), "two tabs: " << Describe(r.row));
  const DWORD pid = ProcessOf(r.main);
  PostCommand(r.main, CMD_SPLIT_LEFT_RIGHT);
  HWND captions[2] = {GetDlgItem(r.main, 1002), GetDlgItem(r.main, 1003)};
  QM_STEP(box, WaitUntil([&] {
    return captions[0] && captions[1] && IsWindowVisible(captions[0]) && IsWindowVisible(captions[1]);
  }, kStepLimit), "the window splits and shows both title bars");
  for (int pane = 0; pane < 2; ++pane) {
    SCOPED_TRACE(pane == 0 ? "the main pane" : "the sub pane");
    char shown[MAX_PATH] = {};
    GetWindowTextA(captions[pane], shown, sizeof shown);
    RECT rc{};
    GetClientRect(captions[pane], &rc);
    Sleep(GetDoubleClickTime() + 100);
    QM_STEP(box, MouseClick(Screen(captions[pane], {rc.right / 3, rc.bottom / 2}), true),
            "right click on the title bar");
    HWND menu = WaitMenu(pid, kStepLimit);
    QM_STEP(box, menu != nullptr, "the title-bar menu opens");
    EXPECT_TRUE(Present(r.main, CMD_CTXTAB_COPY_PATH, menu));
    EXPECT_TRUE(Present(r.main, CMD_CTXTAB_LOCK, menu));
    EXPECT_FALSE(Present(r.main, CMD_CTXTAB_CLOSE_OTHERS, menu)) << "it is not the tab menu";
    EXPECT_TRUE(Greyed(r.main, CMD_CTXTAB_FOLDER_LOCK, menu)) << "no folder lock option";
    EXPECT_FALSE(Greyed(r.main, CMD_CTXTAB_COPY_PATH, menu));
    PostMessageA(menu, WM_CHAR, 'p', 0);
    QM_STEP(box, WaitUntil([&] { return ShownMenus(pid).empty(); }, kStepLimit), "it closes");
    QM_STEP(box, WaitUntil([&] { return ClipboardText() == shown; }, kStepLimit),
            "the clipboard holds the pane's folder [" << Utf8(ClipboardText()) << "] for ["
                                                     << Utf8(shown) << "]");
  }
}

}  // namespace
