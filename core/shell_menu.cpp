#include "core/shell_menu.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <new>

#include "commands/command_ids.h"
#include "commands/command_list.h"
#include "commands/menus.h"
#include "commands/portable/command_table.h"
#include "commands/portable/menu_states.h"
#include "core/app_context.h"
#include "core/file_queries.h"
#include "core/main_window_close.h"
#include "core/main_window_commands.h"
#include "fileops/clipboard.h"
#include "folderview/portable/path_parts.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "shell/open_items.h"
#include "tabs/panes_window.h"
#include "tabs/portable/tab_set.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

constexpr int kLocIdTable = 19;
constexpr int kLocOffsetTable = 20;
constexpr int kLocItemList = 21;
constexpr int kLocItemId = 22;

constexpr uint32_t kBusyFlags =
    kRtClosing | kRtContextMenuActive | kRtShellCommandRunning | kRtSelectionOperation;

// The routine's own flags, set while it runs; the program folder is the current folder again
// when it ends (the shell may change it).
class OperationScope {
 public:
  explicit OperationScope(AppContext& app) : app_(app) {
    app_.runtime |= kRtContextMenuActive | kRtSelectionOperation;
  }
  ~OperationScope() { End(); }
  OperationScope(const OperationScope&) = delete;
  OperationScope& operator=(const OperationScope&) = delete;
  void End() {
    if (ended_) return;
    ended_ = true;
    app_.runtime &= ~(kRtContextMenuActive | kRtSelectionOperation);
    if (!app_.program_folder.empty()) SetCurrentDirectoryA(app_.program_folder.c_str());
  }

 private:
  AppContext& app_;
  bool ended_ = false;
};

std::wstring Wide(const std::string& text) {
  const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(n > 0 ? static_cast<size_t>(n) : 1u, L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
  return wide;
}

// The system's error number inside a shell result, for the report; other results as they are.
DWORD SystemErrorOf(HRESULT result) {
  return HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result)
                                                     : static_cast<DWORD>(result);
}

// Item identifier lists of the shell's allocator, freed with it.
struct IdLists {
  LPITEMIDLIST* ids = nullptr;
  size_t count = 0;
  ~IdLists() {
    for (size_t i = 0; i < count; ++i) CoTaskMemFree(ids[i]);
    delete[] ids;
  }
};

std::string ItemCaption(HMENU menu, UINT position) {
  char text[256] = {};
  const int n = GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

// A copy of a pop-up and its sub-menus, owned by whoever inserts it.
HMENU CopyPopup(HMENU source) {
  HMENU copy = CreatePopupMenu();
  if (!copy) return nullptr;
  const int n = GetMenuItemCount(source);
  for (int i = 0; i < n; ++i) {
    char text[256] = {};
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = sizeof text;
    if (!GetMenuItemInfoA(source, static_cast<UINT>(i), TRUE, &item)) continue;
    if (item.hSubMenu) item.hSubMenu = CopyPopup(item.hSubMenu);
    item.dwTypeData = text;
    InsertMenuItemA(copy, static_cast<UINT>(i), TRUE, &item);
  }
  return copy;
}

// The program's sub-menus carry this as their item data, to tell them from the shell's.
constexpr ULONG_PTR kProgramsSubmenuMark = 0x514D;

bool ItemIsProgramsSubmenu(HMENU menu, UINT position) {
  MENUITEMINFOA item = {};
  item.cbSize = sizeof item;
  item.fMask = MIIM_DATA;
  return GetMenuItemInfoA(menu, position, TRUE, &item) && item.dwItemData == kProgramsSubmenuMark;
}

// Program commands that are not built yet are greyed, in the sub-menus too, and so is a
// sub-menu of the program with nothing left to choose; the shell's own items are left as the
// shell made them. True when something of the menu can still be chosen.
bool GreyLaterCommands(HMENU menu, bool own) {
  bool usable = false;
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    const UINT at = static_cast<UINT>(i);
    if (HMENU sub = GetSubMenu(menu, i)) {
      const bool sub_own = own || ItemIsProgramsSubmenu(menu, at);
      if (!GreyLaterCommands(sub, sub_own) && sub_own)
        EnableMenuItem(menu, at, MF_BYPOSITION | MF_GRAYED);
      else
        usable = true;
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    if (GetMenuState(menu, at, MF_BYPOSITION) & MF_SEPARATOR) continue;
    if (id > kShellLastId && id != static_cast<UINT>(-1) && CommandComesLater(id))
      EnableMenuItem(menu, at, MF_BYPOSITION | MF_GRAYED);
    else if (!(GetMenuState(menu, at, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)))
      usable = true;
  }
  return usable;
}

int PositionOfId(HMENU menu, UINT id) {
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i)
    if (!GetSubMenu(menu, i) && GetMenuItemID(menu, i) == id) return i;
  return -1;
}

