#pragma once
// Decisions of opening and moving between folders: where OpenFolder puts a folder, whether a new
// tab comes forward, and what up, root, back and forward lead to.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tabs/portable/path_ops.h"
#include "tabs/portable/tab_history.h"
#include "tabs/portable/tab_set.h"

namespace qm {

enum OpenMode : int {
  kOpenDefault = 0,      // new or current tab by Flag bit 2
  kOpenNewTab = 1,
  kOpenCurrentTab = 2,
  kOpenOtherPane = 3,    // switch panes first, then as the default
  kOpenAlwaysNew = 4,    // a new tab even when a tab shows the folder (the start list)
  kOpenFromLocked = 5,   // the current tab is tab-locked
};

inline constexpr uint32_t kFlagOpenInCurrentTab = 1u << 2;

// The opposite of the default: a new tab when folders normally open in the current one.
inline int OppositeOfDefaultMode(uint32_t flag) {
  return (flag & kFlagOpenInCurrentTab) ? kOpenNewTab : kOpenCurrentTab;
}

struct OpenRequest {
  int mode = kOpenDefault;
  uint32_t flag = 0, flag3 = 0, flag5 = 0, flag6 = 0;
  bool current_tab_locked = false;
  int existing = -1;             // position of a tab showing the folder, or -1
  size_t tab_count = 0;
  bool creating_window = false;
  bool ctrl_and_left_button = false;
  bool alt_and_left_button = false;
};

struct OpenDecision {
  enum Action { kNewTab, kSameTab, kActivateExisting } action = kNewTab;
  int mode = kOpenDefault;       // after the locked-tab rule
  bool from_locked = false;
  bool switch_panes_first = false;
};

OpenDecision DecideOpen(const OpenRequest& request);

struct NewTabActivation {
  bool activate = false;
  bool switch_panes = false;
};

// Whether a new tab comes forward when listed (Flag4 bits 3 to 6 and the locked-tab rules of
// Flag5 bits 13, 14 and Flag6 bit 21).
NewTabActivation DecideNewTabActivation(bool only_tab, bool creating_window, uint32_t flag4,
                                        bool caps_on, bool num_on, bool from_locked,
                                        uint32_t flag5, uint32_t flag6);

// ---- Up and root ----------------------------------------------------------------------------

struct UpTarget {
  enum Kind { kNothing, kOpen, kChooseDrive, kBrowseFolder, kBrowseNetwork } kind = kNothing;
  std::string path;              // the folder to open or the browser's start
  std::string previous_name;     // the component left behind (to select it in the parent)
};

// Up one level from the folder. With no_drive_choice (Flag5 bit 2) a local root leads nowhere.
UpTarget GoUpTarget(std::string_view folder, bool no_drive_choice, const PathOps& ops);
// The drive root of a local folder; the network browser for a network path whose instance root
// exists; nothing at a local root.
UpTarget GoRootTarget(std::string_view folder, bool instance_root_exists, const PathOps& ops);

// After an up move the folder one came from is selected in the parent's list (Flag5 bit 1),
// once: when the parent's listing completes or its existing tab is activated.
inline constexpr uint32_t kFlag5SelectPreviousFolder = 1u << 1;

struct PreviousFolder {
  std::string name;    // the last component of the folder that was left
  std::string parent;  // the folder the move went to
};

// The item name to select in the list of a tab that now shows `shown`; empty for none.
std::string PreviousFolderToSelect(uint32_t flag5, const PreviousFolder& remembered,
                                   std::string_view shown, const PathOps& ops);

// ---- Back and forward -----------------------------------------------------------------------

// The folder that back or forward opens (mode 0), from the tab's own history when per-tab
// history is on (Flag4 bit 0), else from the address bar list.
std::optional<std::string> GoBack(bool per_tab, Tab* tab, AddressHistory& address);
std::optional<std::string> GoForward(bool per_tab, Tab* tab, AddressHistory& address);

}  // namespace qm
