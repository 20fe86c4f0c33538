/*
 * Turns a folder tree into a menu plan: nested items, groups, refused shortcuts and a flat list of
 * command numbers. PlanFavoriteMenu starts a Planner on the top folder; each Folder call
 * classifies the listing, sorts it with OrderEntries and emits the items, calling itself for
 * submenus. The running number, the stack of open folders and the plan are shared by the whole
 * recursion, so numbers follow the sorted order depth first. The free functions after the Planner
 * hold the sorting, prefix and path rules, and FavoriteOpensInNewTab stands apart from the
 * planning.
 */
#include "commands/portable/favorite_menu.h"

#include <map>
#include <utility>

#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {
namespace {

constexpr std::string_view kMnemonicChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The letters of the fixed items at the top of each menu.
constexpr std::string_view kFavoritesFixedLetters = "AGO";
constexpr std::string_view kTemplatesFixedLetters = "FLOS";
// Above every 32-bit key: the start-up group always comes last.
constexpr uint64_t kLastKey = 0x100000000ull;
// Deeper than any path of 520 characters can go; stops a shortcut chain that never ends.
constexpr int kMaxDepth = 128;
constexpr uint32_t kFlagOpenInCurrentTabBit = 0x4;

// Only ASCII letters can match the ASCII name, so the single-byte lowering is exact here.
bool SameAscii(std::string_view a, std::string_view b) { return SameText(kSingleByte, a, b) == 0; }

// A menu takes a single "&" as the mark of a mnemonic, so a name such as "R&D" has to become
// "R&&D" to show as it is spelt.
std::string Doubled(const CodePage& cp, std::string_view text) {
  std::string out(text);
  ReplaceCharByText(cp, out, '&', "&&");
  return out;
}

// Classify picks the role, and Folder's switch turns it into a submenu, a group or a plain
// command.
enum class Role : uint8_t { kSubmenu, kLinkedSubmenu, kGroup, kStartupGroup, kFile };

// One listed entry after classification. menu_folder is set only for the two submenu roles; link
// keeps its defaults (not readable) when no shortcut was read, as for ".url" files.
struct Classified {
  MenuFolderEntry entry;  // is_folder: orders as a folder
  Role role = Role::kFile;
  std::string path;         // the entry itself
  std::string menu_folder;  // the folder a submenu lists
  ShortcutInfo link;
};

class Planner {
 public:
  Planner(const CodePage& cp, const FavoriteMenuInput& in, const MenuFolderSource& source,
          FavoriteMenuPlan& plan)
      : cp_(cp), in_(in), source_(source), plan_(plan),
        next_(in.kind == MenuKind::kFavorites ? kFavoriteCommandBase : kTemplateCommandBase) {}

  // Appends the items of one folder to `out`. At the depth limit, or for a folder that is already
  // open, it returns without adding anything, so the submenu item that led here stays in the menu
  // with no children.
  void Folder(const std::string& folder, bool top, int depth, std::vector<FavoriteItem>& out) {
    if (depth > kMaxDepth) return;
    if (OnStack(folder)) return;
    std::string lowered = Lowered(cp_, folder);
    TrimTrailingBackslashes(cp_, lowered);
    // Pushed before Classify runs, so that a template shortcut to this very folder is already
    // found on the stack and dropped.
    stack_.push_back(lowered);
    std::vector<Classified> list = Classify(folder, top);
    std::vector<MenuFolderEntry> keys;
    keys.reserve(list.size());
    for (const Classified& c : list) keys.push_back(c.entry);
    const bool by_time = (in_.flag4 & kFlag4CreationOrder) != 0;
    const bool favorites = in_.kind == MenuKind::kFavorites;
    MnemonicCounter mnemonic(in_.kind, top);
    // The indexes returned refer to `keys`, which was filled in the order of `list`, so they
    // select the matching Classified as well.
    for (size_t index : OrderEntries(keys, by_time, favorites && top)) {
      Classified& c = list[index];
      // The start-up group gets no item in this menu, so it must not use up a mnemonic.
      const std::string prefix = c.role == Role::kStartupGroup ? std::string() : mnemonic.Next();
      switch (c.role) {
        case Role::kSubmenu:
        case Role::kLinkedSubmenu: {
          FavoriteItem item;
          item.kind = FavoriteItemKind::kSubmenu;
          // A template shortcut to a folder shows as that folder, by its own name.
          item.text = prefix + Doubled(cp_, c.role == Role::kSubmenu
                                                ? c.entry.name
                                                : NameWithoutExtension(cp_, c.entry.name));
          item.path = c.path;
          item.picture = c.role == Role::kSubmenu ? FavoritePicture::kFolder : FavoritePicture::kFolderShortcut;
          // The children are built into the local item, which is moved into `out` afterwards.
          // Their command numbers are therefore taken before those of the entries that follow this
          // submenu.
          Folder(c.menu_folder, false, depth + 1, item.children);
          out.push_back(std::move(item));
          break;
        }
        case Role::kGroup:
        case Role::kStartupGroup: Group(c, prefix, out); break;
        case Role::kFile: File(c, prefix, out); break;
      }
    }
    stack_.pop_back();
  }

