/*
 * Turns records of the program's state into plain menu decisions without touching a real menu, so
 * the results can be compared as data. Callers fill an input record, and the functions here hand
 * back a MenuStates, a plan or an ordered item list; nothing is kept between calls. In the greying
 * functions the rules only ever add ids, and an item no rule mentions stays available, so their
 * order does not matter and overlapping rules are harmless. The archive item menu is the opposite:
 * it edits one list in place, and each step relies on the positions the earlier steps left.
 */
#include "commands/portable/menu_states.h"

#include <algorithm>
#include <initializer_list>

#include "commands/command_ids.h"

namespace qm {
namespace {

// Option bits the menus read.
constexpr uint32_t kFlagNewTabOption = 0x4;
constexpr uint32_t kFlagManualOrder = 0x8;
constexpr uint32_t kFlagDirectDeletion = 0x200;
// The digit in a name tells which option word holds the bit. The value 0x80000 occurs for flag,
// flag3 and flag4 with three different meanings, so a mask must be tested against its own word.
constexpr uint32_t kFlagFolderLockOption = 0x80000;
constexpr uint32_t kFlagPurgeItem = 0x100000;
// A mask of six bits, 11 to 16. The tests compare the masked value with zero, so one set bit out
// of the six is enough to count as archive support.
constexpr uint32_t kFlag2ArchiveSupport = 0x1F800;
constexpr uint32_t kFlag3NoAddressBar = 0x80000;
constexpr uint32_t kFlag4ColumnsAutoWidth = 0x80000;
constexpr uint32_t kFlag4Topmost = 0x20000000;
// These three work the other way round from the archive menu bits below: a set bit puts an item
// in.
constexpr uint32_t kMenuFlagUpdateCheckQm = 0x4000;
constexpr uint32_t kMenuFlagUpdateCheckDll = 0x8000;
constexpr uint32_t kMenuFlagUpdateCheckCaldix = 0x10000;
// MenuFlag bits of the archive item menu: a set bit leaves the item out.
constexpr uint32_t kMenuFlagNoView = 0x1;
constexpr uint32_t kMenuFlagNoTab = 0x2;
constexpr uint32_t kMenuFlagNoFavorites = 0x4;
constexpr uint32_t kMenuFlagNoTools = 0x8;
constexpr uint32_t kMenuFlagNoCopyToFolder = 0x800;
constexpr uint32_t kMenuFlagNoOtherWay = 0x20000;

// The numbers of the Windows DROPEFFECT values, so a drag source's mask can be tested as it comes.
constexpr uint32_t kDropEffectCopy = 1, kDropEffectMove = 2, kDropEffectLink = 4;

bool Holds(const std::vector<uint32_t>& ids, uint32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Keeps the first position of an id and ignores repeats. This lets several rules grey the same
// item without the list growing.
void Add(std::vector<uint32_t>& ids, uint32_t id) {
  if (!Holds(ids, id)) ids.push_back(id);
}

void AddAll(std::vector<uint32_t>& ids, std::initializer_list<uint32_t> list) {
  for (uint32_t id : list) Add(ids, id);
}

// Both ends are included; with `first` above `last` nothing is added.
void AddRange(std::vector<uint32_t>& ids, uint32_t first, uint32_t last) {
  for (uint32_t id = first; id <= last; ++id) Add(ids, id);
}

// Without the option bit the item is greyed and gets no check mark, even when the folder is
// locked. The lock state shows only while the option is available.
void AddFolderLock(MenuStates& s, uint32_t id, uint32_t flag, bool folder_locked) {
  if (!(flag & kFlagFolderLockOption)) Add(s.greyed, id);
  else if (folder_locked) Add(s.checked, id);
}

// The dot is found by adding the style to the first id, so the three ids must stay consecutive and
// in this order. Style 2 gives CMD_TAB_STYLE_NORMAL + 2, the flat buttons; a style outside 0 to 2
// leaves the group without a dot.
RadioGroup TabStyleRadio(int tab_style) {
  RadioGroup g{{CMD_TAB_STYLE_NORMAL, CMD_TAB_STYLE_BUTTONS, CMD_TAB_STYLE_FLAT_BUTTONS}, 0};
  if (tab_style >= 0 && tab_style <= 2)
    g.checked = CMD_TAB_STYLE_NORMAL + static_cast<uint32_t>(tab_style);
  return g;
}

// One group member, or none when `id` is not one of them.
uint32_t MemberOrNone(const std::vector<uint32_t>& items, uint32_t id) {
  return Holds(items, id) ? id : 0;
}

}  // namespace

bool MenuStates::IsGreyed(uint32_t id) const { return Holds(greyed, id); }

bool MenuStates::IsRadioItem(uint32_t id) const {
  for (const RadioGroup& g : radios)
    if (Holds(g.items, id)) return true;
  return false;
}

// A radio group has the last word: once a group contains the id, only its dot counts and the
// `checked` list is not consulted. With an id in two groups the first group decides.
bool MenuStates::IsChecked(uint32_t id) const {
  for (const RadioGroup& g : radios)
    if (Holds(g.items, id)) return g.checked == id;
  return Holds(checked, id);
}

bool MenuStates::IsSubmenuGreyed(MenuPlace place) const {
  return std::find(greyed_submenus.begin(), greyed_submenus.end(), place) !=
         greyed_submenus.end();
}

MenuStates TabMenuStates(const TabMenuInput& in) {
  MenuStates s;
  // Moving by hand makes sense only while the tabs keep a manual order, so both moves go without
  // that bit, whatever the position.
  if (!(in.flag & kFlagManualOrder)) AddAll(s.greyed, {CMD_CTXTAB_MOVE_LEFT, CMD_CTXTAB_MOVE_RIGHT});
  if (in.tab_count < 2 || in.listing_running) {
    AddAll(s.greyed, {CMD_CTXTAB_CLOSE_OTHERS, CMD_CTXTAB_CLOSE_CONTAINED, CMD_CTXTAB_CLOSE_ABOVE,
                      CMD_CTXTAB_CLOSE_LEFT, CMD_CTXTAB_CLOSE_RIGHT, CMD_CTXTAB_MOVE_LEFT,
                      CMD_CTXTAB_MOVE_RIGHT});
  }
  // The leftmost tab has nothing on its left. In a set of three, position 0 loses the two left
  // commands here, position 2 loses the two right ones below (2 + 1 >= 3), and position 1 keeps
  // all four.
  if (in.position <= 0) AddAll(s.greyed, {CMD_CTXTAB_CLOSE_LEFT, CMD_CTXTAB_MOVE_LEFT});
  // One is added to the position instead of taken from the count, because the count is unsigned
  // and would wrap at zero tabs.
  if (in.tab_count == 0 || static_cast<size_t>(in.position) + 1 >= in.tab_count)
    AddAll(s.greyed, {CMD_CTXTAB_CLOSE_RIGHT, CMD_CTXTAB_MOVE_RIGHT});
  if (in.tab_locked) Add(s.checked, CMD_CTXTAB_LOCK);
  AddFolderLock(s, CMD_CTXTAB_FOLDER_LOCK, in.flag, in.folder_locked);
  s.radios.push_back(TabStyleRadio(in.tab_style));
  return s;
}

MenuStates TitleBarMenuStates(uint32_t flag, bool tab_locked, bool folder_locked) {
  MenuStates s;
  if (tab_locked) Add(s.checked, CMD_CTXTAB_LOCK);
  AddFolderLock(s, CMD_CTXTAB_FOLDER_LOCK, flag, folder_locked);
  return s;
}

bool InArchiveView(const MainMenuInput& in) {
  return in.in_archive && (in.flag2 & kFlag2ArchiveSupport) != 0;
}

MenuStates MainMenuStates(const MainMenuInput& in) {
  MenuStates s;
  // An alias for the list inside `s`, so what is added through `g` is part of the returned record.
  std::vector<uint32_t>& g = s.greyed;
  const bool archive_view = InArchiveView(in);
  const bool selection = in.selected > 0;
  // These go whatever is selected. Some come up again in later rules for other reasons, which Add
  // absorbs.
  if (archive_view) {
    AddAll(g, {CMD_OPEN, CMD_EXPLORE, CMD_SEARCH, CMD_CREATE_SHORTCUT, CMD_CHANGE_ATTRIBUTES,
               CMD_CHANGE_DATES, CMD_EXPORT_FILE_LIST, CMD_CUT, CMD_MOVE_TO_FOLDER,
               CMD_PASTE_SHORTCUT, CMD_CLIP_SELECTED_NAMES, CMD_CLIP_SELECTED_PATHS,
               CMD_CLIP_ALL_NAMES, CMD_CLIP_ALL_PATHS, CMD_COMMAND_PROMPT, CMD_FILE_PROPERTIES});
    s.greyed_submenus.push_back(MenuPlace::kFileNew);
    s.greyed_submenus.push_back(MenuPlace::kFileRename);
  }
  // The archive conversions need a selection that lends itself to them.
  if (!selection) Add(g, CMD_ARCHIVE_CREATE);
  if (archive_view || !in.selected_folder) Add(g, CMD_ARCHIVE_FROM_FOLDER);
  if (archive_view || !in.selected_archive) Add(g, CMD_ARCHIVE_TO_FOLDER);
  if (archive_view || !in.selected_archive_1_or_3) Add(g, CMD_ARCHIVE_TO_SFX);
  // Needs exactly one selected item, since the executable flag describes a single item.
  if (archive_view || in.selected != 1 || !in.selected_executable) Add(g, CMD_SFX_CHECK);
  if (!(in.flag2 & kFlag2ArchiveSupport) || archive_view)
    s.greyed_submenus.push_back(MenuPlace::kFileArchive);
  // This item needs at least two selected items; one item or none greys it.
  if (in.selected < 2) Add(g, CMD_FILE_PROPERTIES);
  // With nothing selected the command stays available for a folder that is neither on the network
  // nor in an archive. With a selection, at least one selected item must be a folder.
  if (archive_view || in.network_location || (selection && !in.selected_folder))
    Add(g, CMD_SHARE);
  if (!selection) {
    // At a drive root the rename item stays available without a selection, while the other two go;
    // in an ordinary folder it is the rename that goes.
    if (in.drive_root) AddAll(g, {CMD_ARCHIVE_FROM_FOLDER, CMD_CHANGE_ATTRIBUTES});
    else Add(g, CMD_RENAME);
    AddAll(g, {CMD_DELETE, CMD_CHANGE_DATES, CMD_NAMES_TO_LOWER, CMD_NAMES_TO_UPPER,
               CMD_COPY_TO_FOLDER, CMD_MOVE_TO_FOLDER, CMD_COPY_TO_SUB_PANE, CMD_MOVE_TO_SUB_PANE,
               CMD_CLIP_SELECTED_NAMES, CMD_CLIP_SELECTED_PATHS});
    if (archive_view) Add(g, CMD_OPEN_IN_QM);
  } else if (!in.split || in.tab_count < 2) {
    AddAll(g, {CMD_COPY_TO_SUB_PANE, CMD_MOVE_TO_SUB_PANE});
  }
  if (!in.clipboard_files) Add(g, CMD_PASTE);
  if (!in.clipboard_linkable || archive_view) Add(g, CMD_PASTE_SHORTCUT);
  if (in.folder_empty) AddAll(g, {CMD_CLIP_ALL_NAMES, CMD_CLIP_ALL_PATHS});

  // Checks and radio groups.
  if (!(in.flag3 & kFlag3NoAddressBar)) Add(s.checked, CMD_ADDRESS_BAR);
  const std::vector<uint32_t> sorts = {CMD_SORT_BY_NAME, CMD_SORT_BY_SIZE, CMD_SORT_BY_TYPE,
                                       CMD_SORT_BY_DATE, CMD_SORT_BY_ATTRIBUTES};
  // A sort command outside the list, 0 included, becomes 0, which leaves the group without a dot
  // instead of pointing at a foreign item. The view group below does the same.
  s.radios.push_back({sorts, MemberOrNone(sorts, in.sort_command)});
  const std::vector<uint32_t> views = {CMD_VIEW_LARGE_ICONS, CMD_VIEW_SMALL_ICONS, CMD_VIEW_LIST,
                                       CMD_VIEW_DETAILS};
  s.radios.push_back({views, MemberOrNone(views, in.view_command)});
  if (in.flag4 & kFlag4Topmost) Add(s.checked, CMD_ALWAYS_ON_TOP);
  if (in.tab_locked) Add(s.checked, CMD_TAB_LOCK);
  AddFolderLock(s, CMD_TAB_FOLDER_LOCK, in.flag, in.folder_locked);
  s.radios.push_back(TabStyleRadio(in.tab_style));

  // Columns can be sized by hand only in the details view while they do not size themselves.
  if (in.view_command != CMD_VIEW_DETAILS || (in.flag4 & kFlag4ColumnsAutoWidth))
    AddAll(g, {CMD_FIT_COLUMNS, CMD_STANDARD_COLUMNS});
  if (in.tab_count < 2)
    AddAll(g, {CMD_SPLIT_LEFT_RIGHT, CMD_SPLIT_TOP_BOTTOM, CMD_SWITCH_PANE, CMD_SWAP_PANES});
  // Overlaps the rule above on purpose of the split alone: two tabs without a split can still be
  // split, but there is no second pane to switch to or swap with.
  if (!in.split) AddAll(g, {CMD_SWITCH_PANE, CMD_SWAP_PANES});
  if (!in.can_go_back) Add(g, CMD_GO_BACK);
  if (!in.can_go_forward) Add(g, CMD_GO_FORWARD);

  // Tab commands.
  if (in.tab_count < 2 || in.listing_running) {
    AddAll(g, {CMD_TAB_CLOSE_OTHERS, CMD_TAB_NEXT, CMD_TAB_PREVIOUS, CMD_TAB_MOVE_LEFT,
               CMD_TAB_MOVE_RIGHT, CMD_TAB_SORT});
    // Takes in each id between the two ends by number, so an id placed between them is greyed
    // along with the close commands.
    AddRange(g, CMD_TAB_CLOSE_LEFT, CMD_TAB_CLOSE_ABOVE);
  }
  if (!(in.flag & kFlagManualOrder)) AddAll(g, {CMD_TAB_MOVE_LEFT, CMD_TAB_MOVE_RIGHT, CMD_TAB_SORT});
  if (in.tab_position <= 0) AddAll(g, {CMD_TAB_CLOSE_LEFT, CMD_TAB_MOVE_LEFT});
  if (in.tab_count == 0 || static_cast<size_t>(in.tab_position) + 1 >= in.tab_count)
    AddAll(g, {CMD_TAB_CLOSE_RIGHT, CMD_TAB_MOVE_RIGHT});

  // The recycle bin and the trash.
  if (in.flag & kFlagDirectDeletion) {
    s.greyed_submenus.push_back(MenuPlace::kToolsRecycle);
  } else {
    if (in.bin_empty) AddAll(g, {CMD_RECYCLE_EMPTY, CMD_RECYCLE_EMPTY_ALL});
    if (!in.trash_holds_deletions) AddAll(g, {CMD_TRASH_RESTORE, CMD_TRASH_RESTORE_ALL});
  }
  if (!in.viewer_configured) Add(g, CMD_VIEWER);
  return s;
}

bool CommandComesLater(uint32_t command) {
  // One line per command or range, so that a command that gets built leaves by one line.
  struct Range { uint32_t first, last; };
  // Both ends of a range belong to it, and a single command is written as a range of one. When a
  // command inside a longer range gets built, that range has to be split around it, because the
  // test below compares numbers only.
  static constexpr Range kLater[] = {
      {CMD_ABOUT, CMD_ABOUT},
      {CMD_NEW_FOLDER, CMD_NEW_SHORTCUT},            // new items
      {CMD_CREATE_SHORTCUT, CMD_CREATE_SHORTCUT},    // new items
      {CMD_RENAME, CMD_RENAME},                      // rename
      {CMD_PASTE_SHORTCUT, CMD_PASTE_SHORTCUT},      // new items
      {CMD_OPTIONS, CMD_OPTIONS},
      {CMD_CHANGE_ATTRIBUTES, CMD_CHANGE_DATES},     // dates and attributes
      {CMD_COMMAND_PROMPT, CMD_COMMAND_PROMPT},      // tools
      {CMD_EXPORT_FILE_LIST, CMD_EXPORT_FILE_LIST},  // export
      {CMD_NAMES_TO_LOWER, CMD_NAMES_TO_UPPER},      // rename
      {CMD_ARCHIVE_CREATE, CMD_ARCHIVE_TO_SFX},
      {CMD_VIEWER, CMD_VIEWER},                      // viewer
      {CMD_NEW_FILE, CMD_NEW_FILE},                  // new items
      {CMD_SFX_CHECK, CMD_SFX_CHECK},
      {CMD_UPDATE_CHECK_QM, CMD_UPDATE_CHECK_CALDIX},
      {CMD_PURGE_UNUSED_DATA, CMD_PURGE_UNUSED_DATA},
  };
  for (const Range& r : kLater)
    if (command >= r.first && command <= r.last) return true;
  return false;
}

RightClickPlan PlanRightClick(const RightClickInput& in, uint32_t rbtn_wait) {
  RightClickPlan plan;
  // The left button wins when both are held, so exactly one of the three settings is read.
  const int which = in.left_held ? 1 : in.middle_held ? 2 : 0;
  // The wait is set whether or not the setting leads to a menu. A value of 30 means 30 rounds,
  // about 300 ms.
  if (which == 0 && rbtn_wait > 0) plan.wait_rounds = rbtn_wait;
  // With the default settings 1, 2, 3, holding the left button reads entry 1, whose value 2 asks
  // for the new-item menu. If something is selected or the list shows an archive, the plan keeps
  // kNone and no menu follows. Unknown values do the same.
  switch (in.rbtn_menu[which]) {
    case 1: plan.menu = RightClickMenu::kItemMenu; break;
    case 2:
    case 3:
      // The new-item and favourites menus are for the folder itself.
      if (!in.selection && !in.in_archive)
        plan.menu = in.rbtn_menu[which] == 2 ? RightClickMenu::kNewItemMenu
                                             : RightClickMenu::kFavoritesMenu;
      break;
    default: break;
  }
  return plan;
}

RightDropMenu PlanRightDropMenu(bool default_move, uint32_t allowed) {
  RightDropMenu m;
  m.copy = (allowed & kDropEffectCopy) != 0;
  m.move = (allowed & kDropEffectMove) != 0;
  m.shortcut = (allowed & kDropEffectLink) != 0;
  if ((allowed & (kDropEffectCopy | kDropEffectMove | kDropEffectLink)) == kDropEffectCopy)
    m.move = m.shortcut = false;
  // A move is the default only when the drop would move and the source allows it; otherwise copy
  // comes first, then move. Mask 3 without `default_move` gives copy, mask 2 gives move, and mask
  // 4 gives 0: the shortcut item stays but is never the default.
  m.default_item = default_move && m.move ? CMD_DROP_MOVE_HERE
                   : m.copy               ? CMD_DROP_COPY_HERE
                   : m.move               ? CMD_DROP_MOVE_HERE
                                          : 0;
  return m;
}

int PasteKindOfDropChoice(uint32_t command) {
  switch (command) {
    case CMD_DROP_COPY_HERE: return 2;
    case CMD_DROP_MOVE_HERE: return 1;
    case CMD_DROP_SHORTCUT_HERE: return 120;
    default: return 0;
  }
}

std::vector<ArchiveMenuItem> PlanArchiveItemMenu(const ArchiveMenuInput& in) {
  using S = ArchiveMenuSubmenu;
  // An empty pair of braces is a separator. The fixed indexes used further down count on this
  // layout: 1 is the separator after the first item and 4 the one between paste and delete.
  std::vector<ArchiveMenuItem> m = {
      {CMD_OPEN_IN_QM}, {}, {CMD_COPY}, {CMD_PASTE}, {}, {CMD_DELETE}, {CMD_RENAME}, {},
      {CMD_PROPERTIES, S::kNone, 0, true}};
  // Submenu entries also carry command 0, hence the second condition. The first match is returned,
  // or the size of the list when there is none.
  const auto position_of = [&m](uint32_t command) {
    for (size_t i = 0; i < m.size(); ++i)
      if (m[i].command == command && m[i].submenu == S::kNone) return i;
    return m.size();
  };
  const auto remove = [&](uint32_t command) {
    const size_t at = position_of(command);
    if (at < m.size()) m.erase(m.begin() + static_cast<std::ptrdiff_t>(at));
  };
  // The position is looked up anew at each call, as earlier insertions shift it. Items put in by a
  // later call therefore stand below those of an earlier one, directly above the copy item.
  const auto insert_before_copy = [&](std::initializer_list<ArchiveMenuItem> items) {
    m.insert(m.begin() + static_cast<std::ptrdiff_t>(position_of(CMD_COPY)), items);
  };
  const bool rar = in.archive_kind == kArchiveKindRar;
  if (in.selected <= 0) {
    // Delete and rename both go in this branch, so the separator in front of them must go too. It
    // has to happen first, while index 4 still means that separator.
    m.erase(m.begin() + 4);
    std::vector<ArchiveMenuItem> subs;
    if (!(in.menu_flag & kMenuFlagNoView)) subs.push_back({0, S::kView});
    if (!(in.menu_flag & kMenuFlagNoTab)) subs.push_back({0, S::kTab});
    if (!(in.menu_flag & kMenuFlagNoFavorites)) subs.push_back({0, S::kFavorites});
    if (!(in.menu_flag & kMenuFlagNoTools)) subs.push_back({0, S::kTools});
    const bool paste = in.clipboard_files && !rar;
    if (paste && !subs.empty()) subs.push_back({});
    m.insert(m.begin() + static_cast<std::ptrdiff_t>(position_of(CMD_COPY)), subs.begin(),
             subs.end());
    if (!paste) remove(CMD_PASTE);
    // Copy is removed only now because it marked the place for the submenus. With all four
    // submenus and paste the result is: open, separator, four submenus, separator, paste,
    // separator, properties.
    remove(CMD_COPY);
    remove(CMD_DELETE);
    remove(CMD_RENAME);
    return m;
  }
  if (in.selected == 1 && in.one_folder_entry) {
    if (!(in.menu_flag & kMenuFlagNoOtherWay)) {
      const uint16_t caption = (in.flag & kFlagNewTabOption) ? kStringOpenInNewTab
                                                             : kStringOpenInSameTab;
      // Index 1 is directly after the open item, so the two ways of opening stand together above
      // the separator.
      m.insert(m.begin() + 1, {CMD_OPEN_OTHER_WAY, S::kNone, caption});
    }
    if (!in.clipboard_files) remove(CMD_PASTE);
  }
  if (!(in.menu_flag & kMenuFlagNoCopyToFolder)) insert_before_copy({{CMD_COPY_TO_FOLDER}, {}});
  if (in.send_to) insert_before_copy({{0, S::kSendTo}, {}});
  if (rar) {
    remove(CMD_DELETE);
    remove(CMD_RENAME);
    // The separators that stood around the two now stand side by side: one of them goes.
    for (size_t i = 1; i < m.size(); ++i) {
      const bool blank = m[i].command == 0 && m[i].submenu == S::kNone;
      const bool blank_before = m[i - 1].command == 0 && m[i - 1].submenu == S::kNone;
      // Stepping `i` back cancels the loop's increment, so the item that moved into the gap is
      // compared as well. Since `i` starts at 1, it cannot drop below 0.
      if (blank && blank_before) m.erase(m.begin() + static_cast<std::ptrdiff_t>(i--));
    }
  }
  return m;
}

// The order shown is the order of the pushes, not of the bits. With the QM, DLL and purge bits set
// the result is QM, DLL, 0, purge, 0; with none set it is empty, without a stray separator.
std::vector<uint32_t> PlanToolsInsertions(uint32_t menu_flag, uint32_t flag) {
  std::vector<uint32_t> out;
  if (menu_flag & kMenuFlagUpdateCheckQm) out.push_back(CMD_UPDATE_CHECK_QM);
  if (menu_flag & kMenuFlagUpdateCheckCaldix) out.push_back(CMD_UPDATE_CHECK_CALDIX);
  if (menu_flag & kMenuFlagUpdateCheckDll) out.push_back(CMD_UPDATE_CHECK_DLL);
  if (!out.empty()) out.push_back(0);
  if (flag & kFlagPurgeItem) {
    out.push_back(CMD_PURGE_UNUSED_DATA);
    out.push_back(0);
  }
  return out;
}

bool KeepTrashRestoreItems(bool union_mode, bool fixed_drive) {
  return union_mode || !fixed_drive;
}

}  // namespace qm