// The first item without text (a separator), or the end.
int FirstBlankPosition(HMENU menu) {
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i)
    if (ItemCaption(menu, static_cast<UINT>(i)).empty() && !GetSubMenu(menu, i)) return i;
  return n;
}

MenuPlace PlaceOf(ProgramSubmenu submenu) {
  switch (submenu) {
    case ProgramSubmenu::kView: return MenuPlace::kView;
    case ProgramSubmenu::kTab: return MenuPlace::kPopupTab;
    case ProgramSubmenu::kFavorites: return MenuPlace::kFavorites;
    case ProgramSubmenu::kTools: return MenuPlace::kTools;
    case ProgramSubmenu::kClipboard: return MenuPlace::kEditClipboard;
    case ProgramSubmenu::kNew: return MenuPlace::kFileNew;
    case ProgramSubmenu::kNameConversion: return MenuPlace::kFileRename;
    case ProgramSubmenu::kArchive: return MenuPlace::kFileArchive;
    case ProgramSubmenu::kNone: break;
  }
  return MenuPlace::kNone;
}

// The program's menus as the menu bar and the popups hold them, read for captions and copied
// for sub-menus.
struct ProgramMenus {
  ScopedMenu main;
  ScopedMenu popups;
  explicit ProgramMenus(HINSTANCE instance)
      : main(LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAIN_MENU))),
        popups(LoadMenuA(instance, MAKEINTRESOURCEA(IDR_POPUP_MENUS))) {}

  // A copy of the sub-menu and its caption; null when the resource has none.
  HMENU Submenu(ProgramSubmenu which, std::string* caption) const {
    const MenuPlaceInfo& info = MenuPlaceOf(PlaceOf(which));
    if (info.depth == 0) return nullptr;
    HMENU parent = info.resource == kMainMenuResource ? main.get() : popups.get();
    for (int level = 0; level + 1 < info.depth && parent; ++level)
      parent = GetSubMenu(parent, info.positions[level]);
    if (!parent) return nullptr;
    const UINT position = info.positions[info.depth - 1];
    HMENU source = GetSubMenu(parent, static_cast<int>(position));
    if (!source) return nullptr;
    *caption = ItemCaption(parent, position);
    return CopyPopup(source);
  }
};

std::string CommandCaption(const AppContext& app, const ProgramMenus& menus, uint32_t id) {
  if (id == CMD_OPEN_OTHER_WAY)
    return LoadCommandCaption(app.instance, nullptr, nullptr,
                              {CaptionSource::kString, OpenOtherWayCaptionString(app.settings.flag)});
  std::string caption = MenuItemText(menus.main.get(), static_cast<CommandId>(id));
  return caption.empty() ? MenuItemText(menus.popups.get(), static_cast<CommandId>(id)) : caption;
}

