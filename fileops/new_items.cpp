/*
 * Makes new folders, files, copies of templates and shortcuts in the folder of the active tab.
 * Commands enter through OnNewItemsCommand and templates through NewFromTemplate; both ask
 * ActiveFolder first and do nothing when it is empty. The new-item dialog is modal and works from
 * a local struct, while the shortcut dialog is modeless, owns a heap struct and is registered in
 * app.new_items so that the message loop can feed it through NewItemsTakesMessage. Paths that
 * finish making things end in ShowMade, which refreshes the current list.
 */
#include "fileops/new_items.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "core/app_context.h"
#include "core/portable/instance_rules.h"
#include "fileops/clipboard.h"
#include "fileops/portable/new_item_rules.h"
#include "fileops/portable/numbered_name.h"
#include "fileops/shortcut_link.h"
#include "folderview/portable/file_name.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "fileops/new_items_settings.h"
#include "shell/help.h"
#include "tabs/portable/tab_set.h"
#include "tabs/tab_worker.h"

namespace qm {
namespace {

constexpr int kLocNewItem = 12;
constexpr unsigned kHelpTopicNewItem = 179;
constexpr unsigned kHelpTopicShortcut = 56;
// This and the next constant are compared with what ExecutableClass returns for a path, so they
// must agree with its numbering.
constexpr int kShortcutClass = 4;
constexpr int kInternetShortcutClass = 5;
// Where "FileGroupDescriptor" keeps the first file name: after the item count and the fixed part
// of the first descriptor.
constexpr size_t kDescriptorNameOffset = 76;
// The name field of a descriptor is a fixed array of this many bytes, so reading stops there even
// when no terminator is found.
constexpr size_t kDescriptorNameSize = 260;

// True for files and folders alike. A path whose attributes cannot be read counts as free. It is
// also passed as the "taken" test to PlanNewItems and MakeNumberedName.
bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolderPath(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The active folder, when new items can be made in it (not inside a compressed folder).
std::string ActiveFolder(AppContext& app) {
  // The tab set of the views takes precedence; the one in app.tabs serves as long as the views
  // have none.
  TabSet* tabs = app.tab_views.tabs ? app.tab_views.tabs : &app.tabs.set;
  const Tab* tab = tabs->current();
  if (!tab || tab->archive_kind || tab->path.empty()) return {};
  return tab->path;
}

// The current list shows what was made, selected.
void ShowMade(AppContext& app) {
  // A view whose worker is still valid is left alone, so no second worker is started on it.
  if (TabView* view = CurrentView(app); view && !view->worker.valid())
    StartWorker(app, *view, kWorkerRefreshSelect);
}

void DeselectAll(AppContext& app) { HandleListCommand(app, CMD_KEY_DESELECT_ALL, false); }

// Creation, access and modification time become now (copies of templates are new files).
bool SetTimesToNow(const std::string& path) {
  // Asking just for the right to write attributes, and sharing everything, lets this work while
  // another program has the file open.
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const bool set = SetFileTime(h, &now, &now, &now) != FALSE;
  CloseHandle(h);
  return set;
}

// TRUE makes the copy fail when the target exists, so nothing is overwritten. The result is also
// false when the copy was made but its times could not be set; the copy then stays.
bool CopyTemplateFile(const std::string& from, const std::string& to) {
  return CopyFileA(from.c_str(), to.c_str(), TRUE) && SetTimesToNow(to);
}

// --- what a template is ---

enum class TemplateKind : uint8_t { kFile, kGroupFolder, kGroupArchive };
struct TemplateSource {
  TemplateKind kind = TemplateKind::kFile;
  std::string path;  // the file, or the folder whose contents go in
};

// An archive whose name without its extension ends in ".grp" (x.grp.lzh).
bool IsArchiveGroupName(const std::string& path) {
  const CodePage& cp = SystemCodePage();
  std::string stem = path;
  StripExtension(cp, stem);
  // For "x.grp.lzh" the stem is "x.grp", which is shorter than the path and has the extension
  // "grp". The length test rejects a name that had no extension to strip.
  return stem.size() < path.size() && ExtensionPart(cp, stem) == "grp";
}

// Decides how a template is used. A real folder is tested first, so a folder named like a group
// archive still counts as a folder.
TemplateSource SourceOf(const std::string& path) {
  const CodePage& cp = SystemCodePage();
  if (IsFolderPath(path)) return {TemplateKind::kGroupFolder, path};
  if (IsArchiveGroupName(path)) return {TemplateKind::kGroupArchive, path};
  // A shortcut to a folder or group archive stands for its target, and the returned path is the
  // target's. Any other shortcut, including one whose target cannot be read, is a plain file
  // template and is itself copied.
  if (ExecutableClass(cp, path) == kShortcutClass) {
    const std::string target = ReadShortcutTarget(path);
    if (!target.empty() && IsFolderPath(target)) return {TemplateKind::kGroupFolder, target};
    if (!target.empty() && IsArchiveGroupName(target))
      return {TemplateKind::kGroupArchive, target};
  }
  return {TemplateKind::kFile, path};
}

// --- making the items ---

bool MakeFoldersOnTheWay(const std::string& folder, const std::string& path) {
  // A typed name may contain subfolders. CreateDirectoryA makes just one level, so the missing
  // ones are made one by one in the order given; those already there are passed over.
  for (const std::string& f : FoldersOnTheWay(SystemCodePage(), folder, path)) {
    if (IsFolderPath(f)) continue;
    if (!CreateDirectoryA(f.c_str(), nullptr)) return false;
  }
  return true;
}

// Never overwrites: each of the three ways fails when the path already exists. The callers report
// GetLastError after false, so no call that could change it should be added on the failing paths.
bool MakeOne(NewItemKind kind, const std::string& template_path, const std::string& folder,
             const std::string& path) {
  if (!MakeFoldersOnTheWay(folder, path)) return false;
  switch (kind) {
    case NewItemKind::kFolder: return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
    case NewItemKind::kFile: {
      // CREATE_NEW leaves the test for an existing file to the system, so one that appeared after
      // the plan was made is not emptied.
      HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h == INVALID_HANDLE_VALUE) return false;
      CloseHandle(h);
      return true;
    }
    case NewItemKind::kTemplate: return CopyTemplateFile(template_path, path);
  }
  return false;
}

// The entries of a folder, read whole before anything is made (the folder may be the target).
struct Entry {
  std::string name;
  DWORD attributes = 0;
};
// A folder that cannot be read gives an empty list, the same as a folder with nothing in it.
std::vector<Entry> EntriesOf(const std::string& folder) {
  std::vector<Entry> out;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(JoinPath(folder, "*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    const std::string name = found.cFileName;
    // Taking "." along would make CopyGroupInto call itself on the same folder without end, and
    // ".." would lead it out of the template.
    if (name != "." && name != "..") out.push_back({name, found.dwFileAttributes});
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return out;
}

// A group template's contents into `to`: a free numbered name for each entry that is taken,
// subfolders with the attributes of the template's, files copied with the time of now.
bool CopyGroupInto(const std::string& from, const std::string& to, DWORD* first_error) {
  bool all = true;
  // A failed entry does not stop the others. Entries made before or after it stay, and the result
  // only tells whether all of them succeeded.
  for (const Entry& e : EntriesOf(from)) {
    const std::string source = JoinPath(from, e.name);
    std::string target = JoinPath(to, e.name);
    // Changes target in place when the name is taken. Because Exists is asked on disk for each
    // entry, names made earlier in this loop count as taken too.
    MakeNumberedName(SystemCodePage(), target, 1, 0, false, false, Exists);
    bool made;
    if (e.attributes & FILE_ATTRIBUTE_DIRECTORY) {
      made = CreateDirectoryA(target.c_str(), nullptr) != FALSE;
      if (made) {
        // The directory bit is masked out because it is not an attribute that can be set; the
        // folder has it from its creation.
        SetFileAttributesA(target.c_str(), e.attributes & ~FILE_ATTRIBUTE_DIRECTORY);
        made = CopyGroupInto(source, target, first_error);
      }
    } else {
      made = CopyTemplateFile(source, target);
    }
    if (!made) {
      // The error of the first failure is kept. When a subfolder's copy failed, the inner call has
      // already stored its error, and the test for 0 keeps the outer level from overwriting it.
      if (all && *first_error == 0) *first_error = GetLastError();
      all = false;
    }
  }
  return all;
}

// --- the new-item dialog ---

struct NewItemDialog {
  // Input for one run of the dialog, held on the stack of RunNewItemDialog. template_path is used
  // only when kind is kTemplate.
  AppContext* app = nullptr;
  NewItemKind kind = NewItemKind::kFolder;
  std::string template_path;
  std::string proposed;
};

std::string FieldText(HWND dialog, int id) {
  char text[kMaxPath + 4] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

int32_t FieldNumber(HWND dialog, int id) {
  BOOL ok = FALSE;
  const UINT n = GetDlgItemInt(dialog, id, &ok, FALSE);
  // An empty or unreadable number becomes 0 instead of an error; MakeFromDialog raises a count
  // below 1 to 1.
  return ok ? static_cast<int32_t>(n) : 0;
}

void InitNewItemDialog(HWND dialog, const NewItemDialog& d) {
  const Settings& s = d.app->settings;
  // Only a new folder gets a caption of its own; the other kinds keep the one from the dialog
  // resource.
  if (d.kind == NewItemKind::kFolder) {
    const std::string title = LoadText(IDS_NEW_ITEM_TITLE);
    char caption[600];
    wsprintfA(caption, LoadText(IDS_NEW_ITEM_TITLE_FORMAT).c_str(), title.c_str(),
              LoadText(IDS_DEFAULT_NEW_FOLDER).c_str());
    SetWindowTextA(dialog, caption);
  }
  // Name and extension are edited in two fields and put together again by JoinNewItemName when the
  // items are made.
  const NewItemFields f = SplitProposedName(SystemCodePage(), d.proposed);
  SendDlgItemMessageA(dialog, IDC_NI_NAME, EM_LIMITTEXT, kMaxPath, 0);
  SendDlgItemMessageA(dialog, IDC_NI_EXTENSION, EM_LIMITTEXT, kMaxPath, 0);
  SetDlgItemTextA(dialog, IDC_NI_NAME, f.name.c_str());
  SetDlgItemTextA(dialog, IDC_NI_EXTENSION, f.extension.c_str());
  SetDlgItemInt(dialog, IDC_NI_START, static_cast<UINT>(s.make_new_start), FALSE);
  SetDlgItemInt(dialog, IDC_NI_WIDTH, static_cast<UINT>(s.make_new_length), FALSE);
  SetDlgItemInt(dialog, IDC_NI_COUNT, static_cast<UINT>(s.make_new_num), FALSE);
  CheckDlgButton(dialog, IDC_NI_NUMBER_FIRST,
                 (s.flag3 & kFlag3NumberFirst) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, IDC_NI_KEEP_NAME,
                 (s.flag3 & kFlag3KeepNewNames) ? BST_CHECKED : BST_UNCHECKED);
  // A template's name is its own: there is nothing to keep.
  if (d.kind == NewItemKind::kTemplate) ShowWindow(GetDlgItem(dialog, IDC_NI_KEEP_NAME), SW_HIDE);
  HWND name = GetDlgItem(dialog, IDC_NI_NAME);
  SetFocus(name);
  // The whole name is selected, so typing replaces the proposal at once.
  SendMessageA(name, EM_SETSEL, 0, -1);
}


// "作成(&O)" or "連番作成(&K)": false keeps the dialog open (a name that cannot be made).
bool MakeFromDialog(HWND dialog, const NewItemDialog& d, bool series) {
  AppContext& app = *d.app;
  const CodePage& cp = SystemCodePage();
  NewItemChoices c;
  c.kind = d.kind;
  c.name = JoinNewItemName(FieldText(dialog, IDC_NI_NAME), FieldText(dialog, IDC_NI_EXTENSION));
  c.keep_name = IsDlgButtonChecked(dialog, IDC_NI_KEEP_NAME) == BST_CHECKED;
  c.start = FieldNumber(dialog, IDC_NI_START);
  c.width = FieldNumber(dialog, IDC_NI_WIDTH);
  c.count = FieldNumber(dialog, IDC_NI_COUNT);
  c.number_first = IsDlgButtonChecked(dialog, IDC_NI_NUMBER_FIRST) == BST_CHECKED;
  const std::string folder = ActiveFolder(app);
  // The active tab can have lost its usable folder by now. Returning true closes the dialog
  // without making anything.
  if (folder.empty()) return true;
  // A reserved device name, a forbidden character or a trailing dot would make another thing
  // than the one typed (a device, a stream, a shortened name).
  if (!NewItemNameAllowed(cp, c.name)) {
    ErrorBox(app, IDS_NEW_ITEM_FAILED, kLocNewItem, ERROR_INVALID_NAME);
    SetFocus(GetDlgItem(dialog, IDC_NI_NAME));
    return false;
  }
  // Kept once the name has passed the check and before anything is made, so the choices are
  // remembered even if making the items fails.
  StoreNewItemChoices(app, c);
  NewItemRequest r;
  r.folder = folder;
  r.name = c.name;
  r.start = static_cast<uint32_t>(c.start);
  r.width = c.width;
  r.number_first = c.number_first;
  // An empty count field reads as 0 and still plans for one item.
  r.count = static_cast<uint32_t>(c.count < 1 ? 1 : c.count);
  r.series = series;
  // The full list of paths is settled here, against what exists now, before the first item is
  // made.
  const NewItemPlan plan = PlanNewItems(cp, r, Exists);
  bool first = true;
  for (const std::string& path : plan.paths) {
    if (!MakeOne(d.kind, d.template_path, folder, path) && first) {
      ErrorBox(app, IDS_NEW_ITEM_FAILED, kLocNewItem, GetLastError());
      break;
    }
    first = false;
  }
  // Reached after an error box as well, so the list is refreshed in either case.
  ShowMade(app);
  return true;
}

INT_PTR CALLBACK NewItemProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = reinterpret_cast<NewItemDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      // d was read before the pointer was stored and is still null here, so lp is used directly.
      InitNewItemDialog(dialog, *reinterpret_cast<NewItemDialog*>(lp));
      return FALSE;  // the focus is set
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK:
        case IDC_NI_SERIES:
          if (MakeFromDialog(dialog, *d, LOWORD(wp) == IDC_NI_SERIES)) EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case IDC_NI_HELP: ShowHelp(*d->app, kHelpTopicNewItem); return TRUE;
      }
      break;
  }
  return FALSE;
}

bool RunNewItemDialog(AppContext& app, NewItemKind kind, const std::string& proposed,
                      const std::string& template_path) {
  if (ActiveFolder(app).empty()) return false;
  NewItemDialog d;
  d.app = &app;
  d.kind = kind;
  d.proposed = proposed;
  d.template_path = template_path;
  // True tells that the dialog was closed by one of its making buttons. It does not tell that the
  // items were made, since MakeFromDialog also closes the dialog after an error box.
  return DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_NEW_ITEM), app.main_window,
                         NewItemProc, reinterpret_cast<LPARAM>(&d)) == IDOK;
}

