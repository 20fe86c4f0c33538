#include "tabs/address_bar.h"

#include <windows.h>
#include <shellapi.h>

#include <functional>

#include "core/app_context.h"
#include "folderview/portable/file_name.h"
#include "folderview/portable/path_parts.h"
#include "core/portable/instance_rules.h"
#include "folderview/system_code_page.h"
#include "settings/settings_store.h"
#include "shell/path_variable_win.h"
#include "tabs/panes_window.h"
#include "tabs/portable/row_edits.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

constexpr uint32_t kFlag3AddressOpposite = 1u << 20;
constexpr uint32_t kFlag6NoRunTyped = (1u << 15) | (1u << 16);
constexpr int kDropDownItems = 12;

AppContext* ContextOfBar(HWND w) {
  return reinterpret_cast<AppContext*>(GetPropA(w, "qm.app"));
}

bool CtrlWithoutLeftButton() {
  return (GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_LBUTTON) & 0x8000);
}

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
  for (const RowEdit& edit : RowEdits(shown, entries, std::equal_to<std::string>())) {
    if (edit.kind != RowEdit::kInsert) SendMessageA(bar, CB_DELETESTRING, edit.pos, 0);
    if (edit.kind != RowEdit::kDelete)
      SendMessageA(bar, CB_INSERTSTRING, edit.pos,
                   reinterpret_cast<LPARAM>(entries[edit.wanted].c_str()));
  }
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
  SetCurrentDirectoryA(here.c_str());
  if (SetCurrentDirectoryA(text.c_str()) && GetCurrentDirectoryA(MAX_PATH, buffer) > 0)
    result = buffer;
  SetCurrentDirectoryA(app.program_folder.c_str());
  return result;
}

bool RunTyped(AppContext& app, const std::string& file) {
  if (app.settings.flag6 & kFlag6NoRunTyped) return false;
  const std::string here = CurrentFolder(app);
  const auto r = reinterpret_cast<INT_PTR>(
      ShellExecuteA(app.main_window, nullptr, file.c_str(), nullptr, here.c_str(), SW_SHOWNORMAL));
  return r > 32;
}

LRESULT CALLBACK EditProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  AppContext* app = ContextOfBar(w);
  if (!app) return DefWindowProcA(w, msg, wp, lp);
  if (msg == WM_CHAR && (wp == VK_RETURN || wp == VK_TAB)) return 0;  // no beep
  if (msg == WM_KEYDOWN && wp == VK_RETURN) {
    char text[kAddressBarLimit + 4] = {};
    GetWindowTextA(w, text, sizeof text);
    OpenTyped(*app, text);
    return 0;
  }
  if (msg == WM_KEYDOWN && wp == VK_TAB) {
    const Tab* t = app->tabs.set.current();
    auto it = t ? app->tabs.lists.find(t->id) : app->tabs.lists.end();
    SetFocus(it != app->tabs.lists.end() ? it->second : app->main_window);
    return 0;
  }
  return CallWindowProcA(app->tabs.address_edit_proc, w, msg, wp, lp);
}

LRESULT CALLBACK ComboProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  AppContext* app = ContextOfBar(w);
  if (!app) return DefWindowProcA(w, msg, wp, lp);
  return CallWindowProcA(app->tabs.address_bar_proc, w, msg, wp, lp);
}

}  // namespace

bool CreateAddressBar(AppContext& app, HWND parent) {
  HWND bar = CreateWindowExA(0, "COMBOBOX", "",
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | CBS_DROPDOWN |
                                 CBS_AUTOHSCROLL,
                             0, 0, 100, 200, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdAddressBar)),
                             app.instance, nullptr);
  if (!bar) return false;
  app.tabs.address_bar = bar;
  app.tabs.address_shown.clear();
  SendMessageA(bar, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  SendMessageA(bar, CB_LIMITTEXT, kAddressBarLimit, 0);
  HWND edit = FindWindowExA(bar, nullptr, "EDIT", nullptr);
  app.tabs.address_edit = edit;
  SetPropA(bar, "qm.app", &app);
  app.tabs.address_bar_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ComboProc)));
  if (edit) {
    SetPropA(edit, "qm.app", &app);
    app.tabs.address_edit_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
  }
  return true;
}

