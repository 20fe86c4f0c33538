/*
 * Gathers the icons and image list indices that the lists share, from the program's resources, the
 * registry and the shell, into one IconSet. LoadFixedIcons loads the program's own icons first,
 * because the recycle bin and tray loaders copy them when their own source fails. IndexIconFile
 * turns icon bytes into an index by way of a file that lives only for the call. The indices count
 * in the shell's image lists, which LoadSystemImageLists fetches and FreeIcons merely forgets,
 * while icon handles belong to the set and are destroyed with it.
 */
#include "folderview/icons.h"

#include <shellapi.h>
#include <shlobj.h>

#include "core/app_context.h"
#include "folderview/portable/path_parts.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"

namespace qm {
namespace {

const char kRecycleBinIconKey[] = "CLSID\\{645FF040-5081-101B-9F08-00AA002F954E}\\DefaultIcon";

HICON LoadProgramIcon(HINSTANCE instance, int id, int size) {
  return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
}

// The recycle bin's own icon for "Empty" or "Full" as the registry names it (file,index).
bool LoadRecycleBinIcon(const char* value, HICON* large, HICON* small) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kRecycleBinIconKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  char raw[MAX_PATH + 16] = {};
  // One byte is held back for the terminator, since registry strings may be stored without one. A
  // value longer than the remaining 275 bytes fails the read.
  DWORD size = sizeof raw - 1, type = 0;
  const LONG read = RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<BYTE*>(raw), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  raw[size < sizeof raw ? size : sizeof raw - 1] = '\0';
  char expanded[MAX_PATH + 16];
  const DWORD n = ExpandEnvironmentStringsA(raw, expanded, sizeof expanded);
  std::string file;
  int index = 0;
  // A result above the buffer size is the length that would have been needed, so the expanded text
  // is incomplete.
  if (n == 0 || n > sizeof expanded || !ParseIconLocation(expanded, &file, &index)) return false;
  *large = *small = nullptr;
  // Both sizes or neither: if just one icon came out it is destroyed here, because the caller
  // overwrites both handles after a false return.
  if (ExtractIconExA(file.c_str(), index, large, small, 1) == 0 || !*large || !*small) {
    if (*large) DestroyIcon(*large);
    if (*small) DestroyIcon(*small);
    return false;
  }
  return true;
}

void LoadRecycleBinIcons(IconSet& icons) {
  struct Pair { const char* value; ScopedIcon* large; ScopedIcon* small; };
  const Pair pairs[] = {{"Empty", &icons.recycle_empty_large, &icons.recycle_empty_small},
                        {"Full", &icons.recycle_full_large, &icons.recycle_full_small}};
  for (const Pair& p : pairs) {
    HICON large = nullptr, small = nullptr;
    if (!LoadRecycleBinIcon(p.value, &large, &small)) {
      // Copied, not shared: each ScopedIcon destroys its handle, so one handle in two of them
      // would be destroyed twice.
      large = icons.program_large.get() ? CopyIcon(icons.program_large.get()) : nullptr;
      small = icons.program_small.get() ? CopyIcon(icons.program_small.get()) : nullptr;
    }
    p.large->Reset(large);
    p.small->Reset(small);
  }
}

HICON ComputerIcon() {
  LPITEMIDLIST pidl = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &pidl)) || !pidl) return nullptr;
  SHFILEINFOA info = {};
  // The result needs no check: `info` starts zeroed, so a failed call leaves a null icon.
  SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl), 0, &info, sizeof info,
                 SHGFI_PIDL | SHGFI_ICON | SHGFI_SMALLICON);
  CoTaskMemFree(pidl);
  return info.hIcon;
}

HICON TrayIcon(const AppContext& app, const IconSet& icons) {
  const std::string path = JoinPath(app.program_folder, "qmtray.ico");
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // A folder of that name is ruled out, as the shell would answer with a folder icon. Either way
  // out hands the caller a handle of its own.
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SHFILEINFOA info = {};
    if (SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON) &&
        info.hIcon)
      return info.hIcon;
  }
  return icons.program_small.get() ? CopyIcon(icons.program_small.get()) : nullptr;
}

}  // namespace

IconSet::~IconSet() { FreeIcons(*this); }

