#include "core/file_queries.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "core/portable/instance_rules.h"
#include "core/scoped_handle.h"

namespace qm {
namespace {

DWORD Attributes(const std::string& path) {
  if (path.empty() || path.size() > kMaxPath) return INVALID_FILE_ATTRIBUTES;
  // "C:" alone would name the drive's current folder; the program means its root.
  const std::string asked = IsBareDrive(path) ? path + "\\" : path;
  return GetFileAttributesA(asked.c_str());
}

}  // namespace

bool FileSystemQueries::Exists(const std::string& path) const {
  return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool FileSystemQueries::IsFolder(const std::string& path) const {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileSystemQueries::IsArchive(const std::string&) const { return false; }

std::string FileSystemQueries::ShortcutTarget(const std::string& path) const {
  if (path.empty() || path.size() > kMaxPath) return {};
  wchar_t wide[kMaxPath + 1] = {};
  if (!MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, kMaxPath + 1)) return {};
  ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              link.Out())))
    return {};
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.Out())) ||
      FAILED(file->Load(wide, STGM_READ)))
    return {};
  char buffer[kMaxPath + 4] = {};
  if (link->GetPath(buffer, sizeof buffer, nullptr, SLGP_UNCPRIORITY) != S_OK) return {};
  return buffer;
}

}  // namespace qm
