#include "core/startup.h"

#include <shellapi.h>

#include <vector>

#include "commands/favorites.h"
#include "core/drive_dialog.h"
#include "core/drive_windows_file.h"
#include "core/file_queries.h"
#include "folderview/system_code_page.h"
#include "core/instances.h"
#include "core/messages.h"
#include "core/portable/command_switches.h"
#include "core/portable/folder_arguments.h"
#include "core/portable/instance_order.h"
#include "core/portable/instance_rules.h"
#include "folderview/portable/path_parts.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/settings_store.h"
#include "shell/folder_browser.h"
#include "shell/help.h"
#include "shell/shell_tools.h"

namespace qm {
namespace {

constexpr int kLocationHandOver = 2;
constexpr int kFindWindowTries = 101;
constexpr DWORD kFindWindowPauseMs = 100;
// A closing instance still waits for its workers and saves its state; it rarely needs more
// than a few seconds, and past this limit this process starts beside it anyway.
constexpr int kClosingInstanceTries = 300;
constexpr DWORD kClosingInstancePauseMs = 100;

void WaitForWindowEnd(HWND w) {
  for (int i = 0; i < kClosingInstanceTries && IsWindow(w); ++i) Sleep(kClosingInstancePauseMs);
}

// The window that serves the instance name, while another start may still be building it. The
// start that created the mutex owns it until its window exists, so a free mutex without a
// window means nobody is on the way: then this process takes it (and keeps it until its own
// window exists) and the answer is null. Null also when the waiting gives up; this process then
// serves beside whatever holds the name.
HWND FindServingWindow(AppContext& app) {
  const char* name = app.instance_name.c_str();
  for (int i = 0; i < kFindWindowTries; ++i) {
    if (HWND w = FindWindowA(name, nullptr)) return w;
    const DWORD waited = WaitForSingleObject(app.mutex.get(), kFindWindowPauseMs);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) continue;
    // The one who released it may have had its window up just before.
    if (HWND w = FindWindowA(name, nullptr)) {
      ReleaseMutex(app.mutex.get());
      return w;
    }
    return nullptr;
  }
  return nullptr;
}

void FinishUpdate(const AppContext& app) {
  const std::string notes = ProgramFile(app, "update.htm");
  if (FileExists(notes))
    ShellExecuteA(nullptr, "open", notes.c_str(), nullptr, app.program_folder.c_str(),
                  SW_SHOWNORMAL);
  const std::string updater = ProgramFile(app, "QMUPDATE.EXE");
  if (FileExists(updater)) DeleteFileA(updater.c_str());
}

// A UNC path followed by a drive path keeps only the UNC part.
void CutAtSecondPath(const CodePage& cp, std::string& argument) {
  if (argument.empty() || argument[0] != '\\') return;
  size_t previous = std::string::npos;
  for (size_t i = 0; i < argument.size();) {
    const size_t n = CharLength(cp, argument.data(), argument.size(), i);
    if (n == 1 && argument[i] == ':') {
      if (previous != std::string::npos) argument.resize(previous);
      return;
    }
    previous = i;
    i += n;
  }
}

// A shell item handed over by the folder verb: Explorer tells what it is. False when Explorer
// keeps it (this start then ends); otherwise the folder the user picks instead becomes the
// argument (empty when nothing was picked).
bool TakeShellItem(AppContext& app, std::string& argument) {
  switch (ProbeShellItem(app, argument)) {
    case kProbeComputer: app.current_folder = ChooseDrive(app); break;
    case kProbeNetwork:
      app.current_folder = BrowseForFolder(app, nullptr, ":", IDS_BROWSE_NETWORK_TITLE, true);
      break;
    case kProbeOther: return false;
  }
  argument = app.current_folder;
  return true;
}

bool IsFolderOrArchive(const FileSystemQueries& fs, const std::string& path) {
  return fs.IsFolder(path) || fs.IsArchive(path);
}

}  // namespace

std::string ProgramFile(const AppContext& app, const char* name) {
  std::string path = app.program_folder;
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + name;
}

bool ParseSwitches(AppContext& app, std::string& line) {
  const SwitchReading r = ReadSwitches(line);
  line = r.folder_text;
  switch (r.kind) {
    case StartSwitch::kHelp: ShowHelp(app, kHelpTopicContents); return false;
    case StartSwitch::kNoExtras: app.runtime |= kRtNoStartupExtras; break;
    case StartSwitch::kPostUpdate: FinishUpdate(app); break;
    case StartSwitch::kNone: break;
  }
  return true;
}

int DriveKindOf(const std::string& root) {
  if (IsUncPath(root)) return 10;
  switch (GetDriveTypeA(root.c_str())) {
    case DRIVE_REMOVABLE: return 2;
    case DRIVE_REMOTE: return 4;
    case DRIVE_CDROM: return 5;
    case DRIVE_RAMDISK: return 6;
    default: return 3;
  }
}

void SetInstanceRoot(AppContext& app, const std::string& root) {
  app.instance_root = root;
  app.drive_kind = DriveKindOf(root);
  app.runtime &= ~(kRtNetworkInstance | kRtNetworkDrive);
  app.server_name.clear();
  if (IsUncPath(root)) {
    app.runtime |= kRtNetworkInstance;
    app.server_name = ServerNameOf(SystemCodePage(), root);
  } else if (app.drive_kind == 4) {
    app.runtime |= kRtNetworkDrive;
  }
}

