/*
 * Keeps the row of open tabs and decides which two of them the panes show. The row owns the tabs
 * through unique_ptr, so current_ and other_ stay valid while tabs are moved or sorted. A
 * successful Activate ends in MakeCurrent, directly or through SwapPanes or SwitchPane;
 * MakeCurrent updates the activation orders, cancels a pending activation and calls FixOtherTab.
 * Append and MakeCurrent give the latest tab the highest activation order, count - 1. A navigation
 * that must wait sits in a single slot.
 */
#include "tabs/portable/tab_set.h"

#include <algorithm>

#include "folderview/portable/text_search.h"

namespace qm {

bool LockApplies(uint32_t flag5, bool folder_locked) {
  const bool only_folder_locked = (flag5 & kFlag5LockOnlyFolderLocked) != 0;
  const bool only_not_folder_locked = (flag5 & kFlag5LockOnlyNotFolderLocked) != 0;
  // With both bits set the two restrictions exclude each other, so no tab lock applies.
  if (only_folder_locked && only_not_folder_locked) return false;
  if (only_folder_locked) return folder_locked;
  if (only_not_folder_locked) return !folder_locked;
  return true;
}

int TabSet::PositionOf(const Tab* tab) const {
  if (!tab) return -1;
  for (size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].get() == tab) return static_cast<int>(i);
  return -1;
}

int TabSet::PositionOfId(uint32_t id) const {
  for (size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i]->id == id) return static_cast<int>(i);
  return -1;
}

int TabSet::SelectedPosition(int pane) const {
  return pane == active_pane_ ? PositionOf(current_) : PositionOf(other_);
}

void TabSet::SetCurrent(int pos) {
  if (pos >= 0 && pos < static_cast<int>(tabs_.size())) current_ = tabs_[pos].get();
  // Runs even for a refused pos, and replaces the other tab if it has just become the current one.
  FixOtherTab();
}

void TabSet::SetOther(int pos) {
  if (pos >= 0 && pos < static_cast<int>(tabs_.size())) other_ = tabs_[pos].get();
  FixOtherTab();
}

int TabSet::NextPosition(int pos) const {
  const int n = static_cast<int>(tabs_.size());
  if (n == 0 || pos < 0 || pos >= n) return -1;
  return (pos + 1) % n;
}

int TabSet::PreviousPosition(int pos) const {
  const int n = static_cast<int>(tabs_.size());
  if (n == 0 || pos < 0 || pos >= n) return -1;
  // Adding n first keeps the dividend from going negative: with 3 tabs, position 0 gives 2 % 3 =
  // 2. A single tab is its own neighbour.
  return (pos + n - 1) % n;
}

int TabSet::Find(std::string_view path, const PathOps& ops) const {
  const int n = static_cast<int>(tabs_.size());
  // Without a current tab the search starts at 0. With 4 tabs and position 2 current it tries 2,
  // 3, 0, 1.
  const int start = std::max(PositionOf(current_), 0);
  for (int k = 0; k < n; ++k) {
    const int pos = (start + k) % n;
    if (ops.same_text(tabs_[pos]->path, path)) return pos;
  }
  return -1;
}

Tab& TabSet::Append(std::string path, std::string inner_path, int archive_kind) {
  auto tab = std::make_unique<Tab>();
  tab->id = next_id_++;
  tab->path = std::move(path);
  tab->inner_path = std::move(inner_path);
  tab->archive_kind = archive_kind;
  // Taken before the push, the count is one above the highest order in use.
  tab->activation_order = static_cast<unsigned>(tabs_.size());
  tabs_.push_back(std::move(tab));
  Tab& added = *tabs_.back();
  if (!current_) current_ = &added;
  FixOtherTab();
  return added;
}

void TabSet::FixOtherTab() {
  if (tabs_.empty()) {
    current_ = other_ = nullptr;
    return;
  }
  if (!current_) current_ = tabs_.front().get();
  // With a single tab the predecessor is the tab itself, so other_ equals current_ then;
  // SplitShown keeps the pane operations off that case.
  if (!other_ || other_ == current_) other_ = tabs_[PreviousPosition(PositionOf(current_))].get();
}

