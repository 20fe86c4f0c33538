#include "core/portable/tray_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qm;

TEST(TrayMouse, EachButtonByUnionAndHeldButtons) {
  struct Case {
    uint32_t message;
    bool union_on, left_held, right_held;
    TrayAction expected;
  };
  const Case cases[] = {
      // Left button down restores every instance, but not with one window for all drives, nor
      // while the right button is held.
      {kTrayLeftDown, false, true, false, TrayAction::kRestoreAll},
      {kTrayLeftDown, false, true, true, TrayAction::kNone},
      {kTrayLeftDown, true, true, false, TrayAction::kNone},
      // Left button up restores the one window of all drives.
      {kTrayLeftUp, true, false, false, TrayAction::kRestore},
      {kTrayLeftUp, true, false, true, TrayAction::kNone},
      {kTrayLeftUp, false, false, false, TrayAction::kNone},
      // Middle button up: restore all either way.
      {kTrayMiddleUp, false, false, false, TrayAction::kRestoreAll},
      {kTrayMiddleUp, true, false, false, TrayAction::kRestoreAll},
      // Right button down with the left held minimises all.
      {kTrayRightDown, false, true, true, TrayAction::kMinimiseAll},
      {kTrayRightDown, true, true, true, TrayAction::kMinimiseAll},
      {kTrayRightDown, false, false, true, TrayAction::kNone},
      // Right button up shows the menu unless the left button is held.
      {kTrayRightUp, false, false, false, TrayAction::kMenu},
      {kTrayRightUp, true, false, false, TrayAction::kMenu},
      {kTrayRightUp, false, true, false, TrayAction::kNone},
      // Moves and double clicks do nothing.
      {0x0200, false, false, false, TrayAction::kNone},
      {0x0203, false, false, false, TrayAction::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TrayActionFor(c.message, c.union_on, c.left_held, c.right_held), c.expected)
        << std::hex << c.message << " union " << c.union_on << " left " << c.left_held << " right "
        << c.right_held;
}

// The tray menu of the resource: help, key help, about, separator, minimise all, restore,
// restore all, separator, close, close all.
const std::vector<uint32_t> kTrayResource = {32771, 32871, 104, 0,     32900,
                                             32897, 32898, 0,   32792, 105};

TrayEntry Cmd(uint32_t id) {
  return {TrayEntry::kCommand, id};
}
const TrayEntry kSep{TrayEntry::kSeparator, 0};
const TrayEntry kInst{TrayEntry::kInstances, 0};

TEST(TrayMenu, OneWindowPerDriveListsTheInstancesBeforeMinimiseAll) {
  const std::vector<TrayEntry> expected = {Cmd(32771), Cmd(32871), Cmd(104),   kSep, kInst,
                                           kSep,       Cmd(32900), Cmd(32898), kSep, Cmd(105)};
  EXPECT_EQ(TrayMenuPlan(kTrayResource, false), expected);
}

TEST(TrayMenu, OneWindowForAllDrivesKeepsOnlyItsOwnItems) {
  const std::vector<TrayEntry> expected = {Cmd(32771), Cmd(32871), Cmd(104),  kSep,
                                           Cmd(32897), kSep,       Cmd(32792)};
  EXPECT_EQ(TrayMenuPlan(kTrayResource, true), expected);
}

TEST(RestoreWindow, ResultAndMoveByState) {
  struct Case {
    bool was_hidden, minimised, maximised, active;
    RestorePlan expected;
  };
  const Case cases[] = {
      // A hidden window that shows not minimised is restored by showing it.
      {true, false, false, false, {RestoreMove::kNothing, true}},
      {true, false, true, false, {RestoreMove::kNothing, true}},
      // Hidden and minimised (the tray's way): the system restores it.
      {true, true, false, false, {RestoreMove::kSystemRestore, true}},
      // A normal visible window only comes to the front, unless it is the active one.
      {false, false, false, false, {RestoreMove::kForeground, false}},
      {false, false, false, true, {RestoreMove::kNothing, false}},
      // Minimised or maximised on the screen: restored.
      {false, true, false, false, {RestoreMove::kSystemRestore, true}},
      {false, false, true, true, {RestoreMove::kSystemRestore, true}},
  };
  for (const Case& c : cases) {
    const RestorePlan plan = PlanRestore(c.was_hidden, c.minimised, c.maximised, c.active);
    EXPECT_EQ(plan, c.expected) << "hidden " << c.was_hidden << " min " << c.minimised << " max "
                                << c.maximised << " active " << c.active;
  }
}

TEST(TrayMenu, InstanceItemMinimisesShownWindowsAndRestoresTheOthers) {
  struct Case {
    bool visible, minimised, maximised, tray;
    bool minimises;
  };
  const Case cases[] = {
      {true, false, false, false, true},  // shown normally
      {true, false, false, true, true},
      {true, true, false, true, true},    // minimised on screen while the tray is in use
      {true, true, false, false, false},  // minimised on the taskbar: restored
      {true, false, true, false, false},  // maximised: restored
      {false, true, false, true, false},  // hidden in the tray: restored
  };
  for (const Case& c : cases)
    EXPECT_EQ(InstanceItemMinimises(c.visible, c.minimised, c.maximised, c.tray), c.minimises)
        << "visible " << c.visible << " min " << c.minimised << " max " << c.maximised << " tray "
        << c.tray;
}

TEST(TrayMenu, InstanceItemNamesItsDriveOrServer) {
  struct Case {
    const char* text;
    char drive;
    const char* server;
  };
  const Case cases[] = {
      {"C:\\Windows \x82\xf0\x8d\xc5\x8f\xac\x89\xbb", 'C', ""},  // "... を最小化"
      {"d:\\ \x82\xf0\x8d\xc5\x8f\xac\x89\xbb", 'D', ""},
      {"\\\\srv\\share\\dir \x82\xf0\x8d\xc5\x8f\xac\x89\xbb", 0, "srv"},
      // The server "表" ends in a trail byte that is a backslash.
      {"\\\\\x95\x5c\\share \x82\xf0", 0, "\x95\x5c"},
      {"Quillmark", 0, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    const InstanceOfText who = InstanceOfFolderText(kCp932, c.text);
    EXPECT_EQ(who.drive, c.drive) << c.text;
    EXPECT_EQ(who.server, c.server) << c.text;
  }
}

TEST(TrayTip, CutTo63BytesWithoutSplittingACharacter) {
  const std::string a63(63, 'a');
  EXPECT_EQ(TrayTip(kCp932, a63), a63);
  EXPECT_EQ(TrayTip(kCp932, a63 + "bcd"), a63);
  EXPECT_EQ(TrayTip(kCp932, "short"), "short");
  std::string wide;  // 31 times "表": 62 bytes
  for (int i = 0; i < 31; ++i) wide += "\x95\x5c";
  EXPECT_EQ(TrayTip(kCp932, wide + "xy"), wide + "x");
  // A 32nd double-byte character would end at byte 64: it goes whole.
  EXPECT_EQ(TrayTip(kCp932, wide + "\x95\x5c"), wide);
  // A single-byte page cuts at 63 whatever the bytes.
  EXPECT_EQ(TrayTip(kSingleByte, wide + "\x95\x5c").size(), 63u);
}

}  // namespace
