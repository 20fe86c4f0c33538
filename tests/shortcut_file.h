#pragma once
// Shortcut files for tests that need real ones on disk, made through the shell link object.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>

namespace qmtest {

// OLE for the life of a test.
struct Ole {
  Ole() { OleInitialize(nullptr); }
  ~Ole() { OleUninitialize(); }
  Ole(const Ole&) = delete;
  Ole& operator=(const Ole&) = delete;
};

// Writes the shortcut `link` pointing at `target` (which need not exist).
inline bool MakeShortcut(const std::string& link, const std::string& target) {
  IShellLinkA* sl = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&sl))))
    return false;
  sl->SetPath(target.c_str());
  IPersistFile* pf = nullptr;
  bool ok = false;
  if (SUCCEEDED(sl->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf)))) {
    wchar_t wide[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
    ok = SUCCEEDED(pf->Save(wide, TRUE));
    pf->Release();
  }
  sl->Release();
  return ok;
}

}  // namespace qmtest
