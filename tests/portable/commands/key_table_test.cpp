/*
 * Checks the key table as data: the built-in bindings, the file they are written to and read from,
 * and the lookups that turn a key code into a command or a text. Other tests cover whether a typed
 * character goes to the search or to a binding, the hotkey plan, the menu letters and which
 * commands take mouse buttons. The functions take the table as an argument, so a test can hand in
 * the defaults or a small table of its own. Expected Japanese texts are written in UTF-8 and pass
 * through Sj before they are compared.
 */
#include "commands/portable/key_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "folderview/portable/code_page.h"
#include "tests/default_bindings.h"
#include "tests/portable/folderview/sjis.h"

namespace qm {
namespace {

using qmtest::Sj;

// The modifiers lie above the key byte: Ctrl+Shift+J is 0x400 | 0x200 | 0x4A = 0x64A.
constexpr uint16_t kAlt = 0x100, kShift = 0x200, kCtrl = 0x400, kWin = 0x800;
constexpr uint8_t kEnter = 13, kDel = 46, kUp = 38, kDown = 40, kLeft = 37, kRight = 39;
constexpr uint8_t kPgUp = 33, kPgDn = 34, kEnd = 35, kHome = 36, kF2 = 0x71, kF12 = 0x7B;

// The count is separate from the records, so a test can write a header that promises more than
// follows. The magic is taken as exactly four bytes without a terminator, so the pointer has to
// reach at least that many.
std::string FileBytes(const char* magic, uint32_t count, const qmtest::KeyRecords& records) {
  return qmtest::KeyFileBytes(std::string_view(magic, 4), count, records);
}

TEST(DefaultKeyTable, HoldsTheDocumentedBindingsInTheirOrder) {
  const KeyTable& table = DefaultKeyTable();
  // A fatal check, because the loop below indexes both lists with the same i.
  ASSERT_EQ(table.size(), 102u);
  ASSERT_EQ(std::size(qmtest::kDefaultBindings), 102u);
  for (size_t i = 0; i < table.size(); ++i) {
    const qmtest::DefaultBinding& want = qmtest::kDefaultBindings[i];
    const uint16_t code = qmtest::KeyCodeOfText(want.keys);
    ASSERT_NE(code, 0) << want.keys;
    EXPECT_EQ(table[i].key, code) << "row " << i << " " << want.keys;
    EXPECT_EQ(table[i].command, want.command) << "row " << i << " " << want.keys;
  }
}

TEST(DefaultKeyTable, BindsNoKeyTwiceAndThreeCommandsTwice) {
  const KeyTable& table = DefaultKeyTable();
  std::set<uint16_t> keys;
  for (const KeyAssignment& b : table) EXPECT_TRUE(keys.insert(b.key).second) << b.key;
  struct Pair { uint16_t first, second; uint32_t command; };
  const Pair pairs[] = {{kCtrl | 'N', kF2, 32798},
                        {kCtrl | 'F', 0x72, 32843},
                        {kWin | 'T', kCtrl | kShift | '1', 32898}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(LookUpKey(table, p.first), p.command);
    EXPECT_EQ(LookUpKey(table, p.second), p.command);
    // Counted over the whole table, so a third key for one of these commands fails even though
    // both lookups above succeed.
    size_t n = 0;
    for (const KeyAssignment& b : table) n += b.command == p.command;
    EXPECT_EQ(n, 2u) << p.command;
  }
}

TEST(KeyFile, WritesMagicCountAndLittleEndianRecords) {
  const KeyTable table = {{32797, kDel}, {40443, kCtrl | kShift | 'J'}};
  EXPECT_EQ(WriteKeyFile(table),
            FileBytes("QMKY", 2, {{32797, kDel}, {40443, kCtrl | kShift | 'J'}}));
  EXPECT_EQ(WriteKeyFile({}), FileBytes("QMKY", 0, {}));
  const KeyFileContents back = ReadKeyFile(WriteKeyFile(DefaultKeyTable()));
  EXPECT_EQ(back.status, KeyFileStatus::kRead);
  EXPECT_EQ(back.table, DefaultKeyTable());
}

TEST(KeyFile, RefusesWhatIsNotWholeAndKeepsTheDefaults) {
  const std::string good = FileBytes("QMKY", 2, {{32797, kDel}, {32821, kEnter}});
  struct Case { const char* what; std::string bytes; KeyFileStatus status; };
  // Fewer than eight header bytes or a wrong magic is kNotKeyFile; a sound header whose count asks
  // for more than follows is kCutShort. The seven-byte case gives its length because the text
  // contains zero bytes and would otherwise end after the first count byte. With a count of
  // 0xFFFFFFFF the size of the records does not fit in 32 bits, so a check that wraps round could
  // let the file pass.
  const Case cases[] = {
      {"empty", "", KeyFileStatus::kNotKeyFile},
      {"magic only", "QMKY", KeyFileStatus::kNotKeyFile},
      {"count cut short", std::string("QMKY\x01\x00\x00", 7), KeyFileStatus::kNotKeyFile},
      {"wrong magic", FileBytes("QMKZ", 1, {{32797, kDel}}), KeyFileStatus::kNotKeyFile},
      {"magic in lower case", FileBytes("qmky", 0, {}), KeyFileStatus::kNotKeyFile},
      {"count larger than the file", FileBytes("QMKY", 3, {{32797, kDel}, {32821, kEnter}}),
       KeyFileStatus::kCutShort},
      {"count of four billion", FileBytes("QMKY", 0xFFFFFFFFu, {{32797, kDel}}),
       KeyFileStatus::kCutShort},
      {"last record cut short", good.substr(0, good.size() - 1), KeyFileStatus::kCutShort},
      {"last record half there", good.substr(0, good.size() - 3), KeyFileStatus::kCutShort},
  };
  for (const Case& c : cases) {
    const KeyFileContents r = ReadKeyFile(c.bytes);
    EXPECT_EQ(r.status, c.status) << c.what;
    // Records that were complete are not used either: the answer is the whole default table, not a
    // mixture of both.
    EXPECT_EQ(r.table, DefaultKeyTable()) << c.what;
  }
}

TEST(KeyFile, ReadsCountsKeysAndCommandsAsTheyStand) {
  // A zero count is a sound, empty table: no key runs anything.
  KeyFileContents r = ReadKeyFile(FileBytes("QMKY", 0, {}));
  EXPECT_EQ(r.status, KeyFileStatus::kRead);
  EXPECT_TRUE(r.table.empty());

  // Key bytes without a name, and bits above the modifiers, are kept as written.
  r = ReadKeyFile(FileBytes("QMKY", 3, {{32797, kCtrl | 0x07}, {32821, 0xFF}, {32801, 0xF041}}));
  EXPECT_EQ(r.status, KeyFileStatus::kRead);
  EXPECT_EQ(r.table, (KeyTable{{32797, kCtrl | 0x07}, {32821, 0xFF}, {32801, 0xF041}}));

  // Old command numbers 201 to 999 stand for 40201 to 40999.
  struct Number { uint32_t in, out; };
  // Both ends of the range and their neighbours: 201 + 40000 = 40201 and 999 gives 40999, while
  // 200 and 1000 stay as they are.
  const Number numbers[] = {{443, 40443}, {201, 40201}, {999, 40999}, {200, 200},
                            {1000, 1000}, {104, 104}, {105, 105}, {32797, 32797}};
  for (const Number& n : numbers) {
    r = ReadKeyFile(FileBytes("QMKY", 1, {{n.in, kF2}}));
    ASSERT_EQ(r.table.size(), 1u);
    EXPECT_EQ(r.table[0].command, n.out) << n.in;
  }
}

TEST(KeyFile, KeepsTheFirstBindingOfAKeyAndCountsTheOthers) {
  // Del comes three times. The first entry wins and both later ones count as dropped, even the one
  // that repeats the same command. Command 32821 loses its Del but keeps its Enter, and Ctrl+Del
  // is a different code.
  const KeyFileContents r = ReadKeyFile(FileBytes(
      "QMKY", 5,
      {{32797, kDel}, {32821, kDel}, {32821, kEnter}, {32797, kDel}, {32798, kCtrl | kDel}}));
  EXPECT_EQ(r.status, KeyFileStatus::kRead);
  EXPECT_EQ(r.table, (KeyTable{{32797, kDel}, {32821, kEnter}, {32798, kCtrl | kDel}}));
  EXPECT_EQ(r.dropped_duplicates, 2u);
}

TEST(KeyText, NamesEveryKeyOfTheNameTable) {
  struct Case { uint16_t code; const char* text; };  // UTF-8
  const Case cases[] = {
      {0x30, "0"}, {0x39, "9"}, {0x41, "A"}, {0x5A, "Z"}, {0x60, "Num 0"}, {0x69, "Num 9"},
      {0x70, "F1"}, {0x7B, "F12"}, {0x87, "F24"}, {1, "ダブルクリック"}, {2, "右クリック"},
      {4, "ホイールクリック"}, {8, "BS"}, {9, "Tab"}, {13, "Enter"}, {20, "Caps"}, {27, "Esc"},
      {32, "Space"}, {33, "Pg-Up"}, {34, "Pg-Down"}, {35, "End"}, {36, "Home"}, {37, "←"},
      {38, "↑"}, {39, "→"}, {40, "↓"}, {45, "Ins"}, {46, "Del"}, {106, "Num *"},
      {107, "Num +"}, {109, "Num -"}, {110, "Num ."}, {111, "Num /"}, {144, "N-Lock"},
      {145, "S-Lock"}, {186, ":"}, {187, ";"}, {188, "<"}, {189, "-"}, {190, ">"}, {191, "/"},
      {192, "@"}, {219, "["}, {220, "\\"}, {221, "]"}, {222, "^"}, {226, "_"},
  };
  const KeyNames names;
  for (const Case& c : cases) {
    EXPECT_EQ(KeyText(c.code, names), Sj(c.text)) << c.code;
    EXPECT_TRUE(IsNameableKey(c.code)) << c.code;
  }
}

TEST(KeyText, PutsTheModifiersInFrontInTheirOrder) {
  const KeyNames names;
  // The words come from the highest modifier bit down, 0x800 to 0x100, whatever order the
  // expression lists them in.
  EXPECT_EQ(KeyText(kWin | kCtrl | kShift | kAlt | 'A', names), "Win+Ctrl+Shift+Alt+A");
  EXPECT_EQ(KeyText(kShift | kAlt | 'Z', names), "Shift+Alt+Z");
  EXPECT_EQ(KeyText(kCtrl | kAlt | 'S', names), "Ctrl+Alt+S");
  EXPECT_EQ(KeyText(kWin | kShift | kPgUp, names), "Win+Shift+Pg-Up");
  EXPECT_EQ(KeyText(kCtrl | kRight, names), Sj("Ctrl+→"));
  EXPECT_EQ(KeyText(kAlt | 2, names), Sj("Alt+右クリック"));
  // The names that the string table holds come from the record handed in.
  KeyNames own;
  own.up = "UP";
  own.right_click = "RCLICK";
  EXPECT_EQ(KeyText(kShift | kUp, own), "Shift+UP");
  EXPECT_EQ(KeyText(2, own), "RCLICK");
}

TEST(KeyText, GivesTheModifierWordsAloneForAKeyWithoutAName) {
  // Many of these border on a named code: 0x5F comes just before Num 0 at 0x60, 0x88 just after
  // F24 at 0x87, and 225 and 227 enclose 226. A range that is one too wide fails here.
  const uint8_t unnamed[] = {0, 3, 5, 6, 7, 10, 12, 16, 17, 18, 19, 41, 44, 47, 0x5B, 0x5C,
                             0x5F, 108, 0x88, 0x8F, 146, 185, 193, 218, 223, 225, 227, 0xFF};
  const KeyNames names;
  for (uint8_t key : unnamed) {
    EXPECT_EQ(KeyText(key, names), "") << int(key);
    // Each held modifier adds its word together with the plus sign, whether or not a key name
    // follows.
    EXPECT_EQ(KeyText(kCtrl | kShift | key, names), "Ctrl+Shift+") << int(key);
    EXPECT_FALSE(IsNameableKey(kAlt | key)) << int(key);
  }
}

TEST(LookUpKey, AnswersTheFirstBindingOfTheCodeOrNothing) {
  // Del is in the table twice, and the earlier entry has to win. The whole code is compared, so
  // Shift+Del does not find Del, and 0 stands for no command.
  const KeyTable table = {{32797, kDel}, {32821, kEnter}, {32798, kDel}};
  EXPECT_EQ(LookUpKey(table, kDel), 32797u);
  EXPECT_EQ(LookUpKey(table, kEnter), 32821u);
  EXPECT_EQ(LookUpKey(table, kShift | kDel), 0u);
  EXPECT_EQ(LookUpKey({}, kDel), 0u);
}

TEST(SearchOwnsKey, FollowsTheLockModeOnPlainCharacterKeys) {
  struct Case {
    uint32_t flag4; uint16_t code; bool caps, num; bool owned;
  };
  // In flag4, 0x2 wants Caps Lock on, 0x4 Num Lock on and 0x6 Num Lock off, so 0x6 is a value of
  // its own and not the first two together. Codes such as 0x2F and 0x3A lie directly outside the
  // digits and catch a range that is one too wide.
  const Case cases[] = {
      {0x0, 'A', true, true, false},    // no lock condition: the table decides
      {0x80, 'A', true, false, false},  // strictness alone is no condition
      {0x2, 'A', true, false, true},    {0x2, 'A', false, true, false},
      {0x4, 'A', false, true, true},    {0x4, 'A', true, false, false},
      {0x6, 'A', true, false, true},    {0x6, 'A', false, true, false},
      {0x82, 'A', true, false, true},
      // Shift and Win stay character keys; Ctrl and Alt do not.
      {0x2, kShift | 'A', true, false, true},  {0x2, kWin | 'A', true, false, true},
      {0x2, kCtrl | 'A', true, false, false},  {0x2, kAlt | 'A', true, false, false},
      {0x6, kCtrl | kShift | '1', false, false, false},
      // The character key ranges and their edges.
      {0x2, '0', true, false, true},  {0x2, '9', true, false, true},  {0x2, 'Z', true, false, true},
      {0x2, 0xBA, true, false, true}, {0x2, 0xC0, true, false, true}, {0x2, 0xDB, true, false, true},
      {0x2, 0xDE, true, false, true}, {0x2, 0xE2, true, false, true},
      {0x2, 0x2F, true, false, false}, {0x2, 0x3A, true, false, false},
      {0x2, 0x40, true, false, false}, {0x2, 0x5B, true, false, false},
      {0x2, 0xB9, true, false, false}, {0x2, 0xC1, true, false, false},
      {0x2, 0xDA, true, false, false}, {0x2, 0xDF, true, false, false},
      {0x2, 0xE1, true, false, false}, {0x2, kEnter, true, false, false},
      {0x2, kDel, true, false, false}, {0x2, kF2, true, false, false},
      {0x2, 0x61, true, false, false},  // Num 1 is no character key
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SearchOwnsKey(c.flag4, c.code, {c.caps, c.num}), c.owned)
        << "flag4 " << c.flag4 << " code " << c.code << " caps " << c.caps << " num " << c.num;
  }
}

TEST(VirtualKeyOfCharacter, MapsCharactersToTheirJapaneseKeys) {
  struct Case { const char* chars; uint8_t vk; };
  // Each string lists the characters that share one key, and all of them have to give its code.
  // The typed character test below relies on the same mapping: '*' becomes 186 and with Shift
  // finds that binding.
  const Case cases[] = {{"*:", 186},  {"+;", 187},  {",<", 188},  {"-=", 189},  {".>", 190},
                        {"/?", 191},  {"@`", 192},  {"[{", 219},  {"\\|", 220}, {"]}", 221},
                        {"^~", 222},  {"_", 226}};
  for (const Case& c : cases)
    for (const char* p = c.chars; *p; ++p)
      EXPECT_EQ(VirtualKeyOfCharacter(static_cast<unsigned char>(*p)), c.vk) << *p;
  // The key codes of letters are the capitals, so 'a', 0x61, becomes 0x41. Left as it is, 0x61
  // would be the code of Num 1.
  for (char ch = 'a'; ch <= 'z'; ++ch)
    EXPECT_EQ(VirtualKeyOfCharacter(static_cast<unsigned char>(ch)), ch - 'a' + 'A');
  for (unsigned char ch : {'A', 'Z', '0', '9', '!', ' ', '#'})
    EXPECT_EQ(VirtualKeyOfCharacter(ch), ch);
}

TEST(DecideTypedCharacter, FollowsModeLockAndBindings) {
  const KeyTable table = {{32781, 'A'}, {32914, kShift | 'C'}, {32918, kShift | 186},
                          {32801, kShift | '1'}};
  constexpr uint32_t kAlways = 0xC0000000u, kPlain = 0x40000000u, kWithShift = 0x80000000u;
  using O = TypedCharOutcome;
  struct Case {
    const char* what;
    // Here digit is the number key held down, or -1 for none. The character alone does not tell
    // it, because Shift+1 arrives as '!'.
    uint32_t flag, flag4; uint16_t mods; bool caps, num; int digit; unsigned char ch;
    // The last field is the code whose binding took the character; it is 0 when no binding
    // decided.
    O outcome; char replacement; uint16_t code;
  };
  // The top bits of flag come before locks and bindings: kAlways passes Shift+1 even with a strict
  // Caps condition that is not met. In automatic mode 'a' becomes the key 'A', is found and is
  // swallowed, while the unbound 'b' passes. Shift+1 passes although it is bound, since '!' keeps
  // its value and gives 0x221, not 0x231. An unmet lock condition leaves the decision to the
  // table, unless 0x80 is set: then even the bound 'a' is swallowed with code 0.
  const Case cases[] = {
      {"always, bound", kAlways, 0, 0, false, false, -1, 'a', O::kPass, 0, 0},
      {"always, Shift", kAlways | 0x4, 0x82, kShift, false, false, 1, '!', O::kPass, 0, 0},
      {"without Shift, plain", kPlain, 0, 0, false, false, -1, 'a', O::kPass, 0, 0},
      {"without Shift, Shift held", kPlain, 0, kShift, false, false, -1, 'C', O::kSwallow, 0, 0},
      {"without Shift ignores the lock", kPlain, 0x82, 0, false, false, -1, 'b', O::kPass, 0, 0},
      {"with Shift, none held", kWithShift, 0, 0, false, false, -1, 'b', O::kSwallow, 0, 0},
      {"with Shift, Shift+1", kWithShift, 0, kShift, false, false, 1, '!', O::kPassReplaced,
       '1', 0},
      {"with Shift, Shift+0", kWithShift, 0, kShift, false, false, 0, '~', O::kPassReplaced,
       '0', 0},
      {"with Shift, a letter", kWithShift, 0, kShift, false, false, -1, 'B', O::kPass, 0, 0},
      {"automatic, unbound letter", 0, 0, 0, false, false, -1, 'b', O::kPass, 0, 0},
      {"automatic, bound letter", 0, 0, 0, false, false, -1, 'a', O::kSwallow, 0, 'A'},
      {"automatic, Shift+C bound", 0, 0, kShift, false, false, -1, 'C', O::kSwallow, 0,
       kShift | 'C'},
      {"automatic, Shift+: is *", 0, 0, kShift, false, false, -1, '*', O::kSwallow, 0,
       kShift | 186},
      {"automatic, Shift+1 is !", 0, 0, kShift, false, false, 1, '!', O::kPass, 0, 0},
      {"automatic, A with Ctrl held", 0, 0, kCtrl, false, false, -1, 'a', O::kPass, 0, 0},
      {"Caps on, condition met", 0, 0x2, 0, true, false, -1, 'a', O::kPass, 0, 0},
      {"Caps off, bound", 0, 0x2, 0, false, false, -1, 'a', O::kSwallow, 0, 'A'},
      {"Caps off, unbound", 0, 0x2, 0, false, false, -1, 'b', O::kPass, 0, 0},
      {"Caps off, strict, unbound", 0, 0x82, 0, false, false, -1, 'b', O::kSwallow, 0, 0},
      {"Caps off, strict, bound", 0, 0x82, 0, false, false, -1, 'a', O::kSwallow, 0, 0},
      {"Caps on, strict", 0, 0x82, 0, true, false, -1, 'a', O::kPass, 0, 0},
      {"Num on, condition met", 0, 0x4, 0, false, true, -1, 'a', O::kPass, 0, 0},
      {"Num on wanted, off, strict", 0, 0x84, 0, true, false, -1, 'b', O::kSwallow, 0, 0},
      {"Num off, condition met", 0, 0x6, 0, false, false, -1, 'a', O::kPass, 0, 0},
      {"Num off wanted, on, bound", 0, 0x6, 0, false, true, -1, 'a', O::kSwallow, 0, 'A'},
      {"Num off wanted, on, strict", 0, 0x86, 0, false, true, -1, 'b', O::kSwallow, 0, 0},
  };
  for (const Case& c : cases) {
    TypedCharInput in;
    in.flag = c.flag;
    in.flag4 = c.flag4;
    in.modifiers = c.mods;
    in.locks = {c.caps, c.num};
    in.digit_down = c.digit;
    const TypedCharDecision d = DecideTypedCharacter(in, c.ch, table);
    EXPECT_EQ(d.outcome, c.outcome) << c.what;
    // The replacement is compared only for kPassReplaced, where the held digit key stands in for
    // the shifted character: Shift+1 sends '1' instead of '!'.
    if (c.outcome == O::kPassReplaced) EXPECT_EQ(d.replacement, c.replacement) << c.what;
    EXPECT_EQ(d.looked_up_code, c.code) << c.what;
  }
}

TEST(AllKeysText, JoinsEveryBindingInTableOrder) {
  const KeyNames names;
  EXPECT_EQ(AllKeysText(DefaultKeyTable(), 32798, names), "Ctrl+N,F2");
  EXPECT_EQ(AllKeysText({{32798, kF2}, {32798, kCtrl | 'N'}}, 32798, names), "F2,Ctrl+N");
  EXPECT_EQ(AllKeysText(DefaultKeyTable(), 32792, names), "");  // no fallback here
}

TEST(MenuKeyText, ShowsTheLastBindingOrTheFallback) {
  const KeyNames names;
  const KeyTable& defaults = DefaultKeyTable();
  struct Case { const char* what; KeyTable table; uint32_t command; const char* text; };
  // The lambda copies the defaults and adds one binding, so the shared table stays as it is and
  // the copy can be const.
  const KeyTable plain_up_bound = [&] { KeyTable t = defaults; t.push_back({32801, kUp}); return t; }();
  const KeyTable ctrl_up_bound = [&] { KeyTable t = defaults; t.push_back({32801, kCtrl | kUp}); return t; }();
  const KeyTable home_bound = [&] { KeyTable t = defaults; t.push_back({32821, kHome}); return t; }();
  // A fallback applies only while the command has no binding at all: close bound to the nameless
  // 0x07 shows an empty text, not Alt+F4. 32880 and 40222 each show the other's key, and with
  // neither bound both are empty, so that borrowing must not go round in a circle. A cursor
  // command loses its plain key as soon as another command takes it; Ctrl+Up is another code and
  // takes nothing away.
  const Case cases[] = {
      {"delete", defaults, 32797, "Del"},
      {"two bindings: the last", defaults, 32798, "F2"},
      {"search: the last", defaults, 32843, "F3"},
      {"close falls back to Alt+F4", defaults, 32792, "Alt+F4"},
      {"close when bound", {{32792, kF12}}, 32792, "F12"},
      {"close bound to a key without a name", {{32792, kCtrl | 0x07}}, 32792, "Ctrl+"},
      {"close bound to a bare unnamed key", {{32792, 0x07}}, 32792, ""},
      {"window switch shows the focus switch", defaults, 32819, "Tab"},
      {"window switch, focus switch unbound", {}, 32819, ""},
      {"open other way shows 40222", defaults, 32880, "Ctrl+Enter"},
      {"40222 shows open other way", {{32880, kShift | kF12}}, 40222, "Shift+F12"},
      {"the pair without bindings", {}, 32880, ""},
      {"the pair without bindings, other side", {}, 40222, ""},
      {"cursor up", defaults, 40435, "↑"},
      {"cursor down", defaults, 40436, "↓"},
      {"cursor left", defaults, 40437, "←"},
      {"cursor right", defaults, 40438, "→"},
      {"page up", defaults, 40439, "Pg-Up"},
      {"page down", defaults, 40440, "Pg-Down"},
      {"top", defaults, 40441, "Home"},
      {"end", defaults, 40442, "End"},
      {"plain up bound elsewhere", plain_up_bound, 40435, ""},
      {"plain up bound elsewhere, down stays", plain_up_bound, 40436, "↓"},
      {"Ctrl+up bound elsewhere", ctrl_up_bound, 40435, "↑"},
      {"Home bound elsewhere", home_bound, 40441, ""},
      {"Home bound elsewhere, End stays", home_bound, 40442, "End"},
      {"cursor command bound itself", {{40435, kF12}}, 40435, "F12"},
      {"no binding, no fallback", defaults, 32824, ""},
      {"Alt and arrow", defaults, 32886, "Alt+←"},
  };
  for (const Case& c : cases) EXPECT_EQ(MenuKeyText(c.table, c.command, names), Sj(c.text)) << c.what;
}

TEST(CursorCommandOfPlainKey, NamesTheCommandWhoseFallbackTheKeyDecides) {
  struct Case { uint16_t code; uint32_t command; };
  // A modifier makes the answer 0, just as for a key that moves no cursor, because the fallbacks
  // are bare keys.
  const Case cases[] = {{kPgUp, 40439}, {kPgDn, 40440}, {kEnd, 40442},  {kHome, 40441},
                        {kLeft, 40437}, {kUp, 40435},   {kRight, 40438}, {kDown, 40436},
                        {kCtrl | kUp, 0}, {kShift | kHome, 0}, {'A', 0}, {kEnter, 0}};
  for (const Case& c : cases) EXPECT_EQ(CursorCommandOfPlainKey(c.code), c.command) << c.code;
}

TEST(HotkeyPlan, RegistersEachModifiedBindingOfRestoreAllFromEight) {
  const std::vector<HotkeyBinding> plan = HotkeyPlan(DefaultKeyTable());
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[0].id, 8);
  EXPECT_EQ(plan[0].modifiers, 8u);  // MOD_WIN
  EXPECT_EQ(plan[0].key, 'T');
  EXPECT_EQ(plan[1].id, 9);
  EXPECT_EQ(plan[1].modifiers, 2u | 4u);  // MOD_CONTROL | MOD_SHIFT
  EXPECT_EQ(plan[1].key, '1');
  EXPECT_EQ(plan[1].code, kCtrl | kShift | '1');

