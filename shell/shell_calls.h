#pragma once
// The platform calls behind help and the network drive dialogs. The program reaches the help
// viewer, the browser and the network dialogs only through this record, so that a test can put
// recorders in their place on a machine without help files or a network.
#include <windows.h>

#include <functional>
#include <string>

namespace qm {

struct AppContext;

struct ShellCalls {
  ShellCalls();

  bool (*file_exists)(const std::string& path);
  // Opens the help file at a topic (the viewer's context command); false when it cannot.
  std::function<bool(HWND owner, const std::string& file, unsigned topic)> show_help_topic;
  // Asks the help viewer to stop showing the file.
  std::function<void(HWND owner, const std::string& file)> quit_help;
  // Opens a document or web address with the program the shell associates with it, through
  // the one gate of program starts (RunProgram), which reports a failure. Returns the shell's
  // result: above 32 on success.
  std::function<uintptr_t(AppContext& app, const std::string& file)> open_document;
  // The platform's network drive dialogs, owned by `owner`, for a resource type.
  std::function<DWORD(HWND owner, DWORD type)> connect_dialog;
  std::function<DWORD(HWND owner, DWORD type)> disconnect_dialog;
};

}  // namespace qm
