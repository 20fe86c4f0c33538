/*
 * Starts Explorer, the command prompt and a Control Panel shortcut through ShellRun, and supplies
 * the system side of the shell item probe. The openers work out program, parameters and folder
 * from the app's state and pass them on in one call. For the probe, SystemProbeCalls wraps window
 * enumeration, window titles, closing and folder names in callbacks, and ProbeShellItem hands
 * these to the overload that does the probing. Nothing is kept here between calls.
 */
#include "shell/shell_tools.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "core/app_context.h"
#include "folderview/portable/path_parts.h"
#include "resources/resource_ids.h"
#include "settings/settings_store.h"
#include "shell/open_items.h"
#include "tabs/tab_window.h"

namespace qm {
namespace {

constexpr uint32_t kFlag4ControlPanelLink = 0x8000000u;
constexpr char kExplorer[] = "EXPLORER.EXE";
constexpr char kNetworkConnectionsRoot[] = "/root,,::{7007ACC7-3202-11D1-AAD2-00805FC1270E}";
constexpr char kControlPanelRoot[] =
    "/root,,::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\::{21EC2020-3AEA-1069-A2DD-08002B30309D}";
constexpr char kExplorerWindowClass[] = "CabinetWClass";

// Both callers' functions return the length without the terminator on success, but the needed size
// when the buffer is too short. With 261 bytes here, a result of 261 or more therefore means
// nothing usable was written, and it gives an empty string just as 0 does.
std::string FromCall(UINT(WINAPI* call)(LPSTR, UINT)) {
  char buffer[MAX_PATH + 1] = {};
  const UINT n = call(buffer, sizeof buffer);
  return (n > 0 && n < sizeof buffer) ? std::string(buffer, n) : std::string();
}

// The high bit of GetVersion is set on the systems outside the NT family, and the lowest byte is
// the major version. Windows XP (5.1) has 5 there and passes; NT 4 has 4 and does not.
bool IsWindows2000OrLater() {
  const DWORD v = GetVersion();
  return !(v & 0x80000000u) && LOBYTE(LOWORD(v)) >= 5;
}

// An open tab's path goes before the app's own folder, which serves while there is no tab.
std::string CurrentFolderOf(const AppContext& app) {
  if (const Tab* t = CurrentTab(app.tabs)) return t->path;
  return app.current_folder;
}

// GetTempPathA takes size and buffer in the opposite order, so FromCall cannot serve it; the
// length check is the same.
std::string TempFolder() {
  char buffer[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathA(sizeof buffer, buffer);
  return (n > 0 && n < sizeof buffer) ? std::string(buffer, n) : std::string();
}

// `data` is the vector that explorer_windows passes to EnumWindows. The result is TRUE for a match
// too, because FALSE would end the enumeration at the first Explorer window.
BOOL CALLBACK CollectExplorerWindow(HWND w, LPARAM data) {
  char name[64] = {};
  if (GetClassNameA(w, name, sizeof name) && lstrcmpA(name, kExplorerWindowClass) == 0) {
    ExplorerWindow found;
    found.handle = reinterpret_cast<uintptr_t>(w);
    found.visible = IsWindowVisible(w) != FALSE;
    found.foreground = GetForegroundWindow() == w;
    reinterpret_cast<std::vector<ExplorerWindow>*>(data)->push_back(found);
  }
  return TRUE;
}

// `*name` is written only on success, so on failure the caller's text stays as it was. An empty
// display name counts as failure.
bool SpecialFolderName(int csidl, std::string* name) {
  LPITEMIDLIST item = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &item)) || !item) return false;
  SHFILEINFOA info{};
  const bool ok = SHGetFileInfoA(reinterpret_cast<LPCSTR>(item), 0, &info, sizeof info,
                                 SHGFI_PIDL | SHGFI_DISPLAYNAME) != 0 &&
                  info.szDisplayName[0];
  // The shell allocated the item list and the caller owns it, so it is freed whether or not a name
  // was found.
  CoTaskMemFree(item);
  if (ok) *name = info.szDisplayName;
  return ok;
}

}  // namespace

std::string CommandPromptProgram(bool is_nt) {
  return is_nt ? FromCall(GetSystemDirectoryA) + "\\CMD.EXE"
               : FromCall(GetWindowsDirectoryA) + "\\COMMAND.COM";
}

