/*
 * Turns flag words, mouse buttons and tab state into small decision records that the caller
 * carries out. An open request is first resolved to a new tab, the current tab or an existing one;
 * DecideNewTabActivation then takes the resulting from_locked as input when a new tab is listed.
 * Up and root moves return a target kind with a path, and stay at kNothing when there is nowhere
 * to go. Back and forward hand the step to one of two histories.
 */
#include "tabs/portable/navigation.h"

#include "tabs/portable/title_format.h"

namespace qm {

namespace {

constexpr uint32_t kFlag3NoDuplicates = 1u << 30;
constexpr uint32_t kFlag5LockedToNewTabRule = 1u << 13;
constexpr uint32_t kFlag5LockedNoActivate = 1u << 14;
constexpr uint32_t kFlag6LockedToOtherPane = 1u << 21;

}  // namespace

OpenDecision DecideOpen(const OpenRequest& r) {
  OpenDecision d;
  // The lock outranks the requested mode: even kOpenCurrentTab becomes kOpenFromLocked, which
  // leaves new_tab true, so the locked tab is not reused.
  d.mode = r.current_tab_locked ? kOpenFromLocked : r.mode;
  int existing = r.existing;
  bool new_tab = true;
  switch (d.mode) {
    case kOpenDefault:
    case kOpenOtherPane:
      new_tab = !(r.flag & kFlagOpenInCurrentTab);
      // Ctrl reverses the flag's choice only in these two modes; the explicit modes ignore it.
      if (r.ctrl_and_left_button) new_tab = !new_tab;
      break;
    case kOpenCurrentTab: new_tab = false; break;
    // Forgetting the position makes `existing < 0` hold below, so a tab opens even when duplicates
    // are off.
    case kOpenAlwaysNew: existing = -1; break;
    case kOpenFromLocked: d.from_locked = true; break;
    default: break;
  }
  const bool duplicates = !(r.flag3 & kFlag3NoDuplicates);
  const bool split_shown = (r.flag & kFlagSplit) && r.tab_count >= 2;
  // With duplicates off and existing = 2, no term holds and tab 2 is activated. With duplicates
  // on, an existing tab is preferred only while the window is being created and a new tab is
  // wanted.
  const bool open = (duplicates && !r.creating_window) || existing < 0 || (!new_tab && duplicates);
  if (open) {
    d.action = (r.tab_count > 0 && !new_tab) ? OpenDecision::kSameTab : OpenDecision::kNewTab;
    d.switch_panes_first =
        split_shown && (d.mode == kOpenOtherPane || r.alt_and_left_button);
  } else {
    d.action = OpenDecision::kActivateExisting;
    // The locked-tab term appears only on this path; when a new tab opens, DecideNewTabActivation
    // reports that switch.
    d.switch_panes_first =
        split_shown && (d.mode == kOpenOtherPane || r.alt_and_left_button ||
                        (d.mode == kOpenFromLocked && (r.flag5 & kFlag5LockedToNewTabRule) &&
                         (r.flag6 & kFlag6LockedToOtherPane)));
  }
  return d;
}

NewTabActivation DecideNewTabActivation(bool only_tab, bool creating_window, uint32_t flag4,
                                        bool caps_on, bool num_on, bool from_locked,
                                        uint32_t flag5, uint32_t flag6) {
  NewTabActivation a;
  if (only_tab) {
    a.activate = true;
  } else if (!creating_window) {
    a.activate = NewTabActivates(flag4, caps_on, num_on);
  }
  // Comes last because it replaces the result above, even for an only tab.
  if (from_locked && (flag5 & kFlag5LockedToNewTabRule)) {
    if (flag5 & kFlag5LockedNoActivate) {
      a.activate = false;
    } else {
      a.switch_panes = (flag6 & kFlag6LockedToOtherPane) != 0;
      a.activate = !creating_window;
    }
  }
  return a;
}

UpTarget GoUpTarget(std::string_view folder, bool no_drive_choice, const PathOps& ops) {
  UpTarget t;
  if (folder.empty()) return t;
  if (ops.is_root(folder)) {
    // A share such as "\\srv\share" is a root by form but still has a parent to browse, while a
    // drive root can only lead to the drive choice.
    if (IsNetworkPath(folder)) {
      t.kind = UpTarget::kBrowseFolder;
      t.path = ops.parent_of(folder);
    } else if (!no_drive_choice) {
      t.kind = UpTarget::kChooseDrive;
    }
    return t;
  }
  t.kind = UpTarget::kOpen;
  t.path = ops.parent_of(folder);
  // Going up from "C:\a\b" opens "C:\a" and keeps "b" for the selection there.
  t.previous_name = ops.name_part(folder);
  return t;
}

UpTarget GoRootTarget(std::string_view folder, bool instance_root_exists, const PathOps& ops) {
  UpTarget t;
  if (folder.empty()) return t;
  // Must precede the root test: a share is itself a root and would otherwise end as kNothing.
  if (IsNetworkPath(folder)) {
    if (instance_root_exists) t.kind = UpTarget::kBrowseNetwork;
    return t;
  }
  if (ops.is_root(folder)) return t;
  t.kind = UpTarget::kOpen;
  t.path = ops.root_of(folder);
  return t;
}

std::string PreviousFolderToSelect(uint32_t flag5, const PreviousFolder& remembered,
                                   std::string_view shown, const PathOps& ops) {
  if (!(flag5 & kFlag5SelectPreviousFolder) || remembered.name.empty()) return {};
  // A remembered name counts only in the folder the move went to. Nothing is cleared here, so
  // selecting just once is up to the caller.
  if (!ops.same_text(remembered.parent, shown)) return {};
  return remembered.name;
}

std::optional<std::string> GoBack(bool per_tab, Tab* tab, AddressHistory& address) {
  // Without a tab the answer is empty; it does not fall back to the address bar list.
  if (per_tab) return tab ? tab->history.Back() : std::nullopt;
  return address.Back();
}

std::optional<std::string> GoForward(bool per_tab, Tab* tab, AddressHistory& address) {
  if (per_tab) return tab ? tab->history.Forward() : std::nullopt;
  return address.Forward();
}

}  // namespace qm
