#pragma once
// The icons of the lists: the shell's shared system image lists, the fixed icons loaded at
// start, the program's own compressed-folder icons and header arrows (written as icon files for
// the shell to index), the program's small image list and the file type cache.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "folderview/portable/icon_kinds.h"
#include "folderview/portable/icon_templates.h"
#include "folderview/portable/icon_type_cache.h"

namespace qm {

struct AppContext;

// Location codes of the image list failures.
constexpr int kLocLargeImageList = 26;
constexpr int kLocSmallImageList = 27;
constexpr int kLocOwnImageList = 29;

// An icon handle the program owns.
class ScopedIcon {
 public:
  ScopedIcon() = default;
  ~ScopedIcon() { Reset(nullptr); }
  ScopedIcon(const ScopedIcon&) = delete;
  ScopedIcon& operator=(const ScopedIcon&) = delete;
  HICON get() const { return icon_; }
  void Reset(HICON icon) {
    if (icon_) DestroyIcon(icon_);
    icon_ = icon;
  }

 private:
  HICON icon_ = nullptr;
};

struct IconSet {
  IconSet() = default;
  ~IconSet();
  IconSet(const IconSet&) = delete;
  IconSet& operator=(const IconSet&) = delete;

  // The shell's lists; shared by every list control and never destroyed by the program.
  HIMAGELIST large = nullptr;
  HIMAGELIST small = nullptr;

  ScopedIcon program_large, program_small;  // resources 131 and 140 (16x16)
  ScopedIcon computer_small;                // the shell's "My Computer"
  ScopedIcon recycle_empty_large, recycle_empty_small, recycle_full_large, recycle_full_small;
  ScopedIcon tray;  // "qmtray.ico" beside the program, else the program's small icon
  // With Union on: the current drive's small icon, which the main window shows as its own.
  ScopedIcon window_drive;
  int window_drive_index = -1;

  int folder_index = -1;  // the generic folder icon
  std::string folder_type_name;
  int placeholder_index = -1;  // what rows show until their own icon is known

  ArcIconIndices arc;                         // per kind, in the system lists
  ScopedIcon arc_status[kArchiveKinds + 1];   // small icons of kinds 1-5 and 7, for the status bar
  HIMAGELIST own_small = nullptr;             // folder, kinds 1-7 (when in use), lock
  int arc_generation = 0;                     // how often the kind icons were made
  int sort_up = -1, sort_down = -1;           // header arrows in the system small list

  FileTypeCache types;
};

// The shell's index of a file's icon in the system image lists; -1 when the shell has none.
int ShellIconIndex(const std::string& path);
// Writes an icon file image to `path`, takes the shell's index of it and deletes the file
// again. -1 when the file cannot be written or the shell gives no index.
int IndexIconFile(const std::vector<uint8_t>& image, const std::string& path);

// The shell's system image list of a folder, large or small (SHGFI_LARGEICON, SHGFI_SMALLICON).
using SystemImageListQuery = HIMAGELIST (*)(const std::string& folder, UINT size);
HIMAGELIST ShellSystemImageList(const std::string& folder, UINT size);

// The system image lists of the program's folder. Failing to get either is reported (message
// 137 with location 26 or 27) and returns false: the program cannot go on without them.
bool LoadSystemImageLists(AppContext& app, IconSet& icons,
                          SystemImageListQuery query = ShellSystemImageList);
// The program, computer, recycle bin and tray icons, the generic folder and placeholder indices
// and the folder type name. Needs the settings folder.
void LoadFixedIcons(const AppContext& app, IconSet& icons);

// Where the program's icon files are written: the work folder, else the settings folder.
std::string IconScratchFolder(const AppContext& app);

// The compressed-folder icons of kinds 1..7 with the colour sets (LHA, ZIP, CAB, 7Z, TAR, RAR)
// and the program's small list. With no archiver enabled in `flag2` the kind icons are dropped
// and the list holds only the folder and the lock. A list that cannot be made is reported
// (message 137, location 29) and returns false.
bool LoadArchiveIcons(AppContext& app, IconSet& icons, uint32_t flag2,
                      const ArcIconColour (&colours)[kArcColourSets]);
// The 16x16 padlock of locked tabs (icon resource 242). The caller destroys it.
HICON LoadLockIcon(HINSTANCE instance);
// The ascending and descending header arrows in the button face colour.
void LoadSortArrows(const AppContext& app, IconSet& icons);

// Everything the set owns; the shell's lists are only forgotten.
void FreeIcons(IconSet& icons);

// The cached type of a file name (looked up by its upper-cased extension); a miss asks the shell
// about an empty probe file "~ext.<EXT>" in `settings_folder`. `archive_kind` is the kind of a
// file that opens as a compressed folder (0 for others): its type name becomes the kind's text
// unless `extension_as_type`. An entry whose probe cannot be created has icon -1, no name.
const FileTypeEntry& LookupFileType(IconSet& icons, const std::string& settings_folder,
                                    const std::string& name, int archive_kind,
                                    bool extension_as_type);
// The icon a plain file shows from the cache: the compressed-folder icon of its kind when it
// opens as one and the shell's icons for archives are not wanted, else the type's.
int CachedFileIcon(const IconSet& icons, const FileTypeEntry& type, int archive_kind,
                   uint32_t flag2);

}  // namespace qm