bool OpenCommandPrompt(AppContext& app) {
  const std::string folder = CurrentFolderOf(app);
  // Without a folder the prompt would start in a directory the user did not choose.
  if (folder.empty()) return false;
  ShellRun(app, nullptr, CommandPromptProgram(app.is_nt), std::string(), folder, SW_SHOWNORMAL,
           false, true);
  return true;
}

void OpenNetworkConnections(AppContext& app) {
  if (!IsWindows2000OrLater()) return;
  ShellRun(app, nullptr, kExplorer, kNetworkConnectionsRoot, std::string(), SW_SHOWNORMAL, false,
           false);
}

// The resource bytes belong to the module and need no release. They are copied with their explicit
// size, since a shortcut is binary and a copy up to the first zero byte would cut it short.
std::string ControlPanelLinkImage() {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDR_CONTROL_PANEL_LINK), RT_RCDATA);
  if (!found) return std::string();
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return std::string();
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

bool WriteControlPanelLink(const std::string& path) {
  if (FileExists(path)) return true;
  const std::string image = ControlPanelLinkImage();
  if (image.empty()) return false;
  // CREATE_NEW fails when a file has appeared at the path since the check above, so a file of
  // someone else's is not overwritten.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // A write can succeed and still be short, so the count is compared as well.
  const bool ok = WriteFile(h, image.data(), static_cast<DWORD>(image.size()), &written,
                            nullptr) && written == image.size();
  CloseHandle(h);
  if (!ok) DeleteFileA(path.c_str());  // a cut-off shortcut would open nothing, or worse
  return ok;
}

void OpenControlPanel(AppContext& app) {
  if (!(app.settings.flag4 & kFlag4ControlPanelLink)) {
    ShellRun(app, nullptr, kExplorer, kControlPanelRoot, std::string(), SW_SHOWNORMAL, false,
             true);
    return;
  }
  // The shortcut goes to the work folder when that exists, and stays there for the next call.
  // Otherwise it goes to the temporary folder and is removed after use.
  const bool in_work_folder = !app.work_folder.empty() && FolderExists(app.work_folder);
  const std::string folder = in_work_folder ? app.work_folder : TempFolder();
  const std::string link = JoinPath(folder, "ctl.lnk");
  // Asked before WriteControlPanelLink, which also returns true for a file it found; afterwards
  // the two cases could not be told apart.
  const bool was_there = FileExists(link);
  if (!WriteControlPanelLink(link)) return;
  ShellRun(app, "open", link, std::string(), std::string(), SW_SHOWNORMAL, true, true);
  // Only a temporary shortcut written by this very call is deleted. This has to come after
  // ShellRun, which needs the file.
  if (!in_work_folder && !was_there) DeleteFileA(link.c_str());
}

// Two of the callbacks hold `app` by reference, so the returned record must not outlive it.
ProbeCalls SystemProbeCalls(AppContext& app) {
  ProbeCalls c;
  c.run_explorer = [&app](const std::string& parameters) {
    return ShellRun(app, "open", kExplorer, parameters, std::string(), SW_HIDE, true, false);
  };
  c.explorer_windows = [] {
    std::vector<ExplorerWindow> found;
    EnumWindows(CollectExplorerWindow, reinterpret_cast<LPARAM>(&found));
    return found;
  };
  // Both names are needed: when the second lookup fails the result is false, although `computer`
  // may already be filled.
  c.folder_names = [](ShellFolderNames* names) {
    return SpecialFolderName(CSIDL_DRIVES, &names->computer) &&
           SpecialFolderName(CSIDL_NETWORK, &names->network);
  };
  c.title = [](uintptr_t w) {
    char text[MAX_PATH + 1] = {};
    GetWindowTextA(reinterpret_cast<HWND>(w), text, sizeof text);
    return std::string(text);
  };
  // Posted and not sent, so a busy Explorer window does not hold up the probe.
  c.close = [](uintptr_t w) { PostMessageA(reinterpret_cast<HWND>(w), WM_CLOSE, 0, 0); };
  c.show = [](uintptr_t w) { ShowWindow(reinterpret_cast<HWND>(w), SW_SHOWNORMAL); };
  c.open_network_connections = [&app] { OpenNetworkConnections(app); };
  c.sleep = [](unsigned ms) { Sleep(ms); };
  return c;
}

ProbeResult ProbeShellItem(AppContext& app, const std::string& argument) {
  return ProbeShellItem(argument, SystemProbeCalls(app));
}

}  // namespace qm
