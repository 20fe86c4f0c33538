/*
 * Fills the favorites and templates menus from two folders below the settings folder and carries
 * out the favorites commands. Before a menu is shown, a change watch and a built flag decide
 * whether it is made again; a rebuild plans the items from disk, replaces the old ones and stores
 * the matching entry list. A chosen command number is then turned into an index into that list, so
 * menu and list have to be replaced together. Groups are folders of shortcuts, opened as a set of
 * tabs and created through a dialog. The watches, flags, lists and pictures live in
 * app.favorite_menus.
 */
#include "commands/favorites.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "commands/portable/favorite_menu.h"
#include "core/app_context.h"
#include "core/portable/instance_rules.h"
#include "fileops/shortcut_link.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/settings_store.h"
#include "shell/open_items.h"
#include "tabs/navigate.h"
#include "tabs/portable/navigation.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

// Location arguments for the error boxes: the same folder-creation message is raised with
// different ones at start, at a rebuild and for groups.
constexpr int kLocFoldersAtStart = 105;
constexpr int kLocFoldersAtRebuild = 106;
constexpr int kLocTemplateRefused = 107;
constexpr int kLocGroupFolder = 108;
// Last-write changes are included because a shortcut rewritten in place changes no name.
constexpr DWORD kWatchFilter =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE;

std::string FavoritesFolder(const AppContext& app) {
  return JoinPath(app.settings.settings_folder, "Favorites");
}
std::string TemplatesFolder(const AppContext& app) {
  return JoinPath(app.settings.settings_folder, "Templates");
}
std::string StartupGroupFolder(const AppContext& app) {
  return JoinPath(FavoritesFolder(app), kStartupGroupName);
}

// The high bit tells that the key is down at this moment; the low bit is ignored.
bool ShiftHeld() { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }

// Returns true when the folder exists or could be made. Without a settings folder it fails
// silently; a failed creation is reported with `location`. CreateDirectoryA makes one level, so
// the parent must already exist.
bool EnsureFolder(AppContext& app, const std::string& folder, int location) {
  if (app.settings.settings_folder.empty()) return false;
  if (FolderExists(folder) || CreateDirectoryA(folder.c_str(), nullptr)) return true;
  ErrorBox(app, IDS_FOLDER_CREATE_FAILED, folder, location, GetLastError());
  return false;
}

// Resetting the handle makes a second call harmless and lets StartWatch begin again.
void CloseWatch(HANDLE& watch) {
  if (watch != INVALID_HANDLE_VALUE) FindCloseChangeNotification(watch);
  watch = INVALID_HANDLE_VALUE;
}

// A running watch is kept. If the call fails, the handle stays invalid, so NeedsRebuild asks for a
// rebuild at each showing and the build tries to start the watch again.
void StartWatch(HANDLE& watch, const std::string& folder) {
  if (watch != INVALID_HANDLE_VALUE) return;
  watch = FindFirstChangeNotificationA(folder.c_str(), TRUE, kWatchFilter);
}

// Never built, not watched, or changed since: the menu is made again (the watch re-armed).
bool NeedsRebuild(HANDLE watch, bool built) {
  if (!built || watch == INVALID_HANDLE_VALUE) return true;
  // The zero timeout only polls, so showing a menu never waits here.
  if (WaitForSingleObject(watch, 0) != WAIT_OBJECT_0) return false;
  // Without re-arming, the handle would stay signalled and each later showing would rebuild. Doing
  // it before the folder is read means a change during the build signals again.
  FindNextChangeNotification(watch);
  return true;
}

// The extensions settle the common cases without asking the shell. For other files
// SHGFI_ATTR_SPECIFIED limits the query to the link attribute set in dwAttributes.
bool IsShortcutFile(const CodePage& cp, const std::string& path) {
  if (HasExtension(cp, path, "lnk") || HasExtension(cp, path, "url")) return true;
  SHFILEINFOA info = {};
  info.dwAttributes = SFGAO_LINK;
  return SHGetFileInfoA(path.c_str(), 0, &info, sizeof info,
                        SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED) &&
         (info.dwAttributes & SFGAO_LINK);
}