std::string ProposedName(const AppContext& app, NewItemKind kind) {
  // Without the flag the stored names are ignored and the default text is proposed, as it is when
  // the stored name is empty.
  const bool keep = (app.settings.flag3 & kFlag3KeepNewNames) != 0;
  if (kind == NewItemKind::kFolder)
    return keep && !app.settings.new_folder.empty() ? app.settings.new_folder
                                                     : LoadText(IDS_DEFAULT_NEW_FOLDER);
  return keep && !app.settings.new_file.empty() ? app.settings.new_file
                                                : LoadText(IDS_DEFAULT_NEW_FILE);
}

// --- shortcuts ---

void ShortcutsOfSelection(AppContext& app) {
  const std::string folder = ActiveFolder(app);
  if (folder.empty()) return;
  // The paths are collected before any link is written, so the new links cannot join the list
  // being worked through.
  std::vector<std::string> items = SelectedPaths(app);
  // With nothing selected the folder itself is linked (inside itself).
  if (items.empty()) items.push_back(folder);
  for (const std::string& item : items) {
    // The first failure ends the run without a message. Links made up to then stay and are shown.
    if (CreateShortcut(item, folder, false).empty()) break;
  }
  ShowMade(app);
}

// The file name "FileGroupDescriptor" gives first, and the clipboard's text.
bool ReadDescriptorAndText(HWND owner, std::string* name, std::string* text) {
  // The clipboard stays locked to other programs while open, so both formats are copied out and it
  // is closed on every path after this one. The result speaks for the name alone; text may still
  // be empty when it is true.
  if (!OpenClipboard(owner)) return false;
  bool read = false;
  if (HANDLE block = GetClipboardData(RegisterClipboardFormatA("FileGroupDescriptor"))) {
    const size_t size = GlobalSize(block);
    if (const char* p = static_cast<const char*>(GlobalLock(block))) {
      // Blocks come from other programs and may be short. One of 100 bytes leaves 100 - 76 = 24
      // for the name, one of 76 or fewer has none.
      if (size > kDescriptorNameOffset) {
        const size_t room = size - kDescriptorNameOffset;
        const char* at = p + kDescriptorNameOffset;
        *name = std::string(at, strnlen(at, room < kDescriptorNameSize ? room : kDescriptorNameSize));
        read = true;
      }
      GlobalUnlock(block);
    }
  }
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    // The block size bounds the search for the terminator, so text without one is not read past
    // its end.
    const size_t size = GlobalSize(data);
    if (const char* p = static_cast<const char*>(GlobalLock(data))) {
      *text = std::string(p, strnlen(p, size));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return read;
}

// An address is one line: anything after a line break would become more lines of the file.
std::string FirstLine(const std::string& text) {
  // "  abc \r\nxyz" gives begin 2 and an end of 6, which drops to 5 after the blank: "abc". Text
  // that starts with a line break gives an empty string, and the caller then makes nothing.
  size_t begin = 0;
  while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  size_t end = text.find_first_of("\r\n", begin);
  if (end == std::string::npos) end = text.size();
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

void InternetShortcutFromClipboard(AppContext& app, const std::string& folder) {
  std::string name, text;
  if (!ReadDescriptorAndText(app.main_window, &name, &text)) return;
  const std::string url = FirstLine(text);
  if (url.empty()) return;
  const CodePage& cp = SystemCodePage();
  // The name comes from another program: it never leaves the folder nor names a device.
  std::string repaired;
  if (!ValidFileName(cp, name, &repaired)) name = repaired;
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  // A name made up of nothing but dots and blanks has been stripped away completely; no shortcut
  // is made.
  if (name.empty()) return;
  // The extension is added before the free name is looked for, so the test is made on the final
  // name.
  if (ExecutableClass(cp, name) != kInternetShortcutClass) name += ".url";
  std::string path = JoinPath(folder, name);
  MakeNumberedName(cp, path, 1, 0, false, false, Exists);
  CreateInternetShortcut(path, url);
}

void PasteShortcuts(AppContext& app) {
  const std::string folder = ActiveFolder(app);
  if (folder.empty()) return;
  // Clears the old selection first, so that what the refresh selects is not mixed with it.
  DeselectAll(app);
  // In state 1 files are read from the clipboard and linked, in state 2 a descriptor and an
  // address are used. With anything else nothing is made and the list is not refreshed.
  switch (ClipboardState()) {
    case 1: {
      std::vector<std::string> files;
      uint32_t effect = 0;
      if (ReadClipboardFiles(app.main_window, app.is_nt, &files, &effect))
        MakeShortcutsIn(app, files, folder);
      break;
    }
    case 2: InternetShortcutFromClipboard(app, folder); break;
    default: return;
  }
  ShowMade(app);
}

// --- the shortcut dialog ---

struct ShortcutDialog {
  // Allocated by OpenShortcutDialog and freed in WM_NCDESTROY. The dialog is modeless and outlives
  // the function that opens it, so a local would not do.
  AppContext* app = nullptr;
  // The folder that was active when the dialog opened. Changing tabs while it is open does not
  // move the shortcut elsewhere.
  std::string place;
};

int ShowOfDialog(HWND dialog) {
  if (IsDlgButtonChecked(dialog, IDC_SC_SHOW_MINIMISED) == BST_CHECKED) return SW_SHOWMINNOACTIVE;
  if (IsDlgButtonChecked(dialog, IDC_SC_SHOW_MAXIMISED) == BST_CHECKED) return SW_SHOWMAXIMIZED;
  return SW_SHOWNORMAL;
}

std::string Unquoted(std::string text) {
  // The length test keeps a lone quote, which is both front and back, from being cut.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  return text;
}

// A link target was set: an empty name takes the program's description or the file name (the
// extension dropped for programs, scripts and shortcuts); the working folder becomes the
// target's folder (none for a folder).
void TargetChosen(HWND dialog) {
  const std::string target = Unquoted(FieldText(dialog, IDC_SC_TARGET));
  if (target.empty()) return;
  const CodePage& cp = SystemCodePage();
  const bool folder = IsFolderPath(target);
  // A name the user has entered is never replaced, whereas the working folder below is set anew
  // each time.
  if (FieldText(dialog, IDC_SC_NAME).empty()) {
    std::string name = folder ? std::string() : ProgramDescription(target);
    if (name.empty()) {
      std::string path = target;
      // Without this "C:\work\" would have no last part to take; trimmed, it gives "work".
      TrimTrailingBackslashes(cp, path);
      name = std::string(NamePart(cp, path));
      if (!folder && ExecutableClass(cp, name) != 0) StripExtension(cp, name);
    }
    SetDlgItemTextA(dialog, IDC_SC_NAME, name.c_str());
  }
  std::string working;
  if (!folder) {
    working = target;
    ParentInPlace(cp, working);
  }
  SetDlgItemTextA(dialog, IDC_SC_FOLDER, working.c_str());
}

void BrowseTarget(HWND dialog) {
  std::string filter = LoadText(IDS_SHORTCUT_FILTER);
  // The resource text separates the filter parts by line breaks, but the file dialog wants null
  // characters and two of them at the end. One is pushed below, the other is the string's own
  // terminator.
  for (char& c : filter)
    if (c == '\n') c = '\0';
  filter.push_back('\0');
  char file[kMaxPath + 4] = {};
  const std::string current = Unquoted(FieldText(dialog, IDC_SC_TARGET));
  // A longer text is not offered as the starting file, since a path cut short would name something
  // else.
  if (current.size() < kMaxPath) lstrcpynA(file, current.c_str(), sizeof file);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = dialog;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  // OFN_NOCHANGEDIR restores the current directory of the process, which browsing would otherwise
  // change.
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameA(&ofn)) return;
  SetDlgItemTextA(dialog, IDC_SC_TARGET, file);
  // Called directly because the text was set by the program; the path through EN_KILLFOCUS is for
  // text the user typed.
  TargetChosen(dialog);
}

std::string QuotedIfBlank(const std::string& path) {
  return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

// Files dropped on the target field set the target; on the options field they become its text.
void DroppedOnDialog(HWND dialog, HDROP drop) {
  // The drop point and the names must be taken before DragFinish frees the handle. The point is in
  // client coordinates, as ChildWindowFromPointEx expects.
  POINT p{};
  DragQueryPoint(drop, &p);
  std::vector<std::string> files;
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    char name[kMaxPath + 4] = {};
    if (DragQueryFileA(drop, i, name, sizeof name)) files.push_back(name);
  }
  DragFinish(drop);
  if (files.empty()) return;
  HWND child = ChildWindowFromPointEx(dialog, p, CWP_SKIPINVISIBLE);
  if (child == GetDlgItem(dialog, IDC_SC_TARGET)) {
    // The target field holds one path, so the other dropped files are ignored.
    SetDlgItemTextA(dialog, IDC_SC_TARGET, files.front().c_str());
    TargetChosen(dialog);
  } else if (child == GetDlgItem(dialog, IDC_SC_OPTIONS)) {
    std::string text;
    // "a b.txt" and "c.txt" become "a b.txt" in quotes, a blank, then c.txt, so that each stays
    // one argument.
    for (const std::string& f : files) text += (text.empty() ? "" : " ") + QuotedIfBlank(f);
    SetDlgItemTextA(dialog, IDC_SC_OPTIONS, text.c_str());
  }
}

bool ShortcutNameAllowed(const std::string& name) {
  const CodePage& cp = SystemCodePage();
  // A backslash is refused separately: the shortcut goes straight into the dialog's folder, and no
  // folders are made on the way as they are for new items.
  return !name.empty() && name.find('\\') == std::string::npos && NewItemNameAllowed(cp, name);
}

// "作成(&C)": false keeps the dialog open.
bool CreateFromDialog(HWND dialog, const ShortcutDialog& d) {
  ShortcutFields f;
  f.path = Unquoted(FieldText(dialog, IDC_SC_TARGET));
  // The target must exist when the button is pressed. Each refusal puts the focus on the field at
  // fault and leaves the other entries untouched.
  if (f.path.empty() || !Exists(f.path)) {
    MessageBeep(MB_ICONWARNING);
    SetFocus(GetDlgItem(dialog, IDC_SC_TARGET));
    return false;
  }
  const std::string name = FieldText(dialog, IDC_SC_NAME);
  if (!ShortcutNameAllowed(name)) {
    MessageBeep(MB_ICONWARNING);
    SetFocus(GetDlgItem(dialog, IDC_SC_NAME));
    return false;
  }
  f.arguments = FieldText(dialog, IDC_SC_OPTIONS);
  f.working_folder = FieldText(dialog, IDC_SC_FOLDER);
  f.description = FieldText(dialog, IDC_SC_COMMENT);
  f.show = ShowOfDialog(dialog);
  SHFILEINFOA info = {};
  // The icon fields are filled only if the shell names a file that holds the icon; otherwise they
  // keep their initial values.
  if (SHGetFileInfoA(f.path.c_str(), 0, &info, sizeof info, SHGFI_ICONLOCATION) &&
      info.szDisplayName[0]) {
    f.icon_path = info.szDisplayName;
    f.icon_index = info.iIcon;
  }
  if (!WriteShortcut(JoinPath(d.place, name + ".lnk"), f)) {
    MessageBeep(MB_ICONWARNING);
    return false;
  }
  ShowMade(*d.app);
  return true;
}

INT_PTR CALLBACK ShortcutProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = reinterpret_cast<ShortcutDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      // The pointer read at the top is still null for this message, so it is taken from lp and
      // stored for the ones that follow.
      d = reinterpret_cast<ShortcutDialog*>(lp);
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      SetDlgItemTextA(dialog, IDC_SC_PLACE, d->place.c_str());
      for (int id : {IDC_SC_NAME, IDC_SC_TARGET, IDC_SC_OPTIONS, IDC_SC_FOLDER, IDC_SC_COMMENT})
        SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, kMaxPath, 0);
      // The range must cover the normal, minimised and maximised buttons, so their ids have to lie
      // between these two.
      CheckRadioButton(dialog, IDC_SC_SHOW_NORMAL, IDC_SC_SHOW_MAXIMISED, IDC_SC_SHOW_NORMAL);
      DragAcceptFiles(dialog, TRUE);
      return TRUE;
    }
    case WM_DROPFILES: DroppedOnDialog(dialog, reinterpret_cast<HDROP>(wp)); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_SC_TARGET:
          // Merely leaving the field is not enough: the text must have been edited since the flag
          // was last cleared. Otherwise passing through the field would overwrite a working folder
          // the user had entered.
          if (HIWORD(wp) == EN_KILLFOCUS && SendDlgItemMessageA(dialog, IDC_SC_TARGET,
                                                                EM_GETMODIFY, 0, 0)) {
            SendDlgItemMessageA(dialog, IDC_SC_TARGET, EM_SETMODIFY, FALSE, 0);
            TargetChosen(dialog);
          }
          return TRUE;
        case IDC_SC_BROWSE: BrowseTarget(dialog); return TRUE;
        case IDC_SC_HELP: ShowHelp(*d->app, kHelpTopicShortcut); return TRUE;
        case IDOK:
          // The dialog was made with CreateDialogParamA, so it is ended by DestroyWindow;
          // EndDialog is for modal ones.
          if (CreateFromDialog(dialog, *d)) DestroyWindow(dialog);
          return TRUE;
        case IDCANCEL: DestroyWindow(dialog); return TRUE;
      }
      break;
    case WM_NCDESTROY:
      // WM_NCDESTROY is the last message a window gets, so d can be freed here whichever way the
      // dialog was closed. The registered handle is cleared with it, so that OpenShortcutDialog
      // and NewItemsTakesMessage do not use a window that is gone.
      if (d) {
        if (d->app->new_items.shortcut_dialog == dialog) d->app->new_items.shortcut_dialog = nullptr;
        delete d;
      }
      return FALSE;
  }
  return FALSE;
}

