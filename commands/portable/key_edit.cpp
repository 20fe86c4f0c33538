/*
 * Edits the key table behind the key settings and converts some related option values. PlanAddKey
 * only decides what adding a key would mean; AddKey and RemoveKey change the table and return the
 * commands whose rows now show different keys, worked out by RowsShowing. The search functions
 * translate between option bits and a SearchSettings value. No state is kept between calls: the
 * caller passes in the table and the option words.
 */
#include "commands/portable/key_edit.h"

#include <algorithm>

#include "commands/command_ids.h"
#include "commands/portable/command_table.h"

namespace qm {
namespace {

// Drops command 0, which stands for "none" here, and keeps the order of first appearance.
void AddOnce(std::vector<uint32_t>& rows, uint32_t command) {
  if (command && std::find(rows.begin(), rows.end(), command) == rows.end())
    rows.push_back(command);
}

void AddRowsShowing(std::vector<uint32_t>& rows, uint32_t command, uint16_t code) {
  for (uint32_t row : RowsShowing(command, code)) AddOnce(rows, row);
}

}  // namespace

bool IsListedCommand(uint32_t command) {
  // A heading's id is a string number, which could equal a command number, so headings are passed
  // over.
  for (const CommandListRow& row : CommandList())
    if (!row.heading && row.id == command) return true;
  return false;
}

// Leaves the table alone. Code 0, or a key the command already holds, returns the plan as
// constructed, with no step chosen.
AddKeyPlan PlanAddKey(const KeyTable& edit, uint32_t command, uint16_t code) {
  AddKeyPlan plan;
  if (code == 0) return plan;
  // Checked before the holder is looked up, so a key of a forbidden kind is refused even when
  // another command has it.
  plan.refusal = CheckBindingKind(command, code);
  if (plan.refusal != BindingRefusal::kNone) {
    plan.step = AddKeyStep::kRefused;
    return plan;
  }
  const uint32_t holder = LookUpKey(edit, code);
  if (holder == command) return plan;
  if (holder == 0) {
    plan.step = AddKeyStep::kAppend;
    return plan;
  }
  plan.holder = holder;
  // A holder with a row in the list calls for a question; one without a row is replaced directly.
  plan.step = IsListedCommand(holder) ? AddKeyStep::kAsk : AddKeyStep::kTakeOver;
  return plan;
}

// Does not repeat the checks of PlanAddKey, so the caller has to plan first. Moving a key from
// command A to B returns the rows of A, then those of B.
std::vector<uint32_t> AddKey(KeyTable& edit, uint32_t command, uint16_t code) {
  std::vector<uint32_t> rows;
  if (code == 0) return rows;
  // A table read from a file may hold a key twice; every old binding of it goes.
  for (auto it = edit.begin(); it != edit.end();) {
    if (it->key == code) {
      // Must come before the erase, which invalidates the iterator the old command is read
      // through.
      AddRowsShowing(rows, it->command, code);
      it = edit.erase(it);
    } else {
      ++it;
    }
  }
  // The new binding goes to the end, so KeysOf lists it as the command's last key.
  edit.push_back({command, code});
  AddRowsShowing(rows, command, code);
  return rows;
}

std::vector<uint32_t> RemoveKey(KeyTable& edit, uint32_t command, uint16_t code) {
  std::vector<uint32_t> rows;
  const auto it = std::find(edit.begin(), edit.end(), KeyAssignment{command, code});
  if (it == edit.end()) return rows;
  edit.erase(it);
  AddRowsShowing(rows, command, code);
  return rows;
}

std::vector<uint16_t> KeysOf(const KeyTable& table, uint32_t command) {
  std::vector<uint16_t> keys;
  for (const KeyAssignment& a : table)
    if (a.command == command) keys.push_back(a.key);
  return keys;
}

// One change can touch several rows: the command's own, the pane switch row for the focus command,
// and the row of the cursor command that belongs to the plain key.
std::vector<uint32_t> RowsShowing(uint32_t command, uint16_t code) {
  std::vector<uint32_t> rows{command};
  if (command == CMD_KEY_SWITCH_FOCUS) AddOnce(rows, CMD_SWITCH_PANE);
  AddOnce(rows, CursorCommandOfPlainKey(code));
  return rows;
}

std::string RowKeyText(const KeyTable& table, uint32_t command, const KeyNames& names) {
  std::string keys = AllKeysText(table, command, names);
  return keys.empty() ? MenuKeyText(table, command, names) : keys;
}

// A command not named here answers true, so a new one that deletes or closes something has to be
// added to the list.
bool KeyHelpRuns(uint32_t command) {
  switch (command) {
    case CMD_DELETE:
    case CMD_KEY_DELETE_DIRECTLY:
    case CMD_KEY_DELETE_NO_CONFIRM:
    case CMD_KEY_DELETE_DIRECTLY_NO_CONFIRM:
    case CMD_CTXTAB_CLOSE:
    case CMD_CTXTAB_CLOSE_OTHERS:
    case CMD_CTXTAB_CLOSE_CONTAINED:
    case CMD_CTXTAB_CLOSE_ABOVE:
    case CMD_CTXTAB_CLOSE_LEFT:
    case CMD_CTXTAB_CLOSE_RIGHT:
    case CMD_KEY_TAB_MENU: return false;
    default: return true;
  }
}

// The Win32 file dialogs expect strings that each end in a NUL, with one more NUL after the last:
// "Text\n*.txt" becomes "Text", NUL, "*.txt", NUL, NUL. Pass on the string's data, as its text
// contains NULs.
std::string FileDialogFilter(std::string_view newline_separated) {
  std::string filter(newline_separated);
  std::replace(filter.begin(), filter.end(), '\n', '\0');
  filter.append(2, '\0');
  return filter;
}

// The Shift bits take precedence: the lock bits are read only when both Shift bits are clear. Caps
// and Num set together do not mean both locks but kNumOff.
SearchSettings SearchSettingsOf(uint32_t flag, uint32_t flag4) {
  SearchSettings s;
  s.strict = (flag4 & kFlag4SearchStrict) != 0;
  const bool without = (flag & kFlagSearchWithoutShift) != 0;
  const bool with = (flag & kFlagSearchWithShift) != 0;
  if (without && with) s.choice = SearchChoice::kAlways;
  else if (without) s.choice = SearchChoice::kWithoutShift;
  else if (with) s.choice = SearchChoice::kWithShift;
  else {
    switch (flag4 & (kFlag4SearchCaps | kFlag4SearchNum)) {
      case kFlag4SearchCaps: s.choice = SearchChoice::kCapsOn; break;
      case kFlag4SearchNum: s.choice = SearchChoice::kNumOn; break;
      case kFlag4SearchCaps | kFlag4SearchNum: s.choice = SearchChoice::kNumOff; break;
      default: s.choice = SearchChoice::kAutomatic; break;
    }
  }
  return s;
}

bool IsLockChoice(SearchChoice choice) {
  return choice == SearchChoice::kCapsOn || choice == SearchChoice::kNumOn ||
         choice == SearchChoice::kNumOff;
}

// Clears the whole bit group first, so nothing of an earlier choice survives, and leaves the other
// option bits as they were.
void StoreSearchSettings(const SearchSettings& s, uint32_t* flag, uint32_t* flag4) {
  *flag &= ~(kFlagSearchWithoutShift | kFlagSearchWithShift);
  *flag4 &= ~(kFlag4SearchCaps | kFlag4SearchNum | kFlag4SearchStrict);
  switch (s.choice) {
    case SearchChoice::kAutomatic: break;
    case SearchChoice::kWithoutShift: *flag |= kFlagSearchWithoutShift; break;
    case SearchChoice::kWithShift: *flag |= kFlagSearchWithShift; break;
    case SearchChoice::kAlways: *flag |= kFlagSearchWithoutShift | kFlagSearchWithShift; break;
    case SearchChoice::kCapsOn: *flag4 |= kFlag4SearchCaps; break;
    case SearchChoice::kNumOn: *flag4 |= kFlag4SearchNum; break;
    case SearchChoice::kNumOff: *flag4 |= kFlag4SearchCaps | kFlag4SearchNum; break;
  }
  // Strict is kept only with a lock choice; stored with kAlways, for example, it reads back as
  // false.
  if (s.strict && IsLockChoice(s.choice)) *flag4 |= kFlag4SearchStrict;
}

}  // namespace qm
