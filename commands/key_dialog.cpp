/*
 * Shows the command list with its keys, as a modal editor or as a modeless reference window, and
 * also runs the sub-dialog for one command's keys and the incremental search options. The editor
 * works on app.keys.edit, a copy of the live table made before the dialog opens, and key presses
 * see the changes once Apply passes that copy to ApplyEditedKeys. The reference window reads
 * app.keys.live instead. Both share KeyList and KeyListProc, with the help member choosing the
 * branch. The editor's record lives on the stack of ShowKeySettings, while the reference window's
 * record is a global released when that window is destroyed.
 */
#include "commands/key_dialog.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "commands/command_list.h"
#include "commands/keys.h"
#include "commands/portable/key_edit.h"
#include "core/app_context.h"
#include "core/instances.h"
#include "core/main_window_commands.h"
#include "core/messages.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/settings_store.h"
#include "shell/help.h"
#include "tabs/panes_window.h"

namespace qm {
namespace {

constexpr int kLocAssignRefused = 104;
constexpr int kLocKeyFileRead = 13110;
constexpr int kLocKeyFileWrite = 13111;

constexpr unsigned kHelpTopicKeySettings = 98;
constexpr unsigned kHelpTopicKeyAssign = 99;
constexpr unsigned kHelpTopicSearchSettings = 100;

// Bit of settings.flag2 that remembers the topmost choice: InitKeyList reads it and
// SaveTopmostChoice flips it.
constexpr uint32_t kFlag2KeyHelpTopmost = 0x200;


// The buttons that only the key settings show.
constexpr int kEditingButtons[] = {IDC_KEYS_ASSIGN, IDC_KEYS_CLEAR, IDC_KEYS_DEFAULTS,
                                   IDC_KEYS_LOAD,   IDC_KEYS_SAVE,  IDC_KEYS_APPLY,
                                   IDC_KEYS_SEARCH};

// State of one open list dialog. The window keeps a raw pointer to it in DWLP_USER, so the record
// must outlive the window.
struct KeyList {
  AppContext* app = nullptr;
  bool help = false;  // the key help window: the live table, nothing edited
  HWND dialog = nullptr;
  HWND list = nullptr;
  // A list-view index is used directly as an index into this vector. Sorting the control or
  // inserting a row in one of them alone would pair captions with the wrong commands.
  std::vector<CommandListEntry> rows;
};

// The key help window and its record, while it is open.
HWND g_key_help = nullptr;
// Ownership sits here because the window goes on after ShowKeyHelp returns, and the dialog itself
// holds just a raw pointer.
std::unique_ptr<KeyList> g_key_help_list;

// The key texts of both windows go through this choice, so the shared list code never needs to
// know which table it shows.
const KeyTable& ShownTable(const KeyList& k) {
  return k.help ? k.app->keys.live : k.app->keys.edit;
}

std::string ItemText(HWND window, int id) {
  char text[512] = {};
  GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}

// One dialog template serves both windows; its own caption is the common beginning and the loaded
// string tells them apart.
void AppendToTitle(HWND window, UINT string_id) {
  char title[256] = {};
  GetWindowTextA(window, title, sizeof title);
  SetWindowTextA(window, (std::string(title) + LoadText(string_id)).c_str());
}

// LVM_SETITEMTEXT takes the row from wParam and reads the column and text from the structure, so
// no mask is set. The control does not write through pszText here, which is why casting away const
// is acceptable.
void SetCell(HWND list, int row, int column, const std::string& text) {
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text.c_str());
  SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
}

std::string KeyColumn(const KeyList& k, const CommandListEntry& row) {
  return row.heading ? kHeadingKeyText : RowKeyText(ShownTable(k), row.id, k.app->keys.names);
}

void RefreshAllRows(KeyList& k) {
  for (size_t i = 0; i < k.rows.size(); ++i)
    SetCell(k.list, static_cast<int>(i), 1, KeyColumn(k, k.rows[i]));
}

// The inner loop goes on after a match, so a command listed in several rows is refreshed in each
// of them. A command without a row is passed over.
void RefreshRows(KeyList& k, const std::vector<uint32_t>& commands) {
  for (uint32_t command : commands) {
    for (size_t i = 0; i < k.rows.size(); ++i)
      if (!k.rows[i].heading && k.rows[i].id == command)
        SetCell(k.list, static_cast<int>(i), 1, KeyColumn(k, k.rows[i]));
  }
}

// Compares whole tables instead of keeping a "changed" mark: an edit that makes the copy equal to
// the live table again disables the button.
void EnableApply(const KeyList& k) {
  EnableWindow(GetDlgItem(k.dialog, IDC_KEYS_APPLY), k.app->keys.edit != k.app->keys.live);
}

void AddColumn(HWND list, int column, UINT title_id, int width) {
  std::string title = LoadText(title_id);
  LVCOLUMNA c{};
  c.mask = LVCF_TEXT | LVCF_WIDTH;
  c.cx = width;
  c.pszText = title.data();
  SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&c));
}

