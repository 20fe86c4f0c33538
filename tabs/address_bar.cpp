/*
 * Runs the address bar, a combo box that mirrors the history in app.tabs.address and opens what is
 * typed or chosen. Changes go to the history first; MirrorList then brings the list up to date,
 * and ShowAddressOfCurrentTab sets the selection and text. Enter in the edit field goes from
 * EditProc to OpenTyped, which tries the text as a folder before it resolves it as another target
 * or a program. An entry from the list goes through OpenChosenEntry. CreateAddressBar must come
 * first, as the other functions find the bar in app.tabs and mostly do nothing without it.
 */
#include "tabs/address_bar.h"

#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>

#include <functional>

#include "commands/command_ids.h"
#include "core/app_context.h"
#include "core/file_queries.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"
#include "core/portable/instance_rules.h"
#include "folderview/system_code_page.h"
#include "folderview/whole_characters.h"
#include "settings/settings_store.h"
#include "shell/open_items.h"
#include "shell/path_variable_win.h"
#include "tabs/panes_window.h"
#include "tabs/portable/typed_path.h"
#include "tabs/portable/row_edits.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

constexpr uint32_t kFlag3AddressOpposite = 1u << 20;
// RunTyped tests both bits with one mask, so either of them alone stops typed programs.
constexpr uint32_t kFlag6NoRunTyped = (1u << 15) | (1u << 16);
constexpr int kDropDownItems = 12;
constexpr UINT_PTR kEditSubclassId = 1;

// The high bit of GetKeyState means the key is down. Ctrl held while the left button is down does
// not count.
bool CtrlWithoutLeftButton() {
  return (GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_LBUTTON) & 0x8000);
}

// Without the flag, plain Enter gives kOpenDefault and Ctrl the opposite of the default mode. With
// it the two change places: if the default is the current tab, plain Enter opens a new tab and
// Ctrl the current one.
int TypedMode(const AppContext& app, bool ctrl) {
  const int opposite = OppositeOfDefaultMode(app.settings.flag);
  const int default_mode = opposite == kOpenNewTab ? kOpenCurrentTab : kOpenNewTab;
  if (app.settings.flag3 & kFlag3AddressOpposite) return ctrl ? default_mode : opposite;
  return ctrl ? opposite : kOpenDefault;
}

// Every opened folder changes the history, so only the entries that changed are written.
void MirrorList(AppContext& app) {
  HWND bar = app.tabs.address_bar;
  if (!bar) return;
  const std::vector<std::string>& entries = app.tabs.address.entries();
  std::vector<std::string>& shown = app.tabs.address_shown;
  // The edits are applied in the order given, each position counting in the list as the earlier
  // edits left it. An edit that is neither insert nor delete does both steps: the old row goes and
  // the new text takes its position.
  for (const RowEdit& edit : RowEdits(shown, entries, std::equal_to<std::string>())) {
    if (edit.kind != RowEdit::kInsert) SendMessageA(bar, CB_DELETESTRING, edit.pos, 0);
    if (edit.kind != RowEdit::kDelete)
      SendMessageA(bar, CB_INSERTSTRING, edit.pos,
                   reinterpret_cast<LPARAM>(entries[edit.wanted].c_str()));
  }
  // `address_shown` must equal what the combo box holds, since the next comparison starts from it.
  shown = entries;
}

std::string CurrentFolder(const AppContext& app) {
  const Tab* t = CurrentTab(app.tabs);
  return t ? t->path : app.current_folder;
}

// "D:" or a bare name: the system's idea of that folder.
std::string ResolveRelative(const AppContext& app, const std::string& text) {
  char buffer[MAX_PATH + 1] = {};
  std::string result;
  const std::string here = CurrentFolder(app);
  // The current directory belongs to the whole process. It is moved to the tab's folder so that a
  // bare name such as "Music" is looked up there: from "D:\Files" it gives "D:\Files\Music".
  SetCurrentDirectoryA(here.c_str());
  if (SetCurrentDirectoryA(text.c_str()) && GetCurrentDirectoryA(MAX_PATH, buffer) > 0)
    result = buffer;
  // Done on failure too, so the process does not keep the user's folder as its current directory.
  SetCurrentDirectoryA(app.program_folder.c_str());
  return result;
}

