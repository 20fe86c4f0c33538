// Closing one or many tabs, the choice of the tab that comes forward, and the TabMax limit.
#include <algorithm>
#include <limits>

#include "folderview/portable/text_search.h"
#include "tabs/portable/tab_set.h"

namespace qm {

namespace {

// Without an `exists` callback each folder counts as present.
bool Exists(const CloseEnv& env, const std::string& path) { return !env.exists || env.exists(path); }

}  // namespace

// Tells whether a lock keeps the tab open. Closing the whole window overrides it, and without a
// `tab_folder_exists` callback the folder is not checked.
bool TabSet::LockHolds(const Tab& tab, const CloseEnv& env) const {
  if (!tab.locked() || env.closing) return false;
  // A locked tab whose folder vanished may go: there is nothing left to keep.
  if (env.tab_folder_exists && !env.tab_folder_exists(tab)) return false;
  return LockApplies(env.flag5, tab.folder_locked());
}

// Takes the tab out of the row but leaves current_ and other_ alone, so the caller must repoint
// them. With orders 0, 1, 2, 3, removing order 1 turns 2 and 3 into 1 and 2.
void TabSet::RemoveAt(int pos) {
  Tab* gone = tabs_[pos].get();
  const unsigned order = gone->activation_order;
  // Keep the activation order dense (0 to count-1) so that "count-1" always names a tab.
  for (auto& t : tabs_)
    if (t->activation_order > order) --t->activation_order;
  tabs_.erase(tabs_.begin() + pos);
}

// Runs after the removal, with d the closed tab's old position, and returns a position in the
// shortened row. The row must not be empty, or the final clamp would have no valid range.
int TabSet::ChooseAfterClose(const std::string& closed_path, int d, const CloseEnv& env) const {
  const int n = static_cast<int>(tabs_.size());
  // Outranks the left and right bits. The highest order belongs to the tab used last among those
  // remaining.
  if (env.flag5 & kFlag5ClosePrevious) {
    for (int i = 0; i < n; ++i)
      if (tabs_[i]->activation_order == static_cast<unsigned>(n - 1)) return i;
  }
  const bool left = (env.flag4 & kFlag4CloseLeft) != 0;
  const bool right = (env.flag4 & kFlag4CloseRight) != 0;
  // Both bits together mean the nearest open ancestor: after "C:\a\b\c" it tries "C:\a\b", "C:\a"
  // and "C:\". The climb ends at the first ancestor that neither has a tab nor exists, and the
  // choice falls back to position d.
  if (left && right && env.ops && !closed_path.empty()) {
    std::string ancestor = closed_path;
    // Each step must shorten the path, so a parent rule that returns its input cannot loop.
    while (!env.ops->is_root(ancestor)) {
      std::string parent = env.ops->parent_of(ancestor);
      if (parent.empty() || parent.size() >= ancestor.size()) break;
      ancestor = std::move(parent);
      const int shown = Find(ancestor, *env.ops);
      if (shown >= 0) return shown;
      if (!Exists(env, ancestor)) break;
    }
  }
  int pos = d;
  if (left && !right) {
    pos = d > 0 ? d - 1 : d;
  } else if (right && !left) {
    pos = d < n - 1 ? d + 1 : d;
  }
  // Closing the last tab of the row leaves d equal to n, which this brings back to n - 1.
  return std::clamp(pos, 0, n - 1);
}

// Returns true when the tab was removed, false when it is still in the row, so loops know whether
// to step on. Position -1 closes nothing and just settles the current tab; the batch methods close
// with `activate` false and call it at the end.
bool TabSet::CloseTab(int pos, bool activate, const CloseEnv& env, CloseReport& report) {
  if (env.operation_in_progress) return false;
  const int n = static_cast<int>(tabs_.size());
  if (pos == -1) {
    if (n == 0) return true;
    FixOtherTab();
    if (activate) {
      MakeCurrent(current_);
      report.activated = true;
    }
    return true;
  }
  if (pos < 0 || pos >= n) return false;
  Tab* r = tabs_[pos].get();
  if (LockHolds(*r, env)) return false;
  // A tab with a running worker stays in the row, marked dead and reported as deferred. The caller
  // sees false, as for a refusal.
  if (r->worker_running) {
    r->flags |= kTabDead;
    report.deferred.push_back(r->id);
    report.close_pending = true;
    return false;
  }
  // Read before the removal shifts positions. It is used only when the closed tab was current, and
  // then equals pos.
  const int d = PositionOf(current_);
  const bool was_current = r == current_;
  // other_ must not keep pointing at the tab that is about to go.
  if (r == other_) other_ = was_current ? nullptr : current_;
  // Copied because `r` is not usable after RemoveAt, while the ancestor search still needs the
  // path.
  const std::string closed_path = r->path;
  report.closed.push_back(r->id);
  RemoveAt(pos);

  if (tabs_.empty()) {
    current_ = other_ = nullptr;
    active_pane_ = 0;
    report.last_tab_closed = true;
    return true;
  }
  if (was_current) {
    // Without activation the choice is provisional: whichever tab now holds the position, or the
    // last one, with no closing rule applied.
    const int chosen = activate ? ChooseAfterClose(closed_path, d, env)
                                : std::min(d, static_cast<int>(tabs_.size()) - 1);
    Tab* next = tabs_[chosen].get();
    // The chosen tab is already shown in the other pane, so that pane becomes the active one.
    // other_ is cleared since the same tab is about to become current_.
    if (activate && next == other_ && (env.flag5 & kFlag5SwitchInstead) && SplitShown(env.split)) {
      active_pane_ ^= 1;
      other_ = nullptr;
      report.switched_panes = true;
    }
    current_ = next;
  }
  FixOtherTab();
  // A single tab cannot be split, so pane 0 is the only one left.
  if (tabs_.size() == 1) active_pane_ = 0;
  if (activate) {
    MakeCurrent(current_);
    report.activated = true;
  }
  return true;
}

// Closes both sides without activating, then settles once. Returns false when nothing was removed,
// even if some tabs were deferred to their workers.
bool TabSet::CloseOthers(int pos, const CloseEnv& env, CloseReport& report) {
  if (env.listing_workers > 0 || pos < 0 || pos >= static_cast<int>(tabs_.size())) return false;
  Tab* keep = tabs_[pos].get();
  const size_t before = report.closed.size();
  // The position of `keep` is looked up on each pass because closes to its left shift it. Keeping
  // C in A B C D closes position 0 twice, and the second loop then starts at 1.
  for (int i = 0; i < PositionOf(keep);)
    if (!CloseTab(i, false, env, report)) ++i;
  for (int i = PositionOf(keep) + 1; i < static_cast<int>(tabs_.size());)
    if (!CloseTab(i, false, env, report)) ++i;
  if (report.closed.size() == before) return false;
  return CloseTab(-1, true, env, report);
}

// Makes up to n attempts, counting refusals too, so tabs beyond the range are not drawn in.
bool TabSet::CloseRange(size_t n, int first, const CloseEnv& env, CloseReport& report) {
  if (env.listing_workers > 0 || first < 0) return false;
  const size_t before = report.closed.size();
  bool activated = false;
  int pos = first;
  for (size_t k = 0; k < n && pos < static_cast<int>(tabs_.size()); ++k) {
    const bool last = k + 1 == n;
    // After a close the next tab slides into `pos`, so only a refusal moves it on. Only the final
    // attempt activates, which avoids bringing forward tabs that are about to close.
    if (CloseTab(pos, last, env, report)) {
      activated = last;
    } else {
      ++pos;
    }
  }
  if (report.closed.size() == before) return false;
  // When the last tab of the range refused to close, the current tab still has to be settled.
  if (!activated && !tabs_.empty()) CloseTab(-1, true, env, report);
  return true;
}

bool TabSet::CloseLeftOf(int pos, const CloseEnv& env, CloseReport& report) {
  if (pos <= 0 || pos >= static_cast<int>(tabs_.size())) return false;
  return CloseRange(static_cast<size_t>(pos), 0, env, report);
}

bool TabSet::CloseRightOf(int pos, const CloseEnv& env, CloseReport& report) {
  const int n = static_cast<int>(tabs_.size());
  if (pos < 0 || pos >= n - 1) return false;
  // With 5 tabs and pos = 1 this covers 3 tabs from position 2.
  return CloseRange(static_cast<size_t>(n - pos - 1), pos + 1, env, report);
}

bool TabSet::CloseAll(bool activate, const CloseEnv& env, CloseReport& report) {
  const size_t before = report.closed.size();
  for (int pos = 0; pos < static_cast<int>(tabs_.size());) {
    // Measured against the current size, so it holds for the tab at the end of the row however
    // many were refused before it.
    const bool last = pos + 1 == static_cast<int>(tabs_.size());
    if (!CloseTab(pos, activate && last, env, report)) ++pos;
  }
  // Tabs that refused or wait for a worker are still here, so the current one is settled whatever
  // `activate` says.
  if (!tabs_.empty()) CloseTab(-1, true, env, report);
  return report.closed.size() != before;
}

// Closes the tabs that `pick` accepts, except the one at pos. The current tab stays current if it
// survives; otherwise the anchor takes over.
bool TabSet::CloseMatching(int pos, const CloseEnv& env, CloseReport& report,
                           const std::function<bool(const Tab&)>& pick) {
  if (env.listing_workers > 0 || pos < 0 || pos >= static_cast<int>(tabs_.size())) return false;
  Tab* anchor = tabs_[pos].get();
  Tab* was_current = current_;
  const size_t before = report.closed.size();
  // Each refused tab is remembered, or the rescans would try it again and report a deferred one
  // more than once.
  std::vector<const Tab*> refused;
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < tabs_.size(); ++i) {
      Tab* t = tabs_[i].get();
      if (t == anchor || !pick(*t)) continue;
      if (std::find(refused.begin(), refused.end(), t) != refused.end()) continue;
      if (CloseTab(static_cast<int>(i), false, env, report)) {
        again = true;  // positions moved: scan from the start
        break;
      }
      refused.push_back(t);
    }
  }
  if (report.closed.size() == before) return false;
  Tab* keep = PositionOf(was_current) >= 0 ? was_current : anchor;
  // One tab must not be both current and other, so the slot is emptied before FixOtherTab runs.
  if (keep == other_) other_ = nullptr;
  current_ = keep;
  FixOtherTab();
  MakeCurrent(current_);
  report.activated = true;
  return true;
}

