#include "fileops/shortcut_link.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "core/portable/instance_rules.h"
#include "core/scoped_handle.h"
#include "fileops/portable/shortcut_name.h"
#include "folderview/system_code_page.h"

namespace qm {
namespace {

bool Wide(const std::string& text, wchar_t (&out)[kMaxPath + 1]) {
  return !text.empty() && text.size() <= kMaxPath &&
         MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out, kMaxPath + 1) != 0;
}

bool PathExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::string CreateFolderShortcut(const std::string& target, const std::string& folder) {
  const std::string path = FreeShortcutPath(
      SystemCodePage(), folder, ShortcutBaseName(SystemCodePage(), target, true), PathExists);
  wchar_t wide[kMaxPath + 1] = {};
  if (path.empty() || !Wide(path, wide)) return {};
  ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              link.Out())))
    return {};
  // A root is given with its backslash: "C:" alone would be the drive's current folder.
  std::string where = target;
  if (where.size() == 2 && where[1] == ':') where += '\\';
  if (FAILED(link->SetPath(where.c_str()))) return {};
  link->SetArguments("");
  link->SetShowCmd(SW_SHOWNORMAL);
  link->SetDescription("");
  SHFILEINFOA info = {};
  if (SHGetFileInfoA(where.c_str(), 0, &info, sizeof info, SHGFI_ICONLOCATION) &&
      info.szDisplayName[0])
    link->SetIconLocation(info.szDisplayName, info.iIcon);
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.Out())) ||
      FAILED(file->Save(wide, TRUE)))
    return {};
  return path;
}

std::string ReadShortcutTarget(const std::string& link_path) {
  return ShortcutReader().Target(link_path);
}

ShortcutReader::ShortcutReader() {
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link_)))) {
    link_ = nullptr;
    return;
  }
  if (FAILED(link_->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file_))))
    file_ = nullptr;
}

ShortcutReader::~ShortcutReader() {
  if (file_) file_->Release();
  if (link_) link_->Release();
}

std::string ShortcutReader::Target(const std::string& link_path) const {
  wchar_t wide[kMaxPath + 1] = {};
  if (!link_ || !file_ || !Wide(link_path, wide) || FAILED(file_->Load(wide, STGM_READ)))
    return {};
  char buffer[kMaxPath + 4] = {};
  if (link_->GetPath(buffer, sizeof buffer, nullptr, SLGP_UNCPRIORITY) != S_OK) return {};
  return buffer;
}

}  // namespace qm