bool InsertPlanned(const AppContext& app, const ProgramMenus& menus, HMENU menu, int position,
                   const PlannedItem& planned) {
  MENUITEMINFOA item = {};
  item.cbSize = sizeof item;
  std::string caption;
  if (planned.submenu != ProgramSubmenu::kNone) {
    item.hSubMenu = menus.Submenu(planned.submenu, &caption);
    if (!item.hSubMenu) return false;
    if (planned.submenu == ProgramSubmenu::kTools && !app.is_nt) {
      const std::string prompt = LoadCommandCaption(app.instance, nullptr, nullptr,
                                                    {CaptionSource::kString, kStringMsDosPrompt});
      MENUITEMINFOA text = {};
      text.cbSize = sizeof text;
      text.fMask = MIIM_STRING;
      text.dwTypeData = const_cast<char*>(prompt.c_str());
      SetMenuItemInfoA(item.hSubMenu, CMD_COMMAND_PROMPT, FALSE, &text);
    }
    item.fMask = MIIM_SUBMENU | MIIM_STRING | MIIM_FTYPE | MIIM_DATA;
    item.fType = MFT_STRING;
    item.dwItemData = kProgramsSubmenuMark;
  } else if (planned.command) {
    caption = CommandCaption(app, menus, planned.command);
    item.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE;
    item.fType = MFT_STRING;
    item.wID = planned.command;
  } else {
    item.fMask = MIIM_FTYPE;
    item.fType = MFT_SEPARATOR;
  }
  item.dwTypeData = caption.data();
  const UINT at = position < 0 ? static_cast<UINT>(GetMenuItemCount(menu))
                               : static_cast<UINT>(position);
  if (InsertMenuItemA(menu, at, TRUE, &item)) return true;
  if (item.hSubMenu) DestroyMenu(item.hSubMenu);
  return false;
}

MenuPlanInput PlanInput(const AppContext& app, const ShellMenuTarget& target) {
  MenuPlanInput in;
  in.kind = target.kind;
  in.menu_flag = app.settings.menu_flag;
  in.flag = app.settings.flag;
  in.flag2 = app.settings.flag2;
  in.item_count = static_cast<int>(target.paths.size());
  in.archives = target.archives;
  in.split_two_tabs = (app.settings.flag & kFlagSplit) && app.tabs.set.count() >= 2;
  in.clipboard_files = IsClipboardFormatAvailable(CF_HDROP) != 0;
  return in;
}

bool SamePath(std::string a, std::string b) {
  const CodePage& cp = SystemCodePage();
  TrimTrailingBackslashes(cp, a);
  TrimTrailingBackslashes(cp, b);
  cp.lower(a.data(), a.size());
  cp.lower(b.data(), b.size());
  return !a.empty() && a == b;
}

bool IsRoot(const std::string& path) {
  std::string root = RootOf(SystemCodePage(), path);
  std::string p = path;
  TrimTrailingBackslashes(SystemCodePage(), p);
  TrimTrailingBackslashes(SystemCodePage(), root);
  return !root.empty() && p.size() == root.size();
}

void MergeProgramItems(AppContext& app, HMENU menu, const ShellMenuTarget& target) {
  const ProgramMenus menus(app.instance);
  const std::vector<PlannedItem> plan = PlanProgramItems(PlanInput(app, target));
  int top = 0, second = 1, blank = -1;
  for (const PlannedItem& planned : plan) {
    int position = -1;
    int* advance = nullptr;
    switch (planned.anchor) {
      case MenuAnchor::kTop: position = top; advance = &top; break;
      case MenuAnchor::kSecond: position = second; advance = &second; break;
      case MenuAnchor::kFirstBlank:
        if (blank < 0) blank = FirstBlankPosition(menu);
        position = blank;
        advance = &blank;
        break;
      case MenuAnchor::kBeforeShortcut: position = PositionOfId(menu, kShellCreateShortcut); break;
      case MenuAnchor::kBeforeProperties: position = PositionOfId(menu, kShellProperties); break;
      case MenuAnchor::kBeforeCut: position = PositionOfId(menu, kShellCut); break;
    }
    if (!InsertPlanned(app, menus, menu, position, planned)) continue;
    // Items of one place follow each other; the top ones push the second place down.
    if (advance) {
      ++*advance;
      if (advance == &top) ++second;
    }
    if (planned.is_default) SetMenuDefaultItem(menu, planned.command, FALSE);
  }
  // Making shortcuts of a folder is the program's own (it puts them into the folder shown),
  // which comes later; on a root the shell's item does it.
  if (target.kind == kMenuFolder && !target.paths.empty() && !IsRoot(target.paths[0]))
    EnableMenuItem(menu, kShellCreateShortcut, MF_BYCOMMAND | MF_GRAYED);
  GreyLaterCommands(menu, false);
}

