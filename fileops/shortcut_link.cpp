/*
 * Writes and reads shell links and Internet shortcuts through the shell's COM objects.
 * CreateShortcut gathers the fields of a target, picks a free file name and hands both to
 * WriteShortcut. Reading goes through ShortcutReader, which keeps one link object and loads one
 * file after another into it; URL files skip that object and are read as INI text. COM has to be
 * initialized on the calling thread before the link objects can be created.
 */
#include "fileops/shortcut_link.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <intshcut.h>

#include <vector>

#include "core/portable/instance_rules.h"
#include "core/scoped_handle.h"
#include "fileops/portable/shortcut_name.h"
#include "folderview/portable/path_parts.h"
#include "folderview/system_code_page.h"

namespace qm {
namespace {

// The shell's Internet shortcut class and its address interface.
const CLSID kClsidInternetShortcut = {
    0xFBF23B40, 0xE3F0, 0x101B, {0x84, 0x88, 0x00, 0xAA, 0x00, 0x3E, 0x56, 0xF8}};
const IID kIidUrlA = {0xFBF23B80, 0xE3F0, 0x101B, {0x84, 0x88, 0x00, 0xAA, 0x00, 0x3E, 0x56, 0xF8}};

constexpr int kProgramClass = 1;

// Fails on an empty path and on one longer than kMaxPath bytes; the extra element of the buffer
// holds the terminating null.
bool Wide(const std::string& text, wchar_t (&out)[kMaxPath + 1]) {
  return !text.empty() && text.size() <= kMaxPath &&
         MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out, kMaxPath + 1) != 0;
}

bool PathExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A root is given with its backslash: "C:" alone would be the drive's current folder.
std::string WithRootBackslash(std::string path) {
  if (path.size() == 2 && path[1] == ':') path += '\\';
  return path;
}

bool IsUrlFile(const std::string& path) {
  return ExecutableClass(SystemCodePage(), path) == 5;
}

// A missing section or key gives an empty string, and an address longer than 2047 characters is
// cut to fit the buffer.
std::string UrlOf(const std::string& path) {
  char url[2048] = {};
  GetPrivateProfileStringA("InternetShortcut", "URL", "", url, sizeof url, path.c_str());
  return url;
}

bool SaveLink(IShellLinkA* link, const std::string& path) {
  wchar_t wide[kMaxPath + 1] = {};
  if (!Wide(path, wide)) return false;
  // IPersistFile takes wide paths only, so the path is converted although the link interface
  // itself is the ANSI one.
  ComPtr<IPersistFile> file;
  return SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.Out())) &&
         SUCCEEDED(file->Save(wide, TRUE));
}

// A null file is a plain failure here, which covers a reader whose interfaces could not be
// obtained.
bool LoadInto(IPersistFile* file, const std::string& path) {
  wchar_t wide[kMaxPath + 1] = {};
  return file && Wide(path, wide) && SUCCEEDED(file->Load(wide, STGM_READ));
}

std::string LinkPath(IShellLinkA* link) {
  char buffer[kMaxPath + 4] = {};
  // Compared with S_OK rather than tested by SUCCEEDED: GetPath answers S_FALSE, a success code,
  // when the link has no path.
  if (link->GetPath(buffer, sizeof buffer, nullptr, SLGP_UNCPRIORITY) != S_OK) return {};
  return buffer;
}

// The show command as the link file keeps it (after the 76-byte header's first 60 bytes). Some
// shell link objects do not hand back what they loaded, though they write it.
bool ShowCommandOfFile(const std::string& path, int* show) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  unsigned char header[0x4C] = {};
  DWORD n = 0;
  const bool read = ReadFile(h, header, sizeof header, &n, nullptr) && n == sizeof header;
  CloseHandle(h);
  // Puts four bytes together with the lowest first: 4C 00 00 00 gives 0x4C, the header size
  // checked below.
  const auto word = [&](size_t at) {
    return static_cast<DWORD>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                              header[at + 3] << 24);
  };
  if (!read || word(0) != sizeof header) return false;
  const DWORD value = word(0x3C);
  // Any other value leaves *show untouched, so the caller keeps what it had before the call.
  if (value != SW_SHOWNORMAL && value != SW_SHOWMAXIMIZED && value != SW_SHOWMINNOACTIVE)
    return false;
  *show = static_cast<int>(value);
  return true;
}

