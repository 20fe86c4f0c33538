/*
 * Turns a selection and the option words into an ordered list of menu insertions, without touching
 * a menu. KindOfSelection yields the kind and archive count that PlanProgramItems reads from its
 * input. The order of the appends matters, because entries sharing an anchor keep that order in
 * the menu. FindUpToRoot stands apart and only climbs the path, leaving the test at each level to
 * its callback.
 */
#include "core/portable/shell_menu_plan.h"

#include <algorithm>

#include "commands/command_ids.h"
#include "folderview/portable/path_parts.h"

namespace qm {
namespace {

constexpr uint32_t kFlagOwnAssociationOff = 0x10 | 0x20;  // standard only, or ask each time
constexpr uint32_t kFlag2ArchiveFormats = 0x1F800;        // bits 11 to 16

// Appends the items whose MenuFlag bit is clear, then a separator when any of them went in.
struct GroupBuilder {
  // A reference to the shared plan, so builders used one after another append to the same list.
  std::vector<PlannedItem>& out;
  MenuAnchor anchor;
  uint32_t menu_flag;
  bool added = false;

  void Command(uint32_t bit, uint32_t command) {
    if (menu_flag & bit) return;
    out.push_back({anchor, command});
    added = true;
  }
  void Submenu(uint32_t bit, ProgramSubmenu submenu) {
    if (menu_flag & bit) return;
    out.push_back({anchor, 0, submenu});
    added = true;
  }
  void Separator() {
    if (added) out.push_back({anchor});
    // Cleared so that one builder can serve several groups, and a group with all its items
    // switched off leaves no stray separator.
    added = false;
  }
};

}  // namespace

std::vector<PlannedItem> PlanProgramItems(const MenuPlanInput& in) {
  std::vector<PlannedItem> out;
  const uint32_t mf = in.menu_flag;
  if (in.kind == kMenuFolders || in.kind == kMenuFiles) {
    // Either bit is enough to drop the entry: flag 0x10 gives a non-zero mask result, and the menu
    // then gets no default item from here.
    if (in.kind == kMenuFiles && !(in.flag & kFlagOwnAssociationOff))
      out.push_back({MenuAnchor::kTop, CMD_OPEN_IN_QM, ProgramSubmenu::kNone, true});
    // Plain files have no other way to open, so a selection of kind 3 needs at least one browsable
    // archive.
    if (!(mf & kMenuNoOtherWay) && (in.kind == kMenuFolders || in.archives > 0))
      out.push_back({MenuAnchor::kSecond, CMD_OPEN_OTHER_WAY});
    GroupBuilder names{out, MenuAnchor::kBeforeProperties, mf};
    names.Command(kMenuNoRename, CMD_RENAME);
    names.Command(kMenuNoAttributes, CMD_CHANGE_ATTRIBUTES);
    names.Command(kMenuNoDates, CMD_CHANGE_DATES);
    names.Separator();
    GroupBuilder transfer{out, MenuAnchor::kBeforeCut, mf};
    transfer.Command(kMenuNoCopyToFolder, CMD_COPY_TO_FOLDER);
    transfer.Command(kMenuNoMoveToFolder, CMD_MOVE_TO_FOLDER);
    transfer.Separator();
    if (in.split_two_tabs) {
      transfer.Command(kMenuNoCopyToSub, CMD_COPY_TO_SUB_PANE);
      transfer.Command(kMenuNoMoveToSub, CMD_MOVE_TO_SUB_PANE);
      transfer.Separator();
    }
  } else {
    // Put in one after the other at the same place, so they read in the opposite order, after a
    // separator that parts them from the shell's first items.
    GroupBuilder own{out, MenuAnchor::kFirstBlank, mf};
    // An index rather than an iterator, since the appends below may reallocate the vector.
    const size_t first = out.size();
    own.Submenu(kMenuNoTools, ProgramSubmenu::kTools);
    own.Submenu(kMenuNoFavorites, ProgramSubmenu::kFavorites);
    own.Submenu(kMenuNoTab, ProgramSubmenu::kTab);
    own.Submenu(kMenuNoView, ProgramSubmenu::kView);
    own.Separator();
    // With no bits set, Tools, Favorites, Tab, View, separator becomes separator, View, Tab,
    // Favorites, Tools. The separator has to be added before this step to end up in front.
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    if (in.clipboard_files) {
      out.push_back({MenuAnchor::kBeforeShortcut, CMD_PASTE_SHORTCUT});
      out.push_back({MenuAnchor::kBeforeShortcut});
    }
    if (!(mf & kMenuNoNew)) out.push_back({MenuAnchor::kBeforeShortcut, 0, ProgramSubmenu::kNew});
    if (!(mf & kMenuNoAttributes)) {
      out.push_back({MenuAnchor::kBeforeProperties, CMD_CHANGE_ATTRIBUTES});
      out.push_back({MenuAnchor::kBeforeProperties});
    }
  }
  // One archive format in use is enough, and this applies to all menu kinds.
  if (!(mf & kMenuNoArchive) && (in.flag2 & kFlag2ArchiveFormats))
    out.push_back({MenuAnchor::kBeforeShortcut, 0, ProgramSubmenu::kArchive});
  GroupBuilder texts{out, MenuAnchor::kBeforeProperties, mf};
  texts.Submenu(kMenuNoClipboard, ProgramSubmenu::kClipboard);
  texts.Submenu(kMenuNoNameConversion, ProgramSubmenu::kNameConversion);
  texts.Command(kMenuNoExport, CMD_EXPORT_FILE_LIST);
  texts.Separator();
  // Added after the separator of the text group, so it stands directly above the shell's
  // properties item.
  if (in.item_count > 1 && !(mf & kMenuNoFileProperties))
    out.push_back({MenuAnchor::kBeforeProperties, CMD_FILE_PROPERTIES});
  return out;
}

SelectionKind KindOfSelection(const CodePage& cp, std::span<const std::string> paths,
                              const PathQueries& fs) {
  SelectionKind result;
  for (const std::string& path : paths) {
    // Counted before the skip below, so archives still count once the kind is settled as files.
    if (fs.IsArchive(path)) ++result.archives;
    // One file decides the kind for good; later paths then cost no folder or shortcut lookup.
    if (result.kind == kMenuFiles || fs.IsFolder(path)) continue;
    // Only shortcut files are read for their target.
    if (ExecutableClass(cp, path) == 4) {
      const std::string target = fs.ShortcutTarget(path);
      // A shortcut with an empty target, or one that leads to a file, falls through and makes the
      // selection kind 3.
      if (!target.empty() && fs.IsFolder(target)) continue;
    }
    result.kind = kMenuFiles;
  }
  return result;
}

// An empty folder returns false without calling the callback.
bool FindUpToRoot(const CodePage& cp, const std::string& folder,
                  const std::function<bool(const std::string&)>& find) {
  const size_t root_length = RootOf(cp, folder).size();
  std::string path = folder;
  while (!path.empty()) {
    if (find(path)) return true;
    const std::string before = path;
    TrimTrailingBackslashes(cp, path);
    ParentInPlace(cp, path);
    // A root may be its own parent, and without the equality test the loop would never end there.
    // The length test stops the climb before anything shorter than the root is tried.
    if (path == before || path.size() < root_length) return false;
  }
  return false;
}

}  // namespace qm
