#pragma once
// Files on the clipboard as the shell puts them there after a cut or a copy: CF_HDROP with ANSI
// names and the "Preferred DropEffect" (2 cut, 5 copy).
#include <windows.h>

#include <string>
#include <vector>

namespace qmt {

constexpr DWORD kEffectCut = 2;      // DROPEFFECT_MOVE
constexpr DWORD kEffectCopied = 5;   // DROPEFFECT_COPY | DROPEFFECT_LINK

bool PutFilesOnClipboard(const std::vector<std::string>& paths, DWORD effect);

}  // namespace qmt
