#pragma once
// The ordered set of open tabs of one instance, with the current and the other tab of the two
// panes. Positions are 0-based indices in the tab row; the successor of the last tab is the first
// (the row is a ring). The window side mirrors every change in the tab control and list windows;
// this class decides which tab goes where.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/sort_collation.h"
#include "tabs/portable/path_ops.h"
#include "tabs/portable/tab.h"

namespace qm {

// Option bits the tab set reads.
inline constexpr uint32_t kFlagSplit = 1u << 0;           // Flag: two panes
inline constexpr uint32_t kFlagTopBottom = 1u << 1;       // Flag: panes one above the other
inline constexpr uint32_t kFlagManualTabOrder = 1u << 3;  // Flag: tabs keep the order given
inline constexpr uint32_t kFlagPerFolderStyles = 1u << 19;  // Flag: folder lock available
inline constexpr uint32_t kFlag4CloseLeft = 1u << 8;      // Flag4: after close, left neighbour
inline constexpr uint32_t kFlag4CloseRight = 1u << 9;     // Flag4: ... right (both: parent)
inline constexpr uint32_t kFlag5ClosePrevious = 1u << 5;  // Flag5: after close, previously active
inline constexpr uint32_t kFlag5SwitchInstead = 1u << 12;  // Flag5: other pane's tab switches
inline constexpr uint32_t kFlag5LockOnlyFolderLocked = 1u << 20;
inline constexpr uint32_t kFlag5LockOnlyNotFolderLocked = 1u << 21;

enum class ActivateResult { kNone, kEmptyPath, kActivated, kSwappedPanes, kSwitchedPanes };

struct ActivateEnv {
  bool split = false;            // Flag bit 0
  uint32_t flag5 = 0;
  bool creating_window = false;
};

// What a close needs to know about the world outside the set.
struct CloseEnv {
  bool closing = false;                // the program is closing: tab locks do not hold
  bool operation_in_progress = false;  // another tab operation or a shell context menu
  int listing_workers = 0;             // closes of several tabs do nothing while above 0
  bool split = false;                  // Flag bit 0
  uint32_t flag4 = 0, flag5 = 0;
  // The tab's folder is still on disk, or its archive still opens. Unset: it exists.
  std::function<bool(const Tab&)> tab_folder_exists;
  // A folder or browsable archive exists at the path (the parent rule). Unset: it exists.
  std::function<bool(const std::string&)> exists;
  const PathOps* ops = nullptr;        // needed by the parent rule and the folder closes
};

struct CloseReport {
  std::vector<uint32_t> closed;    // ids of the removed tabs, in order of removal
  std::vector<uint32_t> deferred;  // marked dead: their worker still runs
  bool close_pending = false;      // the instance's close-pending flag must be set
  bool last_tab_closed = false;    // the row is empty now
  bool activated = false;          // a current tab was (re)chosen and activated
  bool switched_panes = false;     // the new current tab was the other pane's: panes switched
};

// True when a tab lock keeps the tab from closing under the lock setting (Flag5 bits 20, 21).
bool LockApplies(uint32_t flag5, bool folder_locked);

class TabSet {
 public:
  size_t count() const { return tabs_.size(); }
  bool empty() const { return tabs_.empty(); }
  Tab& at(size_t pos) { return *tabs_[pos]; }
  const Tab& at(size_t pos) const { return *tabs_[pos]; }
  int PositionOfId(uint32_t id) const;

  int current_position() const { return PositionOf(current_); }
  int other_position() const { return PositionOf(other_); }
  Tab* current() { return current_; }
  Tab* other() { return other_; }
  int active_pane() const { return active_pane_; }
  // The position shown in a pane: the active pane shows the current tab, the other the other tab.
  int SelectedPosition(int pane) const;
  // For restoring a saved set: no activation order changes.
  void SetCurrent(int pos);
  void SetOther(int pos);
  void SetActivePane(int pane) { active_pane_ = pane ? 1 : 0; }

  int NextPosition(int pos) const;
  int PreviousPosition(int pos) const;
  // The first tab, in ring order from the current one, that shows the folder (ignoring case).
  int Find(std::string_view path, const PathOps& ops) const;

