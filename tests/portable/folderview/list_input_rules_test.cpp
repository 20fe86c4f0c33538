/*
 * Checks, from plain values and without a window, how a folder list answers input. Tables pair
 * each situation with the decision expected for keys, wheel turns and dropped files. A drop is
 * settled in two steps: RowTakesDrops says whether the row accepts it at all, and RowDropOf or
 * ShortcutDrop says what then happens.
 */
#include "folderview/portable/list_input_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

TEST(ListInputRules, OnlyTheMoveKeysAndF10AreTheControlsOwn) {
  // 32 to 40 is one unbroken range from Space to the Down arrow, and 121 is F10. The refused keys
  // below include the neighbours 31, 41, 120 and 122, so a range that is off by one fails.
  for (unsigned vk : {32u, 33u, 34u, 35u, 36u, 37u, 38u, 39u, 40u, 121u})
    EXPECT_TRUE(IsListMoveKey(vk)) << vk;
  // Backspace, Enter, Insert, Delete, F9, F11 and the letters run commands or go to the
  // control afterwards.
  for (unsigned vk : {8u, 13u, 31u, 41u, 45u, 46u, 65u, 120u, 122u})
    EXPECT_FALSE(IsListMoveKey(vk)) << vk;
}

TEST(ListInputRules, WheelDecisionTable) {
  struct Case {
    const char* what;
    bool tab_row, right, ctrl, shift;
    int delta;
    WheelAction action;
    bool suppress;
  };
  // The right button outranks the rest: with it held, the wheel changes tabs wherever the pointer
  // is, even with Shift, and the menu is suppressed. Ctrl or Shift stops the wheel only over the
  // list. The sign of delta alone picks the tab, so 30 acts like a full notch of 120.
  const Case cases[] = {
      {"over the list", false, false, false, false, 120, WheelAction::kScroll, false},
      {"over the list, towards", false, false, false, false, -120, WheelAction::kScroll, false},
      {"Ctrl over the list", false, false, true, false, 120, WheelAction::kNothing, false},
      {"Shift over the list", false, false, false, true, -120, WheelAction::kNothing, false},
      {"tab row, away", true, false, false, false, 120, WheelAction::kPreviousTab, false},
      {"tab row, towards", true, false, false, false, -120, WheelAction::kNextTab, false},
      {"tab row with Ctrl still changes tabs", true, false, true, false, -120,
       WheelAction::kNextTab, false},
      {"right button held, away", false, true, false, false, 120, WheelAction::kPreviousTab,
       true},
      {"right button held, towards", false, true, false, false, -120, WheelAction::kNextTab,
       true},
      {"right button held over the tab row", true, true, false, true, 120,
       WheelAction::kPreviousTab, true},
      {"a part turn still counts", true, false, false, false, 30, WheelAction::kPreviousTab,
       false},
  };
  for (const Case& c : cases) {
    // Four bools in a row fill the argument by position, so swapping two of them would still
    // compile.
    const WheelDecision d = DecideWheel({c.tab_row, c.right, c.ctrl, c.shift, c.delta});
    EXPECT_EQ(d.action, c.action) << c.what;
    EXPECT_EQ(d.suppress_menu, c.suppress) << c.what;
  }
}

TEST(ListInputRules, RowsThatTakeDrops) {
  struct Case {
    const char* what;
    DropRowFacts row;
    bool takes;
    RowDrop drop;
  };
  const Case cases[] = {
      {"folder", {false, "sub", true, 0, false}, true, RowDrop::kIntoFolder},
      {"EXE", {false, "tool.exe", false, 1, false}, true, RowDrop::kRunProgram},
      {"COM", {false, "tool.com", false, 2, false}, true, RowDrop::kRunProgram},
      {"batch file", {false, "run.bat", false, 3, false}, true, RowDrop::kRunProgram},
      {"shortcut", {false, "x.lnk", false, 4, false}, true, RowDrop::kShortcut},
      {"Internet shortcut: highlighted, but nothing happens", {false, "x.url", false, 5, false},
       true, RowDrop::kNothing},
      {"plain file", {false, "a.txt", false, 0, false}, false, RowDrop::kNothing},
      {"compressed-folder file", {false, "a.zip", false, 0, true}, true, RowDrop::kIntoFolder},
      {"archive folder entry", {true, "dir/", false, 0, false}, true, RowDrop::kIntoFolder},
      {"archive file entry, even an EXE", {true, "tool.exe", false, 1, false}, false,
       RowDrop::kRunProgram},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowTakesDrops(kCp932, c.row), c.takes) << c.what;
    // The drop column is not compared for archive rows, so the kRunProgram given for the EXE
    // inside an archive has no effect.
    if (!c.row.in_archive) EXPECT_EQ(RowDropOf(c.row), c.drop) << c.what;
  }
  // A "/" that is a trail byte would be no folder mark, but Shift_JIS trail bytes start at
  // 0x40: a name with 表 (trail "\") and no slash is a file entry.
  EXPECT_FALSE(RowTakesDrops(kCp932, {true, "\x95\x5c.txt", false, 0, false}));
}

TEST(ListInputRules, AShortcutDropFollowsItsTarget) {
  // The first flag says the target could be read. Only then does either of the other two lead into
  // a folder; everything else runs as a program.
  EXPECT_EQ(ShortcutDrop(true, true, false), RowDrop::kIntoFolder);
  EXPECT_EQ(ShortcutDrop(true, false, true), RowDrop::kIntoFolder);
  EXPECT_EQ(ShortcutDrop(true, false, false), RowDrop::kRunProgram) << "a shortcut to a file";
  EXPECT_EQ(ShortcutDrop(false, false, false), RowDrop::kRunProgram) << "unreadable target";
  EXPECT_EQ(ShortcutDrop(false, true, false), RowDrop::kRunProgram)
      << "what an unread target would be is never asked";
}

}  // namespace
}  // namespace qm
