/*
 * Shows a small modal list of the drives, with rows for the network, a folder and the Control
 * Panel, and opens what was picked. ChooseDrive builds the window and runs its own message loop
 * until the shared DriveDialog record says `done`. The window procedure and the list's subclass
 * both reach that record by pointer and end the loop through it, leaving `chosen` empty when there
 * is nothing to open. ChooseDriveAndOpen then decides in which tab the result opens.
 */
#include "core/drive_dialog.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <vector>

#include "folderview/drive_name.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "shell/folder_browser.h"
#include "shell/shell_tools.h"
#include "tabs/navigate.h"
#include "tabs/panes_window.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

constexpr char kDriveDialogClass[] = "QMDriveSelect";
constexpr UINT kNameColumnWidth = 180;
constexpr UINT kRootColumnWidth = 70;

// Lives on the stack of ChooseDrive, which destroys the window before returning, so the pointers
// held by the window and the subclass stay valid as long as they are used.
struct DriveDialog {
  AppContext* app = nullptr;
  HWND list = nullptr;
  // Indexed by list row. Besides drive roots it holds the markers ":", ";" and "]" for the
  // network, folder and Control Panel rows.
  std::vector<std::string> roots;  // second column of each row
  std::string chosen;
  bool done = false;
};

void AddRow(DriveDialog& d, const std::string& name, const std::string& root, int icon = -1) {
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  // The default -1 must not reach the list as it is: there it means I_IMAGECALLBACK, a request to
  // the parent for an image, not the absence of one.
  item.iImage = icon >= 0 ? icon : I_IMAGENONE;
  // The next row number is the count of roots so far, which keeps the rows and `roots` in step;
  // Choose depends on it.
  item.iItem = static_cast<int>(d.roots.size());
  std::string first = " " + name;
  item.pszText = const_cast<char*>(first.c_str());
  const int row = static_cast<int>(SendMessageA(d.list, LVM_INSERTITEMA, 0,
                                                reinterpret_cast<LPARAM>(&item)));
  item.mask = LVIF_TEXT;
  item.iSubItem = 1;
  item.pszText = const_cast<char*>(root.c_str());
  SendMessageA(d.list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  d.roots.push_back(root);
}

// A row outside the list is ignored, so the -1 of RowOfKey can be passed in directly.
void SelectRow(DriveDialog& d, int row) {
  if (row < 0 || row >= static_cast<int>(d.roots.size())) return;
  ListView_SetItemState(d.list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(d.list, row, FALSE);
}

// Letter keys have the code of the capital letter, so D looks for "D:\" and finds a row only if
// that drive exists. Other keys leave `wanted` empty, which matches no row, and the result is -1.
int RowOfKey(const DriveDialog& d, WPARAM vk) {
  std::string wanted;
  if (vk >= 'A' && vk <= 'Z') wanted = std::string(1, static_cast<char>(vk)) + ":\\";
  else if (vk == 186) wanted = ":";
  else if (vk == 187) wanted = ";";
  else if (vk == 221) wanted = "]";
  for (size_t i = 0; i < d.roots.size(); ++i)
    if (d.roots[i] == wanted) return static_cast<int>(i);
  return -1;
}

void Choose(DriveDialog& d, HWND w) {
  const int row = ListView_GetNextItem(d.list, -1, LVNI_SELECTED);
  // Without a selected row the dialog simply stays open.
  if (row < 0) return;
  const std::string& root = d.roots[row];
  if (root == ":" || root == ";") {
    const bool network = root == ":";
    d.chosen = BrowseForFolder(*d.app, w, network ? ":" : "",
                               network ? IDS_BROWSE_NETWORK_TITLE : IDS_BROWSE_FOLDER_TITLE, network);
    // A cancelled browse returns to the list with `done` still false, so another row can be
    // picked.
    if (d.chosen.empty()) return;
  } else if (root == "]") {
    OpenControlPanel(*d.app);
    // The dialog closes here too, but the empty result tells the caller that there is no folder to
    // open.
    d.chosen.clear();
  } else {
    d.chosen = root;
  }
  d.done = true;
}

// The list holds the focus, so the keys arrive here and not at the dialog window. Keys that match
// no row go on to the list's own handling.
LRESULT CALLBACK ListProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* d = reinterpret_cast<DriveDialog*>(data);
  if (msg == WM_KEYDOWN) {
    if (wp == VK_RETURN) { Choose(*d, GetParent(w)); return 0; }
    if (wp == VK_ESCAPE) { d->done = true; d->chosen.clear(); return 0; }
    const int row = RowOfKey(*d, wp);
    if (row >= 0) { SelectRow(*d, row); return 0; }
  }
  if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  return DefSubclassProc(w, msg, wp, lp);
}

LRESULT CALLBACK DialogProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until WM_NCCREATE has stored the pointer, and `list` is null while the window is still
  // being created. The handlers below test for both.
  auto* d = reinterpret_cast<DriveDialog*>(GetWindowLongPtrA(w, GWLP_USERDATA));
  switch (msg) {
    case WM_NCCREATE:
      SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(
                                              reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams));
      break;
    // Only sets the flag and does not pass the message on, as the default handling would destroy
    // the window while ChooseDrive still uses it.
    case WM_CLOSE: if (d) { d->done = true; d->chosen.clear(); } return 0;
    case WM_SIZE:
      if (d && d->list) MoveWindow(d->list, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
      return 0;
    case WM_SETFOCUS: if (d && d->list) SetFocus(d->list); return 0;
    case WM_NOTIFY:
      if (d && reinterpret_cast<NMHDR*>(lp)->code == NM_DBLCLK) Choose(*d, w);
      return 0;
  }
  return DefWindowProcA(w, msg, wp, lp);
}