  // A plain key, a modifier without a key and other commands take no identifier.
  const KeyTable table = {{32898, kF12},          {32898, kAlt | kF12},   {32898, kCtrl},
                          {32897, kCtrl | 'R'},   {32898, kShift | kWin | 'R'}};
  // Five entries give two hotkeys. Identifiers are handed out as entries qualify, so Alt+F12 gets
  // 8 and Shift+Win+R gets 9, with no gaps for the entries passed over.
  const std::vector<HotkeyBinding> own = HotkeyPlan(table);
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0].id, 8);
  EXPECT_EQ(own[0].modifiers, 1u);  // MOD_ALT
  EXPECT_EQ(own[0].key, kF12);
  EXPECT_EQ(own[1].id, 9);
  // The MOD_ bits of Windows are not in the order of the key code's bits: Shift is 0x200 there but
  // 4 here, and Ctrl is 0x400 but 2. Shifting 0xA00 right by eight would give 0xA, which is Ctrl
  // with Win, where 0xC is wanted.
  EXPECT_EQ(own[1].modifiers, 4u | 8u);
  EXPECT_EQ(own[1].key, 'R');
  EXPECT_TRUE(HotkeyPlan({}).empty());
}

TEST(Mnemonics, AltWithAMainMenuLetterIsAMnemonic) {
  for (char ch : std::string("AEFHOTV")) EXPECT_TRUE(IsMainMenuMnemonic(kAlt | ch)) << ch;
  // Alt has to be the only modifier, and a letter has to come with it, so Ctrl+Alt+F and Alt alone
  // are both turned down.
  const uint16_t others[] = {kAlt | 'B', kAlt | 'Q', kAlt | 'Z', 'F', kCtrl | 'F',
                             kCtrl | kAlt | 'F', kShift | kAlt | 'F', kWin | kAlt | 'T', kAlt};
  for (uint16_t code : others) EXPECT_FALSE(IsMainMenuMnemonic(code)) << code;
}

