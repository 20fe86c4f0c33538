#include "fileops/rename.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_ids.h"
#include "commands/portable/menu_states.h"
#include "core/app_context.h"
#include "core/main_window_commands.h"
#include "fileops/portable/rename_rules.h"
#include "folderview/file_tests.h"
#include "folderview/list_text.h"
#include "folderview/portable/listing_rules.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "tabs/portable/tab.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

// Location codes of the rename's error reports.
constexpr int kLocationBadName = 10;
constexpr int kLocationMoveFile = 11;

constexpr uint32_t kFlagRenameDialog = 0x10000000;   // Flag: rename in the dialog
constexpr uint32_t kFlag5NoClickRename = 0x10000;    // Flag5: only the command renames

std::u16string_view U16(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}
std::wstring FromU16(std::u16string_view text) {
  return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

// The longest entry matching the pattern whose name is a shorter start of `name`: what a file
// system that cuts long names made of it.
template <class Data, class String, class First, class Next>
String LongestCutEntry(const String& pattern, const String& name, First first, Next next) {
  Data found;
  HANDLE h = first(pattern.c_str(), &found);
  String best;
  if (h == INVALID_HANDLE_VALUE) return best;
  do {
    const String entry = found.cFileName;
    if (entry.size() < name.size() && name.compare(0, entry.size(), entry) == 0 &&
        entry.size() > best.size())
      best = entry;
  } while (next(h, &found));
  FindClose(h);
  return best;
}

// The two kinds of text the rename works in: the system code page, and UTF-16 in Unicode mode.
struct AnsiText {
  using String = std::string;
  static size_t LastSeparator(std::string_view path) {
    return FindLastChar(SystemCodePage(), path, '\\');
  }
  static String Tidy(std::string_view name) { return TidyNewName(SystemCodePage(), name); }
  static NameProblem Check(std::string_view name) { return CheckNewName(SystemCodePage(), name); }
  static bool Move(const String& from, const String& to) {
    return MoveFileA(from.c_str(), to.c_str()) != 0;
  }
  static DWORD Attributes(const String& path) { return GetFileAttributesA(path.c_str()); }
  // The name the disk has for the path (empty when nothing is there).
  static String DiskName(const String& path) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(path.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return {};
    FindClose(h);
    return found.cFileName;
  }
  static bool SameIgnoringCase(const String& a, const String& b) {
    return SameText(SystemCodePage(), a, b) == 0;
  }
  static String CutEntry(const String& folder, const String& name) {
    const CodePage& cp = SystemCodePage();
    size_t head = 0;
    while (head < name.size() && head < 8) head += CharLength(cp, name.data(), name.size(), head);
    return LongestCutEntry<WIN32_FIND_DATAA>(folder + name.substr(0, head) + "*", name,
                                             FindFirstFileA, FindNextFileA);
  }
  static String Text(const char* ascii) { return ascii; }
  static String Number(DWORD n) { return std::to_string(n); }
  static std::string Narrow(const String& text) { return text; }
  static std::wstring Wide(const String&) { return {}; }  // the rows keep no UTF-16 names
};

struct WideText {
  using String = std::wstring;
  static size_t LastSeparator(std::wstring_view path) { return path.rfind(L'\\'); }
  static String Tidy(std::wstring_view name) { return FromU16(TidyNewName(U16(name))); }
  static NameProblem Check(std::wstring_view name) { return CheckNewName(U16(name)); }
  static bool Move(const String& from, const String& to) {
    return MoveFileW(from.c_str(), to.c_str()) != 0;
  }
  static DWORD Attributes(const String& path) { return GetFileAttributesW(path.c_str()); }
  static String DiskName(const String& path) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(path.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return {};
    FindClose(h);
    return found.cFileName;
  }
  static bool SameIgnoringCase(const String& a, const String& b) {
    return CompareStringW(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) ==
           CSTR_EQUAL;
  }
  static String CutEntry(const String& folder, const String& name) {
    return LongestCutEntry<WIN32_FIND_DATAW>(folder + name.substr(0, 8) + L"*", name,
                                             FindFirstFileW, FindNextFileW);
  }
  static String Text(const char* ascii) { return String(ascii, ascii + std::strlen(ascii)); }
  static String Number(DWORD n) { return std::to_wstring(n); }
  static std::string Narrow(const String& text) { return WideToOem(text); }
  static std::wstring Wide(const String& text) { return text; }
};

bool ValidRow(const TabView& view, int row) {
  return row >= 0 && static_cast<size_t>(row) < view.items.count();
}

// The rows shift when one leaves: the selection is carried by name.
void RemoveRow(AppContext& app, TabView& view, int row) {
  const std::vector<std::string> selected = SelectedNames(view);
  view.items.RemoveItem(row);
  SendMessageA(view.list, LVM_SETITEMCOUNT, view.items.count(), LVSICF_NOSCROLL);
  Reselect(view, selected);
  InvalidateRect(view.list, nullptr, TRUE);
  CollectViewSelection(view);
  if (CurrentView(app) == &view) RefreshStatusBar(app, view);
}

// The disk has the new name: the row, the tabs inside a renamed folder, the filter.
int AfterRename(AppContext& app, TabView& view, int row, const std::string& old_path,
                const std::string& new_path, const std::string& name, const std::wstring& wide,
                DWORD attributes) {
  const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & kAttrDirectory);
  if (folder) RepointTabsUnder(app, old_path, new_path);
  if (!ValidRow(view, row)) return 1;
  if (!view.items.RenameItem(static_cast<size_t>(row), name,
                             view.unicode ? U16(wide) : std::u16string_view())) {
    // A name the row cannot hold: the next refresh shows what the disk has.
    return 1;
  }
  const SettingsValues& s = app.settings;
  const EntryRule rule(SystemCodePage(), ListingOptions::FromWords(s.flag, s.flag3, s.flag5),
                       &view.filter, &app.tab_views.filter_gate);
  FileItem& item = view.items.ItemAt(static_cast<size_t>(row));
  if (!rule.Accepts(name, item.attributes)) {
    RemoveRow(app, view, row);
    return 0;
  }
  // The icon follows the name (another extension, another type); the type text is produced
  // from the name whenever the row is drawn.
  item.dirty |= kDirtyIconAgain | kDirtyName;
  SendMessageA(view.list, LVM_REDRAWITEMS, row, row);
  UpdateWindow(view.list);
  return 1;
}