// The folders as the file system has them.
class DiskFolders : public MenuFolderSource {
 public:
  // Entries come in the order the file system returns them, unsorted; a folder that cannot be read
  // gives an empty list.
  std::vector<MenuFolderEntry> List(const std::string& folder) const override {
    std::vector<MenuFolderEntry> out;
    const std::string pattern = JoinPath(folder, "*.*");
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return out;
    do {
      const std::string name = found.cFileName;
      // These two name the folder itself and its parent, and would lead a walk through subfolders
      // in circles.
      if (name == "." || name == "..") continue;
      MenuFolderEntry e;
      e.name = name;
      e.is_folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      FILETIME local;
      WORD date = 0, time = 0;
      // The date goes into the high word and the time into the low word, so plain number
      // comparison orders by local creation time: date 0x5821 and time 0x6000 give 0x58216000. If
      // a conversion fails, created_dos keeps its initial value.
      if (FileTimeToLocalFileTime(&found.ftCreationTime, &local) &&
          FileTimeToDosDateTime(&local, &date, &time))
        e.created_dos = (static_cast<uint32_t>(date) << 16) | time;
      out.push_back(std::move(e));
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return out;
  }
  bool IsShortcut(const std::string& path) const override {
    return IsShortcutFile(SystemCodePage(), path);
  }
  ShortcutInfo ReadShortcut(const std::string& path) const override {
    ShortcutInfo info;
    info.target = reader_.Target(path);
    // An empty target is the sign that the shortcut could not be resolved.
    info.readable = !info.target.empty();
    info.target_is_network = IsUncPath(info.target);
    // A server that does not answer would hold the menu up: network targets are not probed.
    info.target_is_folder = info.readable && !info.target_is_network && FolderExists(info.target);
    return info;
  }

 private:
  ShortcutReader reader_;
};

// --- the small pictures ---

HBITMAP MakePicture(FavoritePicture kind) {
  // Menu check marks have this size, and SetMenuItemBitmaps puts the picture in their place.
  const int w = GetSystemMetrics(SM_CXMENUCHECK), h = GetSystemMetrics(SM_CYMENUCHECK);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap, and
  // one compatible with it would have no colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  // Either object may have been created without the other, so each is released on its own.
  if (!dc || !bitmap) {
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  const RECT all = {0, 0, w, h};
  FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
  // Coordinates are on a 16 by 16 grid and scaled to the real size: with w = 13, x = 15 becomes 15
  // * 13 / 16 = 12.
  auto box = [&](int l, int t, int r, int b, COLORREF fill) {
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, l * w / 16, t * h / 16, r * w / 16, b * h / 16);
    // The old pen and brush go back first, since a brush must not be deleted while it is selected.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(brush);
  };
  auto arrow = [&] {  // the shortcut mark in the lower left corner
    box(0, 9, 7, 16, RGB(255, 255, 255));
    MoveToEx(dc, 1 * w / 16, 14 * h / 16, nullptr);
    LineTo(dc, 5 * w / 16, 10 * h / 16);
    LineTo(dc, 3 * w / 16, 10 * h / 16);
  };
  // A small tab and a larger body that overlaps its lower edge.
  auto folder = [&](COLORREF fill) {
    box(1, 3, 7, 6, fill);
    box(1, 5, 15, 14, fill);
  };
  switch (kind) {
    case FavoritePicture::kFolder: folder(RGB(240, 200, 80)); break;
    case FavoritePicture::kFolderShortcut: folder(RGB(240, 200, 80)); arrow(); break;
    case FavoritePicture::kShortcutFile: box(3, 1, 13, 15, RGB(255, 255, 255)); arrow(); break;
    case FavoritePicture::kInternetShortcut: {
      HBRUSH brush = CreateSolidBrush(RGB(60, 120, 220));
      HGDIOBJ old_brush = SelectObject(dc, brush);
      Ellipse(dc, 1 * w / 16, 1 * h / 16, 15 * w / 16, 15 * h / 16);
      SelectObject(dc, old_brush);
      DeleteObject(brush);
      arrow();
      break;
    }
    case FavoritePicture::kNetworkFolder:
      folder(RGB(240, 200, 80));
      box(6, 13, 10, 16, RGB(60, 160, 60));
      break;
    case FavoritePicture::kNone: break;
  }
  // The bitmap has to leave the DC before it can be used elsewhere. It is returned to the caller,
  // which owns it.
  SelectObject(dc, old_bitmap);
  DeleteDC(dc);
  return bitmap;
}

// Makes each picture on first use and keeps it in the slot numbered by its kind. Menus do not take
// ownership of item bitmaps, so these must outlive the items that show them. A failed creation
// leaves the slot null and is tried again at the next call.
HBITMAP PictureOf(AppContext& app, FavoritePicture kind) {
  const size_t i = static_cast<size_t>(kind);
  if (kind == FavoritePicture::kNone || i >= std::size(app.favorite_menus.pictures))
    return nullptr;
  HBITMAP& slot = app.favorite_menus.pictures[i];
  if (!slot) slot = MakePicture(kind);
  return slot;
}

// --- building ---

// The popup of `menu` (or `menu` itself) that holds the item `id` directly.
HMENU PopupHolding(HMENU menu, UINT id) {
  // Direct items are checked before any submenu is entered. An entry that opens a submenu reports
  // (UINT)-1 as its id and so cannot match a command, and an invalid menu has a count of -1, which
  // skips both loops.
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (GetMenuItemID(menu, i) == id) return menu;
  }
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      if (HMENU found = PopupHolding(sub, id)) return found;
    }
  }
  return nullptr;
}

