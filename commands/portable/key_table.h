#pragma once
// Key bindings: the binding table and its defaults, the key file "QMKY", the text form of a key
// code, the lookup, the lock-key guard of typed characters and the decision per typed character
// of a list, the menus' key texts with their fallbacks, the hotkey plan and the mnemonic rules.
// Texts are ANSI (code page 932) where they come from the string table: the caller hands the
// names that live there in a KeyNames record.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct KeyAssignment {
  uint32_t command = 0;
  uint16_t key = 0;  // bits 0-7 the key, 0x100 Alt, 0x200 Shift, 0x400 Ctrl, 0x800 Win
  bool operator==(const KeyAssignment&) const = default;
};
using KeyTable = std::vector<KeyAssignment>;

enum KeyCodeModifier : uint16_t {
  kCodeAlt = 0x100,
  kCodeShift = 0x200,
  kCodeCtrl = 0x400,
  kCodeWin = 0x800,
  kCodeModifiers = 0xF00,
};
// The three mouse codes that stand in the key byte.
inline constexpr uint8_t kKeyDoubleClick = 1, kKeyRightClick = 2, kKeyWheelClick = 4;

inline uint8_t KeyByte(uint16_t code) { return static_cast<uint8_t>(code & 0xFF); }
uint16_t MakeKeyCode(uint8_t key, bool win, bool ctrl, bool shift, bool alt);
bool IsMouseKey(uint16_t code);  // key byte 1, 2 or 4

// The 102 default bindings in their order.
const KeyTable& DefaultKeyTable();

// Key file: "QMKY", a count, then 6-byte records (command, key), little-endian.
std::string WriteKeyFile(const KeyTable& table);
enum class KeyFileStatus : uint8_t {
  kRead,         // the table is the file's
  kNotKeyFile,   // shorter than its head, or another magic
  kCutShort,     // the count promises more records than the file holds
};
struct KeyFileContents {
  KeyFileStatus status = KeyFileStatus::kNotKeyFile;
  KeyTable table;           // the file's bindings when read, else the defaults
  size_t dropped_duplicates = 0;  // later records of a key already bound, left out
};
// Commands 201..999 read as that value plus 40000. A key bound twice keeps its first binding.
KeyFileContents ReadKeyFile(std::string_view bytes);

// The names of the text form that come from the string table (ANSI).
struct KeyNames {
  std::string double_click = "\x83\x5f\x83\x75\x83\x8b\x83\x4e\x83\x8a\x83\x62\x83\x4e";  // 327
  std::string right_click = "\x89\x45\x83\x4e\x83\x8a\x83\x62\x83\x4e";                  // 328
  std::string wheel_click =
      "\x83\x7a\x83\x43\x81\x5b\x83\x8b\x83\x4e\x83\x8a\x83\x62\x83\x4e";  // 451
  std::string up = "\x81\xaa", down = "\x81\xab", left = "\x81\xa9", right = "\x81\xa8";  // 245-248
};
// "Win+", "Ctrl+", "Shift+", "Alt+" then the key's name; a key without a name gives the modifier
// words alone.
std::string KeyText(uint16_t code, const KeyNames& names);
bool IsNameableKey(uint16_t code);

// The command of the first binding of `code`, or 0.
uint32_t LookUpKey(const KeyTable& table, uint16_t code);

// Toggled lock states read from the keyboard state.
struct LockStates {
  bool caps_on = false;
  bool num_on = false;
};
// True when a typed character key belongs to the list's incremental search and runs no
// command (the lock condition of `flag4` bits 0x2 and 0x4 is met and the code is a plain
// character key).
bool SearchOwnsKey(uint32_t flag4, uint16_t code, LockStates locks);

// A typed character as the virtual key that makes it on the Japanese layout.
uint8_t VirtualKeyOfCharacter(unsigned char ch);

// What the list's character message does with one typed character.
enum class TypedCharOutcome : uint8_t { kSwallow, kPass, kPassReplaced };
struct TypedCharInput {
  uint32_t flag = 0, flag4 = 0;
  uint16_t modifiers = 0;  // kCodeWin, kCodeCtrl, kCodeShift, kCodeAlt held now
  LockStates locks;
  int digit_down = -1;     // the first of the keys 0..9 held down, or -1
};
struct TypedCharDecision {
  TypedCharOutcome outcome = TypedCharOutcome::kPass;
  char replacement = 0;          // for kPassReplaced
  uint16_t looked_up_code = 0;   // a bound code that swallowed the character, else 0
};
TypedCharDecision DecideTypedCharacter(const TypedCharInput& in, unsigned char ch,
                                       const KeyTable& table);

// Key texts of a command: every binding joined by "," in table order (the key dialogs), and the
// menu's one-binding form with its fallbacks (the last binding in table order).
std::string AllKeysText(const KeyTable& table, uint32_t command, const KeyNames& names);
std::string MenuKeyText(const KeyTable& table, uint32_t command, const KeyNames& names);

// The global hotkeys of "restore all": one per binding with a modifier and a key byte, ids
// counted from 8. `modifiers` holds MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8.
struct HotkeyBinding {
  int id = 0;
  unsigned modifiers = 0;
  uint8_t key = 0;
  uint16_t code = 0;
};
std::vector<HotkeyBinding> HotkeyPlan(const KeyTable& table);

// Alt plus one of the main menu's mnemonic letters A, E, F, H, O, T, V.
bool IsMainMenuMnemonic(uint16_t code);
// A caption without its first "&" (two-byte characters are stepped over whole).
std::string WithoutFirstAmpersand(std::string_view caption, bool (*is_lead_byte)(unsigned char));
// The caption with the "&" taken away before every place where `key_text` follows it (letter
// case aside); with `first_only` only the first place. `changed` tells whether anything went.
std::string WithoutHeldKeyMnemonic(std::string_view caption, std::string_view key_text,
                                   bool first_only, bool (*is_lead_byte)(unsigned char),
                                   bool* changed);

// The keys an address or filter field keeps for itself: typing and editing its text (characters
// with or without Shift, the editing keys, Ctrl with the clipboard letters and the editing keys)
// and opening its drop-down list. Every other key goes to the bindings.
bool IsTextFieldKey(uint16_t code);

// Rules of the key assignment dialog.
enum class BindingRefusal : uint8_t { kNone, kNeedsMouseButton, kHasMouseButton };  // 325, 326
bool IsTabMenuCommand(uint32_t command);  // the commands that take mouse codes only
BindingRefusal CheckBindingKind(uint32_t command, uint16_t code);
// The cursor command whose fallback text depends on the plain key `code`, or 0.
uint32_t CursorCommandOfPlainKey(uint16_t code);

}  // namespace qm