// Moves the item to exactly the asked name; ERROR_SUCCESS or the error. Two things the file
// system may do instead are undone: a rename that changes only the case can leave the old
// spelling (then the name goes through a free scratch name), and a name longer than the disk
// takes can come out cut short (then the item gets its old name back: it must never end up
// under a name nobody asked for).
template <class T>
DWORD MoveToExactName(const typename T::String& old_path, const typename T::String& folder,
                      const typename T::String& old_name, const typename T::String& name) {
  using String = typename T::String;
  const String target = folder + name;
  if (T::SameIgnoringCase(old_name, name)) {
    if (!T::Move(old_path, target)) return GetLastError();
    if (T::DiskName(target) == name) return ERROR_SUCCESS;
    String scratch;
    for (DWORD n = GetTickCount();; ++n) {
      scratch = folder + T::Text("qm") + T::Number(n) + T::Text(".tmp");
      if (T::Attributes(scratch) == INVALID_FILE_ATTRIBUTES) break;
    }
    if (!T::Move(old_path, scratch)) return GetLastError();
    if (!T::Move(scratch, target)) {
      const DWORD error = GetLastError();
      T::Move(scratch, old_path);
      return error;
    }
    return ERROR_SUCCESS;
  }
  if (!T::Move(old_path, target)) return GetLastError();
  String landed = T::DiskName(target);
  if (landed.empty() && T::Attributes(old_path) == INVALID_FILE_ATTRIBUTES)
    landed = T::CutEntry(folder, name);
  if (landed.empty() || T::SameIgnoringCase(landed, name)) return ERROR_SUCCESS;
  // The name came out otherwise than asked: back to where it was.
  T::Move(folder + landed, old_path);
  return ERROR_FILENAME_EXCED_RANGE;
}