int PositionOf(HMENU menu, UINT id) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (GetMenuItemID(menu, i) == id) return i;
  }
  return -1;
}

// Takes away everything the previous build put after the fixed item `last_fixed`.
void RemoveBuiltItems(HMENU menu, UINT last_fixed) {
  const int keep = PositionOf(menu, last_fixed);
  // Without the fixed item there is no telling which items were built, so nothing is removed.
  if (keep < 0) return;
  // Going from the end keeps the remaining positions valid. DeleteMenu also destroys the submenus
  // of the items it removes.
  for (int i = GetMenuItemCount(menu) - 1; i > keep; --i) DeleteMenu(menu, i, MF_BYPOSITION);
}

// Adds the planned items at the end of `menu`, filling each submenu by recursion before attaching
// it. Once attached, a submenu belongs to its parent menu and is destroyed with it.
void AppendItems(AppContext& app, HMENU menu, const std::vector<FavoriteItem>& items,
                 bool greyed) {
  for (const FavoriteItem& item : items) {
    if (item.kind == FavoriteItemKind::kSubmenu) {
      HMENU sub = CreatePopupMenu();
      // A submenu that cannot be created is left out together with its children.
      if (!sub) continue;
      AppendItems(app, sub, item.children, greyed);
      AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), item.text.c_str());
    } else {
      // Template items run once the new items can be made from them.
      const UINT state = greyed && item.kind == FavoriteItemKind::kCommand ? MF_GRAYED : 0;
      AppendMenuA(menu, MF_STRING | state, item.command, item.text.c_str());
    }
    if (HBITMAP picture = PictureOf(app, item.picture)) {
      // The item just added is the last one. It is addressed by position because a submenu has no
      // command id to find it by.
      const int pos = GetMenuItemCount(menu) - 1;
      SetMenuItemBitmaps(menu, static_cast<UINT>(pos), MF_BYPOSITION, picture, picture);
    }
  }
}

// Turns the plan's entries into the list that commands are looked up in, keeping their order.
// Entries of a group also get their distance from the group's first command, which OnGroupItem
// uses to choose the action.
std::vector<MenuEntry> EntriesOf(const FavoriteMenuPlan& plan) {
  std::vector<MenuEntry> out;
  out.reserve(plan.entries.size());
  uint32_t group_first = 0;
  for (const FavoriteEntry& e : plan.entries) {
    MenuEntry m;
    m.path = e.path;
    m.command = e.command;
    m.group = e.role == FavoriteEntry::kGroup;
    if (m.group) {
      // A new group starts after an entry that is no group, after the last number of a group, or
      // when the path changes. Entries with one path and commands 700, 701 and 702 thus get
      // offsets 0, 1 and 2.
      if (out.empty() || !out.back().group || out.back().offset == kGroupNumbers - 1 ||
          out.back().path != m.path)
        group_first = m.command;
      m.offset = static_cast<uint8_t>(m.command - group_first);
    }
    out.push_back(std::move(m));
  }
  return out;
}