void TabSet::MakeCurrent(Tab* tab) {
  current_ = tab;
  const unsigned top = static_cast<unsigned>(tabs_.size()) - 1;
  // Orders above the tab's old one move down to close the gap: activating order 1 of 0 to 3 turns
  // 2 into 1 and 3 into 2, and the tab gets 3.
  if (tab->activation_order != top) {
    for (auto& t : tabs_)
      if (t->activation_order > tab->activation_order) --t->activation_order;
    tab->activation_order = top;
  }
  // Any activation settles the question of which new tab is to come forward.
  activation_pending_ = false;
  for (auto& t : tabs_) t->flags &= ~kTabNew;
  FixOtherTab();
}

ActivateResult TabSet::Activate(int pos, const ActivateEnv& env) {
  if (pos < 0 || pos >= static_cast<int>(tabs_.size())) return ActivateResult::kNone;
  Tab* tab = tabs_[pos].get();
  const bool split = SplitShown(env.split);
  // Tested before the empty path, so switching panes also works for a tab without a path.
  if (split && (env.flag5 & kFlag5SwitchInstead) && tab == other_ && !env.creating_window) {
    SwitchPane(kFlagSplit);
    return ActivateResult::kSwitchedPanes;
  }
  if (tab->path.empty()) return ActivateResult::kEmptyPath;
  if (split && tab == other_) {
    SwapPanes(kFlagSplit);
    return ActivateResult::kSwappedPanes;
  }
  MakeCurrent(tab);
  return ActivateResult::kActivated;
}

ActivateResult TabSet::ActivateNext(const ActivateEnv& env) {
  return Activate(NextPosition(PositionOf(current_)), env);
}

ActivateResult TabSet::ActivatePrevious(const ActivateEnv& env) {
  return Activate(PreviousPosition(PositionOf(current_)), env);
}

void TabSet::RequestActivation(uint32_t id) {
  const int pos = PositionOfId(id);
  if (pos < 0) return;
  for (auto& t : tabs_) t->flags &= ~kTabNew;
  tabs_[pos]->flags |= kTabNew;
  activation_pending_ = true;
}

ActivateResult TabSet::CompletePendingActivation(uint32_t id, const ActivateEnv& env) {
  const int pos = PositionOfId(id);
  // A later request may have moved the mark to another tab, so the pending flag alone is not
  // enough.
  if (pos < 0 || !activation_pending_ || !(tabs_[pos]->flags & kTabNew))
    return ActivateResult::kNone;
  return Activate(pos, env);
}

bool TabSet::DeferNavigation(uint32_t id, std::string path) {
  const int pos = PositionOfId(id);
  if (pos < 0) return false;
  tabs_[pos]->flags |= kTabNavigationWaiting;
  // Read before emplace, which fills the slot and replaces a waiting request.
  const bool first = !pending_navigation_.has_value();
  pending_navigation_.emplace(id, std::move(path));
  return first;
}

std::optional<std::pair<uint32_t, std::string>> TabSet::TakePendingNavigation() {
  auto taken = std::move(pending_navigation_);
  // A moved-from optional still holds a value, so the slot has to be emptied explicitly.
  pending_navigation_.reset();
  if (taken) {
    const int pos = PositionOfId(taken->first);
    if (pos >= 0) tabs_[pos]->flags &= ~kTabNavigationWaiting;
  }
  return taken;
}

// ---- Locks, moving, sorting -----------------------------------------------------------------

void TabSet::ToggleTabLock(int pos) {
  if (pos >= 0 && pos < static_cast<int>(tabs_.size())) tabs_[pos]->flags ^= kTabLocked;
}

bool TabSet::ToggleFolderLock(int pos, uint32_t flag) {
  if (!(flag & kFlagPerFolderStyles) || pos < 0 || pos >= static_cast<int>(tabs_.size()))
    return false;
  Tab& tab = *tabs_[pos];
  tab.flags ^= kTabFolderLocked;
  // Turning folder lock off again leaves the tab lock set.
  if (tab.folder_locked()) tab.flags |= kTabLocked;
  return true;
}