// Files that a cut (2, move) or a copy (5, copy and link) of the shell or of the program put on
// the clipboard; the paste command takes these itself, anything else is the shell's to paste.
bool ClipboardHasFileDrop(HWND owner) {
  static const UINT format = RegisterClipboardFormatA(CFSTR_PREFERREDDROPEFFECT);
  if (!IsClipboardFormatAvailable(CF_HDROP) || !IsClipboardFormatAvailable(format)) return false;
  if (!OpenClipboard(owner)) return false;
  DWORD effect = 0;
  if (HANDLE data = GetClipboardData(format)) {
    if (GlobalSize(data) >= sizeof effect) {
      if (const void* word = GlobalLock(data)) {
        memcpy(&effect, word, sizeof effect);
        GlobalUnlock(data);
      }
    }
  }
  CloseClipboard();
  return effect == DROPEFFECT_MOVE || effect == (DROPEFFECT_COPY | DROPEFFECT_LINK);
}

bool ExecuteLater(AppContext& app, uint32_t command) {
  return app.shell_menu.execute ? app.shell_menu.execute(app, command)
                                : ExecuteCommand(app, command);
}

// The shell's search on the folder, or on the nearest parent that takes it.
bool ShellFind(AppContext& app, const std::string& folder) { return FindInFolder(app, folder); }

TabView* ViewOf(AppContext& app, HWND window) {
  if (TabView* view = app.tab_views.FindByList(window)) return view;
  return CurrentView(app);
}

// What the routine works on. False to stop; `later` may name a program command to run after.
bool ChooseTarget(AppContext& app, HWND window, const std::string& folder, int command, int kind,
                  ShellMenuTarget* target, uint32_t* later) {
  const FileSystemQueries fs;
  if (!folder.empty()) {
    if (!fs.IsFolder(folder)) return false;
    target->paths = {folder};
    target->kind = kMenuFolder;
  } else {
    TabView* view = ViewOf(app, window);
    if (!view) return false;
    // The inside of an archive has a menu of the program's own, which comes with archives.
    if (!view->items.inner_path().empty()) return false;
    CollectViewSelection(*view);
    const std::string& shown = view->items.folder();
    if (view->selection.entries.empty()) {
      if (command == kShellFind) {
        ShellFind(app, shown);
        return false;
      }
      if (!fs.IsFolder(shown)) {
        *later = CMD_TAB_CLOSE;
        return false;
      }
      target->paths = {shown};
      target->kind = kMenuFolder;
    } else {
      if (command == kShellFind) {
        const std::string& first = view->selection.entries.front().path;
        ShellFind(app, fs.IsFolder(first) ? first : shown);
        return false;
      }
      target->paths.reserve(view->selection.entries.size());
      for (const SelectionEntry& entry : view->selection.entries)
        target->paths.push_back(entry.path);
      const SelectionKind found = KindOfSelection(SystemCodePage(), target->paths, fs);
      target->kind = found.kind;
      target->archives = found.archives;
    }
  }
  if (kind >= 0) target->kind = kind;
  return true;
}

int ShowAtPointer(AppContext& app, HMENU menu) {
  POINT at = {};
  GetCursorPos(&at);
  // The owner must be the foreground window, or the menu stays open after a click elsewhere.
  SetForegroundWindow(app.main_window);
  const int chosen = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x,
                                                     at.y, 0, app.main_window, nullptr));
  PostMessageA(app.main_window, WM_NULL, 0, 0);
  return chosen;
}

}  // namespace

ShellMenu::~ShellMenu() {
  if (app_.shell_menu.open) {
    reinterpret_cast<IUnknown*>(app_.shell_menu.open)->Release();
    app_.shell_menu.open = nullptr;
  }
  if (menu_) DestroyMenu(menu_);
  if (context_) context_->Release();
  if (parent_) parent_->Release();
  if (desktop_) desktop_->Release();
  if (com_) CoUninitialize();
}