// The drive's small icon in the shell's image list, which the list shares and never frees.
int DriveIcon(const std::string& root, HIMAGELIST* system) {
  SHFILEINFOA info{};
  auto list = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoA(root.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  // On failure `system` keeps the handle of an earlier drive, so one unreadable drive does not
  // cost the others their icons.
  if (!list) return -1;
  *system = list;
  return info.iIcon;
}

// The colours of the main window's pane.
void ColourLikeMainPane(HWND list, const SettingsValues& s) {
  SendMessageA(list, LVM_SETTEXTCOLOR, 0, s.text_color[0]);
  SendMessageA(list, LVM_SETTEXTBKCOLOR, 0, s.bg_color[0]);
  SendMessageA(list, LVM_SETBKCOLOR, 0, s.bg_color[0]);
}

void AddColumns(HWND list) {
  LVCOLUMNA c{};
  c.mask = LVCF_TEXT | LVCF_WIDTH;
  std::string name = LoadText(IDS_DRIVE_COLUMN_NAME);
  std::string drive = LoadText(IDS_DRIVE_COLUMN_ROOT);
  c.cx = kNameColumnWidth;
  c.pszText = const_cast<char*>(name.c_str());
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&c));
  c.cx = kRootColumnWidth;
  c.pszText = const_cast<char*>(drive.c_str());
  SendMessageA(list, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&c));
}

}  // namespace

