/*
 * Asks the registry and the shell about the recycle bin and keeps what it learns in g_bin.
 * ResetRecycleBin clears that state and loads the sound, so it belongs before the other calls.
 * SystemBinHasContents has LearnBin read the bin's menu when nothing is learned yet or the bin's
 * icon has changed; OpenSystemBin, and EmptySystemBin under an old shell, run commands by the ids
 * found there. RecycleState joins the registry's answer with the bin's contents.
 * FormerPathOfRecycled stands apart and uses none of the shared state.
 */
#include "fileops/recycle_bin.h"

#include <windows.h>
#include <mmsystem.h>
#include <shlobj.h>
#include <shellapi.h>

#include <vector>

#include "core/app_context.h"
#include "core/instances.h"
#include "core/messages.h"
#include "commands/command_ids.h"
#include "fileops/portable/recycle_rules.h"
#include "fileops/trash.h"
#include "folderview/portable/path_parts.h"
#include "folderview/system_code_page.h"
#include "shell/path_variable_win.h"

namespace qm {
namespace {

constexpr const char* kBitBucketKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket";
constexpr const char* kEmptySoundKey =
    "AppEvents\\Schemes\\Apps\\Explorer\\EmptyRecycleBin\\.Current";
// Ids start at 1 so that 0 can stand for a command not learned, which Invoke refuses.
constexpr UINT kFirstShellId = 1;

// What this run learned of the system bin; user-interface thread only.
struct BinState {
  UINT empty_id = 0;  // the bin menu's command ids (0: not learned)
  UINT open_id = 0;
  bool learned = false;
  bool has_contents = false;
  int icon = -1;  // the bin's shell icon when it was last looked at
  std::string empty_sound;
};
BinState g_bin;

OSVERSIONINFOA Version() {
  OSVERSIONINFOA v{};
  v.dwOSVersionInfoSize = sizeof v;
  GetVersionExA(&v);
  return v;
}

bool NewSystem() {
  const OSVERSIONINFOA v = Version();
  return v.dwPlatformId == VER_PLATFORM_WIN32_NT && v.dwMajorVersion >= 5;
}

std::optional<uint32_t> ReadDword(const std::string& key, const char* name) {
  DWORD value = 0, size = sizeof value, type = 0;
  // The type filter makes a value of another type count as absent, just like a missing key or
  // name.
  if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_DWORD, &type, &value,
                   &size) != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

std::optional<std::vector<uint8_t>> ReadPurgeInfo() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kBitBucketKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return std::nullopt;
  std::vector<uint8_t> data(72);
  DWORD size = static_cast<DWORD>(data.size()), type = 0;
  const LONG r = RegQueryValueExA(key, "PurgeInfo", nullptr, &type, data.data(), &size);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS && r != ERROR_MORE_DATA) return std::nullopt;
  return data;
}

// The system bin's own menu, built for a look at its commands or to run one.
struct BinMenu {
  IContextMenu* menu = nullptr;
  HMENU popup = nullptr;
  // A step that fails leaves popup null, which is how callers tell that there is no menu. The menu
  // pointer may be set even then, so the destructor checks the two separately. A copy would
  // release both twice.
  BinMenu(HWND owner) {
    IShellFolder* desktop = nullptr;
    LPITEMIDLIST pidl = nullptr;
    if (SUCCEEDED(SHGetDesktopFolder(&desktop)) &&
        SUCCEEDED(SHGetSpecialFolderLocation(owner, CSIDL_BITBUCKET, &pidl))) {
      LPCITEMIDLIST items[] = {pidl};
      if (SUCCEEDED(desktop->GetUIObjectOf(owner, 1, items, IID_IContextMenu, nullptr,
                                           reinterpret_cast<void**>(&menu)))) {
        popup = CreatePopupMenu();
        if (!popup || FAILED(menu->QueryContextMenu(popup, 0, kFirstShellId, 0x7FFF, CMF_NORMAL))) {
          if (popup) DestroyMenu(popup);
          popup = nullptr;
        }
      }
    }
    if (pidl) CoTaskMemFree(pidl);
    if (desktop) desktop->Release();
  }
  ~BinMenu() {
    if (popup) DestroyMenu(popup);
    if (menu) menu->Release();
  }
  bool Invoke(HWND owner, UINT id) {
    if (!popup || id < kFirstShellId) return false;
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = owner;
    // The shell wants the offset from the first id given to QueryContextMenu, not the id itself:
    // id 18 goes out as 17.
    info.lpVerb = MAKEINTRESOURCEA(id - kFirstShellId);
    info.nShow = SW_SHOWNORMAL;
    return SUCCEEDED(menu->InvokeCommand(&info));
  }
};

std::string OwnCaption(const AppContext& app, UINT command) {
  char text[256] = {};
  GetMenuStringA(GetMenu(app.main_window), command, text, sizeof text, MF_BYCOMMAND);
  return text;
}

