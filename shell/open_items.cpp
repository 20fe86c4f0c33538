/*
 * Turns open commands, single files and dropped files into shell calls. OpenSelection walks the
 * selected entries, sending folders and browsed archives to Browse and other files to OpenFile,
 * which picks the own or the standard association. RunProgram adds the working folder and quoting,
 * and the starts meet in ShellRun, which asks CheckExecution before ShellExecuteExA. Opening a
 * folder can change the tab the selection came from, so the walk compares that tab with a snapshot
 * after each item. Settings, tabs and runtime bits are shared through AppContext.
 */
#include "shell/open_items.h"

#include <windows.h>
#include <shellapi.h>

#include "commands/command_ids.h"
#include "commands/menus.h"
#include "commands/portable/command_table.h"
#include "core/app_context.h"
#include "core/file_queries.h"
#include "core/portable/shell_menu_plan.h"
#include "fileops/shortcut_link.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/profile_ini.h"
#include "settings/settings_store.h"
#include "shell/execution_protection.h"
#include "shell/portable/open_rules.h"
#include "tabs/navigate.h"
#include "tabs/portable/tab_set.h"
#include "tabs/tab_actions.h"
#include "tabs/tab_window.h"
#include "tabs/tab_worker.h"

namespace qm {

namespace {

constexpr int kLocRunFailed = 1;
constexpr int kLocNoMemory = 30;
constexpr int kLocRefused = 102;
constexpr uintptr_t kRefused = 5;  // what the shell answers for "access denied"

// The association menu answers with the number of its own-association item.
constexpr uint32_t kChosenOwnAssociation = CMD_SORT_BY_ATTRIBUTES;

// The prefix tells which settings word a bit belongs to: kFlag goes with flag, kFlag4 with flag4,
// kFlag5 with flag5.
constexpr uint32_t kFlagStandardAssociation = 0x10;
constexpr uint32_t kFlagAskAssociation = 0x20;
constexpr uint32_t kFlag4RightDoubleClickArchives = 0x40000000;
constexpr uint32_t kFlag5NoDoubleClickUp = 0x80000;

bool KeyDown(int key) {
  // The high bit makes the value negative while the key is down. The state is that of the last
  // message taken from the queue, so it matches the click or key being handled.
  return GetKeyState(key) < 0;
}

bool IsCompoundDocument(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  // A file that cannot be opened or read counts as no compound document. Write sharing lets the
  // probe open a file that another program is writing to.
  if (file == INVALID_HANDLE_VALUE) return false;
  unsigned char head[3] = {};
  DWORD read = 0;
  const BOOL ok = ReadFile(file, head, sizeof head, &read, nullptr);
  CloseHandle(file);
  return ok && LooksLikeCompoundDocument(head, read);
}

std::string ShortPath(const std::string& path) {
  char buffer[MAX_PATH * 2] = {};
  const DWORD n = GetShortPathNameA(path.c_str(), buffer, sizeof buffer);
  // On a short buffer the call returns the size it needs, on failure 0; in both cases the path is
  // used unshortened.
  return (n > 0 && n < sizeof buffer) ? std::string(buffer, n) : path;
}

std::string FolderOf(const std::string& path) {
  std::string folder = path;
  // A bare name such as "notepad.exe" gives an empty folder, which ShellRun passes on as no
  // directory. The search takes the code page because in some, such as 932, a character's second
  // byte can equal a backslash.
  if (FindLastChar(SystemCodePage(), folder, '\\') == std::string::npos) return {};
  ParentInPlace(SystemCodePage(), folder);
  return folder;
}

std::optional<std::string> LookUpExApplication(AppContext& app, const std::string& extension) {
  ProfileIni ini(SettingsFileName(app, 0));
  return ReadExApplication(ini, extension);
}

// Runs the file with one own association entry.
void RunEntry(AppContext& app, const std::string& path, const ExApplication& entry) {
  const std::optional<std::string> parameters =
      AssociationParameters(SystemCodePage(), entry.option, path);
  if (!parameters) return;  // a name that could break out of its quotes is never passed
  RunProgram(app, entry.application, *parameters, false);
}

bool ShowRefusal(AppContext& app, const ExecutionJudgement& j) {
  BoxRequest box;
  box.kind = BoxKind::kError;
  box.title = ErrorTitle(static_cast<DWORD>(j.error), kLocRefused);
  box.text = FormatText(IDS_EXECUTION_STOPPED, j.extension) + "\n\n" +
             (j.error == 519 ? FormatText(IDS_FORBIDDEN_IN_FOLDER, j.folder)
                             : LoadText(IDS_ONLY_IN_FOLDERS));
  ShowMessageDialog(app, box);
  return false;
}

bool IsFolderLike(const std::string& path, std::string* target) {
  if (FolderExists(path)) {
    *target = path;
    return true;
  }
  // A shortcut counts as a folder only when its target is an existing folder. One that leads to a
  // file or to nothing returns false, leaves `target` untouched and is later run like any other
  // file.
  if (ExecutableClass(SystemCodePage(), path) == 4) {
    const std::string t = ReadShortcutTarget(path);
    if (!t.empty() && FolderExists(t)) {
      *target = t;
      return true;
    }
  }
  return false;
}

void RefreshCurrent(AppContext& app) {
  if (TabView* view = CurrentView(app)) StartWorker(app, *view, kWorkerRefresh);
}

// The folder of the current tab and whether it is still shown as it was.
struct CurrentPlace {
  uint32_t id = 0;
  std::string path;
};
CurrentPlace PlaceNow(AppContext& app) {
  CurrentPlace p;
  if (const Tab* t = CurrentTab(app.tabs)) {
    p.id = t->id;
    p.path = t->path;
  }
  return p;
}
bool SameTabMoved(AppContext& app, const CurrentPlace& before) {
  const Tab* t = nullptr;
  // The tab is looked up by id because its index may change while items are opened. A closed tab
  // counts as moved, and so does one whose navigation is still waiting, although its path is still
  // the old one. Another tab becoming current does not count.
  for (size_t i = 0; i < app.tabs.set.count(); ++i)
    if (app.tabs.set.at(i).id == before.id) t = &app.tabs.set.at(i);
  return !t || t->path != before.path || (t->flags & kTabNavigationWaiting);
}

// Verb on the tab's own folder, or its properties.
bool OnFolderItself(AppContext& app, uint32_t command) {
  const Tab* tab = CurrentTab(app.tabs);
  if (!tab || tab->path.empty()) return false;
  const std::string folder = tab->path;
  switch (command) {
    case CMD_EXPLORE: ShellRun(app, "explore", folder, "", "", SW_SHOWNORMAL, false, true); break;
    case CMD_OPEN: ShellRun(app, "open", folder, "", "", SW_SHOWNORMAL, false, true); break;
    case CMD_SHARE:
      ShellRun(app, "Properties", folder, LoadText(IDS_SHARING_PAGE), "", SW_SHOWNORMAL, false,
               true);
      break;
    default: ShellRun(app, "Properties", folder, "", "", SW_SHOWNORMAL, false, true); break;
  }
  return true;
}

bool IsOpenCommand(uint32_t c) {
  return c == CMD_OPEN_IN_QM || c == CMD_OPEN_OTHER_WAY || c == CMD_KEY_OPEN_OPPOSITE_ASSOCIATION ||
         c == CMD_KEY_OPEN_IN_SUB_PANE;
}

// Browses a folder (or a folder-like item) as the command asks. True when the walk ends.
bool Browse(AppContext& app, uint32_t c, const std::string& folder) {
  const bool split = (app.settings.flag & kFlagSplit) && app.tabs.set.count() >= 2;
  // Without a split view of at least two tabs the sub-pane request falls back to the default mode
  // and the walk goes on. With one, it returns true after the first folder, so later entries do
  // not replace it in the other pane.
  const bool to_sub_pane =
      c == CMD_KEY_OPEN_IN_SUB_PANE || (c == CMD_OPEN_IN_QM && KeyDown(VK_MENU));
  int mode = kOpenDefault;
  if (to_sub_pane && split)
    mode = kOpenOtherPane;
  else if (c == CMD_OPEN_OTHER_WAY || c == CMD_KEY_OPEN_OPPOSITE_ASSOCIATION)
    mode = OppositeOfDefaultMode(app.settings.flag);
  OpenFolder(app, folder, mode);
  return to_sub_pane && split;
}

// An archive that opens as a folder: browse it or run it.
bool RunsArchive(AppContext& app, uint32_t c) {
  bool run = c == CMD_KEY_OPEN_OPPOSITE_ASSOCIATION ||
             (c != CMD_KEY_OPEN_IN_SUB_PANE && KeyDown(VK_CONTROL));
  // The flag inverts the choice. With it set, CMD_OPEN_IN_QM without Ctrl goes from false to true
  // and runs the archive, while Ctrl goes from true to false and browses it. The sub-pane command
  // ignores Ctrl but is still inverted.
  if ((app.settings.flag4 & kFlag4RightDoubleClickArchives) && c != CMD_OPEN_OTHER_WAY) run = !run;
  return run;
}

}  // namespace

bool OpenSelection(AppContext& app, uint32_t c) {
  TabView* view = CurrentView(app);
  if (!view) return false;
  if (c == CMD_KEY_OPEN_IN_SUB_PANE) {
    // The focused row must be selected before CollectViewSelection, or this command would miss it
    // when nothing else is selected.
    const int focused = ListView_GetNextItem(view->list, -1, LVNI_FOCUSED);
    if (focused >= 0) ListView_SetItemState(view->list, focused, LVIS_SELECTED, LVIS_SELECTED);
  }
  CollectViewSelection(*view);
  const std::vector<SelectionEntry> entries = view->selection.entries;
  if (entries.empty()) {
    if (c == CMD_OPEN_IN_QM || c == CMD_OPEN_OTHER_WAY || c == CMD_KEY_OPEN_OPPOSITE_ASSOCIATION) {
      // A mouse button still down means a click that hit no item, which goes one folder up unless
      // the flag forbids it. From the keyboard an empty selection does nothing.
      const bool mouse = KeyDown(VK_LBUTTON) || KeyDown(VK_RBUTTON);
      if (mouse && !(app.settings.flag5 & kFlag5NoDoubleClickUp)) return GoUp(app, false);
      return false;
    }
    if (c == CMD_KEY_OPEN_IN_SUB_PANE) return false;
    return OnFolderItself(app, c);
  }
  if (c == CMD_FILE_PROPERTIES || c == CMD_SHARE) {
    for (const SelectionEntry& e : entries)
      ShellRun(app, "Properties", e.path, c == CMD_SHARE ? LoadText(IDS_SHARING_PAGE) : "", "",
               SW_SHOWNORMAL, false, true);
    return true;
  }
  if (c == CMD_EXPLORE || c == CMD_OPEN) {
    for (const SelectionEntry& e : entries) {
      // Entries that have vanished since the list was read are skipped and the rest still opened,
      // unlike in the walk below.
      if (!PathExists(e.path)) continue;
      ShellRun(app, c == CMD_EXPLORE ? "explore" : "open", e.path, "", "", SW_SHOWNORMAL, false,
               true);
    }
    return true;
  }
  if (!IsOpenCommand(c)) return false;

  const FileSystemQueries files;
  const CurrentPlace before = PlaceNow(app);
  for (const SelectionEntry& e : entries) {
    std::string folder;
    if (files.IsArchive(e.path)) {
      if (RunsArchive(app, c)) {
        // The opposite-association command has already been used up by RunsArchive, so
        // CMD_OPEN_IN_QM is passed instead, here and to Browse. Otherwise the same command would
        // also flip the association or the tab mode.
        if (FileExists(e.path)) OpenFile(app, e.path, CMD_OPEN_IN_QM);
      } else if (Browse(app, c == CMD_KEY_OPEN_OPPOSITE_ASSOCIATION ? CMD_OPEN_IN_QM : c, e.path)) {
        break;
      }
    } else if (IsFolderLike(e.path, &folder)) {
      if (Browse(app, c, folder)) break;
    } else if (!PathExists(e.path)) {
      // A missing entry shows that the list is out of date, so it is refreshed and the remaining
      // entries are not tried.
      RefreshCurrent(app);
      break;
    } else {
      OpenFile(app, e.path, c);
    }
    // With two folders selected and opened in the same tab, the first changes the tab's path and
    // the second is left alone.
    if (SameTabMoved(app, before)) break;
  }
  return true;
}

void OpenFile(AppContext& app, const std::string& path, uint32_t command) {
  if (app.settings.flag & kFlagAskAssociation) {
    const std::string extension(LastExtension(SystemCodePage(), path));
    // Just the last extension is looked up here. A value that cannot be split counts as no entry,
    // and the file then runs the standard way without a menu.
    const std::optional<std::string> value = LookUpExApplication(app, extension);
    const std::optional<ExApplication> entry =
        value ? SplitExApplication(SystemCodePage(), *value) : std::nullopt;
    if (!entry) {
      RunProgram(app, path, "", false);
      return;
    }
    // The Enter that opened the file may still have its character queued: the menu would take
    // it for a choice and close at once.
    MSG pending;
    // The character is first looked at without removal, so one that is not Enter stays in the
    // queue.
    while (PeekMessageA(&pending, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE) &&
           (pending.wParam == '\r' || pending.wParam == '\n'))
      PeekMessageA(&pending, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE);
    POINT at = {};
    GetCursorPos(&at);
    app.runtime |= kRtAssociationMenuOpen;
    const uint32_t chosen = ChooseAssociation(app, entry->menu_name, at);
    app.runtime &= ~kRtAssociationMenuOpen;
    // Closing the menu without a choice matches neither command, so nothing is started.
    if (chosen == kChosenOwnAssociation)
      RunEntry(app, path, *entry);
    else if (chosen == CMD_OPEN_STANDARD_ASSOCIATION)
      RunProgram(app, path, "", false);
    return;
  }
  bool standard = (app.settings.flag & kFlagStandardAssociation) != 0;
  // The else keeps the command and Ctrl with the left button from cancelling each other out; the
  // preference is flipped once at most.
  if (command == CMD_KEY_OPEN_OPPOSITE_ASSOCIATION)
    standard = !standard;
  else if (KeyDown(VK_LBUTTON) && KeyDown(VK_CONTROL))
    standard = !standard;
  RunWithAssociation(app, path, !standard);
}

void RunWithAssociation(AppContext& app, const std::string& path, bool own_first) {
  if (own_first) {
    const std::string_view name = NamePart(SystemCodePage(), path);
    const std::optional<FoundAssociation> found = FindOwnAssociation(
        SystemCodePage(), name, IsCompoundDocument(path),
        [&app](const std::string& ext) { return LookUpExApplication(app, ext); });
    // Once an entry is found the standard association is not tried, even if RunEntry rejects the
    // name and starts nothing.
    if (found) {
      RunEntry(app, path, found->entry);
      return;
    }
  }
  RunProgram(app, path, "", false);
}

uintptr_t RunProgram(AppContext& app, const std::string& program, const std::string& parameters,
                     bool wait) {
  const CodePage& cp = SystemCodePage();
  std::string file = program;
  std::string params = parameters;
  std::string folder;
  if (SameText(cp, LastExtension(cp, program), "doc") == 0 && FileExists(program) &&
      !IsCompoundDocument(program)) {
    // A plain-text file named .doc opens with the program of .txt files.
    char found[MAX_PATH + 1] = {};
    // The probe vanishes when closed, so it must never be a file of someone else's: made new,
    // in the work folder, or under a name of this process in the temporary folder.
    std::string probe;
    if (!app.work_folder.empty()) {
      probe = JoinPath(app.work_folder, "tmp.txt");
    } else {
      char temp_folder[MAX_PATH + 1] = {};
      GetTempPathA(sizeof temp_folder, temp_folder);
      probe = std::string(temp_folder) + "_qm" + std::to_string(GetCurrentProcessId()) + ".txt";
    }
    // FindExecutableA needs an existing file, so the probe's handle stays open until it has
    // answered; closing it deletes the file. If the name is already taken, CREATE_NEW fails,
    // `have` is false and the document goes to its usual association.
    HANDLE temp =
        CreateFileA(probe.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    const bool have = temp != INVALID_HANDLE_VALUE && reinterpret_cast<uintptr_t>(FindExecutableA(
                                                          probe.c_str(), nullptr, found)) > 32;
    if (temp != INVALID_HANDLE_VALUE) CloseHandle(temp);
    if (have && found[0]) {
      const std::optional<std::string> quoted = QuotedPath(program);
      if (!quoted) return kRefused;
      file = found;
      params = *quoted;
      // The document's folder is used, not that of the program found. Being filled, it also skips
      // the block below.
      folder = FolderOf(program);
    }
  }
  if (folder.empty()) {
    folder = FolderOf(PathAsRun(file));
    // Parameters that name a file are one argument, whatever the name holds.
    if (!params.empty() && params.front() != '"' && FileExists(params)) {
      const std::optional<std::string> quoted = QuotedPath(params);
      if (quoted) params = *quoted;
    }
  }
  return ShellRun(app, nullptr, file, params, folder, SW_SHOWNORMAL, wait, true);
}

uintptr_t ShellRun(AppContext& app, const char* verb, const std::string& file,
                   const std::string& parameters, const std::string& folder, int show, bool wait,
                   bool report) {
  const CodePage& cp = SystemCodePage();
  const bool properties = verb && SameText(cp, verb, "Properties") == 0;
  std::string target = file;
  // The properties verb shows a dialog and runs nothing, so it is not judged and the path stays as
  // given.
  if (!properties && SameText(cp, file, "EXPLORER.EXE") != 0) {
    if (!CheckExecution(app, file)) return kRefused;
    // The shell gets the very path that was judged.
    target = PathAsRun(file);
  }
  SHELLEXECUTEINFOA info = {};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_FLAG_NO_UI;
  if (wait) info.fMask |= SEE_MASK_NOCLOSEPROCESS;
  // The shell finds the properties verb through the item's context menu handlers, which this flag
  // makes it use.
  if (properties) info.fMask |= SEE_MASK_INVOKEIDLIST;
  info.hwnd = app.main_window;
  info.lpVerb = verb;
  info.lpFile = target.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
  info.nShow = show;
  const BOOL ok = ShellExecuteExA(&info);
  // Read at once, before another call can overwrite it.
  const DWORD error = GetLastError();
  uintptr_t result = reinterpret_cast<uintptr_t>(info.hInstApp);
  if (ok && result <= 32) result = 33;  // some verbs leave hInstApp unset on success
  // Keeps the promise that a failure is 32 or less: SE_ERR_NOASSOC is 31.
  if (!ok && result > 32) result = SE_ERR_NOASSOC;
  if (report && result <= 32) ErrorBox(app, IDS_RUN_FAILED, file, kLocRunFailed, error);
  if (info.hProcess) {
    // This waits until the program is ready for input, not until it ends. The handle is filled
    // only when `wait` asked for it with SEE_MASK_NOCLOSEPROCESS.
    WaitForInputIdle(info.hProcess, INFINITE);
    CloseHandle(info.hProcess);
  }
  return result;
}

bool CheckExecution(AppContext& app, const std::string& path) {
  const ExecutionJudgement j = JudgeExecutionOf(app, path);
  if (j.allowed) return true;
  return ShowRefusal(app, j);
}

uint32_t ChoosePassMode(AppContext& app, size_t files) {
  HMENU source = ProgramPopup(app, files > 1 ? kPopupIndexDropMany : kPopupIndexDropOne);
  if (!source) return 0;
  POINT at = {};
  GetCursorPos(&at);
  const UINT chosen = ShowOwnPopup(app, source, at);
  // A closed menu or a command outside the pass modes becomes 0, on which RunWithDroppedFiles
  // starts nothing.
  return chosen >= CMD_PASS_NAME && chosen <= CMD_PASS_NAMES_JOINED_SHORT ? chosen : 0;
}

void RunWithDroppedFiles(AppContext& app, const std::string& program,
                         const std::vector<std::string>& files, bool right_drag) {
  if (files.empty()) return;
  const uint32_t mode =
      right_drag ? ChoosePassMode(app, files.size()) : DefaultPassMode(files.size());
  if (!mode) return;
  std::vector<ProgramStart> starts;
  try {
    // All starts are planned before the first one runs, so running out of memory here leaves none
    // of them half done.
    starts = PlanDroppedFileStarts(SystemCodePage(), mode, program, files, ShortPath, !app.is_nt);
  } catch (const std::bad_alloc&) {
    ErrorBox(app, IDS_NO_MEMORY, kLocNoMemory, ERROR_NOT_ENOUGH_MEMORY);
    return;
  }
  for (const ProgramStart& s : starts)
    ShellRun(app, nullptr, s.program, s.parameters, FolderOf(s.program), SW_SHOWNORMAL, false,
             true);
}

bool FindInFolder(AppContext& app, const std::string& folder) {
  // Failures are not reported, since a folder that refuses the verb just sends the search on to
  // its parent.
  return FindUpToRoot(SystemCodePage(), folder, [&app](const std::string& path) {
    return ShellRun(app, "find", path, "", "", SW_SHOWNORMAL, false, false) > 32;
  });
}

}  // namespace qm
