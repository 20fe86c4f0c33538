#pragma once
// The item context menu without windows: which of the program's items and sub-menus go into the
// shell's menu of the items (and where), which kind of menu a selection asks for, and the search
// that climbs to the parent folders until the shell takes one.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/portable/folder_arguments.h"
#include "folderview/portable/code_page.h"

namespace qm {

// MenuFlag: a set bit leaves the item out of the context menu.
enum MenuFlagBit : uint32_t {
  kMenuNoView = 1u << 0,
  kMenuNoTab = 1u << 1,
  kMenuNoFavorites = 1u << 2,
  kMenuNoTools = 1u << 3,
  kMenuNoClipboard = 1u << 4,
  kMenuNoNew = 1u << 5,
  kMenuNoRename = 1u << 6,
  kMenuNoAttributes = 1u << 7,
  kMenuNoDates = 1u << 8,
  kMenuNoNameConversion = 1u << 9,
  kMenuNoExport = 1u << 10,
  kMenuNoCopyToFolder = 1u << 11,
  kMenuNoMoveToFolder = 1u << 12,
  kMenuNoArchive = 1u << 13,
  kMenuNoOtherWay = 1u << 17,
  kMenuNoFileProperties = 1u << 18,
  kMenuArchiveShellMenu = 1u << 19,  // archive items get the shell menu for every command
  kMenuNoCopyToSub = 1u << 20,
  kMenuNoMoveToSub = 1u << 21,
};

// The shell's items the program knows (menu identifiers: the shell's offset plus 1).
inline constexpr uint32_t kShellFirstId = 1;
inline constexpr uint32_t kShellLastId = 0x7FFF;
inline constexpr int kShellCreateShortcut = 17;
inline constexpr int kShellDelete = 18;
inline constexpr int kShellProperties = 20;
inline constexpr int kShellCut = 25;
inline constexpr int kShellCopy = 26;
inline constexpr int kShellPaste = 27;
inline constexpr int kShellDriveCommand = 38;
inline constexpr int kShellFind = 94;

// Menu kinds: the folder itself, folders only, a selection with files.
inline constexpr int kMenuFolder = 1;
inline constexpr int kMenuFolders = 2;
inline constexpr int kMenuFiles = 3;

// Where an added item goes. kTop and kSecond are positions 0 and 1; kFirstBlank the first item
// of the shell's menu without text (its first separator, or the end); the others go right before
// the shell's item of that number (at the end when the shell has none).
enum class MenuAnchor : uint8_t { kTop, kSecond, kFirstBlank, kBeforeShortcut, kBeforeProperties,
                                  kBeforeCut };

enum class ProgramSubmenu : uint8_t { kNone, kView, kTab, kFavorites, kTools, kClipboard, kNew,
                                      kNameConversion, kArchive };

// One added item: a command (its caption from the program's menus), a sub-menu, or a separator
// (command 0 and no sub-menu).
struct PlannedItem {
  MenuAnchor anchor;
  uint32_t command = 0;
  ProgramSubmenu submenu = ProgramSubmenu::kNone;
  bool is_default = false;  // becomes the menu's default item
  bool operator==(const PlannedItem&) const = default;
};

struct MenuPlanInput {
  int kind = kMenuFolder;
  uint32_t menu_flag = 0;
  uint32_t flag = 0;   // bits 4 and 5: how files open
  uint32_t flag2 = 0;  // bits 11 to 16: the archive formats in use
  int item_count = 0;  // the items the menu is for
  int archives = 0;    // browsable archives among them
  bool split_two_tabs = false;   // two panes and at least two tabs
  bool clipboard_files = false;  // the clipboard holds a file list
};

// The program's items in the order they are put in: items with the same anchor follow each
// other in the menu in this order.
std::vector<PlannedItem> PlanProgramItems(const MenuPlanInput& in);

// The kind a selection asks for: folders only (2), unless an item is neither a folder nor a
// shortcut to one (3); browsable archives are counted.
struct SelectionKind {
  int kind = kMenuFolders;
  int archives = 0;
};
SelectionKind KindOfSelection(const CodePage& cp, std::span<const std::string> paths,
                              const PathQueries& fs);

// Tries `find` on the folder, then on each parent up to the root, until it is taken. False when
// no level took it.
bool FindUpToRoot(const CodePage& cp, const std::string& folder,
                  const std::function<bool(const std::string&)>& find);

}  // namespace qm