// The captions come from fresh copies of the menu resources: the live menus carry key texts
// and items taken out at run time.
std::vector<CommandListEntry> LoadRows(const AppContext& app) {
  // These copies are never attached to a window, so the system would not free them along with one;
  // they are destroyed below once the captions have been taken.
  HMENU main_menu = LoadMenuA(app.instance, MAKEINTRESOURCEA(kMainMenuResource));
  HMENU popups = LoadMenuA(app.instance, MAKEINTRESOURCEA(kPopupMenuResource));
  std::vector<CommandListEntry> rows =
      BuildCommandList(app.instance, main_menu, popups, app.settings.flag, app.is_nt);
  if (main_menu) DestroyMenu(main_menu);
  if (popups) DestroyMenu(popups);
  return rows;
}

// Runs once per dialog, from InitKeyList. The rows are inserted first and their key column is
// filled afterwards, because a cell's text can be set only on an existing item.
void FillList(KeyList& k) {
  ListView_SetExtendedListViewStyle(k.list, LVS_EX_FULLROWSELECT);
  // The two columns share the list's width, the scroll bar aside, three to two.
  RECT client{};
  GetClientRect(k.list, &client);
  // With a client width of 420 and a scroll bar of 17, 403 remains: the first column gets 403 * 3
  // / 5 = 241 and the second 403 - 241 = 162. Subtracting, rather than taking two fifths, leaves
  // no pixel over from the rounding.
  const int width = client.right - GetSystemMetrics(SM_CXVSCROLL);
  AddColumn(k.list, 0, IDS_KEYS_COLUMN_COMMAND, width * 3 / 5);
  AddColumn(k.list, 1, IDS_KEYS_COLUMN_KEYS, width - width * 3 / 5);
  k.rows = LoadRows(*k.app);
  // Drawing is off while the rows go in, so the list is not repainted for every insertion; it must
  // be turned on again below.
  SendMessageA(k.list, WM_SETREDRAW, FALSE, 0);
  for (size_t i = 0; i < k.rows.size(); ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = k.rows[i].caption.data();
    SendMessageA(k.list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  RefreshAllRows(k);
  SendMessageA(k.list, WM_SETREDRAW, TRUE, 0);
  // The keyboard needs a starting row. If this one is a heading, SelectedCommand gives null and
  // the row actions do nothing.
  ListView_SetItemState(k.list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The selected command row, or null for a heading or no selection.
const CommandListEntry* SelectedCommand(const KeyList& k) {
  // Starting from -1 searches from the top, and -1 comes back when nothing is selected. The
  // returned pointer leads into k.rows and holds as long as that vector is not refilled.
  const int row = ListView_GetNextItem(k.list, -1, LVNI_SELECTED);
  if (row < 0 || row >= static_cast<int>(k.rows.size()) || k.rows[row].heading) return nullptr;
  return &k.rows[row];
}

// ---- "キーの割り当て" ----

struct AssignDialog {
  // The record lies on the stack of AssignKeys for the length of the modal call; AssignProc and
  // the subclassed key box both work through its address.
  KeyList* keys = nullptr;
  uint32_t command = 0;
  std::string caption;
  uint16_t captured = 0;  // the code in the key box, 0 for none (or a key without a name)
  HWND dialog = nullptr;
};

// A combination such as Ctrl+K arrives as a press of Ctrl first. Modifiers alone are left out so
// that the box waits for the key that completes the combination.
bool IsModifierKey(WPARAM vk) {
  switch (vk) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_LWIN: case VK_RWIN:
    case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL: case VK_RCONTROL: case VK_LMENU:
    case VK_RMENU: return true;
    default: return false;
  }
}

// GetKeyState sets the high bit of a SHORT for a key that is down, which makes the value negative.
bool Down(int vk) { return GetKeyState(vk) < 0; }

// Turns a key or mouse button plus the modifiers held now into a code, and shows it. Alt comes
// from the caller, because a key message carries its own record of it.
void ShowCaptured(AssignDialog& a, HWND box, uint8_t key, bool alt) {
  const uint16_t code = MakeKeyCode(key, Down(VK_LWIN) || Down(VK_RWIN), Down(VK_CONTROL),
                                    Down(VK_SHIFT), alt);
  // A key without a name cannot be shown or told apart in the lists: it counts as none.
  a.captured = IsNameableKey(code) ? code : 0;
  // The text is made from the full code even when captured was set to 0, so what the box shows and
  // what Add will use can differ.
  SetWindowTextA(box, KeyText(code, a.keys->app->keys.names).c_str());
}

// The characters a captured key would make (and Alt's mnemonics) must not reach the dialog.
void DropCharacters(HWND box) {
  // TranslateMessage posts the character before the key message is dispatched, so it is already
  // waiting in the queue when the key box handles the press.
  MSG pending;
  while (PeekMessageA(&pending, box, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE)) {
  }
}

// Replaces the edit box's handling of keys and of the right and middle buttons, so that input is
// recorded as a combination instead of editing text. The remaining messages go to the control.
LRESULT CALLBACK KeyBoxProc(HWND box, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                            DWORD_PTR data) {
  auto* a = reinterpret_cast<AssignDialog*>(data);
  switch (msg) {
    // Asking for all keys keeps the dialog manager from using Enter, Esc, Tab and the arrows
    // itself, so these can be captured too.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam tells whether Alt was down at the press. F10 without Alt also arrives as
      // WM_SYSKEYDOWN, but with the bit clear, so it is shown without Alt.
      if (!IsModifierKey(wp))
        ShowCaptured(*a, box, static_cast<uint8_t>(wp), (lp & (1 << 29)) != 0 || Down(VK_MENU));
      DropCharacters(box);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR: return 0;  // no typing, no menu on Alt's release
    // A single left click stays with the edit box, so clicking into it captures nothing; only the
    // double-click is recorded.
    case WM_LBUTTONDBLCLK: ShowCaptured(*a, box, kKeyDoubleClick, Down(VK_MENU)); return 0;
    // The edit box does not get this message, so the focus is set by hand. Later key presses then
    // reach the box as after a left click.
    case WM_RBUTTONDOWN:
      SetFocus(box);
      ShowCaptured(*a, box, kKeyRightClick, Down(VK_MENU));
      return 0;
    case WM_MBUTTONDOWN:
      SetFocus(box);
      ShowCaptured(*a, box, kKeyWheelClick, Down(VK_MENU));
      return 0;
    // Passing the release on would bring up the edit box's own context menu right after a right
    // click had been captured.
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_CONTEXTMENU: return 0;
    // A subclass has to be removed before its window is gone, and this is the last message the
    // window receives.
    case WM_NCDESTROY: RemoveWindowSubclass(box, KeyBoxProc, 0); break;
  }
  return DefSubclassProc(box, msg, wp, lp);
}

// Rebuilds the list box from the edit table after every change. Each item carries its key code as
// item data, so RemoveSelected need not work it out from the text.
void FillAssignedKeys(AssignDialog& a) {
  HWND list = GetDlgItem(a.dialog, IDC_ASSIGN_LIST);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (uint16_t code : KeysOf(a.keys->app->keys.edit, a.command)) {
    const std::string text = KeyText(code, a.keys->app->keys.names);
    // The answer is the position where the string was put, which in a sorted list box need not be
    // the end. The code must be attached to that position; negative answers are errors.
    const LRESULT at =
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (at >= 0) SendMessageA(list, LB_SETITEMDATA, at, code);
  }
  // Resetting the list also drops its selection, so there is nothing left to remove until the user
  // selects again.
  EnableWindow(GetDlgItem(a.dialog, IDC_ASSIGN_REMOVE), FALSE);
}

// Gives the caption of the first matching row, or an empty string when the command has no row in
// the list.
std::string CaptionOf(const KeyList& k, uint32_t command) {
  for (const CommandListEntry& row : k.rows)
    if (!row.heading && row.id == command) return row.caption;
  return {};
}

std::string TakeKeyQuestion(const std::string& key, const std::string& caption) {
  const std::string format = LoadText(IDS_KEYS_ASK_TAKE_KEY);
  // Each %s disappears from the format when its argument goes in, so the sum is large enough. A
  // format of 20 bytes with a key of 6 and a caption of 10 gets 37 bytes, while the result needs
  // 20 - 4 + 16 + 1 = 33.
  std::vector<char> text(format.size() + key.size() + caption.size() + 1);
  std::snprintf(text.data(), text.size(), format.c_str(), key.c_str(), caption.c_str());
  return text.data();
}

// PlanAddKey first tells what adding the captured key would mean, and AddKey changes the table
// only after a refusal or a "no" has had its chance to return. The edit table is therefore
// untouched on each early exit.
void AddCaptured(AssignDialog& a) {
  AppContext& app = *a.keys->app;
  const uint16_t code = a.captured;
  const AddKeyPlan plan = PlanAddKey(app.keys.edit, a.command, code);
  const std::string key = KeyText(code, app.keys.names);
  switch (plan.step) {
    case AddKeyStep::kNothing: return;
    case AddKeyStep::kRefused:
      ErrorBoxDetail(app, FormatText(IDS_KEYS_CANNOT_ASSIGN, key), kLocAssignRefused,
                     plan.refusal == BindingRefusal::kNeedsMouseButton ? IDS_KEYS_NEEDS_MOUSE
                                                                        : IDS_KEYS_HAS_MOUSE);
      return;
    case AddKeyStep::kAsk: {
      // The caption as the list shows it, without its leading blank.
      std::string caption = CaptionOf(*a.keys, plan.holder);
      if (!caption.empty() && caption[0] == ' ') caption.erase(0, 1);
      // Any answer other than Yes leaves the key with its present holder.
      if (QuestionBox(app, TakeKeyQuestion(key, caption)) != kBoxYes) return;
      break;
    }
    case AddKeyStep::kTakeOver:
    case AddKeyStep::kAppend: break;
  }
  // AddKey returns the commands whose rows need new text, so the list behind this dialog is up to
  // date while the dialog is still open.
  RefreshRows(*a.keys, AddKey(app.keys.edit, a.command, code));
  FillAssignedKeys(a);
}

// Works on the edit table alone. The live binding goes on working until the key settings are
// applied.
void RemoveSelected(AssignDialog& a) {
  HWND list = GetDlgItem(a.dialog, IDC_ASSIGN_LIST);
  const LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL answers LB_ERR, which is negative, when no item is selected.
  if (at < 0) return;
  const auto code = static_cast<uint16_t>(SendMessageA(list, LB_GETITEMDATA, at, 0));
  RefreshRows(*a.keys, RemoveKey(a.keys->app->keys.edit, a.command, code));
  FillAssignedKeys(a);
}

INT_PTR CALLBACK AssignProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG has stored the pointer; messages sent earlier, such as WM_SETFONT,
  // pass through without using it.
  auto* a = reinterpret_cast<AssignDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      a = reinterpret_cast<AssignDialog*>(lp);
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      a->dialog = dialog;
      if (a->keys->app->settings.alpha < 255) SetOpacity(dialog, a->keys->app->settings.alpha, true);
      SetDlgItemTextA(dialog, IDC_ASSIGN_COMMAND, a->caption.c_str());
      SetDlgItemTextA(dialog, IDC_ASSIGN_LIST_LABEL, LoadText(IDS_KEYS_ASSIGNED).c_str());
      HWND box = GetDlgItem(dialog, IDC_ASSIGN_BOX);
      // The box gets the same record as the dialog, so what KeyBoxProc captures is what
      // AddCaptured reads.
      SetWindowSubclass(box, KeyBoxProc, 0, reinterpret_cast<DWORD_PTR>(a));
      FillAssignedKeys(*a);
      SetFocus(box);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_ASSIGN_ADD: AddCaptured(*a); return TRUE;
        case IDC_ASSIGN_REMOVE: RemoveSelected(*a); return TRUE;
        case IDC_ASSIGN_LIST:
          if (HIWORD(wp) == LBN_SELCHANGE)
            EnableWindow(GetDlgItem(dialog, IDC_ASSIGN_REMOVE),
                         SendMessageA(reinterpret_cast<HWND>(lp), LB_GETCURSEL, 0, 0) >= 0);
          return TRUE;
        case IDC_ASSIGN_HELP: ShowHelp(*a->keys->app, kHelpTopicKeyAssign); return TRUE;
        case IDOK:
        // Both buttons close in the same way, as additions and removals are already in the edit
        // table. They are undone by cancelling the key settings, not this dialog.
        case IDCANCEL: EndDialog(dialog, IDOK); return TRUE;
      }
      break;
  }
  return FALSE;
}