// Gathers the current settings and has the folder read from disk anew; the menu itself is not
// touched.
FavoriteMenuPlan Plan(AppContext& app, MenuKind kind, const std::string& folder) {
  FavoriteMenuInput in;
  in.kind = kind;
  in.folder = folder;
  in.settings_folder = app.settings.settings_folder;
  in.flag2 = app.settings.flag2;
  in.flag4 = app.settings.flag4;
  in.startup_caption = LoadText(IDS_STARTUP_GROUP_CAPTION);
  return PlanFavoriteMenu(SystemCodePage(), in, DiskFolders());
}

void BuildFavorites(AppContext& app, HMENU favorites) {
  FavoritesState& s = app.favorite_menus;
  const std::string folder = FavoritesFolder(app);
  // On failure the old items, the entry list and the built flag stay as they were.
  if (!EnsureFolder(app, folder, kLocFoldersAtRebuild)) return;
  // The watch starts before the folder is read, so a change made in between is noticed at the next
  // showing.
  StartWatch(s.favorites_watch, folder);
  HMENU groups = PopupHolding(favorites, CMD_FAVORITES_NEW_GROUP);
  // The separator of the previous build also stands after the fixed item and goes with the rest.
  RemoveBuiltItems(favorites, CMD_FAVORITES_OPEN_FOLDER);
  if (groups) RemoveBuiltItems(groups, CMD_FAVORITES_NEW_GROUP);
  const FavoriteMenuPlan plan = Plan(app, MenuKind::kFavorites, folder);
  if (!plan.items.empty()) AppendMenuA(favorites, MF_SEPARATOR, 0, nullptr);
  AppendItems(app, favorites, plan.items, false);
  if (groups) {
    const std::string texts[] = {LoadText(IDS_GROUP_ADD_CURRENT), LoadText(IDS_GROUP_ADD_ALL),
                                 LoadText(IDS_GROUP_OPEN_FOLDER)};
    for (const FavoriteGroup& g : plan.groups) {
      HMENU sub = CreatePopupMenu();
      if (!sub) continue;
      // The items take the numbers after g.first, in the order of `texts`: with g.first 700 they
      // are 701, 702 and 703. This order has to agree with the offsets handled in OnGroupItem.
      for (uint32_t i = 0; i < 3; ++i)
        AppendMenuA(sub, MF_STRING, g.first + 1 + i, texts[i].c_str());
      AppendMenuA(groups, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub),
                  g.caption.c_str());
      if (HBITMAP picture = PictureOf(app, FavoritePicture::kFolder))
        SetMenuItemBitmaps(groups, static_cast<UINT>(GetMenuItemCount(groups) - 1),
                           MF_BYPOSITION, picture, picture);
    }
  }
  // OnFavoritesCommand indexes this list by command number, so it must come from the same plan as
  // the items above.
  s.favorites = EntriesOf(plan);
  s.favorites_built = true;
}

void BuildTemplates(AppContext& app, HMENU templates) {
  FavoritesState& s = app.favorite_menus;
  const std::string folder = TemplatesFolder(app);
  if (!EnsureFolder(app, folder, kLocFoldersAtRebuild)) return;
  StartWatch(s.templates_watch, folder);
  RemoveBuiltItems(templates, CMD_OPEN_TEMPLATES_FOLDER);
  const FavoriteMenuPlan plan = Plan(app, MenuKind::kTemplates, folder);
  if (!plan.items.empty()) AppendMenuA(templates, MF_SEPARATOR, 0, nullptr);
  // Passing true greys the command items, also those within submenus.
  AppendItems(app, templates, plan.items, true);
  s.templates = EntriesOf(plan);
  s.templates_built = true;
  // The refusals are reported last, when menu, list and flag already agree, because a message box
  // runs its own message loop.
  for (const std::string& refused : plan.refused) {
    ErrorBoxDetail(app, FormatText(IDS_TEMPLATE_REFUSED, refused), kLocTemplateRefused,
                   IDS_TEMPLATE_REFUSED_DETAIL);
  }
}

// --- opening ---