// Finds the empty and open commands by their captions, and whether emptying is offered now.
void LearnBin(AppContext& app) {
  BinMenu bin(app.main_window);
  // Cleared first, so a bin whose menu cannot be built counts as empty. In that case learned keeps
  // its value, and a first look that failed is repeated by the next caller.
  g_bin.has_contents = false;
  if (!bin.popup) return;
  const CodePage& cp = SystemCodePage();
  const std::string empty_caption = OwnCaption(app, CMD_RECYCLE_EMPTY);
  const std::string open_caption = OwnCaption(app, CMD_OPEN);
  const int count = GetMenuItemCount(bin.popup);
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    // Set up anew for each item because GetMenuItemInfoA overwrites cch with the length of the
    // text it found.
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = sizeof text;
    if (!GetMenuItemInfoA(bin.popup, static_cast<UINT>(i), TRUE, &item)) continue;
    // The first pass tries every item; later ones look only at the id found then, to refresh
    // has_contents, and leave open_id alone.
    if (!g_bin.learned || item.wID == g_bin.empty_id) {
      if (CaptionContains(cp, text, empty_caption)) {
        g_bin.empty_id = item.wID;
        g_bin.has_contents = (item.fState & (MFS_GRAYED | MFS_DISABLED)) == 0;
      }
    }
    if (!g_bin.learned && CaptionContains(cp, text, open_caption)) g_bin.open_id = item.wID;
  }
  g_bin.learned = true;
}

int BinIcon() {
  LPITEMIDLIST pidl = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &pidl))) return -1;
  SHFILEINFOA info{};
  const bool ok = SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl), 0, &info, sizeof info,
                                 SHGFI_PIDL | SHGFI_SYSICONINDEX) != 0;
  CoTaskMemFree(pidl);
  return ok ? info.iIcon : -1;
}

bool FileExists(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

void PlayEmptySound() {
  if (g_bin.empty_sound.empty() || !FileExists(g_bin.empty_sound)) return;
  // SND_SYNC holds the caller until the sound has ended.
  PlaySoundA(g_bin.empty_sound.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT | SND_SYNC);
}

}  // namespace

std::string ActiveFolder(const AppContext& app) {
  // A negative position gives an empty path, which ActiveOnHardDisk takes as not on a hard disk.
  const int pos = app.tabs.set.current_position();
  return pos >= 0 ? app.tabs.set.at(static_cast<size_t>(pos)).path : std::string();
}

bool ActiveOnHardDisk(const AppContext& app) {
  const std::string folder = ActiveFolder(app);
  if (folder.size() < 2 || folder[1] != ':') return false;
  const std::string root = folder.substr(0, 2) + "\\";
  return GetDriveTypeA(root.c_str()) == DRIVE_FIXED;
}

bool SystemRecycles(char drive) {
  BitBucketValues v;
  v.new_system = NewSystem();
  if (v.new_system) {
    // This value decides which key holds NukeOnDelete, so without it the second value is not read.
    v.use_global = ReadDword(kBitBucketKey, "UseGlobalSettings");
    if (v.use_global)
      v.nuke_on_delete = ReadDword(NukeOnDeleteKey(kBitBucketKey, *v.use_global, drive),
                                   "NukeOnDelete");
  } else {
    v.purge_info = ReadPurgeInfo();
  }
  return qm::SystemRecycles(v);
}

bool SystemBinHasContents(AppContext& app) {
  const int icon = BinIcon();
  if (!g_bin.learned || icon != g_bin.icon) {
    // Noted before LearnBin sets learned: the first look tells the other instances nothing, a
    // later one does.
    const bool changed = g_bin.learned;
    LearnBin(app);
    g_bin.icon = icon;
    if (changed) ForEachInstance(app, app.main_window, UM_REFRESH_STATUS, 0, 0, kModeBroadcast);
  }
  return g_bin.has_contents;
}

int RecycleState(AppContext& app, bool system_answer) {
  const bool direct = !system_answer && (app.settings.flag & kFlagDirectDelete) != 0;
  if (direct) return 0;
  const std::string folder = ActiveFolder(app);
  if (ActiveOnHardDisk(app)) {
    // ActiveOnHardDisk has made sure of a drive letter in folder[0]. The && below avoids building
    // the bin's menu when the drive does not recycle.
    const bool recycles = SystemRecycles(folder[0]);
    return RecycleStateOf(false, true, recycles, recycles && SystemBinHasContents(app),
                          TrashFolder::kCannotMake);
  }
  return RecycleStateOf(false, false, false, false, TrashStateOf(app));
}

bool OpenSystemBin(AppContext& app) {
  // The learned id is run in a newly built menu, so this relies on the shell numbering its
  // commands alike each time.
  if (!g_bin.learned) LearnBin(app);
  BinMenu bin(app.main_window);
  return g_bin.open_id && bin.Invoke(app.main_window, g_bin.open_id);
}