// The one buffer is emptied before each call, so a getter that succeeds without writing gives an
// empty field and not the text of the previous one. A getter that fails leaves its field as it
// was.
bool LinkFields(IShellLinkA* link, ShortcutFields* f) {
  char text[kMaxPath + 4] = {};
  f->path = LinkPath(link);
  text[0] = 0;
  if (SUCCEEDED(link->GetArguments(text, sizeof text))) f->arguments = text;
  text[0] = 0;
  if (SUCCEEDED(link->GetWorkingDirectory(text, sizeof text))) f->working_folder = text;
  text[0] = 0;
  if (SUCCEEDED(link->GetDescription(text, sizeof text))) f->description = text;
  text[0] = 0;
  int index = 0;
  if (SUCCEEDED(link->GetIconLocation(text, sizeof text, &index))) {
    f->icon_path = text;
    f->icon_index = index;
  }
  int show = SW_SHOWNORMAL;
  if (SUCCEEDED(link->GetShowCmd(&show))) f->show = show;
  return true;
}

}  // namespace

bool WriteShortcut(const std::string& path, const ShortcutFields& f) {
  ComPtr<IShellLinkA> link;
  if (f.path.empty() || FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                                 IID_IShellLinkA, link.Out())))
    return false;
  // Only a refused target stops the writing; the results of the other setters are not checked, so
  // a link can be saved without one of them.
  if (FAILED(link->SetPath(WithRootBackslash(f.path).c_str()))) return false;
  link->SetArguments(f.arguments.c_str());
  link->SetShowCmd(f.show);
  link->SetDescription(f.description.c_str());
  link->SetWorkingDirectory(f.working_folder.c_str());
  if (!f.icon_path.empty()) link->SetIconLocation(f.icon_path.c_str(), f.icon_index);
  return SaveLink(link.get(), path);
}

// Looks the description up under the languages the file lists and then under the fixed ones, and
// returns the first that is not blank. Empty when the program has no version data.
std::string ProgramDescription(const std::string& program) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(program.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(program.c_str(), 0, size, data.data())) return {};
  std::vector<DWORD> languages;
  DWORD* list = nullptr;
  UINT length = 0;
  if (VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&list),
                     &length) && list) {
    // An entry has the language in its low word and the code page in its high word, the same
    // packing MAKELONG gives below.
    for (UINT i = 0; i < length / sizeof(DWORD); ++i) languages.push_back(list[i]);
  }
  // Without a translation table the usual Japanese and English blocks are tried.
  languages.push_back(MAKELONG(0x0411, 0x04B0));
  languages.push_back(MAKELONG(0x0411, 0x03A4));
  languages.push_back(MAKELONG(0x0409, 0x04B0));
  for (DWORD language : languages) {
    char key[64];
    // The language must come first in the key: 0x0411 with 0x04B0 gives
    // "\StringFileInfo\041104b0\FileDescription".
    wsprintfA(key, "\\StringFileInfo\\%04x%04x\\FileDescription", LOWORD(language),
              HIWORD(language));
    char* text = nullptr;
    UINT n = 0;
    if (VerQueryValueA(data.data(), key, reinterpret_cast<void**>(&text), &n) && text && n > 0) {
      // The reported length can include the terminating null, so the text ends at the first null
      // within it.
      std::string description(text, strnlen(text, n));
      while (!description.empty() && description.back() == ' ') description.pop_back();
      if (!description.empty()) return description;
    }
  }
  return {};
}