bool TabSet::CloseContained(int pos, const CloseEnv& env, CloseReport& report) {
  if (!env.ops || pos < 0 || pos >= static_cast<int>(tabs_.size())) return false;
  const PathOps& ops = *env.ops;
  std::string prefix = tabs_[pos]->path;
  // The closing backslash keeps "C:\ab" from counting as inside "C:\a"; a drive root already ends
  // with one.
  if (!IsLocalRoot(prefix)) prefix += '\\';
  return CloseMatching(pos, env, report, [&](const Tab& t) {
    // The strict size test leaves out a tab showing the folder itself.
    return t.path.size() > prefix.size() &&
           ops.same_text(std::string_view(t.path).substr(0, prefix.size()), prefix);
  });
}

bool TabSet::CloseAbove(int pos, const CloseEnv& env, CloseReport& report) {
  if (!env.ops || pos < 0 || pos >= static_cast<int>(tabs_.size())) return false;
  const PathOps& ops = *env.ops;
  const std::string path = tabs_[pos]->path;
  if (ops.is_root(path)) return false;
  const std::string root = ops.root_of(path);
  // Depth is the number of backslashes. From "C:\a\b" (2), "C:\x" (1) closes although it is no
  // ancestor, while "C:\a\c" (2) stays.
  const size_t depth = CountChar(*ops.code_page, path, '\\');
  return CloseMatching(pos, env, report, [&](const Tab& t) {
    if (t.path.size() < root.size() ||
        !ops.same_text(std::string_view(t.path).substr(0, root.size()), root))
      return false;
    // Roots need their own test: "C:\" has one backslash, as many as "C:\a", so the count alone
    // would keep it.
    return ops.is_root(t.path) || CountChar(*ops.code_page, t.path, '\\') < depth;
  });
}