bool DecideInstance(AppContext& app, std::string& argument, int show) {
  const CodePage& cp = SystemCodePage();
  const FileSystemQueries fs;
  const bool union_on = (app.runtime & kRtUnion) != 0;
  app.current_folder.clear();
  if (!argument.empty() && argument[0] == ':' && !TakeShellItem(app, argument)) return false;
  if (!argument.empty()) {
    CutAtSecondPath(cp, argument);
    const RootKind kind = ClassifyRoot(cp, argument, FolderExists);
    if (kind != RootKind::kNone) app.current_folder = argument;
    // A bare drive brings back that drive's saved tabs instead of opening its root.
    if (kind == RootKind::kBareDrive) argument.clear();
    if (!argument.empty()) app.runtime |= kRtCommandLineFolder;
  }
  if (argument.empty() && app.current_folder.empty())
    app.current_folder = FirstStoredDriveWindow(app);
  if (argument.empty() && app.current_folder.empty() &&
      ForEachInstance(app, nullptr, 0, 0, 0, kModeAlone))
    app.current_folder = StartupGroupFirstFolder(app);
  // Nothing named and nothing remembered: the user picks a drive (modal, no owner yet).
  if (argument.empty() && app.current_folder.empty()) app.current_folder = ChooseDrive(app);
  const bool command_line_empty = argument.empty();

  // Only folders named on the command line become tabs; a folder chosen here only decides the
  // instance, whose saved tabs come back.
  std::vector<std::string> chosen;
  std::string text = command_line_empty ? app.current_folder : argument;
  if (text.empty()) return false;
  ParseFolderArguments(cp, text, fs, command_line_empty ? chosen : app.start_list);
  std::string current = NormalizeBareDrive(text);
  if (!IsFolderOrArchive(fs, current)) {
    TrimTrailingBackslashes(cp, current);
    ParentInPlace(cp, current);
  }
  if (!IsFolderOrArchive(fs, current)) return false;
  const std::string root = InstanceRootOf(cp, current);
  if (root.empty() || !fs.IsFolder(root)) return false;
  SetInstanceRoot(app, root);
  const bool network = (app.runtime & kRtNetworkInstance) != 0;
  TrimTrailingBackslashes(cp, current);
  app.current_folder = current;

  if (union_on) app.instance_key.clear();
  else if (network)
    app.instance_key = NetworkKey(FirstFreeNetworkNumber(
        [&](const std::string& key) { return FindInstanceWindow(app.instance, key); }));
  else app.instance_key = LocalInstanceKey(root, false);
  app.instance_name = InstanceNameFor(app.instance, app.instance_key);
  if (app.instance_name.empty()) return false;
  SetLastError(0);
  // Owned by the start that creates it until its window exists (an existing one is not owned
  // by this call); see FindServingWindow.
  HANDLE mutex = CreateMutexA(nullptr, TRUE, app.instance_name.c_str());
  const bool exists = GetLastError() == ERROR_ALREADY_EXISTS;
  app.mutex.Reset(mutex);
  if (!app.mutex.valid()) return false;
  app.owns_mutex = true;

  if (!union_on && network) {
    if (HWND w = FindNetworkInstance(app, app.server_name)) {
      if (HandOver(app, w, command_line_empty, show) != HandOverResult::kRefused) return false;
      WaitForWindowEnd(w);
    }
  } else if (exists) {
    // A closing instance refuses; once its window is gone (and with it its work folder), the
    // starts it refused meet again here: one of them serves, the others hand over to it.
    HWND refused = nullptr;
    while (HWND w = FindServingWindow(app)) {
      if (w == refused) break;  // it did not end in time: serve beside it
      if (HandOver(app, w, command_line_empty, show) != HandOverResult::kRefused) return false;
      WaitForWindowEnd(w);
      refused = w;
    }
  }
  return true;
}

void ReleaseStartClaim(AppContext& app) {
  if (app.mutex.valid()) ReleaseMutex(app.mutex.get());
}

HandOverResult HandOver(AppContext& app, HWND w, bool command_line_empty, int show) {
  auto let_go = [&] {
    app.mutex.Reset();
    app.owns_mutex = false;
  };
  if (command_line_empty) {
    let_go();
    if (IsIconic(w)) SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    return HandOverResult::kDone;
  }
  for (const std::string& folder : app.start_list) {
    LRESULT answer = 0;
    const bool passed = PassText(w, UM_OPEN_FOLDER, folder, &answer);
    // A window that went away meanwhile could not take anything either.
    if (!IsWindow(w) || (passed && answer != kOpenFolderTaken)) return HandOverResult::kRefused;
    if (!passed) {
      let_go();
      ErrorBox(app, IDS_INSTANCE_TALK_FAILED, kLocationHandOver, GetLastError());
      return HandOverResult::kFailed;
    }
  }
  let_go();
  if (show == SW_SHOWMAXIMIZED) SendMessageA(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  else if (show == SW_SHOWMINNOACTIVE) SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  else if (IsIconic(w)) SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(w);
  return HandOverResult::kDone;
}

}  // namespace qm