std::string ChooseDrive(AppContext& app) {
  // The dialog's own message loop also runs the main window's posted commands (a double click on
  // the status bar's drive icon posts two): a second request while it is open only brings it
  // forward instead of stacking another dialog on it.
  static HWND open_dialog = nullptr;
  if (open_dialog) {
    SetForegroundWindow(open_dialog);
    return {};
  }
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DialogProc;
  wc.hInstance = app.instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kDriveDialogClass;
  RegisterClassExA(&wc);  // already registered by an earlier call is fine
  DriveDialog d;
  d.app = &app;
  // Done before the owner is chosen: a minimised window still counts as visible, but has no useful
  // place on the screen to centre over.
  if (app.main_window && IsIconic(app.main_window))
    SendMessageA(app.main_window, WM_SYSCOMMAND, SC_RESTORE, 0);
  HWND owner = app.main_window && IsWindowVisible(app.main_window) ? app.main_window : nullptr;
  const std::string title = LoadText(IDS_DRIVE_DIALOG_TITLE);
  HWND w = CreateWindowExA(WS_EX_TOOLWINDOW, kDriveDialogClass, title.c_str(),
                           WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 280, 300, owner, nullptr,
                           app.instance, &d);
  if (!w) return {};
  // The image list belongs to the shell; without LVS_SHAREIMAGELISTS the control would destroy it
  // along with itself. The zero size is temporary, as the resize further down sends WM_SIZE, which
  // fits the list to the window.
  d.list = CreateWindowExA(0, WC_LISTVIEWA, "",
                           WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL |
                               LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS,
                           0, 0, 0, 0, w, nullptr, app.instance, nullptr);
  SendMessageA(d.list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  ListView_SetExtendedListViewStyle(d.list, LVS_EX_FULLROWSELECT);
  SetWindowSubclass(d.list, ListProc, 1, reinterpret_cast<DWORD_PTR>(&d));
  AddColumns(d.list);
  ColourLikeMainPane(d.list, app.settings);
  HIMAGELIST icons = nullptr;
  const DWORD drives = GetLogicalDrives();
  for (char c = 'A'; c <= 'Z'; ++c) {
    // Bit 0 stands for A, so a mask of 0xC yields rows for C and D.
    if (!(drives & (1u << (c - 'A')))) continue;
    const std::string root = std::string(1, c) + ":\\";
    DriveName name = DriveDisplayName(root, "");
    AddRow(d, name.name.empty() ? root : name.name, root, DriveIcon(root, &icons));
  }
  if (icons) SendMessageA(d.list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons));
  AddRow(d, LoadText(IDS_BROWSE_NETWORK_TITLE), ":");
  AddRow(d, LoadText(IDS_BROWSE_FOLDER_TITLE), ";");
  AddRow(d, LoadText(IDS_CONTROL_PANEL), "]");
  // Tall enough for every row.
  RECT item{};
  ListView_GetItemRect(d.list, 0, &item, LVIR_BOUNDS);
  const int rows = static_cast<int>(d.roots.size());
  // The extra row leaves room for the column header, and the two caption heights for the title bar
  // and frame. Five rows of 17 with a caption of 23 give 17 * 6 + 46 = 148. Row 0 can be measured
  // because the three extra rows exist even without drives.
  const int height = (item.bottom - item.top) * (rows + 1) + 2 * GetSystemMetrics(SM_CYCAPTION);
  SetWindowPos(w, nullptr, 0, 0, kNameColumnWidth + kRootColumnWidth + 2 *
               GetSystemMetrics(SM_CXFIXEDFRAME) + 4, height, SWP_NOMOVE | SWP_NOZORDER);
  if (app.settings.alpha < 255) SetOpacity(w, app.settings.alpha, true);
  if (owner) {
    CentreOver(w, owner);
    // Three characters means a root such as "C:\"; a network root is longer and has no row to
    // preselect.
    if (!app.instance_root.empty() && app.instance_root.size() == 3)
      SelectRow(d, RowOfKey(d, static_cast<unsigned char>(app.instance_root[0])));
  } else {
    POINT pt;
    GetCursorPos(&pt);
    RECT r;
    GetWindowRect(w, &r);
    // Gives the window's own size a top left corner at the mouse pointer, then shifts it into the
    // work area.
    const Rect placed =
        MoveInside({pt.x, pt.y, pt.x + r.right - r.left, pt.y + r.bottom - r.top}, WorkArea());
    SetWindowPos(w, (app.settings.flag4 & kFlag4AlwaysOnTop) ? HWND_TOPMOST : nullptr,
                 placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  }
  ShowWindow(w, SW_SHOW);
  SetForegroundWindow(w);
  SetFocus(d.list);
  if (owner) EnableWindow(owner, FALSE);
  open_dialog = w;
  MSG msg;
  while (!d.done && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  open_dialog = nullptr;
  // The owner is enabled before the dialog goes, because Windows cannot activate a disabled window
  // and would bring another program to the front.
  if (owner) EnableWindow(owner, TRUE);
  DestroyWindow(w);
  return d.chosen;
}

bool ChooseDriveAndOpen(AppContext& app) {
  const std::string chosen = ChooseDrive(app);
  if (chosen.empty()) return false;
  int mode = kOpenDefault;
  // The high bit of GetKeyState means that the key is down. Ctrl is ignored while the left mouse
  // button is held.
  if ((GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_LBUTTON) & 0x8000))
    mode = OppositeOfDefaultMode(app.settings.flag);
  // Comes last so that it overrides Ctrl: without tabs there is none to open the folder in.
  if (app.tabs.set.empty()) mode = kOpenNewTab;
  return OpenFolder(app, chosen, mode);
}

}  // namespace qm
