#pragma once
// The editing rules of the key settings dialog that need no window: what adding a captured key
// to a command comes to, adding and removing a binding in the edit table, the rows whose key
// column a change touches, the key column of a row, the commands the key help window may run,
// and the choices of the incremental search settings.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commands/portable/key_table.h"

namespace qm {

// True when the key settings list has a row for `command` (headings are not commands).
bool IsListedCommand(uint32_t command);

// What adding `code` to `command` comes to, before anything is changed.
enum class AddKeyStep : uint8_t {
  kNothing,   // no key (code 0), or the command has this key already
  kRefused,   // a mouse code for a keyboard command or the other way round (see `refusal`)
  kAsk,       // the key belongs to `holder`, which the list shows: ask before taking it
  kTakeOver,  // the key belongs to `holder`, which the list does not show: taken silently
  kAppend,    // a free key
};
struct AddKeyPlan {
  AddKeyStep step = AddKeyStep::kNothing;
  BindingRefusal refusal = BindingRefusal::kNone;
  uint32_t holder = 0;  // the command that has the key now (kAsk, kTakeOver)
};
AddKeyPlan PlanAddKey(const KeyTable& edit, uint32_t command, uint16_t code);

// Takes `code` away from whichever command has it and appends it to `command`. Returns the
// commands whose rows show something else now, without repeats.
std::vector<uint32_t> AddKey(KeyTable& edit, uint32_t command, uint16_t code);
// Removes the binding of `code` to `command`; the rows to refresh (none when it was not there).
std::vector<uint32_t> RemoveKey(KeyTable& edit, uint32_t command, uint16_t code);

// The keys of `command` in table order (the list "割り当て済みのキー").
std::vector<uint16_t> KeysOf(const KeyTable& table, uint32_t command);

// The rows whose key column depends on the bindings of `command` with `code`: the command, the
// window switch for the focus switch (it falls back to its keys) and the cursor command whose
// fallback is the plain key.
std::vector<uint32_t> RowsShowing(uint32_t command, uint16_t code);

// The key column of a command row: all its keys, or its fallback while it has none.
std::string RowKeyText(const KeyTable& table, uint32_t command, const KeyNames& names);

// The key help window runs the command of a row, except the deletions and the tab menu's
// commands, which need a selection or a tab the window cannot give them.
bool KeyHelpRuns(uint32_t command);

// A file dialog filter kept as one string with "\n" between its fields, as the common dialogs
// want it: every "\n" a NUL, and the whole ended by two NULs.
std::string FileDialogFilter(std::string_view newline_separated);

// The buttons of the incremental search settings: the four modes, then the three lock
// conditions of the automatic mode.
enum class SearchChoice : uint8_t {
  kAutomatic,
  kWithoutShift,
  kWithShift,
  kAlways,
  kCapsOn,
  kNumOn,
  kNumOff,
};
inline constexpr uint32_t kFlagSearchWithoutShift = 0x40000000;
inline constexpr uint32_t kFlagSearchWithShift = 0x80000000;
inline constexpr uint32_t kFlag4SearchCaps = 0x2;
inline constexpr uint32_t kFlag4SearchNum = 0x4;
inline constexpr uint32_t kFlag4SearchStrict = 0x80;

struct SearchSettings {
  SearchChoice choice = SearchChoice::kAutomatic;
  bool strict = false;
};
SearchSettings SearchSettingsOf(uint32_t flag, uint32_t flag4);
bool IsLockChoice(SearchChoice choice);
// Writes the choice into the two words; strictness only counts with a lock condition.
void StoreSearchSettings(const SearchSettings& s, uint32_t* flag, uint32_t* flag4);

}  // namespace qm