bool RunTyped(AppContext& app, const std::string& file) {
  if (app.settings.flag6 & kFlag6NoRunTyped) return false;
  // The typed program starts in the folder the user is looking at.
  const std::string here = CurrentFolder(app);
  // Through the one gate, so that the execution protection judges what is typed too.
  return ShellRun(app, nullptr, file, "", here, SW_SHOWNORMAL, false, false) > 32;
}

// Enter and Tab are the field's own keys: the combo box would only beep at them.
LRESULT CALLBACK EditProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  AppContext& app = *reinterpret_cast<AppContext*>(data);
  if (msg == WM_CHAR && (wp == VK_RETURN || wp == VK_TAB)) return 0;  // no beep
  if (msg == WM_KEYDOWN && wp == VK_RETURN) {
    // The limit counts characters, and one can take two bytes in a double-byte code page: 520 * 2
    // + 4 gives 1044 bytes, terminator included.
    char text[kAddressBarLimit * 2 + 4] = {};
    GetWindowTextA(w, text, sizeof text);
    OpenTyped(app, text);
    return 0;
  }
  if (msg == WM_KEYDOWN && wp == VK_TAB) {
    // Tab moves the focus to the current tab's list, or to the main window when there is no tab or
    // it has no list yet.
    const Tab* t = app.tabs.set.current();
    auto it = t ? app.tabs.lists.find(t->id) : app.tabs.lists.end();
    SetFocus(it != app.tabs.lists.end() ? it->second : app.main_window);
    return 0;
  }
  // The subclass is taken off with the edit field's last message, as the common controls require
  // before the window is gone.
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(w, EditProc, kEditSubclassId);
  return DefSubclassProc(w, msg, wp, lp);
}

}  // namespace

// The 200 in the creation height includes the dropped-down list; the size is provisional until the
// bar is placed. `app` must outlive the bar, because its address is kept by the subclass.
bool CreateAddressBar(AppContext& app, HWND parent) {
  HWND bar = CreateWindowExA(0, "COMBOBOX", "",
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | CBS_DROPDOWN |
                                 CBS_AUTOHSCROLL,
                             0, 0, 100, 200, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdAddressBar)),
                             app.instance, nullptr);
  if (!bar) return false;
  app.tabs.address_bar = bar;
  // A new combo box is empty, so the mirror starts empty too; leftovers would make MirrorList skip
  // rows that are not there.
  app.tabs.address_shown.clear();
  SendMessageA(bar, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  SendMessageA(bar, CB_LIMITTEXT, kAddressBarLimit, 0);
  // The combo box makes its edit field itself, so it has to be looked up before it can be
  // subclassed.
  HWND edit = FindWindowExA(bar, nullptr, "EDIT", nullptr);
  app.tabs.address_edit = edit;
  if (edit) {
    SetWindowSubclass(edit, EditProc, kEditSubclassId, reinterpret_cast<DWORD_PTR>(&app));
    TakeWholeCharacters(edit);
  }
  return true;
}

void LoadAddressHistory(AppContext& app) {
  // The path rules are passed in, so that the history compares paths as the system does.
  app.tabs.address.Load(app.settings.window.history, SystemPathOps());
  MirrorList(app);
}

void AddToAddressHistory(AppContext& app, const std::string& path, bool only_if_new) {
  AddressHistory& h = app.tabs.address;
  const size_t before = h.entries().size();
  const int selected = h.selected();
  h.Add(path, only_if_new, SystemPathOps());
  // Neither count nor selection moved, so the path was not added and list and text can stay as
  // they are.
  if (only_if_new && h.entries().size() == before && h.selected() == selected) return;
  MirrorList(app);
  HWND bar = app.tabs.address_bar;
  // The list's dropped-down height is given with the bar's placement; until the window lays
  // the bar out, it is given here.
  if (bar && IsRectEmpty(&app.tabs.address_bar_placed)) {
    const int item = static_cast<int>(SendMessageA(bar, CB_GETITEMHEIGHT, 0, 0));
    RECT r;
    GetWindowRect(bar, &r);
    // GetWindowRect gives screen coordinates, while a child is placed in those of its parent.
    MapWindowPoints(nullptr, GetParent(bar), reinterpret_cast<POINT*>(&r), 2);
    PlaceAddressBar(app, r.left, r.top, r.right - r.left,
                    item * kDropDownItems + (r.bottom - r.top), false);
  }
  ShowAddressOfCurrentTab(app);
}

