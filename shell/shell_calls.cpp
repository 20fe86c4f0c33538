#include "shell/shell_calls.h"

#include <shellapi.h>
#include <winnetwk.h>

#include "settings/settings_store.h"

namespace qm {

ShellCalls::ShellCalls()
    : file_exists(FileExists),
      show_help_topic([](HWND owner, const std::string& file, unsigned topic) {
        return WinHelpA(owner, file.c_str(), HELP_CONTEXT, topic) != FALSE;
      }),
      quit_help(
          [](HWND owner, const std::string& file) { WinHelpA(owner, file.c_str(), HELP_QUIT, 0); }),
      open_document([](const std::string& file) {
        SHELLEXECUTEINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_FLAG_NO_UI;
        info.lpFile = file.c_str();
        info.nShow = SW_SHOWNORMAL;
        ShellExecuteExA(&info);
        return reinterpret_cast<uintptr_t>(info.hInstApp);
      }),
      connect_dialog([](HWND owner, DWORD type) { return WNetConnectionDialog(owner, type); }),
      disconnect_dialog([](HWND owner, DWORD type) { return WNetDisconnectDialog(owner, type); }) {}

}  // namespace qm