  // A new tab at the end of the row, the most recently activated of all. The first tab of an
  // empty set becomes current.
  Tab& Append(std::string path, std::string inner_path = {}, int archive_kind = 0);

  // Makes the tab at pos current the way a selection in the tab row does.
  ActivateResult Activate(int pos, const ActivateEnv& env);
  ActivateResult ActivateNext(const ActivateEnv& env);
  ActivateResult ActivatePrevious(const ActivateEnv& env);

  // A new tab that is to become current once its first listing completes; activating any tab in
  // between cancels it.
  void RequestActivation(uint32_t id);
  bool activation_pending() const { return activation_pending_; }
  ActivateResult CompletePendingActivation(uint32_t id, const ActivateEnv& env);

  // One slot for a navigation that must wait for the tab's worker. True when the slot was free
  // (a later request replaces an earlier one).
  bool DeferNavigation(uint32_t id, std::string path);
  std::optional<std::pair<uint32_t, std::string>> TakePendingNavigation();
  // The tab the pending navigation waits for; 0 when none waits.
  uint32_t pending_navigation_tab() const {
    return pending_navigation_ ? pending_navigation_->first : 0;
  }

  // Closes the tab at pos; -1 closes nothing and re-activates the current tab. False when the
  // tab stays (refused, locked, or marked dead because its worker runs).
  bool CloseTab(int pos, bool activate, const CloseEnv& env, CloseReport& report);
  bool CloseOthers(int pos, const CloseEnv& env, CloseReport& report);
  bool CloseRange(size_t n, int first, const CloseEnv& env, CloseReport& report);
  bool CloseLeftOf(int pos, const CloseEnv& env, CloseReport& report);
  bool CloseRightOf(int pos, const CloseEnv& env, CloseReport& report);
  bool CloseAll(bool activate, const CloseEnv& env, CloseReport& report);
  bool CloseContained(int pos, const CloseEnv& env, CloseReport& report);
  bool CloseAbove(int pos, const CloseEnv& env, CloseReport& report);

  // While more than tab_max tabs are open, closes the least recently activated tab that may
  // close, never the tab `keep` (the one whose listing just completed). Ends when none may.
  size_t EnforceTabMax(unsigned tab_max, uint32_t keep, const CloseEnv& env,
                       CloseReport& report);

  void MoveTab(int from, int to);
  // Orders the tabs by their folder keys in the collation's order; true when anything moved.
  bool SortTabs(const Collation& collation, const PathOps& ops);

  void ToggleTabLock(int pos);
  // Only with per-folder styles; turning folder lock on also locks the tab.
  bool ToggleFolderLock(int pos, uint32_t flag);

  // The panes. All need at least two tabs; they change Flag bits 0 and 1.
  bool SplitLeftRight(uint32_t& flag);
  bool SplitTopBottom(uint32_t& flag);
  bool SwapPanes(uint32_t flag);
  bool SwitchPane(uint32_t flag);

  // The other tab never equals the current one: it becomes the current tab's predecessor.
  void FixOtherTab();

 private:
  int PositionOf(const Tab* tab) const;
  bool SplitShown(bool split) const { return split && tabs_.size() >= 2; }
  void MakeCurrent(Tab* tab);
  void Join(uint32_t& flag);
  void SplitInto(uint32_t& flag, bool top_bottom);
  bool LockHolds(const Tab& tab, const CloseEnv& env) const;
  int ChooseAfterClose(const std::string& closed_path, int d, const CloseEnv& env) const;
  void RemoveAt(int pos);
  // Closes, one at a time, every other tab that `pick` selects, re-scanning after each close.
  bool CloseMatching(int pos, const CloseEnv& env, CloseReport& report,
                     const std::function<bool(const Tab&)>& pick);

  std::vector<std::unique_ptr<Tab>> tabs_;
  Tab* current_ = nullptr;
  Tab* other_ = nullptr;
  int active_pane_ = 0;
  uint32_t next_id_ = 1;
  bool activation_pending_ = false;
  std::optional<std::pair<uint32_t, std::string>> pending_navigation_;
};

}  // namespace qm
