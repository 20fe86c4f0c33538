/*
 * Reads file lists from the clipboard, puts names and paths on it as text, and turns pastes, drops
 * and pane or folder transfers into transfer jobs. ClipboardCommand tries the text commands first,
 * then the pastes and transfers. Those that know their kind meet in DropOrPaste, which fills a
 * request, lets PlanDrop decide and hands the plan to StartTransfer; a paste with an undecided
 * kind goes to the shell through InvokeShellVerb. Nothing is cached here: folder and selection
 * come from the current tab at the moment of the call. Every function that opens the clipboard
 * also closes it before returning, so these calls may follow one another but must not be nested.
 */
#include "fileops/clipboard.h"

#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include "commands/command_ids.h"
#include "core/app_context.h"
#include "fileops/portable/drop_rules.h"
#include "fileops/recycle_bin.h"
#include "fileops/shell_items.h"
#include "fileops/transfer.h"
#include "folderview/portable/path_parts.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "tabs/navigate.h"
#include "tabs/portable/tab_set.h"

namespace qm {
namespace {

// Registering a name that is already registered gives back the existing number, so calling this
// repeatedly is harmless and the number matches the one other programs use.
UINT PreferredEffectFormat() {
  return RegisterClipboardFormatA("Preferred DropEffect");
}
UINT FileGroupFormat() {
  return RegisterClipboardFormatA("FileGroupDescriptor");
}

// The first conversion measures, the second fills. The length is passed explicitly, so neither
// call counts a terminating zero and the result holds exactly the n converted bytes. Empty input
// or a failed measurement gives an empty string.
std::string Ansi(std::u16string_view wide) {
  if (wide.empty()) return {};
  const auto* w = reinterpret_cast<const wchar_t*>(wide.data());
  const int wn = static_cast<int>(wide.size());
  BOOL lost = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, 0, w, wn, nullptr, 0, nullptr, &lost);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, w, wn, out.data(), n, nullptr, &lost);
  return out;
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Both conditions are needed: the split option may be on while a single tab is open, and then
// there is no second pane to send to.
bool SplitShown(AppContext& app) {
  return (app.settings.flag & kFlagSplit) && app.tabs.set.count() >= 2;
}

std::string CopyName(const AppContext& app) {
  return app.settings.copy_name.empty() ? LoadText(IDS_DEFAULT_COPY_NAME) : app.settings.copy_name;
}

void EmptyTheClipboard(HWND owner) {
  if (!OpenClipboard(owner)) return;
  EmptyClipboard();
  CloseClipboard();
}

// The row names of the current tab: the selected ones, or all.
std::vector<std::string> RowNames(AppContext& app, bool selected_only) {
  std::vector<std::string> names;
  TabView* view = CurrentView(app);
  if (!view) return names;
  if (selected_only) {
    for (int row : SelectedRows(view->list)) {
      // A row number from the list control is checked against the item count before it is used as
      // an index, so a list and item store that disagree for a moment cost a name, not an invalid
      // access.
      if (row < 0 || static_cast<size_t>(row) >= view->items.count()) continue;
      names.emplace_back(view->items.Name(view->items.ItemAt(static_cast<size_t>(row))));
    }
  } else {
    for (size_t row = 0; row < view->items.count(); ++row)
      names.emplace_back(view->items.Name(view->items.ItemAt(row)));
  }
  return names;
}

// The names must come from the current tab's view, because its folder is put in front of them. A
// name taken from another tab would give a path that does not belong to it.
std::vector<std::string> FullPaths(AppContext& app, const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  TabView* view = CurrentView(app);
  if (!view) return paths;
  for (const std::string& name : names) paths.push_back(JoinPath(view->items.folder(), name));
  return paths;
}

// Where a paste goes: the focused row when it is a selected folder, else the current folder.
// Compressed folders take no paste yet.
std::string PasteTarget(AppContext& app) {
  Tab* tab = app.tabs.set.current();
  TabView* view = CurrentView(app);
  // The empty result means there is nowhere to paste, and Paste stops on it.
  if (!tab || !view || tab->archive_kind) return {};
  const int row = static_cast<int>(SendMessageA(view->list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED));
  if (row >= 0 && static_cast<size_t>(row) < view->items.count() &&
      (SendMessageA(view->list, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED)) {
    const FileItem& item = view->items.ItemAt(static_cast<size_t>(row));
    if (item.attributes & FILE_ATTRIBUTE_DIRECTORY)
      return JoinPath(view->items.folder(), view->items.Name(item));
  }
  return view->items.folder();
}

// The effect stored beside the file list decides who does the work: a known kind goes to
// DropOrPaste, while an undecided one, or a clipboard without a file list, is left to the shell's
// own paste.
void Paste(AppContext& app) {
  std::vector<std::string> files;
  uint32_t effect = 0;
  const std::string target = PasteTarget(app);
  if (target.empty()) return;
  if (ReadClipboardFiles(app.main_window, app.is_nt, &files, &effect)) {
    const int kind = PasteKindOfPreferredEffect(effect);
    if (kind != kPasteDecide) {
      // The list read above served to find the effect. The null list makes DropOrPaste read the
      // clipboard itself, which is also the path that empties it after a paste as move.
      DropOrPaste(app, app.main_window, nullptr, target, kind);
      return;
    }
  }
  // With no names the verb acts on the target folder itself.
  InvokeShellVerb(app.main_window, target, {}, "paste");
}

void TransferSelection(AppContext& app, const std::string& folder, int kind) {
  if (folder.empty()) return;
  const std::vector<std::string> selection = SelectedPaths(app);
  if (selection.empty()) return;
  DropOrPaste(app, app.main_window, &selection, folder, kind);
}

void TransferToFolder(AppContext& app, bool move) {
  TabView* view = CurrentView(app);
  // The selection is tested before the folder dialog opens, so the user is not asked for a folder
  // when there is nothing to transfer.
  if (!view || SelectedRows(view->list).empty()) return;
  const std::string folder =
      BrowseForFolder(app.main_window, view->items.folder(),
                      move ? IDS_PICK_MOVE_FOLDER : IDS_PICK_COPY_FOLDER, false);
  TransferSelection(app, folder, move ? kPasteMove : kPasteCopy);
}

void TransferToOtherPane(AppContext& app, bool move) {
  if (!SplitShown(app)) return;
  const Tab* other = app.tabs.set.other();
  // A compressed folder or a tab without a path in the other pane cannot receive files, so the
  // command ends without a transfer.
  if (!other || other->archive_kind || other->path.empty()) return;
  TransferSelection(app, other->path, move ? kPasteMove : kPasteCopy);
}

// A missing menu or a command that is not in it counts as greyed; GetMenuState reports the latter
// as -1, which must be tested before the bits, since -1 has all of them set.
bool EntryGreyed(AppContext& app, UINT command) {
  HMENU menu = GetMenu(app.main_window);
  if (!menu) return true;
  const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
  return state == static_cast<UINT>(-1) || (state & MF_GRAYED);
}

}  // namespace

// Some shells put the file list of a cut or copy on the clipboard without saying which it was;
// the paste would then not know. The effect is added when it is missing.
void AddMissingPreferredEffect(HWND owner, DWORD effect) {
  const UINT format = PreferredEffectFormat();
  // An effect that is already there is left alone, and without a file list there is nothing to
  // describe. Neither test needs the clipboard to be open.
  if (!IsClipboardFormatAvailable(CF_HDROP) || IsClipboardFormatAvailable(format)) return;
  HGLOBAL word = GlobalAlloc(GMEM_MOVEABLE, sizeof(DWORD));
  if (!word) return;
  if (auto* p = static_cast<DWORD*>(GlobalLock(word))) {
    *p = effect;
    GlobalUnlock(word);
  }
  if (!OpenClipboard(owner)) {
    GlobalFree(word);
    return;
  }
  // The clipboard is deliberately not emptied first, since that would throw away the file list the
  // effect belongs to. Once SetClipboardData succeeds the system owns the block; it is freed here
  // just when the call fails.
  if (!SetClipboardData(format, word)) GlobalFree(word);
  CloseClipboard();
}


// A real file list wins: with CF_HDROP present the answer is 1 even if the other two formats are
// there as well.
int ClipboardState() {
  if (IsClipboardFormatAvailable(CF_HDROP)) return 1;
  if (IsClipboardFormatAvailable(FileGroupFormat()) && IsClipboardFormatAvailable(CF_TEXT))
    return 2;
  return 0;
}

std::vector<std::string> ReadDropHandle(HGLOBAL drop, bool nt) {
  std::vector<std::string> files;
  if (!drop) return files;
  const void* block = GlobalLock(drop);
  if (!block) return files;
  const size_t size = GlobalSize(drop);
  std::function<bool(const std::string&)> keep;
  // Left unset on other systems, so ReadDropFiles then gets an empty function as its filter.
  if (nt) keep = Exists;
  files = ReadDropFiles(block, size, Ansi, keep);
  GlobalUnlock(drop);
  return files;
}

bool ReadClipboardFiles(HWND owner, bool nt, std::vector<std::string>* files, uint32_t* effect) {
  files->clear();
  *effect = 0;
  // Both outputs are already reset here, so a caller that ignores the false result sees an empty
  // list and effect 0.
  if (!IsClipboardFormatAvailable(CF_HDROP) || !OpenClipboard(owner)) return false;
  bool found = false;
  if (HANDLE drop = GetClipboardData(CF_HDROP)) {
    *files = ReadDropHandle(static_cast<HGLOBAL>(drop), nt);
    // Set by the presence of the handle, not by its contents: a list that yields no paths still
    // returns true.
    found = true;
  }
  if (HANDLE data = GetClipboardData(PreferredEffectFormat())) {
    // The block comes from another program, so its size is checked before a DWORD is read. The
    // handle stays the clipboard's property and is unlocked but not freed.
    if (GlobalSize(data) >= sizeof(DWORD)) {
      if (const auto* word = static_cast<const DWORD*>(GlobalLock(data))) {
        *effect = *word;
        GlobalUnlock(data);
      }
    }
  }
  CloseClipboard();
  return found;
}

bool SetClipboardText(HWND owner, const std::string& text) {
  // CF_TEXT ends at a zero byte, hence the extra one: "ab" takes 3 bytes.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!memory) return false;
  if (char* p = static_cast<char*>(GlobalLock(memory))) {
    memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
  }
  // The block is prepared before the clipboard is opened, and a failure up to this point leaves
  // the old contents in place.
  if (!OpenClipboard(owner)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  const bool set = SetClipboardData(CF_TEXT, memory) != nullptr;
  CloseClipboard();
  if (!set) GlobalFree(memory);
  return set;
}

// True means the command was recognised, not that there are lines: without a tab or a selection
// the list is empty and the result is still true.
bool ClipboardTextLines(AppContext& app, uint32_t command, std::vector<std::string>* lines) {
  lines->clear();
  // The tab set the lists show.
  TabSet* set = app.tab_views.tabs;
  switch (command) {
    case CMD_CLIP_FOLDER_PATH:
      if (const Tab* tab = set ? set->current() : nullptr) lines->push_back(tab->path);
      return true;
    case CMD_CLIP_ALL_FOLDER_PATHS:
      for (size_t i = 0; set && i < set->count(); ++i) lines->push_back(set->at(i).path);
      return true;
    case CMD_CLIP_SELECTED_NAMES: *lines = RowNames(app, true); return true;
    case CMD_CLIP_SELECTED_PATHS: *lines = FullPaths(app, RowNames(app, true)); return true;
    case CMD_CLIP_ALL_NAMES: *lines = RowNames(app, false); return true;
    case CMD_CLIP_ALL_PATHS: *lines = FullPaths(app, RowNames(app, false)); return true;
    default: return false;
  }
}

std::vector<std::string> SelectedPaths(AppContext& app) {
  return FullPaths(app, RowNames(app, true));
}

void DropOrPaste(AppContext& app, HWND owner, const std::vector<std::string>* files,
                 const std::string& folder, int kind) {
  if (folder.empty()) return;
  DropRequest request;
  if (files) {
    request.items = *files;
  } else {
    uint32_t effect = 0;
    // The paths are copied out before the clipboard is emptied below; the other order would lose
    // them.
    if (!ReadClipboardFiles(owner, app.is_nt, &request.items, &effect)) return;
    if (kind == kPasteAsMove) {
      // The cut files are on their way: the clipboard no longer offers them.
      EmptyTheClipboard(owner);
      ClearCutMarks(app);
    }
  }
  request.folder = folder;
  request.copy_name = CopyName(app);
  request.kind = kind;
  request.exists = Exists;
  // An item of the system recycle bin arrives under the name it had before it was deleted.
  request.former_path = [](const std::string& item) {
    const std::string former = FormerPathOfRecycled(item);
    // An item whose path comes back unchanged has no former name, which the request expresses as
    // an empty string.
    return former == item ? std::string() : former;
  };
  const DropPlan plan = PlanDrop(SystemCodePage(), request);
  if (!plan.transfer) return;
  StartTransfer(app, owner, plan.sources, &plan.targets, kind, 0);
}

bool ClipboardCommand(AppContext& app, uint32_t command) {
  std::vector<std::string> lines;
  // Runs first because it returns false for commands that are not texts, which lets them fall
  // through to the switch.
  if (ClipboardTextLines(app, command, &lines)) {
    SetClipboardText(app.main_window, ClipboardLines(lines));
    return true;
  }
  switch (command) {
    case CMD_PASTE: Paste(app); return true;
    case CMD_COPY_TO_FOLDER: TransferToFolder(app, false); return true;
    case CMD_MOVE_TO_FOLDER: TransferToFolder(app, true); return true;
    case CMD_COPY_TO_SUB_PANE: TransferToOtherPane(app, false); return true;
    case CMD_MOVE_TO_SUB_PANE: TransferToOtherPane(app, true); return true;
    // Shortcuts are made by the new-items commands; until they exist the entry stays greyed
    // and its command does nothing.
    case CMD_PASTE_SHORTCUT: return EntryGreyed(app, command);
    default: return false;
  }
}

void GreyUnavailableEntries(HMENU menu) {
  if (menu) EnableMenuItem(menu, CMD_PASTE_SHORTCUT, MF_BYCOMMAND | MF_GRAYED);
}

bool InvokeShellVerb(HWND owner, const std::string& folder, const std::vector<std::string>& names,
                     const char* verb) {
  // Declared ahead of the menu, so the items outlive the interface obtained from them on every
  // return path.
  ShellItems items;
  if (!items.Open(owner, folder, names)) return false;
  auto* menu = static_cast<IContextMenu*>(items.UiObject(owner, IID_IContextMenu));
  if (!menu) return false;
  HMENU popup = CreatePopupMenu();
  // The popup is never shown. It gives the shell a menu to fill, with command numbers 1 to 0x7FFF,
  // before the verb is invoked by name.
  if (popup) menu->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_NORMAL);
  CMINVOKECOMMANDINFO info{};
  info.cbSize = sizeof info;
  info.hwnd = owner;
  info.lpVerb = verb;
  info.nShow = SW_SHOWNORMAL;
  // The popup and the interface stay alive until the verb has returned, and are given up on
  // success and failure alike.
  const bool done = SUCCEEDED(menu->InvokeCommand(&info));
  if (popup) DestroyMenu(popup);
  menu->Release();
  return done;
}

}  // namespace qm