void AssignKeys(KeyList& k) {
  const CommandListEntry* row = SelectedCommand(k);
  if (!row) return;
  AssignDialog a;
  a.keys = &k;
  // Command and caption are copied into the record, so the sub-dialog does not depend on the
  // selection or the row pointer staying as they are.
  a.command = row->id;
  a.caption = row->caption;
  DialogBoxParamA(k.app->instance, MAKEINTRESOURCEA(IDD_KEY_ASSIGN), k.dialog, AssignProc,
                  reinterpret_cast<LPARAM>(&a));
  RefreshRows(k, RowsShowing(a.command, 0));
  // Updating the button after the call is enough: the key settings dialog is disabled while the
  // modal sub-dialog is open.
  EnableApply(k);
}

// ---- Other key files ----

// Asks for a file name; empty when the user cancelled.
std::string ChooseKeyFile(KeyList& k, bool save) {
  // The structure below holds bare pointers to this string, the path buffer and the folder, so
  // they must stay alive until the file dialog returns.
  const std::string filter = FileDialogFilter(LoadText(IDS_KEYS_FILE_FILTER));
  char path[MAX_PATH] = {};
  lstrcpynA(path, save ? "new.qmk" : "QM.qmk", sizeof path);
  const std::string& folder = k.app->settings.settings_folder;
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = k.dialog;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrInitialDir = folder.c_str();
  ofn.lpstrDefExt = "qmk";
  // Saving asks before it overwrites a file, while opening accepts only a file and a path that
  // exist.
  ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
              (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  const BOOL chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  // The file dialog returns FALSE for a failure as well as for a cancel, so callers treat both as
  // "nothing chosen".
  return chosen ? std::string(path) : std::string();
}

// A file that is not a key file, or is cut short, leaves the edit table as it was: loading the
// defaults in its place would throw away the user's edits for a mistaken choice of file.
void LoadKeyFile(KeyList& k) {
  const std::string path = ChooseKeyFile(k, false);
  if (path.empty()) return;
  AppContext& app = *k.app;
  std::string bytes;
  DWORD error = 0;
  if (!ReadKeyFileBytes(path, &bytes, &error)) {
    ErrorBox(app, IDS_KEYS_READ_FAILED, path, kLocKeyFileRead, error);
    return;
  }
  KeyFileContents contents = ReadKeyFile(bytes);
  switch (contents.status) {
    case KeyFileStatus::kRead: break;
    case KeyFileStatus::kNotKeyFile: InfoBox(app, IDS_KEYS_NOT_KEY_FILE, path); return;
    case KeyFileStatus::kCutShort: InfoBox(app, IDS_KEYS_FILE_CUT_SHORT, path); return;
  }
  // Only the edit table is replaced. The loaded keys start to work when they are applied, and
  // cancelling drops them.
  app.keys.edit = std::move(contents.table);
  RefreshAllRows(k);
  EnableApply(k);
}

// Unlike the standard file, a file the user asked for is reported when it cannot be written.
void SaveKeyFile(KeyList& k) {
  // Writes the table as edited, including changes not applied yet, and leaves the live table
  // alone.
  const std::string path = ChooseKeyFile(k, true);
  if (path.empty()) return;
  DWORD error = 0;
  if (!WriteKeyFileAt(path, k.app->keys.edit, &error))
    ErrorBox(*k.app, IDS_KEYS_WRITE_FAILED, path, kLocKeyFileWrite, error);
  RefreshAllRows(k);
  EnableApply(k);
}

void Apply(KeyList& k) {
  // ApplyEditedKeys sets both tables equal, so the EnableApply that follows disables the button.
  // The help window, if open, is refreshed last because it shows the live table.
  ApplyEditedKeys(*k.app);
  EnableApply(k);
  RefreshKeyHelp(*k.app);
}

// ---- The dialog of both ----

void RunRowCommand(KeyList& k) {
  // Headings, an empty selection and commands that KeyHelpRuns refuses are ignored without a
  // message.
  const CommandListEntry* row = SelectedCommand(k);
  if (!row || !KeyHelpRuns(row->id)) return;
  ExecuteCommand(*k.app, row->id);
}

void ChooseRow(KeyList& k) {
  if (k.help) RunRowCommand(k);
  else AssignKeys(k);
}

// Setting the check by message sends no click notification, so the WM_COMMAND branch for this box
// does not run and the window's topmost state has to be changed here.
void ToggleTopmostBox(KeyList& k) {
  HWND box = GetDlgItem(k.dialog, IDC_KEYS_TOPMOST);
  const bool on = SendMessageA(box, BM_GETCHECK, 0, 0) != BST_CHECKED;
  SendMessageA(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  SetTopmost(k.dialog, on);
}

// The list of the help window runs a row with Enter and toggles the topmost box with M.
LRESULT CALLBACK HelpListProc(HWND list, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                              DWORD_PTR data) {
  auto* k = reinterpret_cast<KeyList*>(data);
  // With Ctrl or Alt held, M goes on to the list as usual.
  const bool plain = !Down(VK_CONTROL) && !Down(VK_MENU);
  switch (msg) {
    case WM_GETDLGCODE:
      // The dialog manager passes the message it is about to handle. Claiming Enter here stops it
      // from pressing the default button, so the press arrives as WM_KEYDOWN below.
      if (lp) {
        const MSG* m = reinterpret_cast<const MSG*>(lp);
        if (m->message == WM_KEYDOWN && m->wParam == VK_RETURN)
          return DefSubclassProc(list, msg, wp, lp) | DLGC_WANTMESSAGE;
      }
      break;
    case WM_KEYDOWN:
      if (wp == VK_RETURN) {
        RunRowCommand(*k);
        return 0;
      }
      if (wp == 'M' && plain) {
        ToggleTopmostBox(*k);
        return 0;
      }
      break;
    case WM_CHAR:
      // The press has been handled already; its character would otherwise start the list's search
      // by typed text.
      if ((wp == 'm' || wp == 'M' || wp == '\r') && plain) return 0;
      break;
    case WM_NCDESTROY: RemoveWindowSubclass(list, HelpListProc, 0); break;
  }
  return DefSubclassProc(list, msg, wp, lp);
}

// Called from WM_INITDIALOG. The one template holds the controls of both uses, so each branch
// hides those that belong to the other.
void InitKeyList(KeyList& k, HWND dialog) {
  k.dialog = dialog;
  k.list = GetDlgItem(dialog, IDC_KEYS_LIST);
  AppContext& app = *k.app;
  if (app.settings.alpha < 255) SetOpacity(dialog, app.settings.alpha, true);
  AppendToTitle(dialog, k.help ? IDS_KEYS_TITLE_HELP : IDS_KEYS_TITLE_SETTINGS);
  FillList(k);
  if (k.help) {
    for (int id : kEditingButtons) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
    const bool topmost = (app.settings.flag2 & kFlag2KeyHelpTopmost) != 0;
    CheckDlgButton(dialog, IDC_KEYS_TOPMOST, topmost ? BST_CHECKED : BST_UNCHECKED);
    SetTopmost(dialog, topmost);
    // The editor's list is left without this subclass, so Enter and M keep their ordinary meaning
    // there.
    SetWindowSubclass(k.list, HelpListProc, 0, reinterpret_cast<DWORD_PTR>(&k));
  } else {
    ShowWindow(GetDlgItem(dialog, IDC_KEYS_TOPMOST), SW_HIDE);
    EnableApply(k);
  }
  SetFocus(k.list);
}

// OK of the help window keeps the topmost choice and tells the other instances.
void SaveTopmostChoice(KeyList& k) {
  AppContext& app = *k.app;
  const bool on = IsDlgButtonChecked(k.dialog, IDC_KEYS_TOPMOST) == BST_CHECKED;
  // When the box agrees with the stored bit, nothing is saved and no other instance is told.
  if (on == ((app.settings.flag2 & kFlag2KeyHelpTopmost) != 0)) return;
  // The guard lives to the end of the function, so the change, the saving and the broadcast all
  // fall within its scope.
  const SettingsChangeTurn turn(app);
  // Flipping is enough, as the test above has shown that the stored bit differs from the box.
  app.settings.flag2 ^= kFlag2KeyHelpTopmost;
  SaveSettings(app, kGroupOptions);
  ForEachInstance(app, app.main_window, UM_SET_FLAG2, 0, static_cast<LPARAM>(app.settings.flag2),
                  kModeBroadcast);
}

void CloseKeyList(KeyList& k, bool ok) {
  if (k.help) {
    if (ok) SaveTopmostChoice(k);
    // A modeless dialog ends with DestroyWindow, not EndDialog. The record is freed during this
    // call by WM_NCDESTROY, so k must not be touched afterwards.
    DestroyWindow(k.dialog);
    return;
  }
  // OK without a difference skips Apply, so no file is written and no reload is broadcast. After
  // Cancel, ShowKeySettings throws the edit table away; changes applied earlier stay.
  if (ok && k.app->keys.edit != k.app->keys.live) Apply(k);
  EndDialog(k.dialog, ok ? IDOK : IDCANCEL);
}

// Procedure of both windows. The pointer is null before WM_INITDIALOG and after WM_NCDESTROY, so
// the branches check it before use.
INT_PTR CALLBACK KeyListProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  auto* k = reinterpret_cast<KeyList*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      InitKeyList(*reinterpret_cast<KeyList*>(lp), dialog);
      return FALSE;  // the focus is on the list
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
      if (k && hdr->idFrom == IDC_KEYS_LIST && hdr->code == NM_DBLCLK) {
        ChooseRow(*k);
        return TRUE;
      }
      break;
    }
    case WM_COMMAND:
      if (!k) break;
      switch (LOWORD(wp)) {
        case IDC_KEYS_ASSIGN: AssignKeys(*k); return TRUE;
        // Clear and the defaults act on the copy alone, so they can still be cancelled.
        case IDC_KEYS_CLEAR:
          k->app->keys.edit.clear();
          RefreshAllRows(*k);
          EnableApply(*k);
          return TRUE;
        case IDC_KEYS_DEFAULTS:
          k->app->keys.edit = DefaultKeyTable();
          RefreshAllRows(*k);
          EnableApply(*k);
          return TRUE;
        case IDC_KEYS_LOAD: LoadKeyFile(*k); return TRUE;
        case IDC_KEYS_SAVE: SaveKeyFile(*k); return TRUE;
        case IDC_KEYS_APPLY: Apply(*k); return TRUE;
        case IDC_KEYS_SEARCH: ShowSearchSettings(*k->app, dialog); return TRUE;
        case IDC_KEYS_TOPMOST:
          if (k->help) SetTopmost(dialog, IsDlgButtonChecked(dialog, IDC_KEYS_TOPMOST) == BST_CHECKED);
          return TRUE;
        case IDC_KEYS_HELP: ShowHelp(*k->app, kHelpTopicKeySettings); return TRUE;
        case IDOK: CloseKeyList(*k, true); return TRUE;
        case IDCANCEL: CloseKeyList(*k, false); return TRUE;
      }
      break;
    case WM_ACTIVATE:
      // Another window may have changed the live table meanwhile (its reload reaches the
      // bindings, not this list).
      if (k && k->help && LOWORD(wp) != WA_INACTIVE) RefreshAllRows(*k);
      break;
    // The title bar's close button counts as Cancel in both windows.
    case WM_CLOSE:
      if (k) CloseKeyList(*k, false);
      return TRUE;
    case WM_NCDESTROY:
      // Only the help window's record belongs to the global. The handle is cleared first so that
      // KeyHelpTakesMessage and RefreshKeyHelp stop using the window.
      if (k && k->help) {
        g_key_help = nullptr;
        g_key_help_list.reset();
      }
      SetWindowLongPtrA(dialog, DWLP_USER, 0);
      break;
  }
  return FALSE;
}

