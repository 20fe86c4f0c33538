/*
 * Converts key bindings between the forms the program needs: an ordered table, the bytes of the
 * key file, the texts shown in menus and dialogs, and a list of global hotkeys. A binding's 16-bit
 * code holds the key byte below and the modifier bits above, and lookups compare the whole code.
 * Table order carries meaning: a key runs its first match, while a menu shows the command's last
 * binding. The typed-character rules combine search flags and lock states with that same lookup.
 * The default table is the one lasting object here, and callers pass in everything else.
 */
#include "commands/portable/key_table.h"

#include <cstring>

#include "commands/command_ids.h"

namespace qm {
namespace {

// These bits lie above the key byte, so a code is built with plain "or": C | S | kVkTab is 0x400 |
// 0x200 | 9 = 0x609.
constexpr uint16_t A = kCodeAlt, S = kCodeShift, C = kCodeCtrl, W = kCodeWin;

// Virtual keys by their Win32 numbers (no Windows header here).
enum : uint8_t {
  kVkBack = 8, kVkTab = 9, kVkReturn = 13, kVkCapital = 20, kVkEscape = 27, kVkSpace = 32,
  kVkPrior = 33, kVkNext = 34, kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkUp = 38,
  kVkRight = 39, kVkDown = 40, kVkInsert = 45, kVkDelete = 46, kVkF1 = 0x70,
  kVkNumLock = 144, kVkScroll = 145,
};
constexpr uint8_t F(int n) { return static_cast<uint8_t>(kVkF1 + n - 1); }

// Takes the key first so the default table reads key to command. KeyAssignment stores the command
// first, hence the swapped order in the braces.
constexpr KeyAssignment B(uint16_t key, uint32_t command) { return {command, key}; }

bool InRange(unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; }

// Shifting instead of copying memory keeps the file the same on any host byte order: 32798
// (0x801E) in four bytes becomes 1E 80 00 00.
void PutLittle(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
// Does no bounds check: the caller must know that `at + count` stays within `bytes`. The cast to
// unsigned char keeps bytes from 0x80 up from sign-extending over the higher bits.
uint32_t GetLittle(std::string_view bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The name of a key byte, or nullptr when it has none.
const char* FixedKeyName(uint8_t key) {
  switch (key) {
    case kVkBack: return "BS";
    case kVkTab: return "Tab";
    case kVkReturn: return "Enter";
    case kVkCapital: return "Caps";
    case kVkEscape: return "Esc";
    case kVkSpace: return "Space";
    case kVkPrior: return "Pg-Up";
    case kVkNext: return "Pg-Down";
    case kVkEnd: return "End";
    case kVkHome: return "Home";
    case kVkInsert: return "Ins";
    case kVkDelete: return "Del";
    case 106: return "Num *";
    case 107: return "Num +";
    case 109: return "Num -";
    case 110: return "Num .";
    case 111: return "Num /";
    case kVkNumLock: return "N-Lock";
    case kVkScroll: return "S-Lock";
    case 186: return ":";
    case 187: return ";";
    // Named by one of its two characters whatever the modifiers, so Ctrl with this key reads
    // "Ctrl+<".
    case 188: return "<";
    case 189: return "-";
    case 190: return ">";
    case 191: return "/";
    case 192: return "@";
    case 219: return "[";
    case 220: return "\\";
    case 221: return "]";
    case 222: return "^";
    case 226: return "_";
    default: return nullptr;
  }
}

// The key's name into `out`; false when the key byte has none.
bool AppendKeyName(std::string& out, uint8_t key, const KeyNames& names) {
  // Virtual keys of digits and letters equal their ASCII codes, so the byte is its own name.
  if (InRange(key, '0', '9') || InRange(key, 'A', 'Z')) {
    out.push_back(static_cast<char>(key));
    return true;
  }
  if (InRange(key, 0x60, 0x69)) {
    out += "Num ";
    out.push_back(static_cast<char>('0' + key - 0x60));
    return true;
  }
  // F1 to F24 are consecutive: 0x7A - 0x70 + 1 = 11 gives "F11".
  if (InRange(key, 0x70, 0x87)) {
    out += "F" + std::to_string(key - 0x70 + 1);
    return true;
  }
  // These names come from the caller's record, so they cannot be constants in FixedKeyName.
  switch (key) {
    case kKeyDoubleClick: out += names.double_click; return true;
    case kKeyRightClick: out += names.right_click; return true;
    case kKeyWheelClick: out += names.wheel_click; return true;
    case kVkLeft: out += names.left; return true;
    case kVkUp: out += names.up; return true;
    case kVkRight: out += names.right; return true;
    case kVkDown: out += names.down; return true;
    default: break;
  }
  if (const char* name = FixedKeyName(key)) {
    out += name;
    return true;
  }
  // `out` is untouched on this path, which lets KeyText keep the modifier words it has already
  // written.
  return false;
}

// The one-binding form: the text of the command's last binding in table order, or nothing
// when the command has no binding (a binding on a key without a name still counts: its text is
// the modifier words alone, possibly empty).
const KeyAssignment* LastBinding(const KeyTable& table, uint32_t command) {
  // Walking backwards makes the first hit the last binding. In the defaults 32798 has Ctrl+N and
  // later F2, so F2 is found. The pointer refers into the table and dies when the table changes.
  for (auto it = table.rbegin(); it != table.rend(); ++it)
    if (it->command == command) return &*it;
  return nullptr;
}
std::string LastKeyText(const KeyTable& table, uint32_t command, const KeyNames& names) {
  const KeyAssignment* b = LastBinding(table, command);
  return b ? KeyText(b->key, names) : std::string();
}

// The character keys the incremental search may own: letters, digits and the punctuation keys.
bool IsCharacterKey(uint16_t code) {
  // Shift is let through because a shifted character still belongs to typing; Alt or Ctrl makes it
  // a command key.
  if (code & (kCodeAlt | kCodeCtrl)) return false;
  const uint8_t key = KeyByte(code);
  // Punctuation is 186-192, 219-222 and 226 in decimal. The numeric pad is left out here, and
  // IsTextFieldKey adds it for itself.
  return InRange(key, 0x30, 0x39) || InRange(key, 0x41, 0x5A) || InRange(key, 0xBA, 0xC0) ||
         InRange(key, 0xDB, 0xDE) || key == 0xE2;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A null predicate means that every byte is a character of its own.
bool IsLead(bool (*is_lead_byte)(unsigned char), char c) {
  return is_lead_byte && is_lead_byte(static_cast<unsigned char>(c));
}

// Whether `text` at `at` starts with `key_text`, single-byte letters compared without regard to
// case and two-byte characters byte for byte.
bool StartsWithKeyText(std::string_view text, size_t at, std::string_view key_text,
                       bool (*is_lead_byte)(unsigned char)) {
  // `at` must not exceed the text size or the unsigned subtraction wraps. The caller passes i + 1
  // with i inside the caption, so the difference is at least 0.
  if (text.size() - at < key_text.size()) return false;
  for (size_t k = 0; k < key_text.size(); ++k) {
    // The second byte of a two-byte character can have the value of an ASCII letter, so folding
    // its case could make two different characters equal.
    if (IsLead(is_lead_byte, key_text[k]) && k + 1 < key_text.size()) {
      if (text[at + k] != key_text[k] || text[at + k + 1] != key_text[k + 1]) return false;
      ++k;
      continue;
    }
    if (AsciiLower(text[at + k]) != AsciiLower(key_text[k])) return false;
  }
  return true;
}

// Flag bits of the incremental search.
constexpr uint32_t kSearchOnlyPlain = 0x40000000u, kSearchOnlyShift = 0x80000000u;
// Both lock bits together are a condition of their own, NumLock off, not a demand for both locks.
constexpr uint32_t kLockCaps = 0x2, kLockNum = 0x4, kLockMask = 0x6, kLockStrict = 0x80;

}  // namespace

uint16_t MakeKeyCode(uint8_t key, bool win, bool ctrl, bool shift, bool alt) {
  return static_cast<uint16_t>(key | (win ? kCodeWin : 0) | (ctrl ? kCodeCtrl : 0) |
                               (shift ? kCodeShift : 0) | (alt ? kCodeAlt : 0));
}

bool IsMouseKey(uint16_t code) {
  const uint8_t key = KeyByte(code);
  return key == kKeyDoubleClick || key == kKeyRightClick || key == kKeyWheelClick;
}

// Built once on first use and shared by reference; a caller that wants to edit the bindings needs
// a copy. One command may have several keys: 32898 has Win+T and Ctrl+Shift+1.
const KeyTable& DefaultKeyTable() {
  static const KeyTable table = {
      B(kVkReturn, 32821), B(C | kVkReturn, 40222), B(S | kVkReturn, 40265),
      B(A | kVkReturn, 32799), B(kVkTab, 40223), B(C | kVkTab, 32786),
      B(C | S | kVkTab, 32787), B(S | kVkTab, 32817), B(kVkBack, 32801),
      B(C | kVkBack, 32802), B(kVkDelete, 32797), B(S | kVkDelete, 40242),
      B(C | kVkDelete, 40243), B(C | S | kVkDelete, 40244), B(A | '1', 32809),
      B(A | '2', 32812), B(A | '3', 32810), B(A | '4', 32811), B(A | '5', 32846),
      B(C | 'A', 32781), B(C | S | 'A', 32782), B(C | 'B', 32804), B(C | 'C', 32777),
      B(A | 'C', 32779), B(A | 'D', 32818), B(S | 'D', 32924), B(C | 'E', 32822),
      B(C | 'F', 32843), B(C | 'H', 32796), B(C | 'I', 32859), B(C | 'K', 32794),
      B(C | 'L', 32815), B(A | 'L', 32857), B(C | 'M', 32844), B(A | 'M', 40219),
      B(C | 'N', 32798), B(C | 'Q', 32830), B(A | 'Q', 105), B(C | 'R', 32828),
      B(A | 'R', 32858), B(C | A | 'S', 32842), B(A | 'S', 32800), B(C | 'T', 32788),
      B(C | 'U', 32860), B(C | 'V', 32778), B(C | 'W', 32784), B(A | 'W', 32785),
      B(C | 'X', 32776), B(A | 'X', 32780), B(C | 'Y', 32829), B(C | 188, 32870),
      B(C | 190, 32869), B(F(1), 32771), B(S | F(1), 32871), B(A | F(1), 104),
      B(F(2), 32798), B(F(3), 32843), B(F(5), 32783), B(F(7), 32872), B(F(8), 32820),
      B(F(11), 40220), B(S | F(11), 40221), B(A | 'G', 32851), B(C | kVkInsert, 32806),
      B(C | S | kVkInsert, 32849), B(C | 'O', 32823), B(A | 'Z', 32868), B(C | 219, 32861),
      B(C | S | 219, 32862), B(C | 192, 32863), B(C | S | 192, 32864), B(C | 221, 32865),
      B(C | S | 221, 32866), B(C | 'S', 32795), B(F(9), 32847), B(F(10), 32807),
      B(kVkEscape, 40224), B(kKeyRightClick, 40323), B(kKeyDoubleClick, 32831),
      B(A | 'N', 40422), B(A | kVkLeft, 32886), B(A | kVkRight, 32887), B(F(4), 40426),
      B(S | 'K', 32889), B(S | kVkBack, 40431), B(A | '6', 32901), B(S | A | 'Z', 32916),
      B(W | 'T', 32898), B(C | S | '1', 32898), B(S | 'C', 32914), B(S | 'V', 32915),
      B(C | S | 'T', 32917), B(C | 'Z', 32920), B(C | S | 'Z', 32921),
      B(S | F(10), 40495), B(C | 187, 32918), B(C | 186, 32922), B(A | 'K', 32873),
      B(A | 'P', 32874), B(A | 'U', 32875), B(A | 'J', 32876), B(A | 'I', 32891),
  };
  return table;
}

// The file is 8 + 6 * n bytes long. Ctrl+N (0x44E) for 32798 is written as 1E 80 00 00 4E 04.
std::string WriteKeyFile(const KeyTable& table) {
  std::string out = "QMKY";
  PutLittle(out, static_cast<uint32_t>(table.size()), 4);
  for (const KeyAssignment& b : table) {
    PutLittle(out, b.command, 4);
    PutLittle(out, b.key, 2);
  }
  return out;
}

KeyFileContents ReadKeyFile(std::string_view bytes) {
  KeyFileContents result;
  constexpr size_t kHead = 8, kRecord = 6;
  if (bytes.size() < kHead || bytes.substr(0, 4) != "QMKY") {
    // The status keeps its initial kNotKeyFile; the caller still gets a usable table.
    result.table = DefaultKeyTable();
    return result;
  }
  const uint32_t count = GetLittle(bytes, 4, 4);
  // Compared before anything is reserved, so a huge count costs nothing.
  if (count > (bytes.size() - kHead) / kRecord) {
    // The division rounds down and surplus bytes are ignored: a 21-byte file has room for (21 - 8)
    // / 6 = 2 records, so a count of 3 ends here and a count of 2 is read. The size check above
    // keeps the subtraction from wrapping.
    result.status = KeyFileStatus::kCutShort;
    result.table = DefaultKeyTable();
    return result;
  }
  result.status = KeyFileStatus::kRead;
  result.table.reserve(count);
  // One flag for each 16-bit value, so any key read from the file is a valid index.
  std::vector<bool> seen(0x10000);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = kHead + kRecord * size_t{i};
    KeyAssignment b;
    b.command = GetLittle(bytes, at, 4);
    b.key = static_cast<uint16_t>(GetLittle(bytes, at + 4, 2));
    // 222 becomes 40222, while 104 and 105, which the defaults use, stay below the range and are
    // kept.
    if (b.command > 200 && b.command < 1000) b.command += 40000;
    // Keeping the first record agrees with LookUpKey. A later one could not be reached by its key,
    // yet would still show in the command's key texts.
    if (seen[b.key]) {
      ++result.dropped_duplicates;
      continue;
    }
    seen[b.key] = true;
    result.table.push_back(b);
  }
  return result;
}

// Only the success flag counts, so the default names serve and the text is thrown away. Modifiers
// play no part.
bool IsNameableKey(uint16_t code) {
  std::string scratch;
  return AppendKeyName(scratch, KeyByte(code), KeyNames{});
}

std::string KeyText(uint16_t code, const KeyNames& names) {
  std::string text;
  if (code & kCodeWin) text += "Win+";
  if (code & kCodeCtrl) text += "Ctrl+";
  if (code & kCodeShift) text += "Shift+";
  if (code & kCodeAlt) text += "Alt+";
  AppendKeyName(text, KeyByte(code), names);
  return text;
}

// The match is exact, modifiers included: Alt+Left (0x125) does not answer for Left (0x25). Since
// 0 means unbound, a binding to command 0 looks like none.
uint32_t LookUpKey(const KeyTable& table, uint16_t code) {
  for (const KeyAssignment& b : table)
    if (b.key == code) return b.command;
  return 0;
}

bool SearchOwnsKey(uint32_t flag4, uint16_t code, LockStates locks) {
  if ((flag4 & kLockMask) == 0 || !IsCharacterKey(code)) return false;
  switch (flag4 & kLockMask) {
    case kLockCaps: return locks.caps_on;
    case kLockNum: return locks.num_on;
    // Reached with both bits set, as zero was ruled out above. DecideTypedCharacter tests the same
    // three conditions, so change them together.
    default: return !locks.num_on;
  }
}

uint8_t VirtualKeyOfCharacter(unsigned char ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<uint8_t>(ch - 'a' + 'A');
  switch (ch) {
    // The plain and the shifted character of a key share one number; Shift itself arrives
    // separately in the modifiers.
    case '*': case ':': return 186;
    case '+': case ';': return 187;
    case ',': case '<': return 188;
    case '-': case '=': return 189;
    case '.': case '>': return 190;
    case '/': case '?': return 191;
    case '@': case '`': return 192;
    case '[': case '{': return 219;
    case '\\': case '|': return 220;
    case ']': case '}': return 221;
    case '^': case '~': return 222;
    case '_': return 226;
    default: return ch;
  }
}

TypedCharDecision DecideTypedCharacter(const TypedCharInput& in, unsigned char ch,
                                       const KeyTable& table) {
  TypedCharDecision d;
  const bool shift = (in.modifiers & kCodeShift) != 0;
  const uint32_t mode = in.flag & (kSearchOnlyPlain | kSearchOnlyShift);
  // With both mode bits set every character goes to the search, whatever is bound. The outcome
  // starts as kPass, so an early return lets the character through.
  if (mode == (kSearchOnlyPlain | kSearchOnlyShift)) return d;
  if (mode == kSearchOnlyPlain) {
    if (shift) d.outcome = TypedCharOutcome::kSwallow;
    return d;
  }
  if (mode == kSearchOnlyShift) {
    if (!shift) {
      d.outcome = TypedCharOutcome::kSwallow;
    } else if (in.digit_down >= 0 && in.digit_down <= 9) {
      // Shift turns a digit key into a symbol, so the held digit is put in its place: digit_down 5
      // yields '5'.
      d.outcome = TypedCharOutcome::kPassReplaced;
      d.replacement = static_cast<char>('0' + in.digit_down);
    }
    return d;
  }
  // Automatic: the lock condition first, then the key assignments.
  const uint32_t lock = in.flag4 & kLockMask;
  if (lock != 0) {
    const bool met = lock == kLockCaps  ? in.locks.caps_on
                     : lock == kLockNum ? in.locks.num_on
                                        : !in.locks.num_on;
    // A met lock condition wins over the bindings, so even a bound key types into the search.
    if (met) return d;
    // An unmet condition ends here when strict; otherwise the key assignments below decide, as if
    // no lock were set.
    if (in.flag4 & kLockStrict) {
      d.outcome = TypedCharOutcome::kSwallow;
      return d;
    }
  }
  // Rebuilds the code the key would have in the table. With Shift held, 'k' or 'K' gives 0x4B |
  // 0x200 = 0x24B, bound by default to 32889 and therefore swallowed; without Shift, 0x4B is free
  // there and passes.
  const uint16_t code =
      static_cast<uint16_t>(VirtualKeyOfCharacter(ch) | (in.modifiers & kCodeModifiers));
  if (LookUpKey(table, code) != 0) {
    d.outcome = TypedCharOutcome::kSwallow;
    d.looked_up_code = code;
  }
  return d;
}

// With the default table, 32898 gives "Win+T,Ctrl+Shift+1".
std::string AllKeysText(const KeyTable& table, uint32_t command, const KeyNames& names) {
  std::string text;
  for (const KeyAssignment& b : table) {
    if (b.command != command) continue;
    if (!text.empty()) text += ",";
    text += KeyText(b.key, names);
  }
  return text;
}

std::string MenuKeyText(const KeyTable& table, uint32_t command, const KeyNames& names) {
  // A binding of its own comes before any fallback, even when its key has no name and the text is
  // empty.
  if (const KeyAssignment* own = LastBinding(table, command)) return KeyText(own->key, names);
  switch (command) {
    // A fixed text, not looked up in the table.
    case CMD_CLOSE_WINDOW: return "Alt+F4";
    case CMD_SWITCH_PANE: return LastKeyText(table, CMD_KEY_SWITCH_FOCUS, names);
    // This command and the next borrow each other's key. LastKeyText looks at bindings alone, so
    // with neither bound the result is empty; calling MenuKeyText here would recurse without end.
    case CMD_OPEN_OTHER_WAY: return LastKeyText(table, CMD_KEY_OPEN_OPPOSITE_ASSOCIATION, names);
    case CMD_KEY_OPEN_OPPOSITE_ASSOCIATION: return LastKeyText(table, CMD_OPEN_OTHER_WAY, names);
    default: break;
  }
  // The cursor commands show their plain key unless that key runs something else.
  static constexpr struct { uint32_t command; uint8_t key; } kCursor[] = {
      {CMD_KEY_CURSOR_UP, kVkUp},     {CMD_KEY_CURSOR_DOWN, kVkDown},
      {CMD_KEY_CURSOR_LEFT, kVkLeft}, {CMD_KEY_CURSOR_RIGHT, kVkRight},
      {CMD_KEY_PAGE_UP, kVkPrior},    {CMD_KEY_PAGE_DOWN, kVkNext},
      {CMD_KEY_FIRST, kVkHome},       {CMD_KEY_LAST, kVkEnd},
  };
  // The plain key is hidden once it is bound, so the menu does not promise a key that does
  // something else. Alt+Left in the defaults leaves Left visible, as the codes differ.
  for (const auto& c : kCursor)
    if (c.command == command)
      return LookUpKey(table, c.key) != 0 ? std::string() : KeyText(c.key, names);
  return {};
}

// The reverse of the cursor list in MenuKeyText; keep both in step, or a row whose fallback
// changed will not be found. Any modifier bit makes the code miss all cases and give 0.
uint32_t CursorCommandOfPlainKey(uint16_t code) {
  switch (code) {
    case kVkPrior: return CMD_KEY_PAGE_UP;
    case kVkNext: return CMD_KEY_PAGE_DOWN;
    case kVkEnd: return CMD_KEY_LAST;
    case kVkHome: return CMD_KEY_FIRST;
    case kVkLeft: return CMD_KEY_CURSOR_LEFT;
    case kVkUp: return CMD_KEY_CURSOR_UP;
    case kVkRight: return CMD_KEY_CURSOR_RIGHT;
    case kVkDown: return CMD_KEY_CURSOR_DOWN;
    default: return 0;
  }
}

std::vector<HotkeyBinding> HotkeyPlan(const KeyTable& table) {
  std::vector<HotkeyBinding> plan;
  int id = 8;
  for (const KeyAssignment& b : table) {
    // A global hotkey takes its key from every program, so one without a modifier is left out.
    // Skipped bindings use up no id, which keeps the ids consecutive.
    if (b.command != CMD_RESTORE_ALL || (b.key & kCodeModifiers) == 0 || KeyByte(b.key) == 0)
      continue;
    HotkeyBinding h;
    h.id = id++;
    h.key = KeyByte(b.key);
    h.code = b.key;
    // The bits are mapped one by one because the orders differ: Ctrl is 0x400, which shifted down
    // by 8 would be 4, the value for Shift, instead of 2.
    if (b.key & kCodeAlt) h.modifiers |= 1;
    if (b.key & kCodeCtrl) h.modifiers |= 2;
    if (b.key & kCodeShift) h.modifiers |= 4;
    if (b.key & kCodeWin) h.modifiers |= 8;
    plan.push_back(h);
  }
  return plan;
}

bool IsMainMenuMnemonic(uint16_t code) {
  // Alt must be the sole modifier; Ctrl+Alt+F does not qualify.
  if ((code & kCodeModifiers) != kCodeAlt) return false;
  const uint8_t key = KeyByte(code);
  // strchr also finds the terminating NUL, so a key byte of 0 would pass without the second test.
  return std::strchr("AEFHOTV", key) != nullptr && key != 0;
}

std::string WithoutFirstAmpersand(std::string_view caption, bool (*is_lead_byte)(unsigned char)) {
  std::string out(caption);
  for (size_t i = 0; i < out.size(); ++i) {
    if (IsLead(is_lead_byte, out[i])) {
      // Together with the loop's own step this skips the second byte, so its value is not taken
      // for "&".
      ++i;
      continue;
    }
    if (out[i] == '&') {
      out.erase(i, 1);
      break;
    }
  }
  return out;
}

std::string WithoutHeldKeyMnemonic(std::string_view caption, std::string_view key_text,
                                   bool first_only, bool (*is_lead_byte)(unsigned char),
                                   bool* changed) {
  std::string out;
  out.reserve(caption.size());
  bool any = false;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (IsLead(is_lead_byte, caption[i])) {
      out.push_back(caption[i]);
      // A lead byte that ends the caption has no partner and is copied alone.
      if (i + 1 < caption.size()) out.push_back(caption[++i]);
      continue;
    }
    // An empty key text would match after every "&", so it is ruled out first. For "&Copy (&C)"
    // and key text "c" the result is "Copy (C)", or "Copy (&C)" with `first_only`.
    if (caption[i] == '&' && !key_text.empty() && !(first_only && any) &&
        StartsWithKeyText(caption, i + 1, key_text, is_lead_byte)) {
      any = true;
      continue;  // the "&" goes, the key text stays
    }
    out.push_back(caption[i]);
  }
  // `changed` may be null when the caller does not care.
  if (changed) *changed = any;
  return out;
}

bool IsTextFieldKey(uint16_t code) {
  const uint16_t mods = code & kCodeModifiers;
  const uint8_t key = KeyByte(code);
  // Up and Down are not among these keys, so Ctrl+Up goes to the bindings while Ctrl+Left stays
  // with the field.
  const bool editing = key == kVkBack || key == kVkDelete || key == kVkInsert ||
                       key == kVkHome || key == kVkEnd || key == kVkLeft || key == kVkRight;
  if (mods == 0 || mods == kCodeShift) {
    // 0x60 to 0x6F covers the digits and operators of the numeric pad. F4 counts without Shift
    // alone, as it opens the list.
    return IsCharacterKey(code) || editing || key == kVkSpace || InRange(key, 0x60, 0x6F) ||
           key == kVkUp || key == kVkDown || key == kVkPrior || key == kVkNext ||
           (mods == 0 && key == F(4));
  }
  if (mods == kCodeCtrl || mods == (kCodeCtrl | kCodeShift))
    return editing || key == 'A' || key == 'C' || key == 'V' || key == 'X' || key == 'Z';
  if (mods == kCodeAlt) return key == kVkUp || key == kVkDown;
  // Anything with Win, and Alt combined with another modifier, ends up here and goes to the
  // bindings.
  return false;
}

bool IsTabMenuCommand(uint32_t command) {
  switch (command) {
    case CMD_CTXTAB_CLOSE: case CMD_CTXTAB_CLOSE_OTHERS: case CMD_CTXTAB_CLOSE_CONTAINED:
    case CMD_CTXTAB_CLOSE_ABOVE: case CMD_CTXTAB_CLOSE_LEFT: case CMD_CTXTAB_CLOSE_RIGHT:
    case CMD_CTXTAB_LOCK: case CMD_CTXTAB_FOLDER_LOCK: case CMD_KEY_TAB_MENU:
      return true;
    default:
      return false;
  }
}

// The two kinds exclude each other: tab menu commands take mouse codes, the others keyboard codes.
// Just the key byte decides, so Ctrl with a right click still counts as a mouse code.
BindingRefusal CheckBindingKind(uint32_t command, uint16_t code) {
  const bool mouse = IsMouseKey(code);
  if (IsTabMenuCommand(command) && !mouse) return BindingRefusal::kNeedsMouseButton;
  if (!IsTabMenuCommand(command) && mouse) return BindingRefusal::kHasMouseButton;
  return BindingRefusal::kNone;
}

}  // namespace qm