void TabSet::MoveTab(int from, int to) {
  const int n = static_cast<int>(tabs_.size());
  if (from < 0 || to < 0 || from >= n || to >= n || from == to) return;
  // Adjacent pairs swap step by step: the tabs in between shift by one towards `from`.
  if (from < to) {
    // Moving 1 to 3 in A B C D rotates B C D into C D B, giving A C D B.
    std::rotate(tabs_.begin() + from, tabs_.begin() + from + 1, tabs_.begin() + to + 1);
  } else {
    std::rotate(tabs_.begin() + to, tabs_.begin() + from, tabs_.begin() + from + 1);
  }
}

bool TabSet::SortTabs(const Collation& collation, const PathOps& ops) {
  // A line feed sorts below every printable character, so "a\b" comes before "a b"; network
  // paths start with "z" so that they follow the drive paths. Every listing sorts again, so the
  // collation's key is made once per tab rather than compared pair by pair.
  std::vector<std::string> keys;
  keys.reserve(tabs_.size());
  for (const auto& t : tabs_) {
    std::string text = t->path;
    ReplaceCharByText(*ops.code_page, text, '\\', "\n");
    // The test needs the original path, since the backslashes in text are already replaced.
    if (IsNetworkPath(t->path)) text[0] = 'z';
    std::string key;
    collation.append_key(text, key);
    keys.push_back(std::move(key));
  }
  bool exchanged = false;
  for (size_t i = 0; i + 1 < tabs_.size(); ++i) {
    size_t least = i;
    for (size_t j = i + 1; j < tabs_.size(); ++j)
      if (keys[j] < keys[least]) least = j;
    if (least != i) {
      // Keys move with their tabs so that keys[i] keeps belonging to tabs_[i]. Only a strictly
      // smaller key causes an exchange, so a row already in order reports false.
      std::swap(keys[i], keys[least]);
      std::swap(tabs_[i], tabs_[least]);
      exchanged = true;
    }
  }
  return exchanged;
}

// ---- Panes ----------------------------------------------------------------------------------

void TabSet::Join(uint32_t& flag) {
  // The current tab stays current; it now fills the one pane, which is the main one.
  flag &= ~kFlagSplit;
  active_pane_ = 0;
}

void TabSet::SplitInto(uint32_t& flag, bool top_bottom) {
  FixOtherTab();
  flag |= kFlagSplit;
  if (top_bottom) {
    flag |= kFlagTopBottom;
  } else {
    flag &= ~kFlagTopBottom;
  }
  // The current tab goes to the main pane even if the second pane was active before.
  active_pane_ = 0;
}

bool TabSet::SplitLeftRight(uint32_t& flag) {
  if (tabs_.size() < 2) return false;
  if ((flag & kFlagSplit) && !(flag & kFlagTopBottom)) {
    Join(flag);
  } else {
    SplitInto(flag, false);
  }
  return true;
}

bool TabSet::SplitTopBottom(uint32_t& flag) {
  if (tabs_.size() < 2) return false;
  if (flag & kFlagTopBottom) {
    Join(flag);
    // Join clears only the split bit; with this bit left set, the next call would join again
    // instead of splitting.
    flag &= ~kFlagTopBottom;
  } else {
    SplitInto(flag, true);
  }
  return true;
}

bool TabSet::SwapPanes(uint32_t flag) {
  if (!SplitShown(flag & kFlagSplit)) return false;
  FixOtherTab();
  // active_pane_ stays as it is, so the two tabs trade panes.
  std::swap(current_, other_);
  MakeCurrent(current_);
  return true;
}

bool TabSet::SwitchPane(uint32_t flag) {
  if (!SplitShown(flag & kFlagSplit)) return false;
  FixOtherTab();
  // Flipping the pane together with the pointers leaves each tab where it is shown; only the
  // active side changes.
  active_pane_ ^= 1;
  std::swap(current_, other_);
  MakeCurrent(current_);
  return true;
}

}  // namespace qm
