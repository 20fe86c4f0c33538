#include "shell/path_variable_win.h"

#include <windows.h>
#include <shlobj.h>

namespace qm {

namespace {

bool IsSystemLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

std::string SpecialFolder(int csidl) {
  char buffer[MAX_PATH + 1] = {};
  // The desktop is a shell namespace item; only its file system folder is wanted.
  LPITEMIDLIST items = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items)) || !items) return {};
  const BOOL ok = SHGetPathFromIDListA(items, buffer);
  CoTaskMemFree(items);
  return ok ? std::string(buffer) : std::string();
}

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
  if (n > 0 && n < sizeof temp) f.temp = WithoutTrailingBackslash(temp, IsSystemLeadByte);
  f.program_files = SpecialFolder(CSIDL_PROGRAM_FILES);
  f.documents = SpecialFolder(CSIDL_PERSONAL);
  f.desktop = SpecialFolder(CSIDL_DESKTOP);
  return f;
}

bool ExpandPathVariable(std::string& path) {
  return ExpandPathVariable(path, IsSystemLeadByte, LookUpPathVariableFolders);
}

}  // namespace qm
