/*
 * Checks which items of the tab menu are greyed and checked for a given tab. Both tests fill a
 * TabMenuInput from a table row, pass it to TabMenuStates and query the MenuStates it returns. The
 * first compares every item in kStatefulItems, so an item greyed by mistake fails as surely as one
 * left enabled. The second covers the two lock items and the tab style group.
 */
#include "commands/portable/menu_states.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "commands/command_ids.h"

namespace qm {
namespace {

// When this bit is missing, both move items are grey wherever the tab stands.
constexpr uint32_t kManual = 1u << 3;
constexpr uint32_t kFolderLock = 1u << 19;

// Every item of the tab menu whose state can change, so that a case names exactly the greyed
// ones and all others are asserted enabled.
const uint32_t kStatefulItems[] = {
    CMD_CTXTAB_CLOSE,        CMD_CTXTAB_CLOSE_OTHERS, CMD_CTXTAB_CLOSE_CONTAINED,
    CMD_CTXTAB_CLOSE_ABOVE,  CMD_CTXTAB_CLOSE_LEFT,   CMD_CTXTAB_CLOSE_RIGHT,
    CMD_TAB_NEW,             CMD_CTXTAB_MOVE_LEFT,    CMD_CTXTAB_MOVE_RIGHT,
    CMD_CTXTAB_LOCK,         CMD_CTXTAB_FOLDER_LOCK,  CMD_CTXTAB_COPY_PATH,
};

TEST(TabMenuStates, GreysByOrderCountPositionListingAndFolderLockOption) {
  // A row names only the greyed items; the rest of kStatefulItems must be enabled.
  struct Case {
    const char* what;
    size_t count; int pos; uint32_t flag; bool listing;
    std::set<uint32_t> greyed;
  };
  // One tab and a running listing grey the same seven items, even though the listing row has three
  // tabs and a middle position.
  const std::set<uint32_t> many = {32832, 32853, 32854, 32855, 32856, 32894, 32895};
  // Causes add up. The last row combines the second of two tabs (32856, 32895), automatic order
  // (32894, 32895) and the absent folder lock option (32923).
  const Case cases[] = {
      {"manual, middle of three", 3, 1, kManual | kFolderLock, false, {}},
      {"automatic order greys the moves", 3, 1, kFolderLock, false, {32894, 32895}},
      {"first tab", 3, 0, kManual | kFolderLock, false, {32855, 32894}},
      {"last tab", 3, 2, kManual | kFolderLock, false, {32856, 32895}},
      {"first tab, automatic", 3, 0, kFolderLock, false, {32855, 32894, 32895}},
      {"one tab", 1, 0, kManual | kFolderLock, false, many},
      {"listing runs", 3, 1, kManual | kFolderLock, true, many},
      {"no folder lock option", 3, 1, kManual, false, {32923}},
      {"two tabs, second, automatic, no folder lock", 2, 1, 0, false,
       {32856, 32894, 32895, 32923}},
  };
  for (const Case& c : cases) {
    TabMenuInput in;
    in.tab_count = c.count;
    in.position = c.pos;
    in.flag = c.flag;
    in.listing_running = c.listing;
    const MenuStates s = TabMenuStates(in);
    // Only ids in kStatefulItems are looked at, so a new item that can be greyed must be added
    // there before a row can test it.
    for (uint32_t id : kStatefulItems)
      EXPECT_EQ(s.IsGreyed(id), c.greyed.count(id) == 1) << c.what << ": item " << id;
  }
}

TEST(TabMenuStates, ChecksLocksOnlyWhereTheyApplyAndTheStyleRadio) {
  struct Case {
    bool locked, folder_locked; uint32_t flag; int style;
    // A radio of 0 matches no style item, so all three must then be unchecked.
    bool lock_checked, folder_lock_checked, folder_lock_greyed; uint32_t radio;
  };
  const Case cases[] = {
      {false, false, kFolderLock, 0, false, false, false, CMD_TAB_STYLE_NORMAL},
      {true, false, kFolderLock, 1, true, false, false, CMD_TAB_STYLE_BUTTONS},
      {true, true, kFolderLock, 2, true, true, false, CMD_TAB_STYLE_FLAT_BUTTONS},
      // Without per-folder styles the folder lock item is greyed and never checked.
      {true, true, 0, 2, true, false, true, CMD_TAB_STYLE_FLAT_BUTTONS},
      // A style outside the three names checks none of them.
      {false, false, 0, 7, false, false, true, 0},
  };
  for (const Case& c : cases) {
    TabMenuInput in;
    // Two tabs keep the greying for a single tab out of this test.
    in.tab_count = 2;
    in.tab_locked = c.locked;
    in.folder_locked = c.folder_locked;
    in.flag = c.flag;
    in.tab_style = c.style;
    const MenuStates s = TabMenuStates(in);
    const std::string what = std::to_string(c.locked) + std::to_string(c.folder_locked) + " " +
                             std::to_string(c.flag) + " style " + std::to_string(c.style);
    EXPECT_EQ(s.IsChecked(CMD_CTXTAB_LOCK), c.lock_checked) << what;
    EXPECT_EQ(s.IsChecked(CMD_CTXTAB_FOLDER_LOCK), c.folder_lock_checked) << what;
    EXPECT_EQ(s.IsGreyed(CMD_CTXTAB_FOLDER_LOCK), c.folder_lock_greyed) << what;
    EXPECT_FALSE(s.IsGreyed(CMD_CTXTAB_LOCK)) << what;
    // The loop relies on the three style commands having consecutive ids.
    for (uint32_t id = CMD_TAB_STYLE_NORMAL; id <= CMD_TAB_STYLE_FLAT_BUTTONS; ++id)
      EXPECT_EQ(s.IsChecked(id), id == c.radio) << what << ": style item " << id;
  }
}

}  // namespace
}  // namespace qm
