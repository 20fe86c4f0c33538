/*
 * Checks the logic behind a key assignment editor without any window: what adding a key would do,
 * the edits themselves, and which rows of the command list they affect. A key table is an ordered
 * list of command and key code pairs. PlanAddKey only reads it, while AddKey and RemoveKey change
 * it and return the commands whose shown keys may differ. Further tests cover the key column's
 * text, the file dialog filter and the search settings packed into two flag words.
 */
#include "commands/portable/key_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_ids.h"

namespace qm {
namespace {

// A key code holds the virtual key in its low byte and the modifiers as bits above it, so Ctrl+C
// is 0x400 | 0x43 = 0x443.
constexpr uint16_t kCtrl = 0x400, kShift = 0x200, kAlt = 0x100;
constexpr uint16_t kCtrlC = kCtrl | 'C', kCtrlZ = kCtrl | 'Z', kCtrlG = kCtrl | 'G';
constexpr uint16_t kF2 = 0x71, kTab = 9, kEnter = 13, kUp = 38;

// A small table with one key of a listed command, one of a command the list does not show
// (Ctrl+Z of "元に戻す", which has no row) and the double-click of the tab row.
KeyTable Fixture() {
  return {{CMD_COPY, kCtrlC}, {CMD_UNDO, kCtrlZ}, {CMD_CTXTAB_CLOSE, 1}, {CMD_KEY_SWITCH_FOCUS, kTab}};
}

TEST(KeyEditPlan, EveryOutcomeOfAddingAKey) {
  struct Case {
    const char* what;
    uint32_t command;
    uint16_t code;
    AddKeyStep step;
    BindingRefusal refusal;
    // The command that has the key now. It is set for kAsk and kTakeOver and has to be 0 for the
    // other steps, a refusal included.
    uint32_t holder;
  };
  // Codes 1, 2 and 4 are mouse buttons even with modifiers: Ctrl with 4 is 0x404 and is still
  // refused for delete. The search for a holder compares the whole code, so Shift+double-click,
  // 0x201, is free although 1 is bound.
  const Case cases[] = {
      {"no key captured", CMD_CUT, 0, AddKeyStep::kNothing, BindingRefusal::kNone, 0},
      {"the command has the key", CMD_COPY, kCtrlC, AddKeyStep::kNothing, BindingRefusal::kNone, 0},
      {"a listed command has it: ask", CMD_CUT, kCtrlC, AddKeyStep::kAsk, BindingRefusal::kNone,
       CMD_COPY},
      {"an unlisted command has it: taken", CMD_CUT, kCtrlZ, AddKeyStep::kTakeOver,
       BindingRefusal::kNone, CMD_UNDO},
      {"a free key", CMD_CUT, kCtrlG, AddKeyStep::kAppend, BindingRefusal::kNone, 0},
      {"right click for delete", CMD_DELETE, 2, AddKeyStep::kRefused,
       BindingRefusal::kHasMouseButton, 0},
      {"wheel click with Ctrl for delete", CMD_DELETE, kCtrl | 4, AddKeyStep::kRefused,
       BindingRefusal::kHasMouseButton, 0},
      {"Enter for the tab menu's close", CMD_CTXTAB_CLOSE, kEnter, AddKeyStep::kRefused,
       BindingRefusal::kNeedsMouseButton, 0},
      {"the kind is checked before the holder", CMD_CUT, 1, AddKeyStep::kRefused,
       BindingRefusal::kHasMouseButton, 0},
      {"double-click held by another tab command", CMD_CTXTAB_CLOSE_OTHERS, 1, AddKeyStep::kAsk,
       BindingRefusal::kNone, CMD_CTXTAB_CLOSE},
      {"Shift+double-click is free", CMD_CTXTAB_CLOSE_OTHERS, kShift | 1, AddKeyStep::kAppend,
       BindingRefusal::kNone, 0},
  };
  const KeyTable table = Fixture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AddKeyPlan plan = PlanAddKey(table, c.command, c.code);
    EXPECT_EQ(plan.step, c.step);
    EXPECT_EQ(plan.refusal, c.refusal);
    EXPECT_EQ(plan.holder, c.holder);
  }
}

TEST(KeyEditTable, AddingMovesTheKeyAndNamesTheRowsItTouches) {
  KeyTable edit = Fixture();
  EXPECT_EQ(AddKey(edit, CMD_CUT, kCtrlC), (std::vector<uint32_t>{CMD_COPY, CMD_CUT}));
  // The old entry is erased and the new one goes to the end, so the table still has four entries
  // and the others keep their order.
  EXPECT_EQ(edit, (KeyTable{{CMD_UNDO, kCtrlZ}, {CMD_CTXTAB_CLOSE, 1},
                            {CMD_KEY_SWITCH_FOCUS, kTab}, {CMD_CUT, kCtrlC}}));
  // Tab leaves the focus switch: the window switch falls back to its keys, so it changes too.
  EXPECT_EQ(AddKey(edit, CMD_TAB_NEXT, kTab),
            (std::vector<uint32_t>{CMD_KEY_SWITCH_FOCUS, CMD_SWITCH_PANE, CMD_TAB_NEXT}));
  EXPECT_EQ(LookUpKey(edit, kTab), static_cast<uint32_t>(CMD_TAB_NEXT));
  EXPECT_EQ(KeysOf(edit, CMD_KEY_SWITCH_FOCUS), std::vector<uint16_t>{});
  // A second key of a command goes after its first.
  AddKey(edit, CMD_CUT, kF2);
  EXPECT_EQ(KeysOf(edit, CMD_CUT), (std::vector<uint16_t>{kCtrlC, kF2}));
  // A table that holds a key twice (a file written elsewhere) keeps it once.
  KeyTable twice = {{CMD_COPY, kCtrlC}, {CMD_PASTE, kCtrlC}};
  AddKey(twice, CMD_CUT, kCtrlC);
  // Both old entries go, not just the first one found, which leaves the key with one owner.
  EXPECT_EQ(twice, (KeyTable{{CMD_CUT, kCtrlC}}));
  EXPECT_TRUE(AddKey(twice, CMD_CUT, 0).empty());
  EXPECT_EQ(twice.size(), 1u);
}

TEST(KeyEditTable, RemovingTakesOnlyThatCommandsBinding) {
  KeyTable edit = Fixture();
  EXPECT_TRUE(RemoveKey(edit, CMD_CUT, kCtrlC).empty()) << "Ctrl+C is not cut's";
  EXPECT_EQ(edit, Fixture());
  // The pane switch is named as well, because without a key of its own it shows the focus switch's
  // Tab.
  EXPECT_EQ(RemoveKey(edit, CMD_KEY_SWITCH_FOCUS, kTab),
            (std::vector<uint32_t>{CMD_KEY_SWITCH_FOCUS, CMD_SWITCH_PANE}));
  EXPECT_EQ(LookUpKey(edit, kTab), 0u);
  EXPECT_EQ(edit.size(), 3u);
}

TEST(KeyEditRows, PlainCursorKeysTouchTheirCursorCommand) {
  struct Case {
    uint16_t code;
    std::vector<uint32_t> rows;  // for a binding of "next tab"
  };
  // A cursor command without a binding shows its plain key, so giving that key to another command
  // changes the cursor command's row too. Up, 38, adds 40435 to the answer; Ctrl+Up, 0x426, adds
  // nothing because only the bare key serves as the fallback.
  const Case cases[] = {
      {33, {CMD_TAB_NEXT, 40439}}, {34, {CMD_TAB_NEXT, 40440}}, {35, {CMD_TAB_NEXT, 40442}},
      {36, {CMD_TAB_NEXT, 40441}}, {37, {CMD_TAB_NEXT, 40437}}, {38, {CMD_TAB_NEXT, 40435}},
      {39, {CMD_TAB_NEXT, 40438}}, {40, {CMD_TAB_NEXT, 40436}},
      {kCtrl | kUp, {CMD_TAB_NEXT}}, {kAlt | 37, {CMD_TAB_NEXT}}, {kShift | 34, {CMD_TAB_NEXT}},
      {'A', {CMD_TAB_NEXT}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowsShowing(CMD_TAB_NEXT, c.code), c.rows) << c.code;
  }
  // Binding a plain arrow to its own cursor command names the row once.
  EXPECT_EQ(RowsShowing(40435, kUp), std::vector<uint32_t>{40435});
}

TEST(KeyEditRows, KeyColumnShowsAllKeysInTableOrderOrTheFallback) {
  const KeyNames names;
  const KeyTable table = {{CMD_RENAME, kF2}, {CMD_RENAME, kCtrl | 'N'},
                          {CMD_KEY_SWITCH_FOCUS, kTab}, {CMD_TAB_NEXT, 40}};
  EXPECT_EQ(RowKeyText(table, CMD_RENAME, names), "F2,Ctrl+N");
  EXPECT_EQ(RowKeyText(table, CMD_CLOSE_WINDOW, names), "Alt+F4");
  EXPECT_EQ(RowKeyText(table, CMD_SWITCH_PANE, names), "Tab");
  EXPECT_EQ(RowKeyText(table, 40435, names), names.up);
  EXPECT_EQ(RowKeyText(table, 40436, names), "") << "plain down runs next tab";
  EXPECT_EQ(RowKeyText(table, CMD_CUT, names), "");
}

TEST(KeyHelpWindow, RunsEveryRowButTheDeletionsAndTheTabMenu) {
  const uint32_t refused[] = {32797, 40242, 40243, 40244, 32831, 32832,
                              32853, 32854, 32855, 32856, 40323};
  for (uint32_t id : refused) EXPECT_FALSE(KeyHelpRuns(id)) << id;
  // 32919 and 32923 can be run although IsTabMenuCommand counts them as tab menu commands, so that
  // function cannot stand in for KeyHelpRuns.
  const uint32_t run[] = {32821, 32798, 32919, 32923, 40435, 32872, 104, 105};
  for (uint32_t id : run) EXPECT_TRUE(KeyHelpRuns(id)) << id;
}

TEST(KeyEditListed, RowsOfTheListAreCommandsHeadingsAndHiddenOnesAreNot) {
  EXPECT_TRUE(IsListedCommand(CMD_COPY));
  EXPECT_TRUE(IsListedCommand(CMD_KEY_TAB_MENU));
  EXPECT_TRUE(IsListedCommand(104));
  EXPECT_FALSE(IsListedCommand(CMD_UNDO)) << "Ctrl+Z's command is not in the list";
  EXPECT_FALSE(IsListedCommand(32838)) << "a right-drag menu item";
  EXPECT_FALSE(IsListedCommand(225)) << "a heading's string number";
  EXPECT_FALSE(IsListedCommand(20001));
}

// Splits a filter in which each field ends with a NUL and one more NUL ends the list. The markers
// in angle brackets turn a missing end into a failed comparison.
std::vector<std::string> FilterFields(const std::string& filter) {
  std::vector<std::string> fields;
  size_t at = 0;
  while (at < filter.size() && filter[at] != '\0') {
    const size_t end = filter.find('\0', at);
    if (end == std::string::npos) return {"<no end>"};
    fields.push_back(filter.substr(at, end - at));
    at = end + 1;
  }
  // Here at is where the closing NUL has to be. If the list ends with one NUL instead of two, at
  // equals the size and the marker is added.
  if (at + 1 > filter.size()) fields.push_back("<no double end>");
  return fields;
}

TEST(KeyFileDialogs, FilterFieldsFromTheNewlineForm) {
  EXPECT_EQ(FilterFields(FileDialogFilter("Keys(*.qmk)\n*.qmk\n\n")),
            (std::vector<std::string>{"Keys(*.qmk)", "*.qmk"}));
  EXPECT_EQ(FilterFields(FileDialogFilter("A\n*.a\nAll\n*.*")),
            (std::vector<std::string>{"A", "*.a", "All", "*.*"}));
}

TEST(SearchSettingsChoice, ReadFromTheWords) {
  struct Case {
    uint32_t flag, flag4;
    SearchChoice choice;
    bool strict;
  };
  // The top two bits of flag choose among automatic, without Shift, with Shift and always. When
  // both are clear, flag4 counts: 0x2 is Caps on, 0x4 Num on, 0x6 Num off, and 0x80 adds
  // strictness. 0xFFFFFF79 has every bit set except those of 0x86, which shows that the others are
  // ignored.
  const Case cases[] = {
      {0, 0, SearchChoice::kAutomatic, false},
      {0x40000000, 0, SearchChoice::kWithoutShift, false},
      {0x80000000, 0, SearchChoice::kWithShift, false},
      {0xC0000000, 0x2, SearchChoice::kAlways, false},
      {0x4, 0x2, SearchChoice::kCapsOn, false},
      {0, 0x4 | 0x80, SearchChoice::kNumOn, true},
      {0, 0x6 | 0x80, SearchChoice::kNumOff, true},
      {0x1, 0xFFFFFF79, SearchChoice::kAutomatic, false},
  };
  for (const Case& c : cases) {
    const SearchSettings s = SearchSettingsOf(c.flag, c.flag4);
    EXPECT_EQ(s.choice, c.choice) << std::hex << c.flag << " " << c.flag4;
    EXPECT_EQ(s.strict, c.strict) << std::hex << c.flag << " " << c.flag4;
  }
}

TEST(SearchSettingsChoice, StoredIntoTheWordsKeepingTheirOtherBits) {
  struct Case {
    SearchChoice choice;
    bool strict;
    uint32_t flag, flag4;  // afterwards, from words that held other bits and an old choice
  };
  const uint32_t other = 0x00123400, other4 = 0x10000001;
  const Case cases[] = {
      {SearchChoice::kAutomatic, true, other, other4},
      {SearchChoice::kWithoutShift, true, other | 0x40000000, other4},
      {SearchChoice::kWithShift, false, other | 0x80000000, other4},
      {SearchChoice::kAlways, false, other | 0xC0000000, other4},
      {SearchChoice::kCapsOn, false, other, other4 | 0x2},
      {SearchChoice::kCapsOn, true, other, other4 | 0x82},
      {SearchChoice::kNumOn, true, other, other4 | 0x84},
      {SearchChoice::kNumOff, false, other, other4 | 0x6},
  };
  for (const Case& c : cases) {
    // The words start with an old choice in both places, so a store that only sets bits would
    // fail: for kCapsOn the 0x80000000 has to go, and 0x86 has to become 0x2 or 0x82.
    uint32_t flag = other | 0x80000000, flag4 = other4 | 0x86;
    StoreSearchSettings({c.choice, c.strict}, &flag, &flag4);
    EXPECT_EQ(flag, c.flag) << static_cast<int>(c.choice);
    EXPECT_EQ(flag4, c.flag4) << static_cast<int>(c.choice);
    const SearchSettings back = SearchSettingsOf(flag, flag4);
    EXPECT_EQ(back.choice, c.choice);
    // Strictness is stored for the lock choices only; asking for it with kAutomatic reads back as
    // false.
    EXPECT_EQ(back.strict, c.strict && IsLockChoice(c.choice));
  }
}

}  // namespace
}  // namespace qm