void OpenShortcutDialog(AppContext& app) {
  // One shortcut dialog at a time: a second command brings the open one forward, with its folder
  // and entries unchanged.
  if (HWND open = app.new_items.shortcut_dialog) {
    ShowWindow(open, SW_SHOWNORMAL);
    SetForegroundWindow(open);
    return;
  }
  const std::string place = ActiveFolder(app);
  if (place.empty()) return;
  auto* d = new ShortcutDialog{&app, place};
  HWND dialog = CreateDialogParamA(app.instance, MAKEINTRESOURCEA(IDD_NEW_SHORTCUT),
                                   app.main_window, ShortcutProc, reinterpret_cast<LPARAM>(d));
  if (!dialog) {
    delete d;
    return;
  }
  // From here on NewItemsTakesMessage finds the dialog and keyboard handling works in it.
  app.new_items.shortcut_dialog = dialog;
  ShowWindow(dialog, SW_SHOW);
  SetForegroundWindow(dialog);
  SetFocus(GetDlgItem(dialog, IDC_SC_NAME));
}

}  // namespace

// True means that the command belongs here, not that something was made; a cancelled dialog gives
// true as well.
bool OnNewItemsCommand(AppContext& app, uint32_t command) {
  switch (command) {
    case CMD_NEW_FOLDER:
    case CMD_NEW_FILE: {
      const NewItemKind kind = command == CMD_NEW_FOLDER ? NewItemKind::kFolder : NewItemKind::kFile;
      DeselectAll(app);
      RunNewItemDialog(app, kind, ProposedName(app, kind), {});
      return true;
    }
    case CMD_NEW_SHORTCUT: OpenShortcutDialog(app); return true;
    case CMD_CREATE_SHORTCUT: ShortcutsOfSelection(app); return true;
    case CMD_PASTE_SHORTCUT: PasteShortcuts(app); return true;
    default: return false;
  }
}

