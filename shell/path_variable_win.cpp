#include "shell/path_variable_win.h"

#include <windows.h>
#include <shlobj.h>

#include "folderview/system_code_page.h"
#include "settings/settings_store.h"

namespace qm {

namespace {

std::string FromCall(UINT (WINAPI* call)(LPSTR, UINT)) {
  char buffer[MAX_PATH + 1] = {};
  const UINT n = call(buffer, sizeof buffer);
  return (n > 0 && n < sizeof buffer) ? std::string(buffer, n) : std::string();
}

}  // namespace

PathVariableFolders LookUpPathVariableFolders() {
  PathVariableFolders f;
  f.windows = FromCall(GetWindowsDirectoryA);
  f.system = FromCall(GetSystemDirectoryA);
  char temp[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathA(sizeof temp, temp);
  if (n > 0 && n < sizeof temp) f.temp = WithoutTrailingBackslash(temp, SystemCodePage().is_lead_byte);
  // The shell may hand a folder back with a backslash at the end (Wine does for the documents);
  // the rest of the path brings its own.
  const auto is_lead = SystemCodePage().is_lead_byte;
  f.program_files = WithoutTrailingBackslash(SpecialFolder(CSIDL_PROGRAM_FILES), is_lead);
  f.documents = WithoutTrailingBackslash(SpecialFolder(CSIDL_PERSONAL), is_lead);
  f.desktop = WithoutTrailingBackslash(SpecialFolder(CSIDL_DESKTOP), is_lead);
  return f;
}

bool ExpandPathVariable(std::string& path) {
  return ExpandPathVariable(path, SystemCodePage().is_lead_byte, LookUpPathVariableFolders);
}

}  // namespace qm
