// The main menu's item states when a menu opens, case by case as a user meets them.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "commands/portable/menu_states.h"

namespace qm {
namespace {

// Clearing this bit stands for automatic tab order: 32893, 32892 and 32842 are then expected grey,
// while 32785 and its neighbours in that row stay enabled.
constexpr uint32_t kManual = 0x8;
// Without this bit 32922 must be grey, and it must also stay unchecked when folder_locked is set,
// so rows here and in the check mark test clear it.
constexpr uint32_t kFolderLockOption = 0x80000;
// Ordinary() leaves this bit off; the row that sets it expects the kToolsRecycle submenu grey
// although bin_empty is still false.
constexpr uint32_t kDirectDelete = 0x200;
// Bits 11 to 16 together. With all of them off, in_archive alone no longer greys items such as
// 32823 and 32776, and the kFileArchive submenu goes grey instead.
constexpr uint32_t kArchives = 0x1F800;

// A window of three tabs, the middle one current, split in two, one file selected, files on
// the clipboard, the details view, history both ways, a bin and a trash with something in.
MainMenuInput Ordinary() {
  // Fields not assigned below keep the defaults of MainMenuInput, for instance flag3, flag4,
  // in_archive and tab_style, so a changed default there also changes what every row starts from.
  MainMenuInput in;
  in.flag = kManual | kFolderLockOption | 0x1;
  in.flag2 = kArchives;
  in.selected = 1;
  in.tab_count = 3;
  // Positions count from 0, so 1 of 3 has a neighbour on both sides. The rows for the first and
  // last tab move it to 0 and 2.
  in.tab_position = 1;
  in.split = true;
  in.clipboard_files = true;
  in.clipboard_linkable = true;
  // The details view is needed for 32901 and 32916 to start enabled; the icon view row and the row
  // with flag4 set to 0x80000 both expect them grey.
  in.view_command = CMD_VIEW_DETAILS;
  in.sort_command = CMD_SORT_BY_NAME;
  in.can_go_back = in.can_go_forward = true;
  in.bin_empty = false;
  in.trash_holds_deletions = true;
  in.viewer_configured = true;
  return in;
}

// One row: a change to the ordinary window and the states expected after it. The lists are
// partial, so an id named in neither greyed nor enabled is not checked for that row. The two
// submenu sets default to empty, which lets most rows leave them out.
struct Case {
  const char* what;
  std::function<void(MainMenuInput&)> change;
  std::set<uint32_t> greyed;
  std::set<uint32_t> enabled;
  std::set<MenuPlace> greyed_submenus = {};
  std::set<MenuPlace> enabled_submenus = {};
};

// The ten tab commands expected grey both with a single tab and while a listing still runs. Two
// rows share the set, so an id added here is demanded of both.
const std::set<uint32_t> kTabCommandsOfMany = {32785, 32857, 32858, 32859, 32860,
                                               32786, 32787, 32893, 32892, 32842};

// Each row starts from Ordinary() and changes only what it names, so a failure points to that
// change. Position shows the pattern: at 0 the items 32857 and 32893 are grey while 32858 and
// 32892 work, at 2 it is the other way round, and in the middle all four are enabled.
TEST(MainMenuStates, GreyTheItemsThatCannotActNow) {
  // Several items depend on more than one input, so their rows belong together. Item 32824 is grey
  // for one file and for two programs, enabled for one folder and for no selection, and grey again
  // without a selection in a network folder. Item 32798 is grey without a selection, except at a
  // drive root.
  const Case cases[] = {
      {"the ordinary window", [](MainMenuInput&) {},
       {32896, 32874, 32875, 32876, 32824},
       {32821, 32797, 32798, 32828, 32829, 32779, 32780, 32914, 32915, 32778, 32800, 32863,
        32865, 32873, 32818, 32924, 32819, 32817, 32886, 32887, 32881, 32888, 32883, 32884,
        32877, 32901, 32916, 32785, 32857, 32858, 32893, 32892, 32842},
       {}, {MenuPlace::kFileArchive, MenuPlace::kToolsRecycle, MenuPlace::kFileNew}},
      {"no selection", [](MainMenuInput& in) { in.selected = 0; },
       {32798, 32797, 32829, 32869, 32870, 32779, 32780, 32914, 32915, 32863, 32864, 32873,
        32874, 32896},
       {32821, 32828, 32824, 32865, 32866}},
      {"no selection at a drive root",
       [](MainMenuInput& in) { in.selected = 0; in.drive_root = true; },
       {32874, 32828, 32797, 32829}, {32798}},
      {"one folder selected", [](MainMenuInput& in) { in.selected_folder = true; },
       {32896, 32875, 32876, 32891}, {32874, 32824, 32798, 32797, 32779, 32873}},
      {"one program selected", [](MainMenuInput& in) { in.selected_executable = true; },
       {}, {32891}},
      {"two programs selected",
       [](MainMenuInput& in) { in.selected = 2; in.selected_executable = true; },
       {32891, 32824}, {32896, 32914, 32915}},
      {"a selected archive of kind 1",
       [](MainMenuInput& in) { in.selected_archive = in.selected_archive_1_or_3 = true; },
       {32874}, {32875, 32876}},
      {"a selection in a window that is not split", [](MainMenuInput& in) { in.split = false; },
       {32914, 32915, 32819, 32817}, {32818, 32924, 32779}},
      {"split, but one tab", [](MainMenuInput& in) { in.tab_count = 1; in.tab_position = 0; },
       [] {
         // The shared set is const, so a copy is extended inside a lambda that runs on the spot.
         // The split commands join it because in.split is still true in this row: one tab must
         // grey them regardless. That includes 32818 and 32924, which stay enabled in an unsplit
         // window with three tabs.
         std::set<uint32_t> s = kTabCommandsOfMany;
         s.insert({32914, 32915, 32818, 32924, 32819, 32817});
         return s;
       }(),
       {32784, 32830, 32788}},
      {"a listing still runs", [](MainMenuInput& in) { in.listing_running = true; },
       kTabCommandsOfMany, {32784, 32788}},
      {"tabs sorted automatically", [](MainMenuInput& in) { in.flag &= ~kManual; },
       {32893, 32892, 32842}, {32785, 32857, 32858, 32859, 32786}},
      {"the first tab", [](MainMenuInput& in) { in.tab_position = 0; },
       {32857, 32893}, {32858, 32892, 32785}},
      {"the last tab", [](MainMenuInput& in) { in.tab_position = 2; },
       {32858, 32892}, {32857, 32893, 32785}},
      {"archive view",
       [](MainMenuInput& in) { in.in_archive = true; in.selected_folder = true; },
       {32823, 32822, 32843, 32796, 32828, 32829, 32868, 32776, 32780, 32800, 32863, 32864,
        32865, 32866, 32851, 32896, 32874, 32875, 32876, 32891, 32824},
       {32821, 32777, 32778, 32779, 32797},
       {MenuPlace::kFileNew, MenuPlace::kFileRename, MenuPlace::kFileArchive}},
      {"archive view without a selection",
       [](MainMenuInput& in) { in.in_archive = true; in.selected = 0; },
       {32821, 32874}, {32777}},
      {"an archive tab while archive support is off",
       [](MainMenuInput& in) { in.in_archive = true; in.flag2 = 0; },
       {}, {32823, 32822, 32776, 32851, 32821},
       {MenuPlace::kFileArchive}, {MenuPlace::kFileNew, MenuPlace::kFileRename}},
      {"a network folder", [](MainMenuInput& in) { in.network_location = true; in.selected = 0; },
       {32824}, {}},
      {"direct delete", [](MainMenuInput& in) { in.flag |= kDirectDelete; },
       {}, {32797}, {MenuPlace::kToolsRecycle}},
      {"the bin is empty", [](MainMenuInput& in) { in.bin_empty = true; },
       {32881, 32888}, {32882, 32883, 32884}, {}, {MenuPlace::kToolsRecycle}},
      {"nothing in the trash", [](MainMenuInput& in) { in.trash_holds_deletions = false; },
       {32883, 32884}, {32881, 32888, 32882}},
      {"at the oldest entry of the history", [](MainMenuInput& in) { in.can_go_back = false; },
       {32886}, {32887}},
      {"at the newest entry of the history",
       [](MainMenuInput& in) { in.can_go_forward = false; }, {32887}, {32886}},
      {"no file list on the clipboard",
       [](MainMenuInput& in) { in.clipboard_files = false; in.clipboard_linkable = false; },
       {32778, 32800}, {32777, 32776}},
      {"an empty folder", [](MainMenuInput& in) { in.folder_empty = true; in.selected = 0; },
       {32865, 32866}, {32861, 32862}},
      {"the icon view", [](MainMenuInput& in) { in.view_command = CMD_VIEW_LARGE_ICONS; },
       {32901, 32916}, {}},
      {"columns that size themselves", [](MainMenuInput& in) { in.flag4 = 0x80000; },
       {32901, 32916}, {}},
      {"no viewer", [](MainMenuInput& in) { in.viewer_configured = false; }, {32877}, {}},
      {"no folder lock option", [](MainMenuInput& in) { in.flag &= ~kFolderLockOption; },
       {32922}, {32918}},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every wrong
  // id of every row.
  for (const Case& c : cases) {
    // A fresh input for each row keeps one row's change out of the next; the order of the rows
    // therefore does not matter.
    MainMenuInput in = Ordinary();
    c.change(in);
    const MenuStates s = MainMenuStates(in);
    for (uint32_t id : c.greyed) EXPECT_TRUE(s.IsGreyed(id)) << c.what << ": " << id << " greyed";
    for (uint32_t id : c.enabled)
      EXPECT_FALSE(s.IsGreyed(id)) << c.what << ": " << id << " enabled";
    // MenuPlace is cast to int for the message, so a failing submenu appears as its enumerator's
    // number.
    for (MenuPlace p : c.greyed_submenus)
      EXPECT_TRUE(s.IsSubmenuGreyed(p)) << c.what << ": submenu " << static_cast<int>(p);
    for (MenuPlace p : c.enabled_submenus)
      EXPECT_FALSE(s.IsSubmenuGreyed(p)) << c.what << ": submenu " << static_cast<int>(p);
  }
}

// The radio groups are tested by naming the one item that must be checked together with others of
// its group that must not be. Sorting by size in the list view, for example, checks 32812 and
// 32774 and must clear 32809 and 32775, which the ordinary window checks.
TEST(MainMenuStates, CheckTheOptionsAndOneItemOfEachRadioGroup) {
  struct Check {
    const char* what;
    std::function<void(MainMenuInput&)> change;
    std::set<uint32_t> checked;
    std::set<uint32_t> unchecked;
  };
  // Item 32885 is checked in the ordinary window and cleared by the row that sets bits in flag3
  // and flag4, whereas 32917 goes from unchecked to checked in that same row. The last row shows
  // that folder_locked alone does not check 32922; the option bit has to be set as well.
  const Check cases[] = {
      {"ordinary", [](MainMenuInput&) {},
       {32885, 32809, 32775, 32789},
       {32810, 32811, 32812, 32846, 32772, 32773, 32774, 32790, 32791, 32917, 32918, 32922}},
      {"address bar hidden, topmost", [](MainMenuInput& in) { in.flag3 = 0x80000; in.flag4 = 0x20000000; },
       {32917}, {32885}},
      {"sorted by size in the list view",
       [](MainMenuInput& in) { in.sort_command = CMD_SORT_BY_SIZE; in.view_command = CMD_VIEW_LIST; },
       {32812, 32774}, {32809, 32810, 32811, 32846, 32775}},
      {"sorted by attributes, small icons",
       [](MainMenuInput& in) { in.sort_command = CMD_SORT_BY_ATTRIBUTES; in.view_command = CMD_VIEW_SMALL_ICONS; },
       {32846, 32773}, {32809, 32812, 32772}},
      {"a locked tab with its folder lock, flat buttons",
       [](MainMenuInput& in) { in.tab_locked = in.folder_locked = true; in.tab_style = 2; },
       {32918, 32922, 32791}, {32789, 32790}},
      {"a folder lock without its option",
       [](MainMenuInput& in) { in.folder_locked = true; in.flag &= ~kFolderLockOption; },
       {}, {32922}},
  };
  for (const Check& c : cases) {
    MainMenuInput in = Ordinary();
    c.change(in);
    const MenuStates s = MainMenuStates(in);
    for (uint32_t id : c.checked) EXPECT_TRUE(s.IsChecked(id)) << c.what << ": " << id;
    for (uint32_t id : c.unchecked) EXPECT_FALSE(s.IsChecked(id)) << c.what << ": " << id;
  }
  // The sort and view items carry dots, the options plain check marks.
  const MenuStates s = MainMenuStates(Ordinary());
  // The list mixes checked and unchecked items on purpose: 32810 is not the current sort order
  // here, yet it must still count as a radio item, since that belongs to the item and not to its
  // state.
  for (uint32_t id : {32809u, 32810u, 32811u, 32812u, 32846u, 32772u, 32775u, 32789u, 32791u})
    EXPECT_TRUE(s.IsRadioItem(id)) << id;
  for (uint32_t id : {32885u, 32917u, 32918u, 32922u}) EXPECT_FALSE(s.IsRadioItem(id)) << id;
}

// Two choices are tested together: which of the three settings applies, and whether the menu it
// names may open. Settings 2 and 3 open nothing when something is selected, and 2 also opens
// nothing inside an archive, while 1 opens the item menu with or without a selection.
TEST(RightClickChoice, TheHeldButtonPicksTheSettingAndTheMenuNeedsAnEmptySelection) {
  struct Case {
    const char* what;
    // Index 0 is the plain right click, 1 applies with the left button held and 2 with the wheel
    // held.
    uint32_t menus[3];
    bool left, middle, selection, archive;
    // The wait handed to PlanRightClick; rounds below is the part of it expected back in the plan.
    uint32_t wait;
    RightClickMenu menu;
    uint32_t rounds;
  };
  using M = RightClickMenu;
  // With {0, 3, 2}, the left button held and a wait of 20, index 1 gives 3, so the favourites
  // open, and the wait drops to 0 because a button is held. A plain click keeps its wait even when
  // its setting is 0: a wait of 5 comes back as 5 with kNone.
  const Case cases[] = {
      {"0 shows nothing", {0, 2, 3}, false, false, false, false, 0, M::kNone, 0},
      {"1 the item menu", {1, 2, 3}, false, false, true, false, 0, M::kItemMenu, 0},
      {"1 the item menu without a selection", {1, 2, 3}, false, false, false, false, 0,
       M::kItemMenu, 0},
      {"2 the new-item menu", {2, 0, 0}, false, false, false, false, 0, M::kNewItemMenu, 0},
      {"2 with a selection: nothing", {2, 0, 0}, false, false, true, false, 0, M::kNone, 0},
      {"2 inside an archive: nothing", {2, 0, 0}, false, false, false, true, 0, M::kNone, 0},
      {"3 the favourites", {3, 0, 0}, false, false, false, false, 0, M::kFavoritesMenu, 0},
      {"3 with a selection: nothing", {3, 0, 0}, false, false, true, false, 0, M::kNone, 0},
      {"left held takes RbtnMenu1", {0, 3, 2}, true, false, false, false, 20, M::kFavoritesMenu, 0},
      {"wheel held takes RbtnMenu2", {0, 3, 2}, false, true, false, false, 20, M::kNewItemMenu, 0},
      {"the wait belongs to the plain click", {1, 2, 3}, false, false, true, false, 20,
       M::kItemMenu, 20},
      {"the wait also before a setting that shows nothing", {0, 2, 3}, false, false, true, false,
       5, M::kNone, 5},
      {"a value out of range shows nothing", {7, 2, 3}, false, false, false, false, 0, M::kNone, 0},
  };
  for (const Case& c : cases) {
    RightClickInput in;
    // Copied one by one, as a built-in array cannot be assigned whole.
    for (int i = 0; i < 3; ++i) in.rbtn_menu[i] = c.menus[i];
    in.left_held = c.left;
    in.middle_held = c.middle;
    in.selection = c.selection;
    in.in_archive = c.archive;
    const RightClickPlan plan = PlanRightClick(in, c.wait);
    EXPECT_EQ(plan.menu, c.menu) << c.what;
    EXPECT_EQ(plan.wait_rounds, c.rounds) << c.what;
  }
}

// The allowed mask adds 1 for copy, 2 for move and 4 for shortcut, and each bit brings its own
// item. The default follows the drop's own operation only if that is allowed: a move with mask 1
// falls back to copying.
TEST(RightDropMenu, OffersWhatTheSourceAllowsWithTheDropsOwnOperationFirst) {
  struct Case {
    bool move; uint32_t allowed;
    bool copy_item, move_item, shortcut_item; uint32_t default_item;
  };
  const Case cases[] = {
      {true, 7, true, true, true, CMD_DROP_MOVE_HERE},
      {false, 7, true, true, true, CMD_DROP_COPY_HERE},
      {true, 1, true, false, false, CMD_DROP_COPY_HERE},  // only copying
      {true, 3, true, true, false, CMD_DROP_MOVE_HERE},   // no shortcuts
      {false, 5, true, false, true, CMD_DROP_COPY_HERE},
      {true, 2, false, true, false, CMD_DROP_MOVE_HERE},
  };
  for (const Case& c : cases) {
    const RightDropMenu m = PlanRightDropMenu(c.move, c.allowed);
    const std::string what = std::to_string(c.move) + " allowed " + std::to_string(c.allowed);
    EXPECT_EQ(m.copy, c.copy_item) << what;
    EXPECT_EQ(m.move, c.move_item) << what;
    EXPECT_EQ(m.shortcut, c.shortcut_item) << what;
    EXPECT_EQ(m.default_item, c.default_item) << what;
  }
  // These numbers are not the mask bits above: copying is 1 in the mask but 2 here, and moving is
  // 2 in the mask but 1 here. Cancelling and 0 both give 0, meaning nothing is to be pasted.
  EXPECT_EQ(PasteKindOfDropChoice(CMD_DROP_COPY_HERE), 2);
  EXPECT_EQ(PasteKindOfDropChoice(CMD_DROP_MOVE_HERE), 1);
  EXPECT_EQ(PasteKindOfDropChoice(CMD_DROP_SHORTCUT_HERE), 120);
  EXPECT_EQ(PasteKindOfDropChoice(CMD_MENU_CANCEL), 0);
  EXPECT_EQ(PasteKindOfDropChoice(0), 0);
}

// The archive item menu written out: a number is a command, 0 a separator, and the letters the
// inserted submenus (V view, T tab, A favourites, O tools, S send to); a caption string follows
// its command after a colon, the default item carries a star.
std::string Written(const std::vector<ArchiveMenuItem>& items) {
  std::string out;
  for (const ArchiveMenuItem& i : items) {
    if (!out.empty()) out += ' ';
    // Inside this switch, continue moves on to the next item of the loop, so an inserted submenu
    // writes only its letter. kNone breaks out instead and reaches the number below, which is also
    // how a separator comes to be written as 0.
    switch (i.submenu) {
      case ArchiveMenuSubmenu::kView: out += 'V'; continue;
      case ArchiveMenuSubmenu::kTab: out += 'T'; continue;
      case ArchiveMenuSubmenu::kFavorites: out += 'A'; continue;
      case ArchiveMenuSubmenu::kTools: out += 'O'; continue;
      case ArchiveMenuSubmenu::kSendTo: out += 'S'; continue;
      case ArchiveMenuSubmenu::kNone: break;
    }
    out += std::to_string(i.command);
    // A caption string of 0 means none and is left out; otherwise the result reads like
    // 32880:40318.
    if (i.caption_string) out += ":" + std::to_string(i.caption_string);
    if (i.is_default) out += '*';
  }
  return out;
}

// Comparing the whole menu as one string also checks the order, the separators and the default,
// which is 32799 in every row.
TEST(ArchiveItemMenu, KeepsAndInsertsItemsBySelectionKindAndMenuFlag) {
  struct Case {
    const char* what;
    // Filled by position: selected count, folder, archive kind, menu flag, option flag, files on
    // the clipboard, the shell's send to. Reordering the fields of ArchiveMenuInput would shift
    // the values of every row.
    ArchiveMenuInput in;
    const char* menu;
  };
  // Menu flag bits remove items: 0x5 drops V and A, leaving T and O, and 0xF drops all four. No
  // doubled separator may remain, so without 32880 and 32779 the text runs straight from 32821 0
  // to 32777. Without files on the clipboard 32778 disappears for a folder but stays for a file.
  const Case cases[] = {
      {"empty area, files on the clipboard", {0, false, 1, 0, 0, true, false},
       "32821 0 V T A O 0 32778 0 32799*"},
      {"empty area, clipboard without files", {0, false, 1, 0, 0, false, false},
       "32821 0 V T A O 0 32799*"},
      {"empty area of a RAR archive", {0, false, 7, 0, 0, true, false},
       "32821 0 V T A O 0 32799*"},
      {"empty area, every submenu left out", {0, false, 1, 0xF, 0, true, false},
       "32821 0 32778 0 32799*"},
      {"empty area without view and favourites", {0, false, 1, 0x5, 0, false, false},
       "32821 0 T O 0 32799*"},
      {"a folder entry, new tabs by option", {1, true, 1, 0, 0x4, true, false},
       "32821 32880:40318 0 32779 0 32777 32778 0 32797 32798 0 32799*"},
      {"a folder entry, same tab, no files to paste", {1, true, 1, 0, 0, false, false},
       "32821 32880:40319 0 32779 0 32777 0 32797 32798 0 32799*"},
      {"a folder entry without the other way and copy to folder",
       {1, true, 1, 0x20000 | 0x800, 0, true, false},
       "32821 0 32777 32778 0 32797 32798 0 32799*"},
      {"a file keeps paste without files on the clipboard", {1, false, 1, 0, 0, false, false},
       "32821 0 32779 0 32777 32778 0 32797 32798 0 32799*"},
      {"two files in a RAR archive", {2, false, 7, 0, 0, true, false},
       "32821 0 32779 0 32777 32778 0 32799*"},
      {"with the shell's send to", {2, false, 1, 0, 0, true, true},
       "32821 0 32779 0 S 0 32777 32778 0 32797 32798 0 32799*"},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(PlanArchiveItemMenu(c.in)), c.menu) << c.what;
}

// Each group that has an item ends with its own separator 0, and an empty group adds none. The
// order is fixed and not numeric: 40315, 40317, 40316, then 40443 after the separator.
TEST(MainMenuPreparation, ToolsItemsAndTheRestoreItemsFollowTheSettings) {
  struct Case { uint32_t menu_flag, flag; std::vector<uint32_t> items; };
  const Case cases[] = {
      {0x4000 | 0x10000 | 0x8000, 0x100000, {40315, 40317, 40316, 0, 40443, 0}},
      {0x8000, 0, {40316, 0}},
      {0x4000, 0x100000, {40315, 0, 40443, 0}},
      {0, 0x100000, {40443, 0}},
      {0x3FFF, 0xFFFFF, {}},  // none of their bits
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlanToolsInsertions(c.menu_flag, c.flag), c.items) << c.menu_flag << " " << c.flag;
  // Of the three combinations tested, the restore items go only when the first argument is false
  // and the second true.
  EXPECT_FALSE(KeepTrashRestoreItems(false, true)) << "a fixed drive's own window";
  EXPECT_TRUE(KeepTrashRestoreItems(true, true)) << "one window for all drives";
  EXPECT_TRUE(KeepTrashRestoreItems(false, false)) << "a removable or network drive";
}

}  // namespace
}  // namespace qm