bool StartShortcut(AppContext& app, const std::string& path) {
  // Results above 32 mean success, following the ShellExecute convention.
  return ShellRun(app, "open", path, "", "", SW_SHOWNORMAL, false, false) > 32;
}

// The shortcuts of a group folder in its listing order, with their targets (empty when none).
struct Member {
  std::string link, target;
};
// Subfolders and files that are no shortcuts are skipped. Internet shortcuts keep an empty target,
// which makes OpenGroup hand them to the shell; a missing folder gives an empty list.
std::vector<Member> GroupMembers(const std::string& group) {
  std::vector<Member> out;
  const CodePage& cp = SystemCodePage();
  for (const MenuFolderEntry& e : DiskFolders().List(group)) {
    if (e.is_folder) continue;
    Member m;
    m.link = JoinPath(group, e.name);
    if (!IsShortcutFile(cp, m.link)) continue;
    if (!HasExtension(cp, e.name, "url")) m.target = ReadShortcutTarget(m.link);
    out.push_back(std::move(m));
  }
  return out;
}

bool OpenFavorite(AppContext& app, const std::string& link) {
  const std::string target = ReadShortcutTarget(link);
  // Whatever does not lead to an existing folder is left to the shell, such as a shortcut to a
  // program or a document.
  if (target.empty() || !FolderExists(target)) return StartShortcut(app, link);
  // Ctrl and the left mouse button are read as they are now, while the command runs, not as they
  // were when the menu opened.
  const bool new_tab = FavoriteOpensInNewTab(
      app.settings.flag, app.settings.flag2, (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0,
      (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0, app.menus.tab_menu_open);
  return OpenFolder(app, target, new_tab ? kOpenNewTab : kOpenCurrentTab);
}

// Closes the tabs that give way to a group opened with replacement. Returns the id of the tab
// that closes once the group has opened a second one (0: none).
uint32_t MakeRoomForGroup(AppContext& app) {
  TabSet& set = app.tabs.set;
  bool any_locked = false;
  for (size_t i = 0; i < set.count(); ++i) any_locked |= set.at(i).folder_locked();
  // With no locked tab, the current one is kept for the time being so that the set does not run
  // empty. Its id is returned rather than its position, which may shift as tabs open and close.
  if (!any_locked) {
    const int current = set.current_position();
    if (current < 0) return 0;
    const uint32_t keep = set.at(static_cast<size_t>(current)).id;
    if (set.count() > 1) CloseMany(app, MultiClose::kOthers, current);
    return keep;
  }
  // Locked tabs stay, so nothing has to be kept back and the result is 0. Going backwards keeps
  // the lower positions valid, and the check against count() covers a close that removes more than
  // one tab.
  for (int i = static_cast<int>(set.count()) - 1; i >= 0; --i) {
    if (i < static_cast<int>(set.count()) && !set.at(static_cast<size_t>(i)).folder_locked())
      CloseTab(app, i, true);
  }
  return 0;
}

// Opens the members in listing order, folders as tabs and the rest through the shell. A start-up
// group never replaces tabs, whatever the option says.
bool OpenGroup(AppContext& app, const std::string& group, bool startup) {
  const std::vector<Member> members = GroupMembers(group);
  const bool replace = !startup && (app.settings.flag & kFlagReplaceTabsForGroup);
  // This refers to the live settings: the duplicate-tab bit is changed for the loop alone and put
  // back after it. A return added in between would leave the changed option in force.
  uint32_t& flag3 = app.settings.flag3;
  const uint32_t saved_flag3 = flag3;
  if (startup) flag3 |= kFlag3NoDuplicateTabs;
  if (replace) flag3 &= ~kFlag3NoDuplicateTabs;
  uint32_t give_way = replace ? MakeRoomForGroup(app) : 0;
  int opened = 0;
  for (const Member& m : members) {
    if (!m.target.empty() && FolderExists(m.target)) {
      if (OpenFolder(app, m.target, kOpenNewTab)) ++opened;
      // With three folders to open, the kept tab closes right after the second one has opened; if
      // just one opens, it stays. Clearing give_way prevents a second attempt while `opened`
      // remains 2.
      if (give_way && opened == 2) {
        const int pos = app.tabs.set.PositionOfId(give_way);
        if (pos >= 0) CloseTab(app, pos, true);
        give_way = 0;
      }
    } else {
      StartShortcut(app, m.link);
    }
  }
  flag3 = saved_flag3;
  // A group without a folder that opens can leave no tab at all, for instance at start, so one is
  // opened on the current folder or else the instance root.
  if (app.tabs.set.empty()) {
    const std::string fallback =
        !app.current_folder.empty() ? app.current_folder : app.instance_root;
    OpenFolder(app, fallback, kOpenNewTab);
  }
  return true;
}

// Puts a shortcut to `folder` into `place`, creating `place` if needed. An empty `folder`, as
// CurrentFolder gives without a tab, is refused; an empty result from CreateFolderShortcut counts
// as failure.
bool AddFolderTo(AppContext& app, const std::string& folder, const std::string& place) {
  if (folder.empty()) return false;
  if (!EnsureFolder(app, place, kLocGroupFolder)) return false;
  return !CreateFolderShortcut(folder, place).empty();
}

std::string CurrentFolder(const AppContext& app) {
  const Tab* tab = CurrentTab(app.tabs);
  return tab ? tab->path : std::string();
}

bool AddAllTabsTo(AppContext& app, const std::string& place) {
  bool all = true;
  const TabSet& set = app.tabs.set;
  // The &= does not short-circuit, so a tab that fails does not keep the later ones from being
  // added. With no tabs the result is true.
  for (size_t i = 0; i < set.count(); ++i) all &= AddFolderTo(app, set.at(i).path, place);
  return all;
}

bool OnGroupItem(AppContext& app, const MenuEntry& entry) {
  switch (entry.offset) {
    // The start-up group is recognised by its path, ignoring case. Chosen from the menu it is
    // therefore opened as at program start, without replacing tabs.
    case kGroupOpen:
      return OpenGroup(app, entry.path, lstrcmpiA(entry.path.c_str(),
                                                  StartupGroupFolder(app).c_str()) == 0);
    case kGroupAddCurrent: return AddFolderTo(app, CurrentFolder(app), entry.path);
    case kGroupAddAll: return AddAllTabsTo(app, entry.path);
    case kGroupOpenFolder: return OpenFolder(app, entry.path, kOpenNewTab);
    default: return false;
  }
}

// --- the group creation dialog ---

struct GroupDialog {
  AppContext* app = nullptr;
  std::string favorites;
};

// Makes the folder and the missing folders above it, one level at a time from the top.
bool MakeFolderTree(AppContext& app, const std::string& folder) {
  if (FolderExists(folder)) return true;
  std::string parent = folder;
  ParentInPlace(SystemCodePage(), parent);
  // These cases end the recursion: no parent, a parent equal to the folder itself, or a drive
  // root, which cannot be created.
  const bool at_root = parent.empty() || parent == folder || IsDriveLetterRoot(parent);
  if (at_root ? !FolderExists(parent) : !MakeFolderTree(app, parent)) {
    // Only the root case reports here; a failure further up was already reported by the inner
    // call, so the user sees one box.
    if (at_root) ErrorBox(app, IDS_FOLDER_CREATE_FAILED, folder, kLocGroupFolder, GetLastError());
    return false;
  }
  // The folder may have appeared in the meantime, which is as good as having created it.
  if (CreateDirectoryA(folder.c_str(), nullptr) || FolderExists(folder)) return true;
  ErrorBox(app, IDS_FOLDER_CREATE_FAILED, folder, kLocGroupFolder, GetLastError());
  return false;
}

// Text beyond the buffer is cut, and a control that cannot be read gives an empty string.
std::string ItemText(HWND dialog, int id) {
  char text[kMaxPath + 4] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Returns false when the dialog should stay open: the name is empty or the folder could not be
// made. Failures to add tabs do not count, since the group exists by then.
bool CreateGroupFromDialog(HWND dialog, GroupDialog& d) {
  AppContext& app = *d.app;
  const bool startup = IsDlgButtonChecked(dialog, IDC_GROUP_STARTUP) == BST_CHECKED;
  // The fixed name plus kGroupExtension has to equal kStartupGroupName, by which the start-up
  // group is looked up.
  std::string name = startup ? std::string("_startup") : ItemText(dialog, IDC_GROUP_NAME);
  if (name.empty()) {
    MessageBeep(MB_ICONWARNING);
    SetFocus(GetDlgItem(dialog, IDC_GROUP_NAME));
    return false;
  }
  std::string place = d.favorites;
  const std::string below = ItemText(dialog, IDC_GROUP_PLACE);
  // The start-up group sits directly in the favorites folder, so a place typed in is ignored for
  // it.
  if (!startup && !below.empty()) place = JoinPath(place, below);
  const std::string group = JoinPath(place, name + kGroupExtension);
  if (!MakeFolderTree(app, group)) return false;
  // If neither choice is checked, the group stays empty.
  if (IsDlgButtonChecked(dialog, IDC_GROUP_ALL_TABS) == BST_CHECKED) AddAllTabsTo(app, group);
  else if (IsDlgButtonChecked(dialog, IDC_GROUP_CURRENT_TAB) == BST_CHECKED)
    AddFolderTo(app, CurrentFolder(app), group);
  return true;
}

void BrowsePlace(HWND dialog, GroupDialog& d) {
  const CodePage& cp = SystemCodePage();
  std::string start = d.favorites;
  const std::string below = ItemText(dialog, IDC_GROUP_PLACE);
  if (!below.empty()) start = JoinPath(start, below);
  const std::string chosen = BrowseForFolder(dialog, start, IDS_GROUP_BROWSE_TITLE, false);
  // A cancelled choice or a folder outside the favorites leaves the field as it was.
  if (chosen.empty() || !PathIsInside(cp, chosen, d.favorites)) return;
  // The field holds the part below the favorites folder: with favorites C:\S\Favorites, choosing
  // C:\S\Favorites\Jobs\New gives Jobs\New. Choosing the favorites folder itself gives an empty
  // field.
  std::string rest = chosen.size() > d.favorites.size() ? chosen.substr(d.favorites.size()) : "";
  while (!rest.empty() && rest.front() == '\\') rest.erase(0, 1);
  SetDlgItemTextA(dialog, IDC_GROUP_PLACE, rest.c_str());
}

INT_PTR CALLBACK GroupDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG has stored the pointer; messages that arrive earlier must not use it.
  auto* d = reinterpret_cast<GroupDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      d = reinterpret_cast<GroupDialog*>(lp);
      // The pointed-to GroupDialog is a local of NewGroup, valid throughout because the dialog is
      // modal.
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      CheckRadioButton(dialog, IDC_GROUP_ALL_TABS, IDC_GROUP_EMPTY, IDC_GROUP_ALL_TABS);
      // There is one start-up group at most.
      EnableWindow(GetDlgItem(dialog, IDC_GROUP_STARTUP),
                   !FolderExists(JoinPath(d->favorites, kStartupGroupName)));
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_GROUP_STARTUP:
          // Ticking the box shows the fixed name; unticking it leaves that text in the field.
          if (IsDlgButtonChecked(dialog, IDC_GROUP_STARTUP) == BST_CHECKED)
            SetDlgItemTextA(dialog, IDC_GROUP_NAME, "_startup");
          return TRUE;
        case IDC_GROUP_BROWSE: BrowsePlace(dialog, *d); return TRUE;
        case IDOK:
          if (CreateGroupFromDialog(dialog, *d)) EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
      }
      break;
  }
  return FALSE;
}

