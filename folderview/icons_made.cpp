// The icons the program makes itself: compressed-folder kinds, header arrows and its own small
// image list.
#include "core/app_context.h"
#include "folderview/icons.h"
#include "folderview/portable/path_parts.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"

namespace qm {
namespace {

// Appends a copy of a system list icon; keeps the positions of the list when there is none by
// putting the fallback icon there instead.
void AppendCopy(HIMAGELIST own, HIMAGELIST from, int index, HICON fallback) {
  HICON icon = (from && index >= 0) ? ImageList_GetIcon(from, index, ILD_NORMAL) : nullptr;
  ImageList_AddIcon(own, icon ? icon : fallback);
  if (icon) DestroyIcon(icon);
}

bool FillOwnList(AppContext& app, IconSet& icons, bool archives) {
  if (icons.own_small) ImageList_Destroy(icons.own_small);
  icons.own_small = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2 + kArchiveKinds, 1);
  if (!icons.own_small) {
    ErrorBox(app, IDS_IMAGE_LIST_FAILED, kLocOwnImageList, GetLastError());
    return false;
  }
  HICON fallback = icons.program_small.get();
  AppendCopy(icons.own_small, icons.small, icons.folder_index, fallback);
  if (archives)
    for (int kind = 1; kind <= kArchiveKinds; ++kind)
      AppendCopy(icons.own_small, icons.small, icons.arc.Get(kind), fallback);
  HICON lock = LoadLockIcon(app.instance);
  ImageList_AddIcon(icons.own_small, lock ? lock : fallback);
  if (lock) DestroyIcon(lock);
  return true;
}

// The shell remembers icons by file path, so icons made again with new colours must come from
// paths it has not seen: every making after the first writes into a fresh subfolder.
std::string ArchiveIconFolder(const AppContext& app, IconSet& icons, bool* made) {
  const std::string base = IconScratchFolder(app);
  *made = false;
  if (icons.arc_generation++ == 0) return base;
  const std::string sub = JoinPath(base, "~arc" + std::to_string(icons.arc_generation));
  *made = CreateDirectoryA(sub.c_str(), nullptr) != 0;
  return sub;
}

}  // namespace

HICON LoadLockIcon(HINSTANCE instance) {
  return static_cast<HICON>(
      LoadImageA(instance, MAKEINTRESOURCEA(IDI_LOCK), IMAGE_ICON, 16, 16, 0));
}

bool LoadArchiveIcons(AppContext& app, IconSet& icons, uint32_t flag2,
                      const ArcIconColour (&colours)[kArcColourSets]) {
  icons.arc.Clear();
  for (ScopedIcon& i : icons.arc_status) i.Reset(nullptr);
  const bool archives = AnyArchiverEnabled(flag2);
  if (archives) {
    bool made_folder = false;
    const std::string folder = ArchiveIconFolder(app, icons, &made_folder);
    const bool shell_icons = (flag2 & kFlag2KeepShellArcIcons) != 0;
    const std::vector<uint8_t> tmpl = shell_icons ? std::vector<uint8_t>() : ArchiveIconTemplate();
    for (int kind = 1; kind <= kArchiveKinds; ++kind) {
      // An empty file of the kind's own type is enough for the shell to give the type's icon.
      const std::vector<uint8_t> image =
          shell_icons ? std::vector<uint8_t>()
                      : ColourArchiveIcon(tmpl, colours[ArcColourSet(kind)]);
      const int index = (shell_icons || !image.empty())
                            ? IndexIconFile(image, JoinPath(folder, ArchiveIconFileName(kind, shell_icons)))
                            : -1;
      icons.arc.Set(kind, index);
      if (index >= 0 && KeepsStatusIcon(kind) && icons.small)
        icons.arc_status[kind].Reset(ImageList_GetIcon(icons.small, index, ILD_NORMAL));
    }
    if (made_folder) RemoveDirectoryA(folder.c_str());
  }
  return FillOwnList(app, icons, archives);
}

void LoadSortArrows(const AppContext& app, IconSet& icons) {
  const std::string folder = IconScratchFolder(app);
  const uint32_t face = GetSysColor(COLOR_BTNFACE);
  icons.sort_up = IndexIconFile(ColourSortArrow(SortArrowTemplate(true), face),
                                JoinPath(folder, "sup.ico"));
  icons.sort_down = IndexIconFile(ColourSortArrow(SortArrowTemplate(false), face),
                                  JoinPath(folder, "sdw.ico"));
}

}  // namespace qm