template <class T>
int RenameItemIn(AppContext& app, TabView& view, int row, const typename T::String& old_path,
                 const typename T::String& new_path) {
  using String = typename T::String;
  const size_t cut = T::LastSeparator(new_path);
  String folder = cut == String::npos ? String() : new_path.substr(0, cut + 1);
  const String name = T::Tidy(cut == String::npos ? new_path : new_path.substr(cut + 1));
  const size_t old_cut = T::LastSeparator(old_path);
  const String old_name = old_cut == String::npos ? old_path : old_path.substr(old_cut + 1);
  // A folder part that differs only in case (the case conversions change the whole path) names
  // the same folder: it keeps its own spelling, for the item and for tabs that follow it.
  const String old_folder = old_cut == String::npos ? String() : old_path.substr(0, old_cut + 1);
  if (T::SameIgnoringCase(folder, old_folder)) folder = old_folder;
  const String target = folder + name;
  if (target == old_path) return 1;
  if (old_name.size() == 1 && old_name[0] == '.') return 0;
  if (T::Check(name) != NameProblem::kNone) {
    ErrorBoxDetail(app, LoadText(IDS_RENAME_FAILED), kLocationBadName, IDS_BAD_FILE_NAME);
    return 0;
  }
  const DWORD error = MoveToExactName<T>(old_path, folder, old_name, name);
  if (error != ERROR_SUCCESS) {
    ErrorBox(app, IDS_RENAME_FAILED, kLocationMoveFile, error);
    return 0;
  }
  return AfterRename(app, view, row, T::Narrow(old_path), T::Narrow(target), T::Narrow(name),
                     T::Wide(name), T::Attributes(target));
}

bool InArchive(AppContext& app, const TabView& view) {
  const Tab* tab = TabOf(app, view);
  return (tab && tab->archive_kind) || !view.items.inner_path().empty();
}

std::string RowPath(const TabView& view, int row) {
  return JoinPath(view.items.folder(), view.items.Name(view.items.ItemAt(static_cast<size_t>(row))));
}

std::wstring RowPathWide(const TabView& view, int row) {
  std::wstring folder = OemToWide(view.items.folder());
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  const FileItem& item = view.items.ItemAt(static_cast<size_t>(row));
  const std::u16string_view wide = view.items.WideName(item);
  return folder + (wide.empty() ? OemToWide(view.items.Name(item)) : FromU16(wide));
}

// Commands 32869 and 32870: each selected item takes its own path in lower or upper case as a
// whole (the folder part names the same folder whatever its case).
void ConvertSelectedCase(AppContext& app, bool upper) {
  TabView* view = CurrentView(app);
  if (!view || InArchive(app, *view)) return;
  const std::vector<int> rows = SelectedRows(view->list);
  // From the last row up: a row that leaves the list moves only the rows after it.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const int row = *it;
    if (!ValidRow(*view, row)) continue;
    if (view->unicode) {
      const std::wstring old_path = RowPathWide(*view, row);
      std::wstring new_path = old_path;
      if (upper) CharUpperW(new_path.data());
      else CharLowerW(new_path.data());
      RenameItem(app, *view, row, old_path, new_path);
    } else {
      const std::string old_path = RowPath(*view, row);
      std::string new_path = old_path;
      if (upper) CharUpperA(new_path.data());
      else CharLowerA(new_path.data());
      RenameItem(app, *view, row, old_path, new_path);
    }
  }
}