bool NewGroup(AppContext& app) {
  GroupDialog d;
  d.app = &app;
  d.favorites = FavoritesFolder(app);
  if (!EnsureFolder(app, d.favorites, kLocGroupFolder)) return false;
  // Cancelling and a dialog that could not be created (-1) both count as false.
  return DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_FAVORITE_GROUP), app.main_window,
                         GroupDialogProc, reinterpret_cast<LPARAM>(&d)) == IDOK;
}

}  // namespace

// Only makes the folders and starts the watches; the menus are built when first shown. A failure
// with one folder does not hold back the other.
void PrepareFavoriteFolders(AppContext& app) {
  FavoritesState& s = app.favorite_menus;
  const std::string favorites = FavoritesFolder(app), templates = TemplatesFolder(app);
  if (EnsureFolder(app, favorites, kLocFoldersAtStart)) StartWatch(s.favorites_watch, favorites);
  if (EnsureFolder(app, templates, kLocFoldersAtStart)) StartWatch(s.templates_watch, templates);
}

// Has to run before `menu` appears. The popups are found by a fixed command they hold, so `menu`
// may be the popup itself or any menu above it.
void RebuildMenusBeforeShowing(AppContext& app, HMENU menu) {
  if (!menu) return;
  FavoritesState& s = app.favorite_menus;
  if (HMENU templates = PopupHolding(menu, CMD_NEW_FOLDER)) {
    if (NeedsRebuild(s.templates_watch, s.templates_built)) BuildTemplates(app, templates);
  }
  if (HMENU favorites = PopupHolding(menu, CMD_FAVORITES_ADD)) {
    if (NeedsRebuild(s.favorites_watch, s.favorites_built)) BuildFavorites(app, favorites);
  }
}

