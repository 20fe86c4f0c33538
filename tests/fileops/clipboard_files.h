#pragma once
// File lists put on the clipboard the way the shell writes them, for the tests of pasting.
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace qmtest {

// Puts a CF_HDROP list written the way the shell writes it, and optionally the preferred effect,
// on the clipboard; `wide` writes the names in UTF-16.
inline bool PutFileList(HWND owner, const std::vector<std::string>& paths, const DWORD* effect,
                 bool wide) {
  std::string names;
  for (const std::string& p : paths) {
    if (wide) {
      for (char c : p) names.append({c, '\0'});
      names.append(2, '\0');
    } else {
      names.append(p).push_back('\0');
    }
  }
  names.append(wide ? 2 : 1, '\0');
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
  auto* header = static_cast<DROPFILES*>(GlobalLock(drop));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = wide;
  memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size());
  GlobalUnlock(drop);
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  bool ok = SetClipboardData(CF_HDROP, drop) != nullptr;
  if (effect) {
    HGLOBAL word = GlobalAlloc(GMEM_MOVEABLE, sizeof(DWORD));
    *static_cast<DWORD*>(GlobalLock(word)) = *effect;
    GlobalUnlock(word);
    ok = ok && SetClipboardData(RegisterClipboardFormatA("Preferred DropEffect"), word);
  }
  CloseClipboard();
  return ok;
}

}  // namespace qmtest
