/*
 * Shows the shell's folder dialog and turns the picked item into a path. BrowseForFolder sets the
 * dialog up, with PreselectStart as its callback and, for network browsing, an item list from
 * ParsePath or the shell as the root. The item lists of the root and of the choice are owned here
 * and freed after use. An empty result stands for a cancelled dialog, an item without a path or a
 * folder that does not exist.
 */
#include "shell/folder_browser.h"

#include <windows.h>
#include <shlobj.h>

#include "core/app_context.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/settings_store.h"

namespace qm {
namespace {

constexpr int kLocNoFileSystemFolder = 23;

bool IsWindows2000OrLater() {
  const DWORD v = GetVersion();
  // The high bit marks the Windows 9x family and the low byte is the major version, so NT 4 yields
  // 4 and fails.
  return !(v & 0x80000000u) && LOBYTE(LOWORD(v)) >= 5;
}

int CALLBACK PreselectStart(HWND w, UINT msg, LPARAM, LPARAM start) {
  if (msg == BFFM_INITIALIZED && start) SendMessageA(w, BFFM_SETSELECTIONA, TRUE, start);
  return 0;
}

// The item of a path as the desktop folder parses it; null when it does not.
LPITEMIDLIST ParsePath(HWND owner, const std::string& path) {
  const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
  if (n <= 0) return nullptr;
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return nullptr;
  LPITEMIDLIST item = nullptr;
  ULONG eaten = 0;
  if (FAILED(desktop->ParseDisplayName(owner, nullptr, wide.data(), &eaten, &item, nullptr)))
    item = nullptr;
  desktop->Release();
  return item;
}

}  // namespace

std::string BrowseForFolder(AppContext& app, HWND owner, const std::string& start,
                            unsigned title_id, bool network) {
  const std::string title = LoadText(title_id);
  const bool neighbourhood = network && (start.empty() || start == ":");
  char display[MAX_PATH + 1] = {};
  BROWSEINFOA bi{};
  bi.hwndOwner = owner;
  bi.pszDisplayName = display;
  bi.lpszTitle = title.c_str();
  bi.ulFlags = BIF_RETURNONLYFSDIRS | (IsWindows2000OrLater() ? BIF_EDITBOX : 0);
  bi.lpfn = PreselectStart;
  // The dialog hands this pointer to PreselectStart as its last parameter; `start` outlives it
  // because the call is modal.
  bi.lParam = (start.empty() || neighbourhood) ? 0 : reinterpret_cast<LPARAM>(start.c_str());
  LPITEMIDLIST root = nullptr;
  // If no item list comes back, the root stays null and the tree begins at the desktop.
  if (neighbourhood) SHGetSpecialFolderLocation(owner, CSIDL_NETWORK, &root);
  else if (network) root = ParsePath(owner, start);
  bi.pidlRoot = root;
  LPITEMIDLIST chosen = SHBrowseForFolderA(&bi);
  std::string result;
  if (chosen) {
    char path[MAX_PATH + 1] = {};
    if (SHGetPathFromIDListA(chosen, path) && path[0]) {
      result = path;
    } else {
      ErrorBoxDetail(app, LoadText(IDS_FOLDER_ACCESS_FAILED), kLocNoFileSystemFolder,
                     IDS_FOLDER_NOT_REAL);
    }
    CoTaskMemFree(chosen);
  }
  if (root) CoTaskMemFree(root);
  // The browser may leave the process in the folder it showed last.
  if (!app.program_folder.empty()) SetCurrentDirectoryA(app.program_folder.c_str());
  if (!result.empty() && !FolderExists(result)) result.clear();
  return result;
}

}  // namespace qm