// ---- Incremental search settings ----

constexpr int kSearchButtons[] = {IDC_SEARCH_AUTOMATIC, IDC_SEARCH_WITHOUT_SHIFT,
                                  IDC_SEARCH_WITH_SHIFT, IDC_SEARCH_ALWAYS,
                                  IDC_SEARCH_CAPS_ON,   IDC_SEARCH_NUM_ON,
                                  IDC_SEARCH_NUM_OFF};
// The position in the array is the number of the SearchChoice it stands for. The check catches a
// choice added on one side only, but not a changed order.
static_assert(sizeof kSearchButtons / sizeof kSearchButtons[0] ==
              static_cast<size_t>(SearchChoice::kNumOff) + 1);

SearchChoice ChosenSearch(HWND dialog) {
  for (size_t i = 0; i < std::size(kSearchButtons); ++i)
    if (IsDlgButtonChecked(dialog, kSearchButtons[i]) == BST_CHECKED)
      return static_cast<SearchChoice>(i);
  return SearchChoice::kAutomatic;
}

// CheckRadioButton clears the whole range of identifiers between its two ends, so these buttons
// need consecutive numbers. The strict box is enabled just for choices that depend on a lock key,
// and keeps its check while disabled.
void SelectSearch(HWND dialog, SearchChoice choice) {
  CheckRadioButton(dialog, IDC_SEARCH_AUTOMATIC, IDC_SEARCH_NUM_OFF,
                   kSearchButtons[static_cast<size_t>(choice)]);
  EnableWindow(GetDlgItem(dialog, IDC_SEARCH_STRICT), IsLockChoice(choice));
}

