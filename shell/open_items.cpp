#include "shell/open_items.h"

#include <windows.h>
#include <shellapi.h>

#include "core/app_context.h"

namespace qm {

// Interim: the shell is asked directly, without the protection, until opening items is built.

bool OpenSelection(AppContext&, uint32_t) { return false; }

uintptr_t ShellRun(AppContext& app, const char* verb, const std::string& file,
                   const std::string& parameters, const std::string& folder, int show, bool,
                   bool) {
  SHELLEXECUTEINFOA info = {};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.hwnd = app.main_window;
  info.lpVerb = verb;
  info.lpFile = file.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
  info.nShow = show;
  ShellExecuteExA(&info);
  return reinterpret_cast<uintptr_t>(info.hInstApp);
}

uintptr_t RunProgram(AppContext& app, const std::string& program, const std::string& parameters,
                     bool wait) {
  return ShellRun(app, nullptr, program, parameters, std::string(), SW_SHOWNORMAL, wait, true);
}

bool CheckExecution(AppContext&, const std::string&) { return true; }

void RunWithDroppedFiles(AppContext&, const std::string&, const std::vector<std::string>&, bool) {}

void FindInFolder(AppContext& app, const std::string& folder) {
  ShellRun(app, "find", folder, std::string(), std::string(), SW_SHOWNORMAL, false, false);
}

}  // namespace qm