TEST(Mnemonics, TheFirstAmpersandGoesFromAMenuBarCaption) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {{"ファイル(&F)", "ファイル(F)"}, {"お気に入り(&A)", "お気に入り(A)"},
                        {"&Tab(&T)", "Tab(&T)"},       {"表示", "表示"},
                        {"", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(WithoutFirstAmpersand(Sj(c.in), IsCp932LeadByte), Sj(c.out)) << c.in;
  // A lead byte stands at the end alone; nothing is read past it.
  EXPECT_EQ(WithoutFirstAmpersand("A\x83", IsCp932LeadByte), "A\x83");
  // Bytes inside a two-byte character are not looked at (a made-up page whose trail may be "&").
  auto lead83 = [](unsigned char b) { return b == 0x83; };
  // In code page 932 a trail byte is 0x40 or higher and cannot be an ampersand, 0x26, so only an
  // invented page can show this step. 0x83 takes the first ampersand as its trail byte, x is
  // passed, and the next ampersand is removed.
  EXPECT_EQ(WithoutFirstAmpersand("\x83&x&y", lead83), "\x83&xy");
}

TEST(Mnemonics, TheHeldKeyLosesItsAmpersand) {
  struct Case {
    const char* caption; const char* key; bool first_only; const char* out; bool changed;
  };
  // The letter after the ampersand is compared without regard to case, and the caption keeps its
  // own spelling. Every match goes unless first_only is set, as the two rows with Fax show. An
  // ampersand with nothing after it stays, and an empty key matches nothing.
  const Case cases[] = {
      {"フォルダ(&F)", "F", false, "フォルダ(F)", true},
      {"フォルダ(&f)", "F", false, "フォルダ(f)", true},
      {"テキスト文書(&T)", "t", false, "テキスト文書(T)", true},
      {"ファイル(&L)", "F", false, "ファイル(&L)", false},
      {"&Fax と &F", "F", false, "Fax と F", true},
      {"&Fax と &F", "F", true, "Fax と &F", true},
      {"ショートカット(&S)", "", false, "ショートカット(&S)", false},
      {"末尾&", "F", false, "末尾&", false},
      {"", "F", false, "", false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of what is expected, so the function has to write the flag whether or
    // not it changes the caption.
    bool changed = !c.changed;
    EXPECT_EQ(WithoutHeldKeyMnemonic(Sj(c.caption), c.key, c.first_only, IsCp932LeadByte,
                                     &changed),
              Sj(c.out))
        << c.caption;
    EXPECT_EQ(changed, c.changed) << c.caption;
  }
  auto lead83 = [](unsigned char b) { return b == 0x83; };
  bool changed = false;
  // The first ampersand is the trail byte of 0x83 and stays although N follows it; the second one
  // is removed.
  EXPECT_EQ(WithoutHeldKeyMnemonic("\x83&N(&N)", "N", false, lead83, &changed), "\x83&N(N)");
  EXPECT_TRUE(changed);
}

TEST(CheckBindingKind, TabMenuCommandsTakeMouseCodesOnly) {
  const uint32_t tab_menu[] = {32831, 32832, 32853, 32854, 32855, 32856, 32919, 32923, 40323};
  for (uint32_t command : tab_menu) {
    EXPECT_TRUE(IsTabMenuCommand(command)) << command;
    EXPECT_EQ(CheckBindingKind(command, kEnter), BindingRefusal::kNeedsMouseButton) << command;
    EXPECT_EQ(CheckBindingKind(command, kCtrl | 'A'), BindingRefusal::kNeedsMouseButton);
    // The elements are all given as uint16_t because a braced list in a range for needs a single
    // type, and kShift | 2 is an int.
    for (uint16_t mouse : {uint16_t{1}, uint16_t{2}, uint16_t{4}, uint16_t(kShift | 2)})
      EXPECT_EQ(CheckBindingKind(command, mouse), BindingRefusal::kNone) << command;
  }
  // The tab commands of the main menu and the tab menu's moves are ordinary commands.
  for (uint32_t command : {32797u, 32784u, 32894u, 32867u, 32821u}) {
    EXPECT_FALSE(IsTabMenuCommand(command)) << command;
    EXPECT_EQ(CheckBindingKind(command, 2), BindingRefusal::kHasMouseButton) << command;
    EXPECT_EQ(CheckBindingKind(command, kCtrl | 1), BindingRefusal::kHasMouseButton);
    EXPECT_EQ(CheckBindingKind(command, 4), BindingRefusal::kHasMouseButton);
    EXPECT_EQ(CheckBindingKind(command, kDel), BindingRefusal::kNone) << command;
    // Code 3 lies between right click, 2, and wheel click, 4, but does not count as a mouse
    // button, so a plain range check from 1 to 4 would fail here.
    EXPECT_EQ(CheckBindingKind(command, 3), BindingRefusal::kNone) << command;
  }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(IsTextFieldKey, TypingAndEditingStayInTheFieldOtherKeysGoToTheBindings) {
  constexpr uint16_t kAlt = 0x100, kShift = 0x200, kCtrl = 0x400, kWin = 0x800;
  struct Case { uint16_t code; bool field; };
  // Typing, cursor and deleting keys belong to the field. With Ctrl it depends on the key: V, C,
  // X, A and Z edit text, while W and T go to the bindings. F4 and Alt+Down count as the field's
  // but Shift+F4 and Alt+Left do not, so neither the key nor the modifier can decide alone. Enter,
  // Tab and Esc go to the bindings although they have no modifier.
  const Case cases[] = {
      {'A', true},           {kShift | 'D', true},   {'7', true},          {kShift | 186, true},
      {32, true},            {8, true},              {46, true},           {kShift | 46, true},
      {36, true},            {35, true},             {37, true},           {kShift | 39, true},
      {38, true},            {40, true},             {0x73, true},         {kAlt | 40, true},
      {0x61, true},          {107, true},            {kCtrl | 'V', true},  {kCtrl | 'C', true},
      {kCtrl | 'X', true},   {kCtrl | 'A', true},    {kCtrl | 'Z', true},  {kCtrl | 8, true},
      {kCtrl | kShift | 37, true}, {kCtrl | 45, true}, {kShift | 45, true},
      {0x74, false},         {kShift | 0x73, false}, {kCtrl | 9, false},   {kAlt | 'F', false},
      {kCtrl | 'W', false},  {kCtrl | 'T', false},   {kCtrl | kAlt | 'S', false},
      {kWin | 'T', false},   {kCtrl | kShift | '1', false}, {13, false},   {9, false},
      {27, false},           {kAlt | 37, false},     {kCtrl | 188, false}, {kShift | 0x79, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTextFieldKey(c.code), c.field) << c.code;
}

}  // namespace
}  // namespace qm