void StoreSearch(AppContext& app, HWND dialog) {
  const SettingsChangeTurn turn(app);
  Settings& s = app.settings;
  // The new values are built in copies, so that they can be compared with the stored ones before
  // anything is written.
  uint32_t flag = s.flag, flag4 = s.flag4;
  StoreSearchSettings({ChosenSearch(dialog),
                       IsDlgButtonChecked(dialog, IDC_SEARCH_STRICT) == BST_CHECKED},
                      &flag, &flag4);
  if (flag == s.flag && flag4 == s.flag4) return;
  // Both comparisons must come before the assignments below, after which nothing would differ.
  const bool flag_changed = flag != s.flag, flag4_changed = flag4 != s.flag4;
  s.flag = flag;
  s.flag4 = flag4;
  SaveSettings(app, kGroupOptions);
  // The two words travel in separate messages, each sent only if it changed. The first goes out
  // without kFlagRuntimeBits, the second whole.
  if (flag_changed)
    ForEachInstance(app, app.main_window, UM_SET_FLAG, 0,
                    static_cast<LPARAM>(s.flag & ~kFlagRuntimeBits), kModeBroadcast);
  if (flag4_changed)
    ForEachInstance(app, app.main_window, UM_SET_FLAG4, 0, static_cast<LPARAM>(s.flag4),
                    kModeBroadcast);
}

