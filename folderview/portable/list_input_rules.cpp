/*
 * Stateless decisions on facts the caller has already gathered. For drops, RowDropOf classifies
 * the row, and its kShortcut answer needs a second step: the caller reads the target and asks
 * ShortcutDrop.
 */
#include "folderview/portable/list_input_rules.h"

#include "folderview/portable/text_search.h"

namespace qm {

bool IsListMoveKey(unsigned virtual_key) {
  return (virtual_key >= 32 && virtual_key <= 40) || virtual_key == 121;
}

WheelDecision DecideWheel(const WheelInput& in) {
  WheelDecision d;
  // Tested before the modifiers, so Ctrl or Shift held over the tab row still changes tabs.
  if (in.over_tab_row || in.right_held) {
    d.suppress_menu = in.right_held;
    d.action = in.delta > 0   ? WheelAction::kPreviousTab
               : in.delta < 0 ? WheelAction::kNextTab
                              : WheelAction::kNothing;
    return d;
  }
  d.action = (in.ctrl_held || in.shift_held) ? WheelAction::kNothing : WheelAction::kScroll;
  return d;
}

bool RowTakesDrops(const CodePage& cp, const DropRowFacts& row) {
  // Inside an archive the slash in the name decides alone; the folder, class and compressed facts
  // are ignored.
  if (row.in_archive) return FindChar(cp, row.name, '/', true) < row.name.size();
  // Class 5 is accepted here although RowDropOf answers kNothing for it.
  return row.is_folder || (row.executable_class >= 1 && row.executable_class <= 5) ||
         row.compressed;
}

RowDrop RowDropOf(const DropRowFacts& row) {
  if (row.is_folder || row.compressed) return RowDrop::kIntoFolder;
  if (row.executable_class >= 1 && row.executable_class <= 3) return RowDrop::kRunProgram;
  if (row.executable_class == 4) return RowDrop::kShortcut;
  return RowDrop::kNothing;
}

RowDrop ShortcutDrop(bool target_read, bool target_is_folder, bool target_compressed) {
  if (target_read && (target_is_folder || target_compressed)) return RowDrop::kIntoFolder;
  return RowDrop::kRunProgram;
}

}  // namespace qm