// Closes the least recently activated tabs until at most tab_max remain, passing over `keep` and
// locked tabs. Zero means no limit. The result counts removed tabs, not those left to their
// workers.
size_t TabSet::EnforceTabMax(unsigned tab_max, uint32_t keep, const CloseEnv& env,
                             CloseReport& report) {
  if (tab_max == 0) return 0;
  size_t closed = 0;
  for (;;) {
    size_t waiting = 0;  // tabs already marked dead count as closing
    Tab* oldest = nullptr;
    int oldest_pos = -1;
    for (size_t i = 0; i < tabs_.size(); ++i) {
      Tab* t = tabs_[i].get();
      if (t->flags & kTabDead) {
        ++waiting;
        continue;
      }
      if (t->id == keep || LockHolds(*t, env)) continue;
      if (!oldest || t->activation_order < oldest->activation_order) {
        oldest = t;
        oldest_pos = static_cast<int>(i);
      }
    }
    // With 10 tabs, 2 of them dead, and a limit of 8, nothing more is closed. The loop also ends
    // when each remaining tab is exempt.
    if (tabs_.size() - waiting <= tab_max || !oldest) break;
    // The row is scanned afresh after each close because positions and orders have changed. A tab
    // newly marked dead lowers the count on the next pass, so the loop still advances.
    if (CloseTab(oldest_pos, true, env, report)) {
      ++closed;
    } else if (!(oldest->flags & kTabDead)) {
      break;  // refused for a reason the scan cannot see (an operation in progress)
    }
  }
  return closed;
}

}  // namespace qm