void PlaceAddressBar(AppContext& app, int x, int y, int width, int height, bool show) {
  HWND bar = app.tabs.address_bar;
  if (!bar) return;
  const RECT wanted = {x, y, x + width, y + height};
  // An equal rectangle is no reason to stop when a hidden bar is to be shown; without `show`,
  // visibility does not matter.
  const bool shown = !show || IsWindowVisible(bar);
  if (shown && EqualRect(&wanted, &app.tabs.address_bar_placed)) return;
  SetWindowPos(bar, nullptr, x, y, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : 0));
  app.tabs.address_bar_placed = wanted;
}

void ShowAddressOfCurrentTab(AppContext& app) {
  if (!app.tabs.address_bar || (app.settings.flag3 & kFlag3AddressBarHidden)) return;
  // The list's selection is the position of back and forward; it moves without the list being
  // rebuilt, so it is put right here, before the text (selecting replaces the text).
  SendMessageA(app.tabs.address_bar, CB_SETCURSEL, app.tabs.address.selected(), 0);
  const Tab* t = CurrentTab(app.tabs);
  // With no tab the field is emptied, so it does not go on showing the path of a closed one.
  SetWindowTextA(app.tabs.address_bar, t ? t->path.c_str() : "");
}

void FocusAddressBarWhenShown(AppContext& app) {
  if (!app.tabs.address_bar || (app.settings.flag3 & kFlag3AddressBarHidden)) return;
  // Posted: the listing that showed the window focuses its list when it ends.
  PostMessageA(app.main_window, WM_COMMAND, MAKEWPARAM(CMD_KEY_FOCUS_ADDRESS_BAR, 0), 0);
}

// Works on a copy of the text, since expanding the path variable changes it. Text that is not
// acceptable as a name skips every lookup and ends with the current path shown again.
bool OpenTyped(AppContext& app, const std::string& typed) {
  const CodePage& cp = SystemCodePage();
  std::string text = typed;
  bool ok = false;
  if (TypedNameAcceptable(cp, text)) {
    ExpandPathVariable(text);
    // The keys are read before anything is opened, because the user may let go of Ctrl meanwhile.
    const int mode = TypedMode(app, CtrlWithoutLeftButton());
    // FindChar goes by characters of the code page, so a trail byte equal to a backslash does not
    // count. A position short of the text's size means one was found.
    const bool has_backslash = FindChar(cp, text, '\\', true) < text.size();
    std::string folder;
    if (has_backslash) {
      // A relative text with a backslash is looked up below the current folder, not below the
      // program's own current directory.
      if (NamesItsDriveOrServer(text) && FolderExists(text)) {
        folder = text;
        // "D:\Music\" becomes "D:\Music", but "D:\" keeps its backslash: "D:" alone would mean the
        // current folder of that drive.
        if (!IsDriveLetterRoot(folder)) TrimTrailingBackslashes(cp, folder);
      }
    } else {
      folder = ResolveRelative(app, text);
    }
    if (!folder.empty()) {
      ok = OpenFolder(app, folder, mode);
    } else {
      // Reached when the text did not give a folder directly. The target is then a path to open, a
      // program to run, or neither, which leaves `ok` false.
      const TypedTarget target =
          ResolveTypedPath(cp, text, CurrentFolder(app), FileSystemQueries());
      if (target.kind == TypedTarget::kOpen) ok = OpenFolder(app, target.path, mode);
      else if (target.kind == TypedTarget::kRun) ok = RunTyped(app, target.path);
    }
  }
  if (!ok) ShowAddressOfCurrentTab(app);
  return ok;
}

void OpenChosenEntry(AppContext& app) {
  HWND bar = app.tabs.address_bar;
  // The index is negative when no entry is selected, and is checked against the history before it
  // is used there.
  const int index = static_cast<int>(SendMessageA(bar, CB_GETCURSEL, 0, 0));
  if (index < 0) return;
  const auto& entries = app.tabs.address.entries();
  if (index >= static_cast<int>(entries.size())) return;
  // A copy, because opening a folder can change the history and Remove takes the entry out; a
  // reference into the list might not survive either.
  const std::string path = entries[index];
  // Back and forward continue from the chosen entry, so the position is moved before the folder
  // opens.
  app.tabs.address.Select(index);
  // Ctrl is not looked at for a choice from the list, so only the setting decides the mode.
  if (!OpenFolder(app, path, TypedMode(app, false))) {
    app.tabs.address.Remove(path, SystemPathOps());
    MirrorList(app);
    ShowAddressOfCurrentTab(app);
  }
}

}  // namespace qm