bool ShellMenu::Invoke(AppContext& app, int id) {
  if (!context_ || id <= 0) return false;
  CMINVOKECOMMANDINFO info = {};
  info.cbSize = sizeof info;
  info.hwnd = app.main_window;
  info.lpVerb = MAKEINTRESOURCEA(id - 1);
  info.nShow = SW_SHOWNORMAL;
  app.runtime |= kRtShellCommandRunning;
  const HRESULT result = context_->InvokeCommand(&info);
  app.runtime &= ~kRtShellCommandRunning;
  return SUCCEEDED(result);
}

std::unique_ptr<ShellMenu> BuildShellMenu(AppContext& app, const ShellMenuTarget& target,
                                          bool merge) {
  if (target.paths.empty() || app.shell_menu.open) return nullptr;
  std::unique_ptr<ShellMenu> built(new (std::nothrow) ShellMenu(app));
  if (!built) {
    ErrorBox(app, IDS_NO_MEMORY, kLocItemList, ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  built->com_ = SUCCEEDED(CoInitialize(nullptr));
  if (FAILED(SHGetDesktopFolder(&built->desktop_))) return nullptr;
  const size_t count = target.paths.size();
  IdLists ids;
  ids.ids = new (std::nothrow) LPITEMIDLIST[count]();
  if (!ids.ids) {
    ErrorBox(app, IDS_NO_MEMORY, kLocIdTable, ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  for (const std::string& path : target.paths) {
    std::wstring wide = Wide(path);
    LPITEMIDLIST id = nullptr;
    const HRESULT parsed = built->desktop_->ParseDisplayName(app.main_window, nullptr,
                                                             wide.data(), nullptr, &id, nullptr);
    if (FAILED(parsed) || !id) {
      ErrorBox(app, IDS_ITEM_ID_FAILED, kLocItemId, SystemErrorOf(parsed));
      return nullptr;
    }
    ids.ids[ids.count++] = id;
  }
  std::unique_ptr<LPCITEMIDLIST[]> last(new (std::nothrow) LPCITEMIDLIST[count]);
  if (!last) {
    ErrorBox(app, IDS_NO_MEMORY, kLocOffsetTable, ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  for (size_t i = 0; i < count; ++i) last[i] = ILFindLastID(ids.ids[i]);
  // The parent folder of the first item; the desktop itself holds items directly on it.
  LPITEMIDLIST parent = ILClone(ids.ids[0]);
  if (!parent) {
    ErrorBox(app, IDS_NO_MEMORY, kLocIdTable, ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  ILRemoveLastID(parent);
  HRESULT bound = S_OK;
  if (parent->mkid.cb == 0) {
    built->parent_ = built->desktop_;
    built->parent_->AddRef();
  } else {
    bound = built->desktop_->BindToObject(parent, nullptr, IID_IShellFolder,
                                          reinterpret_cast<void**>(&built->parent_));
  }
  CoTaskMemFree(parent);
  if (FAILED(bound) || !built->parent_) return nullptr;
  if (FAILED(built->parent_->GetUIObjectOf(app.main_window, static_cast<UINT>(count), last.get(),
                                           IID_IContextMenu, nullptr,
                                           reinterpret_cast<void**>(&built->context_))) ||
      !built->context_)
    return nullptr;
  IContextMenu2* second = nullptr;
  if (SUCCEEDED(built->context_->QueryInterface(IID_IContextMenu2,
                                                reinterpret_cast<void**>(&second))))
    app.shell_menu.open = second;
  built->menu_ = CreatePopupMenu();
  if (!built->menu_ ||
      FAILED(built->context_->QueryContextMenu(built->menu_, 0, kShellFirstId, kShellLastId,
                                               CMF_EXPLORE)))
    return nullptr;
  // The folder a menu of kind 1 is for is the one shown: it is not deleted from its own menu.
  if (target.kind == kMenuFolder) DeleteMenu(built->menu_, kShellDelete, MF_BYCOMMAND);
  if (merge && target.kind != 0) MergeProgramItems(app, built->menu_, target);
  return built;
}

uint32_t CarryOutChoice(AppContext& app, ShellMenu& menu, const ShellMenuTarget& target,
                        int chosen) {
  if (chosen <= 0) return 0;
  // Everything above the shell's numbers is one of the program's items, also those the list of
  // merged commands leaves out (the column widths, the tab's folder lock), which would otherwise
  // go to the shell and do nothing.
  const uint32_t number = static_cast<uint32_t>(chosen);
  if (IsMergedProgramCommand(app, number) || number > kShellLastId) return number;
  switch (chosen) {
    case kShellDelete: return CMD_DELETE;
    case kShellCut:
    case kShellCopy:
      ClearCutMarks(app);
      if (chosen == kShellCut && target.kind != kMenuFolder) MarkSelectionCut(app);
      break;
    case kShellDriveCommand:
      // The drive of this window goes away (ejected, disconnected): the window closes once the
      // shell has done it.
      // With one window for all drives only the tabs on that drive close.
      if ((app.runtime & kRtUnion) && !target.paths.empty()) {
        CloseTabsUnder(app, target.paths[0]);
      } else if (!target.paths.empty() && SamePath(target.paths[0], app.instance_root)) {
        RunCloseSequence(app);
        app.runtime |= kRtClosing;
      }
      break;
    case kShellPaste:
      if (ClipboardHasFileDrop(app.main_window)) {
        ClearCutMarks(app);
        return CMD_PASTE;
      }
      break;
    default: break;
  }
  menu.Invoke(app, chosen);
  if (chosen == kShellCut || chosen == kShellCopy)
    AddMissingPreferredEffect(app.main_window, chosen == kShellCut
                                                   ? DROPEFFECT_MOVE
                                                   : DROPEFFECT_COPY | DROPEFFECT_LINK);
  return 0;
}

bool ShellItemsMenu(AppContext& app, HWND window, const std::string& folder, int command,
                    int kind) {
  if (app.shell_menu.open || (app.runtime & kBusyFlags)) return false;
  OperationScope scope(app);
  ShellMenuTarget target;
  uint32_t later = 0;
  const bool chosen_target = ChooseTarget(app, window, folder, command, kind, &target, &later);
  if (chosen_target) {
    std::unique_ptr<ShellMenu> menu = BuildShellMenu(app, target, command == 0);
    if (!menu) return false;
    // The tab commands of the merged tab menu act on the current tab.
    if (command == 0) app.tabs.context_tab = app.tabs.set.current_position();
    const int chosen = command ? command : ShowAtPointer(app, menu->menu());
    later = CarryOutChoice(app, *menu, target, chosen);
  }
  // Program commands run once the shell menu is gone, when commands are taken again.
  scope.End();
  const bool done = later ? ExecuteLater(app, later) : chosen_target;
  app.tabs.context_tab = -1;
  return done;
}

bool RunShellVerb(AppContext& app, int command) {
  if (command <= 0) return false;
  return ShellItemsMenu(app, nullptr, {}, command, -1);
}

bool ShellVerbCommand(AppContext& app, uint32_t command) {
  switch (command) {
    case CMD_CUT:
    case CMD_COPY: {
      // Cut and copy take the selection only, never the folder shown.
      TabView* view = CurrentView(app);
      if (!view) return false;
      CollectViewSelection(*view);
      if (view->selection.entries.empty()) return true;
      return RunShellVerb(app, command == CMD_CUT ? kShellCut : kShellCopy);
    }
    case CMD_PROPERTIES: return RunShellVerb(app, kShellProperties);
    case CMD_SEARCH: return RunShellVerb(app, kShellFind);
    default: return false;
  }
}

bool ForwardToShellMenu(AppContext& app, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  IContextMenu2* open = app.shell_menu.open;
  if (!open) return false;
  if (msg == WM_DRAWITEM || msg == WM_MEASUREITEM) {
    if (app.runtime & kRtClosing) return false;
    // The status bar draws parts of its own; only menu items are the shell's.
    const UINT type = msg == WM_DRAWITEM ? reinterpret_cast<DRAWITEMSTRUCT*>(lp)->CtlType
                                         : reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->CtlType;
    if (type != ODT_MENU) return false;
  } else if (msg != WM_INITMENUPOPUP) {
    return false;
  }
  if (FAILED(open->HandleMenuMsg(msg, wp, lp))) return false;
  *result = msg == WM_INITMENUPOPUP ? 0 : TRUE;
  return true;
}

}  // namespace qm
