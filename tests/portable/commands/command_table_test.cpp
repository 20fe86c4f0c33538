/*
 * Checks the command tables against expectations written out a second time here: the list rows and
 * their captions, the routing of numbers to groups, the numbers accepted as program commands, and
 * the menu places. The list tests walk CommandList() in row order, since a command belongs to the
 * heading above it. The routing tests sweep the whole 16-bit range and then try the run-time
 * numbers with entry counts. A command added to the tables therefore needs its number or count
 * changed here too.
 */
#include "commands/portable/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace qm {
namespace {

// Rebuilds the counts from the rows alone: a heading opens a new count and each command adds to
// the last one, so counts.size() is the category the current row must carry. The expected counts
// add up to 141 commands, which with 17 headings makes 158 rows.
TEST(CommandList, HasTheHeadingsAndCommandCountsOfEachCategory) {
  // Commands per category 1 to 17, in list order.
  const size_t expected[] = {16, 5, 5, 2, 10, 6, 12, 5, 2, 6, 15, 3, 3, 15, 3, 24, 9};
  const auto rows = CommandList();
  ASSERT_EQ(rows.size(), kCommandListRows);
  std::vector<size_t> counts;
  for (const CommandListRow& row : rows) {
    if (row.heading) {
      counts.push_back(0);
      // Headings come in order and carry their own string numbers 225 to 241.
      EXPECT_EQ(row.category, counts.size());
      // The heading has already been counted, hence the minus one: the first heading gives 225 + 1
      // - 1 = 225 and the seventeenth 225 + 17 - 1 = 241.
      EXPECT_EQ(row.id, kFirstHeadingString + counts.size() - 1);
      continue;
    }
    // Ends the test here, because counts.back() below is undefined on an empty vector.
    ASSERT_FALSE(counts.empty()) << "a command before the first heading";
    EXPECT_EQ(row.category, counts.size()) << row.id;
    ++counts.back();
  }
  // Vector equality compares the lengths as well, so a missing or additional category fails too.
  EXPECT_EQ(counts, std::vector<size_t>(std::begin(expected), std::end(expected)));
}

TEST(CommandList, ListsEveryCommandOnce) {
  std::set<CommandId> seen;
  for (const CommandListRow& row : CommandList()) {
    if (!row.heading) {
      // insert reports false in second when the id is already in the set, which names the
      // duplicate instead of only giving a wrong total.
      EXPECT_TRUE(seen.insert(row.id).second) << row.id;
    }
  }
  EXPECT_EQ(seen.size(), kCommandListRows - kCommandListHeadings);
  // Neither the removed undo items nor the popup-only choices are offered for keys.
  for (CommandId id : {CMD_UNDO, CMD_UNDO_SELECTED, CMD_DROP_COPY_HERE, CMD_CTXTAB_COPY_PATH,
                       CMD_RESTORE_WINDOW, CMD_PASS_NAME, CMD_OPEN_STANDARD_ASSOCIATION}) {
    EXPECT_EQ(seen.count(id), 0u) << id;
  }
}

TEST(CommandList, TakesCaptionsFromThePopupMenusFromTheAboutRowOn) {
  const auto rows = CommandList();
  EXPECT_EQ(rows[kCommandListRows - kCommandListPopupRows].id, CMD_ABOUT);
  struct Case {
    CommandId id;
    // Matters to CMD_OPEN_OTHER_WAY, where bit 0x4 alone decides: 0x4 gives the new-tab string,
    // and ~0x4, with all the other bits set, gives the same-tab string.
    uint32_t flag;
    // Decides the source for CMD_COMMAND_PROMPT: the main menu when true, the string
    // kStringMsDosPrompt when false.
    bool nt;
    CaptionSource::Kind kind;
    uint16_t number;
  } cases[] = {
      {CMD_DELETE, 0, true, CaptionSource::kMainMenu, CMD_DELETE},
      {CMD_CLOSE_ALL_INSTANCES, 0, true, CaptionSource::kMainMenu, CMD_CLOSE_ALL_INSTANCES},
      {CMD_ABOUT, 0, true, CaptionSource::kPopupMenu, CMD_ABOUT},
      {CMD_MINIMISE_ALL, 0, true, CaptionSource::kPopupMenu, CMD_MINIMISE_ALL},
      {CMD_CTXTAB_FOLDER_LOCK, 0, true, CaptionSource::kPopupMenu, CMD_CTXTAB_FOLDER_LOCK},
      {CMD_KEY_FOCUS_FILTER, 0, true, CaptionSource::kString, CMD_KEY_FOCUS_FILTER},
      {CMD_KEY_TAB_MENU, 0, true, CaptionSource::kString, CMD_KEY_TAB_MENU},
      {CMD_UPDATE_CHECK_DLL, 0, true, CaptionSource::kString, CMD_UPDATE_CHECK_DLL},
      // 32880 always names the way opposite to the new-tab option.
      {CMD_OPEN_OTHER_WAY, 0x4, true, CaptionSource::kString, kStringOpenInNewTab},
      {CMD_OPEN_OTHER_WAY, ~0x4u, true, CaptionSource::kString, kStringOpenInSameTab},
      {CMD_COMMAND_PROMPT, 0, true, CaptionSource::kMainMenu, CMD_COMMAND_PROMPT},
      {CMD_COMMAND_PROMPT, 0, false, CaptionSource::kString, kStringMsDosPrompt},
  };
  for (const Case& c : cases) {
    // ListRowCaptionSource takes a row index, not a command id, so the row is searched first.
    // Headings are passed over because their id is a string number. An id that is not in the list
    // leaves index at rows.size(), which the assertion catches before the index is used.
    size_t index = 0;
    while (index < rows.size() && (rows[index].heading || rows[index].id != c.id)) ++index;
    ASSERT_LT(index, rows.size()) << c.id;
    const CaptionSource source = ListRowCaptionSource(index, c.flag, c.nt);
    EXPECT_EQ(source.kind, c.kind) << c.id;
    EXPECT_EQ(source.number, c.number) << c.id;
  }
  // Row 0 is the first heading, so its caption comes from the first heading string.
  const CaptionSource heading = ListRowCaptionSource(0, 0, true);
  EXPECT_EQ(heading.kind, CaptionSource::kString);
  EXPECT_EQ(heading.number, kFirstHeadingString);
}

// Lead-byte tests handed to ListCaption, so that the same bytes can be read once as double-byte
// text and once as single bytes, whatever the system's code page.
bool OnlyEightyThreeLeads(unsigned char byte) { return byte == 0x83; }
bool NoLeads(unsigned char) { return false; }

// Each result starts with one space, even when nothing else is left, as for "" and "(&A)". In
// "ab\x83(cd(x)" with 0x83 as a lead byte, the first parenthesis is the second half of a
// character, so the cut falls at the next one and leaves "ab\x83(cd"; read as single bytes, the
// cut falls right after 0x83.
TEST(ListCaption, DropsMnemonicAndEverythingFromTheFirstParenthesis) {
  struct Case {
    const char* text;
    bool (*lead)(unsigned char);
    const char* expected;
  } cases[] = {
      {"削除(&D)", NoLeads, " 削除"},
      {"ファイルリスト出力(&X)...", NoLeads, " ファイルリスト出力"},
      {"メニュー表示", NoLeads, " メニュー表示"},
      {"E&xit", NoLeads, " Exit"},
      {"", NoLeads, " "},
      {"(&A)", NoLeads, " "},
      // A double-byte character is never split: its second byte is not a parenthesis.
      {"ab\x83(cd(x)", OnlyEightyThreeLeads, " ab\x83(cd"},
      {"ab\x83(cd(x)", NoLeads, " ab\x83"},
      // A lead byte at the very end stands alone.
      {"ab\x83", OnlyEightyThreeLeads, " ab\x83"},
  };
  for (const Case& c : cases) EXPECT_EQ(ListCaption(c.text, c.lead), c.expected) << c.text;
}

TEST(ListCaption, ReadsNoFurtherThanTheGivenLength) {
  // The view ends on a lead byte; the byte after it in memory must not join the character.
  const char text[] = "x\x83(";
  EXPECT_EQ(ListCaption(std::string_view(text, 2), OnlyEightyThreeLeads), " x\x83");
}

using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;

// The dispatch groups, written as the ranges of the routing table.
const std::vector<std::pair<CommandGroup, Ranges>>& ExpectedGroups() {
  // Both ends of a range belong to it: {32794, 32799} is six numbers, and a single command is
  // written with its number twice. A number in no range is expected to route to kNone.
  static const std::vector<std::pair<CommandGroup, Ranges>> groups = {
      {CommandGroup::kHelp, {{104, 104}, {32771, 32771}, {32871, 32871}}},
      {CommandGroup::kFile,
       {{105, 105}, {32792, 32792}, {32794, 32799}, {32821, 32824}, {32828, 32828},
        {32829, 32829}, {32843, 32843}, {32847, 32847}, {32868, 32870}, {32873, 32876},
        {32880, 32880}, {32889, 32889}, {32891, 32891}, {32896, 32896}}},
      {CommandGroup::kView,
       {{32772, 32775}, {32783, 32783}, {32801, 32801}, {32802, 32802}, {32804, 32804},
        {32809, 32812}, {32815, 32815}, {32817, 32819}, {32844, 32844}, {32846, 32846},
        {32885, 32887}, {32901, 32901}, {32916, 32916}, {32917, 32917}, {32924, 32924}}},
      {CommandGroup::kEdit,
       {{32776, 32782}, {32800, 32800}, {32861, 32866}, {32914, 32914}, {32915, 32915},
        {32920, 32920}, {32921, 32921}}},
      {CommandGroup::kTabCurrent,
       {{32784, 32791}, {32830, 32830}, {32842, 32842}, {32857, 32860}, {32892, 32892},
        {32893, 32893}, {32918, 32918}, {32922, 32922}}},
      {CommandGroup::kFavorites, {{32806, 32806}, {32807, 32807}, {32849, 32849}}},
      {CommandGroup::kTools,
       {{32813, 32813}, {32814, 32814}, {32820, 32820}, {32851, 32851}, {32872, 32872},
        {32877, 32877}, {32881, 32884}, {32888, 32888}, {40315, 40317}, {40443, 40443}}},
      {CommandGroup::kTabContext,
       {{32831, 32831}, {32832, 32832}, {32853, 32856}, {32867, 32867}, {32894, 32894},
        {32895, 32895}, {32919, 32919}, {32923, 32923}}},
      {CommandGroup::kRestore, {{32897, 32897}, {32898, 32898}}},
      {CommandGroup::kMinimiseAll, {{32900, 32900}}},
      {CommandGroup::kKeyOnly,
       {{40219, 40224}, {40242, 40244}, {40255, 40255}, {40265, 40265}, {40323, 40323},
        {40422, 40422}, {40426, 40426}, {40431, 40431}, {40435, 40442}, {40495, 40495}}},
      {CommandGroup::kPaneClose, {{5001, 5001}, {5003, 5003}}},
  };
  return groups;
}

TEST(CommandGroupOf, RoutesExactlyTheNumbersOfEachGroup) {
  // Every 16-bit number, so that a range one too wide or too short shows up.
  std::vector<CommandGroup> expected(65536, CommandGroup::kNone);
  // A later range would overwrite an earlier one without notice, so the ranges of different groups
  // must not overlap.
  for (const auto& [group, ranges] : ExpectedGroups()) {
    for (auto [first, last] : ranges) {
      for (uint32_t id = first; id <= last; ++id) expected[id] = group;
    }
  }
  int wrong = 0;
  // The counter is wider than 16 bits because it has to reach 65536 to end the loop.
  for (uint32_t id = 0; id < expected.size(); ++id) {
    // Both entry counts are 0, so template and favourite numbers must give kNone here. Each
    // mismatch raises wrong, but only the first ten are reported, so that one shifted range does
    // not flood the output.
    if (CommandGroupOf(id, 0, 0) != expected[id] && ++wrong <= 10) {
      ADD_FAILURE() << "command " << id << " routed to " << int(CommandGroupOf(id, 0, 0))
                    << ", expected " << int(expected[id]);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Ties the two tables together: a command offered in the list but left out of the routing would
// fail here. Headings are skipped because their ids, 225 to 241, are strings and belong to no
// group.
TEST(CommandGroupOf, RoutesEveryListedCommand) {
  for (const CommandListRow& row : CommandList()) {
    if (!row.heading) {
      EXPECT_NE(CommandGroupOf(row.id, 0, 0), CommandGroup::kNone) << row.id;
    }
  }
}

// Templates take 10001 up to 10000 plus their count, and favourites 20001 up to 20000 plus theirs.
// With five templates 10005 is the last one accepted; with four it is already outside.
TEST(CommandGroupOf, TakesRunTimeNumbersOnlyWhileTheirEntryExists) {
  struct Case {
    uint32_t id, templates, favorites;
    CommandGroup expected;
  } cases[] = {
      {10000, 5, 0, CommandGroup::kNone},  // entries count from 1
      {10001, 0, 0, CommandGroup::kNone},
      {10001, 1, 0, CommandGroup::kTemplate},
      {10005, 4, 0, CommandGroup::kNone},
      {10005, 5, 0, CommandGroup::kTemplate},
      {10005, 0, 5, CommandGroup::kNone},  // the favourites count does not open templates
      {20000, 0, 3, CommandGroup::kNone},
      {20003, 0, 3, CommandGroup::kFavorites},
      {20004, 0, 3, CommandGroup::kNone},
      {20003, 3, 0, CommandGroup::kNone},
      {30000, 9, 9, CommandGroup::kNone},  // drive items return to their menu's caller
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandGroupOf(c.id, c.templates, c.favorites), c.expected)
        << c.id << " with " << c.templates << " templates, " << c.favorites << " favourites";
  }
}

// The accepted set is narrower than the routing: 32771, 32897 and 5001 have a group but are
// refused here. Ranges may run across groups, as {32779, 32791} does over edit, view and
// current-tab commands.
TEST(IsProgramCommand, AcceptsExactlyTheCommandsAShellMenuMayCarry) {
  const Ranges accepted = {
      {32772, 32775}, {32779, 32791}, {32794, 32798}, {32800, 32802}, {32804, 32804},
      {32806, 32806}, {32807, 32807}, {32809, 32815}, {32817, 32823}, {32828, 32832},
      {32842, 32842}, {32844, 32844}, {32846, 32846}, {32847, 32847}, {32849, 32849},
      {32851, 32851}, {32853, 32870}, {32872, 32877}, {32880, 32889}, {32891, 32896},
      {32914, 32914}, {32915, 32915}, {32917, 32917}, {32919, 32922}, {32924, 32924},
      {40315, 40317}, {40443, 40443}};
  std::vector<bool> expected(65536, false);
  for (auto [first, last] : accepted) {
    for (uint32_t id = first; id <= last; ++id) expected[id] = true;
  }
  int wrong = 0;
  for (uint32_t id = 0; id < expected.size(); ++id) {
    if (IsProgramCommand(id, 0, 0) != expected[id] && ++wrong <= 10) {
      ADD_FAILURE() << "command " << id << (expected[id] ? " refused" : " accepted");
    }
  }
  EXPECT_EQ(wrong, 0);
  // Run-time numbers follow the entry counts here as well: with two templates 10002 is accepted
  // and 10003 is not.
  EXPECT_TRUE(IsProgramCommand(10002, 2, 0));
  EXPECT_FALSE(IsProgramCommand(10003, 2, 0));
  EXPECT_TRUE(IsProgramCommand(20001, 0, 1));
  EXPECT_FALSE(IsProgramCommand(20002, 0, 1));
}

TEST(MenuPlaces, NamesEachPlaceOnce) {
  std::set<MenuPlace> seen;
  for (const MenuPlaceInfo& info : MenuPlaces()) {
    EXPECT_TRUE(seen.insert(info.place).second) << int(info.place);
    // Compares addresses, so MenuPlaceOf has to return the table's own entry and MenuPlaces() has
    // to give the same storage at each call; an equal copy would fail.
    EXPECT_EQ(&MenuPlaceOf(info.place), &info);
    EXPECT_LE(info.depth, 3);
  }
  // Every place a list row names has an entry of its own.
  for (const CommandListRow& row : CommandList()) EXPECT_EQ(seen.count(row.place), 1u);
}

}  // namespace
}  // namespace qm