void RenameCommand(AppContext& app) {
  TabView* view = CurrentView(app);
  if (!view) return;
  const Tab* tab = TabOf(app, *view);
  if (tab && tab->archive_kind == kArchiveKindRar) return;
  const int row = static_cast<int>(SendMessageA(view->list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED));
  if (ValidRow(*view, row)) {
    StartLabelEdit(app, *view, row);
    return;
  }
  std::string folder = view->items.folder();
  if (!InArchive(app, *view) && IsDriveRoot(folder)) ExecuteCommand(app, CMD_PROPERTIES);
}

}  // namespace

int RenameItem(AppContext& app, TabView& view, int row, const std::string& old_path,
               const std::string& new_path) {
  return RenameItemIn<AnsiText>(app, view, row, old_path, new_path);
}

int RenameItem(AppContext& app, TabView& view, int row, const std::wstring& old_path,
               const std::wstring& new_path) {
  return RenameItemIn<WideText>(app, view, row, old_path, new_path);
}

int RenameByLabel(AppContext& app, TabView& view, int row, const std::string& label) {
  if (label.empty() || !ValidRow(view, row)) return 0;
  const CodePage& cp = SystemCodePage();
  const FileItem& item = view.items.ItemAt(static_cast<size_t>(row));
  const std::string_view name = view.items.Name(item);
  const bool hide = (app.settings.flag & kFlagHideShortcutExt) != 0;
  const std::string_view shown = DisplayName(cp, name, item.attributes, hide, false);
  const std::string new_name = NameFromLabel(cp, label, name, shown);
  return RenameItem(app, view, row, RowPath(view, row), JoinPath(view.items.folder(), new_name));
}

int RenameByLabel(AppContext& app, TabView& view, int row, const std::wstring& label) {
  if (label.empty() || !ValidRow(view, row)) return 0;
  const FileItem& item = view.items.ItemAt(static_cast<size_t>(row));
  const std::string_view name = view.items.Name(item);
  const bool hide = (app.settings.flag & kFlagHideShortcutExt) != 0;
  const std::string_view shown = DisplayName(SystemCodePage(), name, item.attributes, hide, false);
  // The hidden part is one of the shortcut extensions, plain ASCII, so it is the same in UTF-16.
  const std::wstring old_path = RowPathWide(view, row);
  const std::wstring wide_name = old_path.substr(old_path.rfind(L'\\') + 1);
  const std::wstring wide_shown =
      wide_name.substr(0, wide_name.size() - (name.size() - shown.size()));
  const std::u16string new_name = NameFromLabel(U16(label), U16(wide_name), U16(wide_shown));
  const std::wstring folder = old_path.substr(0, old_path.rfind(L'\\') + 1);
  return RenameItem(app, view, row, old_path, folder + FromU16(new_name));
}

bool LabelEditRunning(const AppContext& app) {
  if (!app.rename.label_editing) return false;
  // An edit control that went without its end notification ends the edit too.
  return !app.rename.edit || IsWindow(app.rename.edit);
}

void CancelLabelEdit(AppContext& app) {
  if (!LabelEditRunning(app) || !app.rename.edit) return;
  // Whatever text the end notification still brings, this edit renames nothing (some list
  // controls end an edit asked to stop by taking the focus from it, which keeps the text).
  app.rename.cancelling = true;
  SendMessageW(GetParent(app.rename.edit), LVM_CANCELEDITLABEL, 0, 0);
  app.rename.cancelling = false;
}

namespace {

// The dialog asked for by a label edit opens once the list has let go of the cancelled edit.
// A timer with its own procedure carries it there: the list's messages stay untouched.
constexpr UINT_PTR kDialogTimer = 0x5244;  // 'RD'
AppContext* g_dialog_app = nullptr;

void CALLBACK OpenDialogLater(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  AppContext* app = g_dialog_app;
  g_dialog_app = nullptr;
  if (!app) return;
  TabView* view = app->tab_views.FindByList(window);
  const int row = view ? view->items.FindItemByName(app->rename.name) : -1;
  if (view && row >= 0) RunRenameDialog(*app, *view, row);
  app->rename.label_editing = false;
}

}  // namespace