int ShellIconIndex(const std::string& path) {
  SHFILEINFOA info = {};
  // Only the index is requested, without SHGFI_ICON, so there is no icon handle to destroy.
  if (!SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
    return -1;
  return info.iIcon;
}

int IndexIconFile(const std::vector<uint8_t>& image, const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  DWORD written = 0;
  // An empty image is valid and leaves a file of zero bytes, which is how LoadArchiveIcons gets
  // the shell's icon for a file type.
  const BOOL ok = image.empty() ||
                  (WriteFile(file, image.data(), static_cast<DWORD>(image.size()), &written,
                             nullptr) &&
                   written == image.size());
  // Closed before the shell is asked: the file was opened with no sharing, so the shell could not
  // read it while the handle is open.
  const BOOL closed = CloseHandle(file);
  const int index = (ok && closed) ? ShellIconIndex(path) : -1;
  // Runs after a failed write too, so no partial file stays behind.
  DeleteFileA(path.c_str());
  return index;
}

HIMAGELIST ShellSystemImageList(const std::string& folder, UINT size) {
  SHFILEINFOA info = {};
  return reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoA(folder.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | size));
}

bool LoadSystemImageLists(AppContext& app, IconSet& icons, SystemImageListQuery query) {
  const struct { UINT size; HIMAGELIST* list; int location; } lists[] = {
      {SHGFI_LARGEICON, &icons.large, kLocLargeImageList},
      {SHGFI_SMALLICON, &icons.small, kLocSmallImageList}};
  for (const auto& l : lists) {
    // Cleared so that the code in the error box cannot be left over from an earlier, unrelated
    // failure.
    SetLastError(0);
    *l.list = query(app.program_folder, l.size);
    if (!*l.list) {
      ErrorBox(app, IDS_IMAGE_LIST_FAILED, l.location, GetLastError());
      return false;
    }
  }
  return true;
}

void LoadFixedIcons(const AppContext& app, IconSet& icons) {
  icons.program_large.Reset(
      LoadProgramIcon(app.instance, IDI_PROGRAM, GetSystemMetrics(SM_CXICON)));
  icons.program_small.Reset(LoadProgramIcon(app.instance, IDI_PROGRAM_SMALL, 16));
  icons.computer_small.Reset(ComputerIcon());
  LoadRecycleBinIcons(icons);
  icons.tray.Reset(TrayIcon(app, icons));

  const std::string& settings = app.settings.settings_folder;
  SHFILEINFOA info = {};
  // The settings folder stands in for all ordinary folders: its icon and type name become the
  // generic ones. If the shell gives nothing, the index keeps its earlier value.
  if (SHGetFileInfoA(settings.c_str(), 0, &info, sizeof info,
                     SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_TYPENAME)) {
    icons.folder_index = info.iIcon;
    icons.folder_type_name = info.szTypeName;
  }
  // The type of a file with an empty extension stands in for every row until its own icon is
  // known; it also goes into the type cache as the entry of names without extension.
  icons.placeholder_index = LookupFileType(icons, settings, "~", 0, false).icon;
}

std::string IconScratchFolder(const AppContext& app) {
  return app.work_folder.empty() ? app.settings.settings_folder : app.work_folder;
}

// Can run repeatedly, as the destructor calls it as well: every handle is nulled once destroyed.
// `arc_generation` is deliberately not reset, so archive icons made later still go to paths the
// shell has not seen.
void FreeIcons(IconSet& icons) {
  if (icons.own_small) ImageList_Destroy(icons.own_small);
  icons.own_small = nullptr;
  for (ScopedIcon& i : icons.arc_status) i.Reset(nullptr);
  ScopedIcon* owned[] = {&icons.program_large,       &icons.program_small,
                         &icons.computer_small,      &icons.recycle_empty_large,
                         &icons.recycle_empty_small, &icons.recycle_full_large,
                         &icons.recycle_full_small,  &icons.tray,
                         &icons.window_drive};
  for (ScopedIcon* i : owned) i->Reset(nullptr);
  icons.window_drive_index = -1;
  icons.arc.Clear();
  icons.types.Clear();
  icons.large = icons.small = nullptr;
}

}  // namespace qm