// Uses the same classification as NewFromTemplate, so a template refused there as a group archive
// can be ruled out beforehand.
bool TemplateCanBeMade(const std::string& template_path) {
  return SourceOf(template_path).kind != TemplateKind::kGroupArchive;
}

bool NewFromTemplate(AppContext& app, const std::string& template_path) {
  const std::string folder = ActiveFolder(app);
  if (folder.empty() || !Exists(template_path)) return false;
  const TemplateSource source = SourceOf(template_path);
  switch (source.kind) {
    case TemplateKind::kFile:
      DeselectAll(app);
      // The name proposed is the template's own, without its folder. The dialog then copies the
      // template under whatever name or series the user settles on.
      return RunNewItemDialog(app, NewItemKind::kTemplate,
                              std::string(NamePart(SystemCodePage(), template_path)),
                              template_path);
    case TemplateKind::kGroupFolder: {
      DeselectAll(app);
      DWORD error = 0;
      const bool all = CopyGroupInto(source.path, folder, &error);
      // The error box waits until the whole group has been gone through, and shows the first
      // error. The list is refreshed after it, since part of the group may have been copied.
      if (!all) ErrorBox(app, IDS_NEW_ITEM_FAILED, kLocNewItem, error);
      ShowMade(app);
      return all;
    }
    case TemplateKind::kGroupArchive: return false;  // comes with the archive support
  }
  return false;
}

size_t MakeShortcutsIn(AppContext& app, const std::vector<std::string>& items,
                       const std::string& folder) {
  const CodePage& cp = SystemCodePage();
  std::string own = folder;
  // Trailing backslashes go from both sides of the comparison, so "C:\work\" is recognised as the
  // folder "C:\work".
  TrimTrailingBackslashes(cp, own);
  size_t made = 0;
  for (const std::string& item : items) {
    std::string path = item;
    TrimTrailingBackslashes(cp, path);
    // Meeting the destination folder itself ends the run, just as a failed link does. The count
    // returned covers the links made before that point.
    if (SameText(cp, path, own) == 0) break;
    if (CreateShortcut(item, folder, false).empty()) break;
    ++made;
  }
  (void)app;
  return made;
}

bool NewItemsTakesMessage(AppContext& app, MSG* msg) {
  HWND dialog = app.new_items.shortcut_dialog;
  // IsDialogMessageA gives the modeless dialog its Tab, Enter and Esc keys. When this returns true
  // the message has been dealt with and must not be dispatched again.
  return dialog && IsDialogMessageA(dialog, msg);
}

}  // namespace qm