INT_PTR CALLBACK SearchProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  auto* app = reinterpret_cast<AppContext*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      app = reinterpret_cast<AppContext*>(lp);
      if (app->settings.alpha < 255) SetOpacity(dialog, app->settings.alpha, true);
      const SearchSettings s = SearchSettingsOf(app->settings.flag, app->settings.flag4);
      CheckDlgButton(dialog, IDC_SEARCH_STRICT, s.strict ? BST_CHECKED : BST_UNCHECKED);
      SelectSearch(dialog, s.choice);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      if (id >= IDC_SEARCH_AUTOMATIC && id <= IDC_SEARCH_NUM_OFF) {
        // The identifiers follow the order of SearchChoice: IDC_SEARCH_WITH_SHIFT is the third
        // button, so the difference is 2, which is also its place in kSearchButtons.
        SelectSearch(dialog, static_cast<SearchChoice>(id - IDC_SEARCH_AUTOMATIC));
        return TRUE;
      }
      switch (id) {
        case IDC_SEARCH_HELP: ShowHelp(*app, kHelpTopicSearchSettings); return TRUE;
        case IDOK:
          StoreSearch(*app, dialog);
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
      }
      break;
    }
  }
  return FALSE;
}

}  // namespace

void ShowKeySettings(AppContext& app) {
  // The dialog's own loop still delivers commands posted to the main window.
  if (app.keys.editing) return;
  app.keys.editing = true;
  // The copy must be made before the dialog opens, as filling the list already reads it.
  app.keys.edit = app.keys.live;
  KeyList k;
  k.app = &app;
  DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_KEY_SETTINGS), app.main_window, KeyListProc,
                  reinterpret_cast<LPARAM>(&k));
  app.keys.edit.clear();
  app.keys.editing = false;
}

