/*
 * Fills the record with the real platform calls, so a new ShellCalls works at once and a caller
 * replaces just the members it wants to intercept.
 */
#include "shell/shell_calls.h"

#include <shellapi.h>
#include <winnetwk.h>

#include "settings/settings_store.h"
#include "shell/open_items.h"

namespace qm {

ShellCalls::ShellCalls()
    : file_exists(FileExists),
      show_help_topic([](HWND owner, const std::string& file, unsigned topic) {
        // WinHelpA gives a BOOL; comparing with FALSE turns a nonzero value into true.
        return WinHelpA(owner, file.c_str(), HELP_CONTEXT, topic) != FALSE;
      }),
      quit_help(
          [](HWND owner, const std::string& file) { WinHelpA(owner, file.c_str(), HELP_QUIT, 0); }),
      open_document([](AppContext& app, const std::string& file) {
        return RunProgram(app, file, std::string(), false);
      }),
      connect_dialog([](HWND owner, DWORD type) { return WNetConnectionDialog(owner, type); }),
      disconnect_dialog([](HWND owner, DWORD type) { return WNetDisconnectDialog(owner, type); }) {}

}  // namespace qm