void LoadAddressHistory(AppContext& app) {
  app.tabs.address.Load(app.settings.window.history, SystemPathOps());
  MirrorList(app);
}

void AddToAddressHistory(AppContext& app, const std::string& path, bool only_if_new) {
  AddressHistory& h = app.tabs.address;
  const size_t before = h.entries().size();
  const int selected = h.selected();
  h.Add(path, only_if_new, SystemPathOps());
  if (only_if_new && h.entries().size() == before && h.selected() == selected) return;
  MirrorList(app);
  HWND bar = app.tabs.address_bar;
  if (bar) SendMessageA(bar, CB_SETCURSEL, h.selected(), 0);
  // The list's dropped-down height is given with the bar's placement; until the window lays
  // the bar out, it is given here.
  if (bar && IsRectEmpty(&app.tabs.address_bar_placed)) {
    const int item = static_cast<int>(SendMessageA(bar, CB_GETITEMHEIGHT, 0, 0));
    RECT r;
    GetWindowRect(bar, &r);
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
  const bool shown = !show || IsWindowVisible(bar);
  if (shown && EqualRect(&wanted, &app.tabs.address_bar_placed)) return;
  SetWindowPos(bar, nullptr, x, y, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : 0));
  app.tabs.address_bar_placed = wanted;
}

void ShowAddressOfCurrentTab(AppContext& app) {
  if (!app.tabs.address_bar || (app.settings.flag3 & kFlag3AddressBarHidden)) return;
  const Tab* t = CurrentTab(app.tabs);
  SetWindowTextA(app.tabs.address_bar, t ? t->path.c_str() : "");
}

bool OpenTyped(AppContext& app, const std::string& typed) {
  const CodePage& cp = SystemCodePage();
  std::string text = typed;
  const std::string name(NamePart(cp, text));
  bool ok = false;
  if (!text.empty() && (name.empty() || ValidFileName(cp, name) || IsBareDrive(text))) {
    ExpandPathVariable(text);
    const int mode = TypedMode(app, CtrlWithoutLeftButton());
    const bool has_backslash = text.find('\\') != std::string::npos;
    if (FolderExists(text) || IsBareDrive(text)) {
      if (has_backslash) {
        if (!IsDriveLetterRoot(text)) TrimTrailingBackslashes(cp, text);
      } else {
        const std::string resolved = ResolveRelative(app, text);
        if (!resolved.empty()) text = resolved;
      }
      ok = OpenFolder(app, text, mode);
    } else {
      std::string candidate = text;
      if (!has_backslash || !PathExists(candidate)) {
        const std::string relative = JoinPath(CurrentFolder(app), text);
        if (PathExists(relative)) candidate = relative;
      }
      // A path that does not exist falls back to the deepest part of it that does.
      while (!PathExists(candidate) && candidate.find('\\') != std::string::npos &&
             !IsDriveLetterRoot(candidate))
        ParentInPlace(cp, candidate);
      if (FolderExists(candidate)) ok = OpenFolder(app, candidate, mode);
      else if (PathExists(candidate)) ok = RunTyped(app, candidate);
    }
  }
  if (!ok) ShowAddressOfCurrentTab(app);
  return ok;
}

void OpenChosenEntry(AppContext& app) {
  HWND bar = app.tabs.address_bar;
  const int index = static_cast<int>(SendMessageA(bar, CB_GETCURSEL, 0, 0));
  if (index < 0) return;
  const auto& entries = app.tabs.address.entries();
  if (index >= static_cast<int>(entries.size())) return;
  const std::string path = entries[index];
  app.tabs.address.Select(index);
  if (!OpenFolder(app, path, TypedMode(app, false))) {
    app.tabs.address.Remove(path, SystemPathOps());
    MirrorList(app);
    ShowAddressOfCurrentTab(app);
  }
}

}  // namespace qm
