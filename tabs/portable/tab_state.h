#pragma once
// The tab set in the plain form the window state file keeps ("PathCount", "Path%d", "MainTab",
// "SubTab", "ActWin"), and the decisions of restoring it.
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/code_page.h"
#include "tabs/portable/path_ops.h"
#include "tabs/portable/tab_set.h"

namespace qm {

struct SavedTab {
  std::string path;
  std::string filter;   // with per-tab filters
  bool locked = false;
};

struct SavedTabSet {
  std::vector<SavedTab> tabs;   // position order
  std::string main_tab;         // the current tab's path
  std::string sub_tab;          // the other tab's path; empty with fewer than 2 tabs
  bool has_sub_tab = false;
  int act_win = 0;              // active pane
};

SavedTabSet SaveTabSet(const TabSet& tabs);

// After the first listing of a restored set: the tab showing MainTab becomes current in pane
// ActWin; when split, the first tab after it that shows SubTab (or its successor when that is
// the current tab itself) becomes the other tab. False when MainTab is not shown.
bool ApplyRestoredPanes(TabSet& tabs, const SavedTabSet& saved, bool split, const PathOps& ops);

inline constexpr uint32_t kFlag5InheritFilter = 1u << 6;  // Flag5: new tabs take the app's filter

// The filter a new tab starts with while filters are kept per tab: the one it was saved with,
// else the application-wide text when new tabs inherit it, else the standard filter for tabs
// ("TabFilterMask").
std::string NewTabFilter(uint32_t flag5, std::string_view saved, std::string_view global,
                         std::string_view tab_default);

// The filter saved with a tab of this folder; each saved filter is handed out once, so two
// restored tabs of one folder keep their own. Empty when none was saved.
std::string TakeSavedFilter(std::vector<SavedTab>& saved, std::string_view path,
                            const PathOps& ops);

// Locks remembered from the saved values (the ">" marks) go onto the tabs showing those paths.
void ApplyLockMarks(TabSet& tabs, const std::vector<std::string>& locked_paths,
                    const PathOps& ops);

// A close while the restored set is still opening saves it whole: the folders not opened yet
// with their saved filters, the locks not put on yet, and the saved panes while they wait
// (`panes` null once applied). Otherwise a session closed early would come back short.
void KeepUnopenedTabs(SavedTabSet& saved, const std::vector<std::string>& unopened,
                      std::vector<SavedTab> restored, const std::vector<std::string>& lock_marks,
                      const SavedTabSet* panes, const PathOps& ops);

}  // namespace qm