// Leaves items, lists and watches alone; clearing the flags makes the next showing rebuild both
// menus, for example after an option that affects the plan has changed.
void MarkFavoriteMenusStale(AppContext& app) {
  app.favorite_menus.favorites_built = false;
  app.favorite_menus.templates_built = false;
}

bool OnFavoritesCommand(AppContext& app, uint32_t id) {
  switch (id) {
    case CMD_FAVORITES_ADD: return AddFolderTo(app, CurrentFolder(app), FavoritesFolder(app));
    case CMD_FAVORITES_OPEN_FOLDER: {
      const std::string folder = FavoritesFolder(app);
      return EnsureFolder(app, folder, kLocFoldersAtRebuild) &&
             OpenFolder(app, folder, kOpenNewTab);
    }
    case CMD_FAVORITES_NEW_GROUP: return NewGroup(app);
    default: break;
  }
  const std::vector<MenuEntry>& entries = app.favorite_menus.favorites;
  // Numbers start at base + 1: with 5 entries, base + 5 is index 4 and base + 6 is refused. The
  // first test also keeps the unsigned subtraction from wrapping.
  if (id <= kFavoriteCommandBase || id - kFavoriteCommandBase > entries.size()) return false;
  // A copy, because a rebuild replaces the list and would leave a reference dangling while the
  // action runs.
  const MenuEntry entry = entries[id - kFavoriteCommandBase - 1];
  return entry.group ? OnGroupItem(app, entry) : OpenFavorite(app, entry.path);
}

