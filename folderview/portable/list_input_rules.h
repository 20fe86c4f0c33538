#pragma once
// What the lists make of keys, wheel turns and drops, decided without a window: which keys the
// control moves its selection with, what a wheel turn does, which rows take dropped files and
// what a drop on a row does with them.
#include <cstdint>
#include <string_view>

#include "folderview/portable/code_page.h"

namespace qm {

// Space, Page Up, Page Down, End, Home, the four arrows (virtual keys 32 to 40) and F10 (121):
// the keys the control moves focus and selection with, which it sees only when unbound.
bool IsListMoveKey(unsigned virtual_key);

// A wheel turn on a list.
enum class WheelAction : uint8_t { kScroll, kNothing, kPreviousTab, kNextTab };
struct WheelInput {
  bool over_tab_row = false;  // the pointer is over the tab row
  bool right_held = false;
  bool ctrl_held = false;
  bool shift_held = false;
  int delta = 0;  // above 0: turned away from the user
};
struct WheelDecision {
  WheelAction action = WheelAction::kScroll;
  bool suppress_menu = false;  // the right button was used: its context menu request is dropped
};
// Over the tab row, or with the right button held, the wheel changes tabs (away from the user
// the previous one, towards the user the next one) and the list does not scroll; elsewhere Ctrl
// or Shift make it do nothing, and without them the list scrolls.
WheelDecision DecideWheel(const WheelInput& in);

// One row as a drop sees it.
struct DropRowFacts {
  bool in_archive = false;  // the tab shows the inside of an archive
  std::string_view name;    // the row's name (inside an archive folder entries carry a "/")
  bool is_folder = false;   // the full path is an existing folder
  int executable_class = 0;  // ExecutableClass of the full path
  bool compressed = false;  // the file opens as a compressed folder
};
// Whether the row is highlighted as a drop target: folder entries of an archive; folders,
// programs, shortcuts, Internet shortcuts and compressed-folder files elsewhere.
bool RowTakesDrops(const CodePage& cp, const DropRowFacts& row);

// What files dropped on a row become.
enum class RowDrop : uint8_t {
  kNothing,     // an Internet shortcut or a plain file: nothing happens
  kIntoFolder,  // transferred into the row's folder (or compressed folder)
  kRunProgram,  // the row's program is run with the dropped files
  kShortcut,    // the shortcut's target decides (ShortcutDrop)
};
RowDrop RowDropOf(const DropRowFacts& row);
// A drop on a shortcut once its target has been read (`target_read` false when it cannot be):
// a folder or compressed-folder target takes the files, anything else runs the shortcut with
// them.
RowDrop ShortcutDrop(bool target_read, bool target_is_folder, bool target_compressed);

}  // namespace qm