 private:
  // Decides what each listed entry becomes and drops those that get no item. It runs over the
  // whole listing before sorting, so plan_.refused follows the listing's order within a folder,
  // not the menu's.
  std::vector<Classified> Classify(const std::string& folder, bool top) {
    const bool favorites = in_.kind == MenuKind::kFavorites;
    std::vector<Classified> list;
    for (MenuFolderEntry& listed : source_.List(folder)) {
      if (listed.name.empty() || listed.name == "." || listed.name == "..") continue;
      Classified c{std::move(listed)};
      MenuFolderEntry& e = c.entry;
      c.path = JoinPath(folder, e.name);
      if (e.is_folder) {
        if (HasExtension(cp_, e.name, "grp")) {
          // In the template menu a group folder is a template of its own, chosen as an item.
          c.role = !favorites ? Role::kFile
                   : (top && SameAscii(e.name, kStartupGroupName)) ? Role::kStartupGroup
                                                                   : Role::kGroup;
        } else {
          c.role = Role::kSubmenu;
          c.menu_folder = c.path;
        }
      } else {
        if (favorites) {
          // The favourites menu lists shortcuts and folders only; other files are left out. The
          // template menu keeps ordinary files as items.
          if (!source_.IsShortcut(c.path)) continue;
          if (!HasExtension(cp_, e.name, "url")) c.link = source_.ReadShortcut(c.path);
        } else if (source_.IsShortcut(c.path) && !HasExtension(cp_, e.name, "url")) {
          c.link = source_.ReadShortcut(c.path);
          if (c.link.readable && c.link.target_is_folder) {
            // Tested before the target's extension, so a shortcut to a ".grp" folder inside the
            // settings folder is refused too.
            if (!in_.settings_folder.empty() &&
                PathIsInside(cp_, c.link.target, in_.settings_folder)) {
              plan_.refused.push_back(c.path);
              continue;
            }
            // A shortcut to a ".grp" folder keeps the role kFile and becomes one command, just as
            // a group folder itself does in the template menu.
            if (!HasExtension(cp_, c.link.target, "grp")) {
              if (OnStack(c.link.target)) continue;  // a shortcut back into a listed folder
              c.role = Role::kLinkedSubmenu;
              c.menu_folder = c.link.target;
              e.is_folder = true;  // orders among the folders
            }
          }
        }
      }
      list.push_back(std::move(c));
    }
    return list;
  }

  // Compares lowered text without trailing backslashes, so "C:\Fav\" matches "c:\fav". Only
  // folders still being listed are on the stack: the same folder may appear in two separate
  // branches, but not inside itself.
  bool OnStack(const std::string& folder) const {
    std::string lowered = Lowered(cp_, folder);
    TrimTrailingBackslashes(cp_, lowered);
    for (const std::string& open : stack_) {
      if (open == lowered) return true;
    }
    return false;
  }

  // Hands out `count` consecutive numbers, records an entry for each and returns the first. As
  // nothing else adds entries, number base + n is found at entries[n - 1]. A group met first among
  // the favourites takes 20001 to 20004, and the next item gets 20005.
  uint32_t Take(uint32_t count, const std::string& path, FavoriteEntry::Role role) {
    const uint32_t first = next_ + 1;
    for (uint32_t i = 0; i < count; ++i) {
      FavoriteEntry entry;
      entry.command = ++next_;
      entry.path = path;
      entry.role = role;
      plan_.entries.push_back(std::move(entry));
    }
    return first;
  }