// Returns the path of the link written, or an empty string when no free name was found or the
// writing failed. A target whose attributes cannot be read is treated as a file.
std::string CreateShortcut(const std::string& target, const std::string& folder,
                           bool use_description) {
  const CodePage& cp = SystemCodePage();
  const std::string where = WithRootBackslash(target);
  const DWORD attributes = GetFileAttributesA(where.c_str());
  const bool is_folder =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  ShortcutFields f;
  f.path = where;
  std::string base = ShortcutBaseName(cp, target, is_folder);
  if (use_description && !is_folder && ExecutableClass(cp, target) == kProgramClass) {
    f.description = ProgramDescription(where);
    // The description also becomes the link's file name; without one the name derived from the
    // target stays.
    if (!f.description.empty()) base = f.description;
  }
  // PathExists is passed as the test for names already taken, so the name is settled before
  // anything is written.
  const std::string path = FreeShortcutPath(cp, folder, base, PathExists);
  if (path.empty()) return {};
  if (!is_folder) {
    // ParentInPlace changes the string it is given, so it works on a copy and f.path keeps the
    // full target.
    f.working_folder = where;
    ParentInPlace(cp, f.working_folder);
  }
  SHFILEINFOA info = {};
  // The call can succeed with an empty name; the icon is then left out and WriteShortcut sets no
  // location.
  if (SHGetFileInfoA(where.c_str(), 0, &info, sizeof info, SHGFI_ICONLOCATION) &&
      info.szDisplayName[0]) {
    f.icon_path = info.szDisplayName;
    f.icon_index = info.iIcon;
  }
  return WriteShortcut(path, f) ? path : std::string();
}

std::string CreateFolderShortcut(const std::string& target, const std::string& folder) {
  return CreateShortcut(target, folder, false);
}

bool CreateInternetShortcut(const std::string& path, const std::string& url) {
  wchar_t wide[kMaxPath + 1] = {};
  if (url.empty() || !Wide(path, wide)) return false;
  IUniformResourceLocatorA* locator = nullptr;
  if (FAILED(CoCreateInstance(kClsidInternetShortcut, nullptr, CLSCTX_INPROC_SERVER, kIidUrlA,
                              reinterpret_cast<void**>(&locator))) ||
      !locator)
    return false;
  bool saved = false;
  // The address has to be set before the save, and saved becomes true only when the save itself
  // succeeds. Both interfaces are released on either outcome.
  if (SUCCEEDED(locator->SetURL(url.c_str(), 0))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(locator->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        file) {
      saved = SUCCEEDED(file->Save(wide, TRUE));
      file->Release();
    }
  }
  locator->Release();
  return saved;
}

std::string ReadShortcutTarget(const std::string& link_path) {
  // Creates a link object for this one call; for many links, one ShortcutReader used throughout
  // avoids repeating that.
  return ShortcutReader().Target(link_path);
}

bool ReadShortcutFields(const std::string& link_path, ShortcutFields* fields) {
  return ShortcutReader().Fields(link_path, fields);
}

ShortcutReader::ShortcutReader() {
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link_)))) {
    // A failed creation leaves both pointers null. Target still answers for URL files then, and
    // other links give an empty result.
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
  if (IsUrlFile(link_path)) return UrlOf(link_path);
  if (!link_ || !LoadInto(file_, link_path)) return {};
  return LinkPath(link_);
}

bool ShortcutReader::Fields(const std::string& link_path, ShortcutFields* fields) const {
  *fields = ShortcutFields{};
  // The fields are already reset here, so a false return leaves the defaults and nothing from an
  // earlier link. URL files have no such fields and always give false.
  if (IsUrlFile(link_path) || !link_ || !LoadInto(file_, link_path)) return false;
  LinkFields(link_, fields);
  // Runs after LinkFields so that the value in the file replaces the one the link object reported;
  // when the file gives none, the reported one stays.
  ShowCommandOfFile(link_path, &fields->show);
  return true;
}

}  // namespace qm
