/*
 * Maps plain state values to tray and restore decisions, holding no state of its own, so callers
 * must pass the button and window state as it is at the moment of the message. The union_on switch
 * chooses between handling one window and handling all instances, both for clicks and for the
 * menu.
 */
#include "core/portable/tray_rules.h"

#include "commands/command_ids.h"
#include "folderview/portable/path_parts.h"

namespace qm {

TrayAction TrayActionFor(uint32_t mouse_message, bool union_on, bool left_held, bool right_held) {
  switch (mouse_message) {
    case kTrayLeftDown:
      // The left button acts on press here and on release with Union on, so one click never
      // restores twice.
      return (!union_on && !right_held) ? TrayAction::kRestoreAll : TrayAction::kNone;
    case kTrayLeftUp: return (union_on && !right_held) ? TrayAction::kRestore : TrayAction::kNone;
    case kTrayMiddleUp: return TrayAction::kRestoreAll;
    case kTrayRightDown: return left_held ? TrayAction::kMinimiseAll : TrayAction::kNone;
    // Releasing the right button while the left is still held ends the minimise-all gesture, which
    // must not open the menu as well.
    case kTrayRightUp: return left_held ? TrayAction::kNone : TrayAction::kMenu;
    default: return TrayAction::kNone;
  }
}

std::vector<TrayEntry> TrayMenuPlan(const std::vector<uint32_t>& resource_items, bool union_on) {
  std::vector<TrayEntry> plan;
  for (const uint32_t id : resource_items) {
    if (id == 0) {
      plan.push_back({TrayEntry::kSeparator, 0});
      continue;
    }
    const bool all_item =
        id == CMD_MINIMISE_ALL || id == CMD_RESTORE_ALL || id == CMD_CLOSE_ALL_INSTANCES;
    const bool single_item = id == CMD_RESTORE_WINDOW || id == CMD_CLOSE_WINDOW;
    if (union_on ? all_item : single_item) continue;
    // The instance entries hang on this command: a resource without it gives a plan with no place
    // for them.
    if (!union_on && id == CMD_MINIMISE_ALL) {
      plan.push_back({TrayEntry::kInstances, 0});
      plan.push_back({TrayEntry::kSeparator, 0});
    }
    plan.push_back({TrayEntry::kCommand, id});
  }
  return plan;
}

RestorePlan PlanRestore(bool was_hidden, bool minimised, bool maximised, bool active) {
  // A hidden window that is still minimised after being shown passes this test and the next, and
  // ends at the system restore.
  if (was_hidden && !minimised) return {RestoreMove::kNothing, true};
  if (!was_hidden && !minimised && !maximised)
    return {active ? RestoreMove::kNothing : RestoreMove::kForeground, false};
  return {RestoreMove::kSystemRestore, true};
}

bool InstanceItemMinimises(bool visible, bool minimised, bool maximised, bool tray_active) {
  return visible && ((minimised && tray_active) || (!minimised && !maximised));
}

InstanceOfText InstanceOfFolderText(const CodePage& cp, std::string_view text) {
  InstanceOfText out;
  if (IsUncPath(text)) {
    out.server = ServerOf(cp, text);
    return out;
  }
  if (text.size() >= 2 && text[1] == ':') {
    const char c = text[0];
    // Only plain letters count: "c:\a" gives 'C', while "1:\a" leaves the drive at 0.
    if (c >= 'a' && c <= 'z')
      out.drive = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      out.drive = c;
  }
  return out;
}

std::string TrayTip(const CodePage& cp, std::string_view title) {
  size_t end = 0;
  while (end < title.size()) {
    const size_t n = CharLength(cp, title.data(), title.size(), end);
    // Whole characters only: at 62 bytes a two-byte character would make 64, so the tip stays at
    // 62.
    if (end + n > kTrayTipLength) break;
    end += n;
  }
  return std::string(title.substr(0, end));
}

}  // namespace qm