  // Records the group for the group menu and, unless it is the start-up group, adds an item that
  // carries the group's own number.
  void Group(const Classified& c, const std::string& prefix, std::vector<FavoriteItem>& out) {
    const bool startup = c.role == Role::kStartupGroup;
    std::string name = c.entry.name;
    // Cutting four bytes relies on Classify giving the group roles only to names with the
    // extension "grp"; a shorter name would make the size wrap round.
    name.resize(name.size() - 4);  // ".grp"
    FavoriteGroup group;
    group.first = Take(kGroupNumbers, c.path, FavoriteEntry::kGroup);
    group.caption = startup ? in_.startup_caption : Doubled(cp_, name);
    group.path = c.path;
    group.startup = startup;
    plan_.groups.push_back(group);
    // The start-up group has its four numbers and its place in plan_.groups by now, but no item in
    // the main list.
    if (startup) return;
    FavoriteItem item;
    item.kind = FavoriteItemKind::kGroup;
    item.text = prefix + Doubled(cp_, name);
    item.command = group.first;
    item.path = c.path;
    item.picture = FavoritePicture::kFolder;
    out.push_back(std::move(item));
  }

  // Adds one command item and picks its picture and shown name. The tests run from the most
  // specific case down, and a file that meets none keeps the picture kNone.
  void File(const Classified& c, const std::string& prefix, std::vector<FavoriteItem>& out) {
    FavoriteItem item;
    item.kind = FavoriteItemKind::kCommand;
    item.command = Take(1, c.path, FavoriteEntry::kItem);
    item.path = c.path;
    std::string shown = NameWithoutExtension(cp_, c.entry.name);
    // Only a group folder in the template menu gets here as a folder; it shows its full name,
    // ".grp" included.
    if (c.entry.is_folder) {
      shown = c.entry.name;
      item.picture = FavoritePicture::kFolder;
    } else if (HasExtension(cp_, c.entry.name, "url")) {
      item.picture = FavoritePicture::kInternetShortcut;
    } else if (c.link.readable && (c.link.target_is_folder || c.link.target_is_network)) {
      item.picture = c.link.target_is_network ? FavoritePicture::kNetworkFolder
                                              : FavoritePicture::kFolderShortcut;
      // A favourite that leads to a folder shows the target path unless the option asks for the
      // shortcut's name; templates keep the name.
      if (in_.kind == MenuKind::kFavorites && !(in_.flag2 & kFlag2ShortcutNames))
        shown = c.link.target;
    } else if (in_.kind == MenuKind::kFavorites || source_.IsShortcut(c.path)) {
      item.picture = FavoritePicture::kShortcutFile;
    }
    item.text = prefix + Doubled(cp_, shown);
    out.push_back(std::move(item));
  }

  const CodePage& cp_;
  const FavoriteMenuInput& in_;
  const MenuFolderSource& source_;
  FavoriteMenuPlan& plan_;
  // The last number handed out. It starts at the base itself, so the first favourite is 20001 and
  // the first template 10001.
  uint32_t next_;
  std::vector<std::string> stack_;
};

}  // namespace

// A folder "ab" gives 0x6162 and a file "abcd.lnk" 0x61626364. A file's first byte lands in the
// top eight bits, so in name order folders come before files. Case counts: "B" (0x42) sorts before
// "a" (0x61).
uint32_t NameSortKey(std::string_view name, bool is_folder) {
  const size_t width = is_folder ? 2 : 4;
  uint32_t key = 0;
  for (size_t i = 0; i < width; ++i) {
    key <<= 8;
    if (i < name.size()) key |= static_cast<unsigned char>(name[i]);
  }
  return key;
}