void StartLabelEdit(AppContext& app, TabView& view, int row) {
  if (!ValidRow(view, row)) return;
  app.rename.started_by_command = true;
  SetFocus(view.list);
  // The UTF-16 request in either mode: the edit control an ANSI request makes under some
  // list controls takes double-byte characters typed into it apart, byte by byte. What the
  // edit holds is read back in the list's own character set either way.
  SendMessageW(view.list, LVM_EDITLABELW, row, 0);
  // Whatever the list did with it, the mark belongs to this one edit.
  app.rename.started_by_command = false;
}

bool OnBeginLabelEdit(AppContext& app, TabView& view, const NMLVDISPINFOA* info) {
  const bool by_command = app.rename.started_by_command;
  app.rename.started_by_command = false;
  if (app.runtime & kRtAssociationMenuOpen) return true;
  if (!by_command && (app.settings.flag5 & kFlag5NoClickRename)) return true;
  // Renaming inside compressed folders is not offered.
  if (InArchive(app, view)) return true;
  const int row = info ? info->item.iItem : -1;
  if (!ValidRow(view, row)) return true;
  if (g_dialog_app) return true;  // the dialog of an earlier edit is still to come
  app.rename.label_editing = true;
  app.rename.name = std::string(view.items.Name(view.items.ItemAt(static_cast<size_t>(row))));
  if (app.settings.flag & kFlagRenameDialog) {
    g_dialog_app = &app;
    if (!SetTimer(view.list, kDialogTimer, 0, OpenDialogLater)) {
      g_dialog_app = nullptr;
      app.rename.label_editing = false;
    }
    return true;
  }
  app.rename.edit = reinterpret_cast<HWND>(SendMessageA(view.list, LVM_GETEDITCONTROL, 0, 0));
  // Longer text is cut while it is typed, so what is renamed is what the user sees.
  if (app.rename.edit) SendMessageA(app.rename.edit, EM_LIMITTEXT, kRenameFieldMax, 0);
  return false;
}

bool OnEndLabelEdit(AppContext& app, TabView& view, const NMLVDISPINFOA* info) {
  const HWND edit = app.rename.edit;
  app.rename.edit = nullptr;
  if (!(app.settings.flag & kFlagRenameDialog) && info && edit) {
    // No text means the edit was cancelled (Esc, or the list lost the edit): nothing is renamed.
    const bool cancelled = info->item.pszText == nullptr || app.rename.cancelling;
    int row = info->item.iItem;
    // The row the edit began on, found by its name should the rows have moved meanwhile.
    if (!ValidRow(view, row) ||
        view.items.Name(view.items.ItemAt(static_cast<size_t>(row))) != app.rename.name)
      row = view.items.FindItemByName(app.rename.name);
    if (!cancelled && row >= 0) {
      if (view.unicode) {
        wchar_t text[kRenameFieldMax + 1] = {};
        GetWindowTextW(edit, text, kRenameFieldMax + 1);
        RenameByLabel(app, view, row, std::wstring(text));
      } else {
        char text[2 * kRenameFieldMax + 1] = {};
        GetWindowTextA(edit, text, sizeof text);
        RenameByLabel(app, view, row, std::string(text));
      }
    }
  }
  app.rename.label_editing = false;
  return false;
}

bool OnRenameCommand(AppContext& app, uint32_t command) {
  switch (command) {
    case CMD_RENAME: RenameCommand(app); return true;
    case CMD_NAMES_TO_LOWER: ConvertSelectedCase(app, false); return true;
    case CMD_NAMES_TO_UPPER: ConvertSelectedCase(app, true); return true;
    default: return false;
  }
}

}  // namespace qm