bool OldShell() {
  const OSVERSIONINFOA v = Version();
  // Version 4 covers NT 4.0 and, with minor 0, Windows 95; Windows 98 is 4.10 and leaves here.
  const bool old_system = v.dwMajorVersion == 4 && (v.dwPlatformId == VER_PLATFORM_WIN32_NT ||
                                                    v.dwMinorVersion == 0);
  if (!old_system) return false;
  char path[MAX_PATH] = {};
  GetSystemDirectoryA(path, MAX_PATH);
  const std::string shell32 = JoinPath(path, "shell32.dll");
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(shell32.c_str(), &handle);
  if (!size) return false;
  std::vector<char> data(size);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!GetFileVersionInfoA(shell32.c_str(), 0, size, data.data()) ||
      !VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed)
    return false;
  // The product version packs major and minor into one DWORD: 0x00040048 gives 4 and 72, that is
  // 4.72.
  return IsOldShell(true, HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS));
}

bool EmptySystemBin(AppContext& app) {
  bool ok = false;
  if (OldShell()) {
    if (!g_bin.learned) LearnBin(app);
    BinMenu bin(app.main_window);
    ok = g_bin.empty_id && bin.Invoke(app.main_window, g_bin.empty_id);
  } else if (HMODULE shell = GetModuleHandleA("shell32.dll")) {
    const DWORD flags = SHERB_NOCONFIRMATION | SHERB_NOSOUND;
    if (app.is_nt) {
      using EmptyW = HRESULT(WINAPI*)(HWND, LPCWSTR, DWORD);
      // Looked up at run time, so an export that is absent only leaves ok false. The null path
      // means the bins of all drives.
      if (auto empty = reinterpret_cast<EmptyW>(GetProcAddress(shell, "SHEmptyRecycleBinW")))
        ok = SUCCEEDED(empty(app.main_window, nullptr, flags));
    } else {
      using EmptyA = HRESULT(WINAPI*)(HWND, LPCSTR, DWORD);
      if (auto empty = reinterpret_cast<EmptyA>(GetProcAddress(shell, "SHEmptyRecycleBinA")))
        ok = SUCCEEDED(empty(app.main_window, nullptr, flags));
    }
  }
  // BinIcon returns -1 or a real index, so -2 matches neither and forces LearnBin to run in the
  // next line.
  g_bin.icon = -2;  // look again: the icon changes with the contents
  if (!SystemBinHasContents(app)) PlayEmptySound();
  return ok;
}

void ResetRecycleBin() {
  g_bin = BinState{};
  char value[520] = {};
  LONG size = sizeof value;
  if (RegQueryValueA(HKEY_CURRENT_USER, kEmptySoundKey, value, &size) != ERROR_SUCCESS) return;
  std::string sound(value, strnlen(value, sizeof value));
  if (sound.empty()) return;
  // A bare ding.wav not found as it stands becomes %SystemRoot%\media\ding.wav; the variable is
  // expanded afterwards because the prefix brings one in.
  if (!FileExists(sound)) sound = "%SystemRoot%\\media\\" + sound;
  ExpandPathVariable(sound);
  g_bin.empty_sound = sound;
}

std::string FormerPathOfRecycled(const std::string& path) {
  const CodePage& cp = SystemCodePage();
  std::string folder = path;
  ParentInPlace(cp, folder);
  const std::string info2 = JoinPath(folder, "INFO2");
  const std::string ini = JoinPath(folder, "desktop.ini");
  // An INFO2 file alone does not make a folder a bin: desktop.ini must also carry the bin's class
  // id. A test that fails hands the path back as it came.
  if (!FileExists(info2) || !FileExists(ini)) return path;
  char clsid[64] = {};
  GetPrivateProfileStringA(".ShellClassInfo", "CLSID", "", clsid, sizeof clsid, ini.c_str());
  if (lstrcmpiA(clsid, kRecycleBinClsid) != 0) return path;
  const std::optional<uint32_t> number = RecordNumberOf(cp, path);
  if (!number) return path;
  std::string bytes;
  // Sharing for writing lets the open succeed while another process has INFO2 open for writing.
  HANDLE file = CreateFileA(info2.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  const DWORD size = GetFileSize(file, nullptr);
  if (size != INVALID_FILE_SIZE) {
    bytes.resize(size);
    DWORD got = 0;
    // A failed read counts as no bytes, and the buffer is cut to what arrived, so FindInfo2Record
    // sees only data from the file.
    if (!ReadFile(file, bytes.data(), size, &got, nullptr)) got = 0;
    bytes.resize(got);
  }
  CloseHandle(file);
  const bool nt = Version().dwPlatformId == VER_PLATFORM_WIN32_NT;
  const std::optional<Info2Record> record = FindInfo2Record(bytes, *number, nt);
  if (!record) return path;
  if (nt && !record->wide_path.empty()) {
    const auto* wide = reinterpret_cast<const wchar_t*>(record->wide_path.c_str());
    const int wlen = static_cast<int>(record->wide_path.size());
    BOOL lossy = FALSE;
    // This call only measures. The length passed in leaves out the terminator, so n does too and
    // converted holds exactly the text.
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, wlen, nullptr, 0,
                                      nullptr, &lossy);
    std::string converted(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, wlen, converted.data(), n,
                                   nullptr, &lossy);
    if (n > 0 && GetFileAttributesA(converted.c_str()) != INVALID_FILE_ATTRIBUTES)
      return converted;
  }
  return record->ansi_path;
}

}  // namespace qm
