#pragma once
// The favourites and template menus planned from their folders: the order of the entries, their
// mnemonic prefixes, item texts and command numbers, the groups with their three fixed items.
// The folder contents come through MenuFolderSource, so the plan is made without the file system.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/code_page.h"

namespace qm {

enum class MenuKind : uint8_t { kFavorites, kTemplates };

inline constexpr uint32_t kFavoriteCommandBase = 20000;
inline constexpr uint32_t kTemplateCommandBase = 10000;
// A group's own number, then "add the current folder", "add all open folders", "open the group
// folder".
inline constexpr uint32_t kGroupNumbers = 4;
enum GroupOffset : uint32_t { kGroupOpen = 0, kGroupAddCurrent = 1, kGroupAddAll = 2,
                              kGroupOpenFolder = 3 };

inline constexpr const char* kStartupGroupName = "_startup.grp";
inline constexpr const char* kGroupExtension = ".grp";

inline constexpr uint32_t kFlag2ShortcutNames = 0x400;         // folder shortcuts by their name
inline constexpr uint32_t kFlag2FavoritesOtherWay = 0x20000000;  // favourites open the other way
inline constexpr uint32_t kFlag4CreationOrder = 0x8000;        // "order by name" is off
inline constexpr uint32_t kFlagReplaceTabsForGroup = 0x800000;
inline constexpr uint32_t kFlag3NoDuplicateTabs = 0x40000000;

// One file or folder as the folder listing gives it.
struct MenuFolderEntry {
  std::string name;
  bool is_folder = false;
  uint32_t created_dos = 0;  // creation time: DOS date in the upper 16 bits, time in the lower
};

// What the plan needs to know about a shortcut file.
struct ShortcutInfo {
  bool readable = false;   // a shell link whose target could be read
  std::string target;      // the target path
  bool target_is_folder = false;
  bool target_is_network = false;  // a UNC path (never probed: the server may not answer)
};

class MenuFolderSource {
 public:
  virtual ~MenuFolderSource() = default;
  // The entries of the folder without "." and "..", in the listing's order.
  virtual std::vector<MenuFolderEntry> List(const std::string& folder) const = 0;
  // Whether a file is a shortcut (a ".lnk" file, or one the shell reports as a link).
  virtual bool IsShortcut(const std::string& path) const = 0;
  virtual ShortcutInfo ReadShortcut(const std::string& path) const = 0;
};

// The small picture of an item.
enum class FavoritePicture : uint8_t { kNone, kFolder, kFolderShortcut, kShortcutFile,
                                   kInternetShortcut, kNetworkFolder };

enum class FavoriteItemKind : uint8_t { kCommand, kSubmenu, kGroup };

struct FavoriteItem {
  FavoriteItemKind kind = FavoriteItemKind::kCommand;
  std::string text;         // prefix and display name, "&" doubled
  uint32_t command = 0;     // kCommand and kGroup (the group's own number)
  std::string path;         // the file or folder the item stands for
  FavoritePicture picture = FavoritePicture::kNone;
  std::vector<FavoriteItem> children;  // kSubmenu
};

// A group's submenu under "お気に入りグループ(&G)".
struct FavoriteGroup {
  std::string caption;  // the group name ("&" doubled), or the start-up group's caption
  uint32_t first = 0;   // the group's own number; its items are first + 1 to first + 3
  std::string path;     // the ".grp" folder
  bool startup = false;
};

// One command number of the built menu and what it stands for.
struct FavoriteEntry {
  uint32_t command = 0;
  std::string path;
  enum Role : uint8_t { kItem, kGroup } role = kItem;
};

struct FavoriteMenuPlan {
  std::vector<FavoriteItem> items;      // the top level, in order
  std::vector<FavoriteGroup> groups;    // in the order they were met
  std::vector<FavoriteEntry> entries;   // every number handed out, ascending
  // Template shortcuts that lead into the settings folder: refused, not listed.
  std::vector<std::string> refused;
};

struct FavoriteMenuInput {
  MenuKind kind = MenuKind::kFavorites;
  std::string folder;           // the Favorites or Templates folder
  std::string settings_folder;  // template shortcuts into it are refused
  uint32_t flag2 = 0, flag4 = 0;
  std::string startup_caption;  // the start-up group in the group menu
};

FavoriteMenuPlan PlanFavoriteMenu(const CodePage& cp, const FavoriteMenuInput& input, const MenuFolderSource& source);

// Whether a favourite folder opens in a new tab: the new-tab option (Flag 0x4 clear), turned
// round by Flag2 0x20000000 and again by Ctrl held without the left button; the menu shown for
// one tab (or inside the item menu) opens in the current tab.
bool FavoriteOpensInNewTab(uint32_t flag, uint32_t flag2, bool ctrl_down, bool left_button_down,
                           bool menu_for_a_tab);

// --- the rules the plan is made of ---

// The unsigned sort key of an entry from its first bytes: a folder's first two bytes, a file's
// first four, read big-endian (missing bytes are 0).
uint32_t NameSortKey(std::string_view name, bool is_folder);
// strcmp with each byte taken as a signed value: bytes from 80 hexadecimal up sort first.
int CompareSignedBytes(std::string_view a, std::string_view b);
// The order of the entries: ascending keys, a taken key passed up to the larger name. With
// `startup_last` the start-up group comes after everything.
std::vector<size_t> OrderEntries(const std::vector<MenuFolderEntry>& entries, bool by_creation_time,
                                 bool startup_last);

// The mnemonic prefixes " &0 " to " &Z " in turn; a skipped letter uses up its place; after Z
// the prefix is empty.
class MnemonicCounter {
 public:
  MnemonicCounter(MenuKind kind, bool top_level);
  std::string Next();

 private:
  std::string_view skipped_;
  int position_ = 0;
};

// The name of a file without its extension.
std::string NameWithoutExtension(const CodePage& cp, std::string_view name);
// True when the name's extension is `extension` (given without its dot), in any case.
bool HasExtension(const CodePage& cp, std::string_view name, std::string_view extension);
// True when `path` is `folder` or lies below it (compared without regard to case).
bool PathIsInside(const CodePage& cp, std::string_view path, std::string_view folder);

}  // namespace qm