void ShowKeyHelp(AppContext& app) {
  if (g_key_help) {
    ShowWindow(g_key_help, SW_SHOWNORMAL);
    SetForegroundWindow(g_key_help);
    return;
  }
  g_key_help_list = std::make_unique<KeyList>();
  g_key_help_list->app = &app;
  g_key_help_list->help = true;
  // The window's end frees the record.
  HWND dialog =
      CreateDialogParamA(app.instance, MAKEINTRESOURCEA(IDD_KEY_SETTINGS), app.main_window,
                         KeyListProc, reinterpret_cast<LPARAM>(g_key_help_list.get()));
  if (!dialog) {
    g_key_help_list.reset();
    return;
  }
  // Set only after creation, so messages and refreshes during WM_INITDIALOG do not yet count the
  // window as open.
  g_key_help = dialog;
  ShowWindow(dialog, SW_SHOW);
  SetForegroundWindow(dialog);
}

// OK here stores the options at once. Cancelling the key settings from which this was opened does
// not take them back.
void ShowSearchSettings(AppContext& app, HWND owner) {
  DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_SEARCH_SETTINGS), owner, SearchProc,
                  reinterpret_cast<LPARAM>(&app));
}

// A modeless dialog has no message loop of its own; IsDialogMessage gives it Tab, Enter, Esc and
// the mnemonics.
bool KeyHelpTakesMessage(MSG* msg) {
  return g_key_help && IsDialogMessageA(g_key_help, msg);
}

void RefreshKeyHelp(AppContext&) {
  if (!g_key_help) return;
  if (auto* k = reinterpret_cast<KeyList*>(GetWindowLongPtrA(g_key_help, DWLP_USER)))
    RefreshAllRows(*k);
}

}  // namespace qm
