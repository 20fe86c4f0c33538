#pragma once
// The decisions of the tray icon and of minimising and restoring, apart from the windows: what a
// mouse message on the icon does, which items the tray menu holds, how a window is restored,
// which way an instance item of the tray menu turns its window, and the icon's tip.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/code_page.h"

namespace qm {

// The mouse messages the icon reports (the platform's numbers).
constexpr uint32_t kTrayLeftDown = 0x0201;
constexpr uint32_t kTrayLeftUp = 0x0202;
constexpr uint32_t kTrayRightDown = 0x0204;
constexpr uint32_t kTrayRightUp = 0x0205;
constexpr uint32_t kTrayMiddleUp = 0x0208;

enum class TrayAction { kNone, kRestoreAll, kRestore, kMinimiseAll, kMenu };

// One window for all drives (`union_on`) has its icon only while minimised, so a click there
// restores that one window; otherwise a click brings back every instance.
TrayAction TrayActionFor(uint32_t mouse_message, bool union_on, bool left_held, bool right_held);

// An entry of the tray menu as shown: a command of the menu resource, a separator (command 0), or
// the place of the instance items.
struct TrayEntry {
  enum Kind { kCommand, kSeparator, kInstances } kind = kCommand;
  uint32_t command = 0;
  bool operator==(const TrayEntry&) const = default;
};

// The tray menu built from the resource's items in order (0 for a separator). With one window for
// all drives the "all" items go; otherwise the single-window items go and the instance items,
// followed by a separator, come before "すべて最小化".
std::vector<TrayEntry> TrayMenuPlan(const std::vector<uint32_t>& resource_items, bool union_on);

// Restoring a window after a hidden one has been shown: a window that is then not minimised is
// done (restored); a window that was shown, not minimised and not maximised only comes to the
// front (not restored); everything else is restored by the system.
enum class RestoreMove { kNothing, kForeground, kSystemRestore };
struct RestorePlan {
  RestoreMove move = RestoreMove::kNothing;
  bool restored = false;
  bool operator==(const RestorePlan&) const = default;
};
RestorePlan PlanRestore(bool was_hidden, bool minimised, bool maximised, bool active);

// An instance item of the tray menu minimises its window when that is shown normally, or shown
// minimised while the tray is in use; otherwise it restores it.
bool InstanceItemMinimises(bool visible, bool minimised, bool maximised, bool tray_active);

// The instance an item's folder text names: a drive letter (upper case), or the server of a
// network path. Both empty when the text names neither.
struct InstanceOfText {
  char drive = 0;
  std::string server;
};
InstanceOfText InstanceOfFolderText(const CodePage& cp, std::string_view text);

// The icon's tip: at most 63 bytes, never ending in half of a double-byte character.
constexpr size_t kTrayTipLength = 63;
std::string TrayTip(const CodePage& cp, std::string_view title);

}  // namespace qm
