/*
 * Turns a TabSet into a plain record and puts such a record back. SaveTabSet identifies tabs by
 * path, so restoring finds them through PathOps::same_text; duplicates of one folder are told
 * apart by ring order, or by handing out each saved filter once. KeepUnopenedTabs completes a
 * record taken while restored tabs are still opening.
 */
#include "tabs/portable/tab_state.h"

#include <utility>

#include "folderview/portable/text_search.h"

namespace qm {

SavedTabSet SaveTabSet(const TabSet& tabs) {
  SavedTabSet saved;
  for (size_t i = 0; i < tabs.count(); ++i) {
    const Tab& t = tabs.at(i);
    saved.tabs.push_back({t.path, t.filter_mask, t.locked()});
  }
  const int cur = tabs.current_position();
  if (cur >= 0) saved.main_tab = tabs.at(cur).path;
  const int oth = tabs.other_position();
  // A single tab is its own predecessor, so other_position alone would report it as the sub tab.
  if (tabs.count() >= 2 && oth >= 0) {
    saved.sub_tab = tabs.at(oth).path;
    saved.has_sub_tab = true;
  }
  saved.act_win = tabs.active_pane();
  return saved;
}

bool ApplyRestoredPanes(TabSet& tabs, const SavedTabSet& saved, bool split, const PathOps& ops) {
  // Checked before anything changes, because SetActivePane would turn any other nonzero value into
  // 1.
  if (saved.act_win != 0 && saved.act_win != 1) return false;
  const int main = tabs.Find(saved.main_tab, ops);
  if (saved.main_tab.empty() || main < 0) return false;
  tabs.SetCurrent(main);
  tabs.SetActivePane(saved.act_win);
  if (split && tabs.count() >= 2 && saved.has_sub_tab) {
    const int n = static_cast<int>(tabs.count());
    // The walk ends on main itself: with 3 tabs and main at 2 the order is 0, 1, 2, so another tab
    // showing the same folder is preferred.
    for (int k = 1; k <= n; ++k) {
      const int pos = (main + k) % n;
      if (!ops.same_text(tabs.at(pos).path, saved.sub_tab)) continue;
      tabs.SetOther(pos == main ? tabs.NextPosition(main) : pos);
      break;
    }
  }
  return true;
}

std::string NewTabFilter(uint32_t flag5, std::string_view saved, std::string_view global,
                         std::string_view tab_default) {
  std::string_view chosen = !saved.empty()                    ? saved
                            : (flag5 & kFlag5InheritFilter) ? global
                                                              : tab_default;
  // An empty inherited filter becomes *.* as well; tab_default is not tried then.
  return chosen.empty() ? std::string("*.*") : std::string(chosen);
}

std::string TakeSavedFilter(std::vector<SavedTab>& saved, std::string_view path,
                            const PathOps& ops) {
  // Emptying the filter marks it as used, so the next call for the same path gets the next saved
  // one.
  for (SavedTab& t : saved)
    if (!t.filter.empty() && ops.same_text(t.path, path)) return std::exchange(t.filter, {});
  return {};
}

void ApplyLockMarks(TabSet& tabs, const std::vector<std::string>& locked_paths,
                    const PathOps& ops) {
  for (size_t i = 0; i < tabs.count(); ++i) {
    Tab& t = tabs.at(i);
    for (const auto& p : locked_paths)
      if (ops.same_text(t.path, p)) t.flags |= kTabLocked;
  }
}

void KeepUnopenedTabs(SavedTabSet& saved, const std::vector<std::string>& unopened,
                      std::vector<SavedTab> restored, const std::vector<std::string>& lock_marks,
                      const SavedTabSet* panes, const PathOps& ops) {
  auto marked = [&](std::string_view path) {
    for (const auto& p : lock_marks)
      if (ops.same_text(path, p)) return true;
    return false;
  };
  for (SavedTab& t : saved.tabs) t.locked = t.locked || marked(t.path);
  // restored is passed by value, so its filters can be used up here.
  for (const std::string& path : unopened)
    saved.tabs.push_back({path, TakeSavedFilter(restored, path, ops), marked(path)});
  if (!panes) return;
  saved.main_tab = panes->main_tab;
  saved.sub_tab = panes->sub_tab;
  saved.has_sub_tab = panes->has_sub_tab;
  saved.act_win = panes->act_win;
}

}  // namespace qm