// The new items from templates come with the new-item dialog; until then the items are greyed.
bool OnTemplateCommand(AppContext&, uint32_t) { return false; }

// Both counts are 0 until the first build. They count command numbers rather than visible lines,
// as a group takes several entries.
uint32_t TemplateEntryCount(const AppContext& app) {
  return static_cast<uint32_t>(app.favorite_menus.templates.size());
}
uint32_t FavoriteEntryCount(const AppContext& app) {
  return static_cast<uint32_t>(app.favorite_menus.favorites.size());
}

// Gives the target of the first member that is an existing folder, without opening anything.
// Holding Shift skips the start-up group, here and in OpenStartupGroup.
std::string StartupGroupFirstFolder(const AppContext& app) {
  if (app.settings.settings_folder.empty() || ShiftHeld()) return {};
  for (const Member& m : GroupMembers(StartupGroupFolder(app))) {
    if (!m.target.empty() && FolderExists(m.target)) return m.target;
  }
  return {};
}

void OpenStartupGroup(AppContext& app) {
  if (app.settings.settings_folder.empty() || ShiftHeld()) return;
  const std::string group = StartupGroupFolder(app);
  // Without this check a missing group would still reach OpenGroup's fallback and could open a
  // tab.
  if (FolderExists(group)) OpenGroup(app, group, true);
}

// With the lists empty, item commands are refused from here on; the cleared flags would make a
// later showing build the menus and start the watches again.
void CloseFavoriteFolders(AppContext& app) {
  FavoritesState& s = app.favorite_menus;
  CloseWatch(s.favorites_watch);
  CloseWatch(s.templates_watch);
  s.favorites.clear();
  s.templates.clear();
  s.favorites_built = s.templates_built = false;
}

}  // namespace qm