// A missing byte counts as 0, so a name sorts after its own beginning, and the loop ends at the
// first 0 both sides share.
int CompareSignedBytes(std::string_view a, std::string_view b) {
  for (size_t i = 0;; ++i) {
    const int x = i < a.size() ? static_cast<signed char>(a[i]) : 0;
    const int y = i < b.size() ? static_cast<signed char>(b[i]) : 0;
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

std::vector<size_t> OrderEntries(const std::vector<MenuFolderEntry>& entries, bool by_creation_time,
                                 bool startup_last) {
  std::map<uint64_t, size_t> slots;
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuFolderEntry& e = entries[i];
    uint64_t key = 0;
    if (startup_last && e.is_folder && SameAscii(e.name, kStartupGroupName)) key = kLastKey;
    else key = by_creation_time ? e.created_dos : NameSortKey(e.name, e.is_folder);
    // `moving` is the entry still looking for a slot, which may change on the way. With "abcd2"
    // stored at 0x61626364, a new "abcd1" takes that key and "abcd2" moves on to 0x61626365, where
    // it is compared again if that key is taken.
    size_t moving = i;
    for (;;) {
      auto [slot, inserted] = slots.try_emplace(key, moving);
      if (inserted) break;
      // The smaller name keeps the key; the other tries the next one up.
      if (CompareSignedBytes(entries[moving].name, entries[slot->second].name) < 0)
        std::swap(moving, slot->second);
      ++key;
    }
  }
  std::vector<size_t> order;
  order.reserve(slots.size());
  for (const auto& [key, index] : slots) order.push_back(index);
  return order;
}

MnemonicCounter::MnemonicCounter(MenuKind kind, bool top_level)
    : skipped_(!top_level ? std::string_view("")
               : kind == MenuKind::kFavorites ? kFavoritesFixedLetters
                                              : kTemplatesFixedLetters) {}

// In the top favourites menu the prefix after " &9 " is " &B ", because A belongs to a fixed item.
// Running out of characters is no error: later entries just get no mnemonic.
std::string MnemonicCounter::Next() {
  while (position_ < static_cast<int>(kMnemonicChars.size())) {
    const char c = kMnemonicChars[static_cast<size_t>(position_++)];
    if (skipped_.find(c) != std::string_view::npos) continue;
    return std::string(" &") + c + ' ';
  }
  return {};
}

std::string NameWithoutExtension(const CodePage& cp, std::string_view name) {
  std::string text(name);
  StripExtension(cp, text);
  return text;
}

bool HasExtension(const CodePage& cp, std::string_view name, std::string_view extension) {
  return SameText(cp, ExtensionPart(cp, name), extension) == 0;
}

// A matching beginning is not enough: "C:\Fav2" starts with "C:\Fav" but is not inside it, while
// "C:\Fav\x" is. An empty folder contains nothing.
bool PathIsInside(const CodePage& cp, std::string_view path, std::string_view folder) {
  std::string f(folder);
  TrimTrailingBackslashes(cp, f);
  std::string p(path);
  TrimTrailingBackslashes(cp, p);
  if (f.empty() || p.size() < f.size()) return false;
  if (SameText(cp, std::string_view(p).substr(0, f.size()), f) != 0) return false;
  if (p.size() == f.size()) return true;
  // The folder's text must end on a character boundary followed by a backslash.
  size_t i = 0;
  while (i < f.size()) i += CharLength(cp, p.data(), p.size(), i);
  return i == f.size() && (p[i] == '\\' || f.back() == '\\');
}

// Each condition turns the result round, so two of them cancel out: with Flag 0x4 clear, the
// other-way option and Ctrl together give a new tab again.
bool FavoriteOpensInNewTab(uint32_t flag, uint32_t flag2, bool ctrl_down, bool left_button_down,
                           bool menu_for_a_tab) {
  if (menu_for_a_tab) return false;
  bool new_tab = (flag & kFlagOpenInCurrentTabBit) == 0;
  if (flag2 & kFlag2FavoritesOtherWay) new_tab = !new_tab;
  if (ctrl_down && !left_button_down) new_tab = !new_tab;
  return new_tab;
}

// The Planner writes into `plan` through a reference, so the plan has to outlive it and is
// complete once the top Folder call returns.
FavoriteMenuPlan PlanFavoriteMenu(const CodePage& cp, const FavoriteMenuInput& input, const MenuFolderSource& source) {
  FavoriteMenuPlan plan;
  Planner planner(cp, input, source, plan);
  planner.Folder(input.folder, true, 0, plan.items);
  return plan;
}

}  // namespace qm
