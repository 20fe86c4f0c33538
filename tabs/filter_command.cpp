/*
 * Keeps the filter text in step between the live filters in app.tab_views, the saved settings and
 * the status bar's box. The per-tab bit of Flag5 decides whether the current tab or the whole
 * application owns the text. The dialog and the box both end in ApplyFilterText, which starts
 * refresh workers only when the text taken really changed something. Rows are not thinned here;
 * that is left to the workers.
 */
#include "tabs/filter_command.h"

#include "core/app_context.h"
#include "folderview/filter_box.h"
#include "folderview/filter_dialog.h"
#include "folderview/portable/listing_rules.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list.h"
#include "tabs/tab_actions.h"
#include "tabs/tab_worker.h"

namespace qm {

void LoadSavedFilter(AppContext& app) {
  TabViews& views = app.tab_views;
  const std::string& saved = app.settings.window.filter_mask;
  views.filter.text = saved.empty() ? "*.*" : saved;
  ParseFilter(SystemCodePage(), views.filter.text, views.filter, views.filter_gate);
}

bool ApplyFilterText(AppContext& app, const std::string& text) {
  const CodePage& cp = SystemCodePage();
  TabViews& views = app.tab_views;
  Tab* tab = app.tabs.set.current();
  TabView* current = tab ? views.Find(tab->id) : nullptr;
  bool changed = false;
  // Per-tab filtering needs the bit, a current tab and its view. With one of them lacking, the
  // text goes to the application-wide filter.
  if ((app.settings.flag5 & kFlag5PerTabFilter) && tab && current) {
    changed = TakeFilterText(cp, text, current->filter.text, current->filter, views.filter_gate);
    // The stored mask is copied back from the live filter rather than from the argument, so the
    // two agree even when the change was turned down.
    tab->filter_mask = current->filter.text;
    if (changed) StartWorker(app, *current, kWorkerRefresh);
  } else {
    changed = TakeFilterText(cp, text, views.filter.text, views.filter, views.filter_gate);
    app.settings.window.filter_mask = views.filter.text;
    // Each refresh settles its list's masks against the application-wide ones.
    if (changed)
      for (auto& view : views.views) StartWorker(app, *view, kWorkerRefresh);
  }
  UpdateTitle(app);
  return changed;
}

bool FilterCommand(AppContext& app) {
  const CodePage& cp = SystemCodePage();
  WindowState& w = app.settings.window;
  FilterHistory history;
  history.entries = w.masks;
  history.save_max = w.mask_save_max;
  const Tab* tab = app.tabs.set.current();
  const bool per_tab = (app.settings.flag5 & kFlag5PerTabFilter) && tab;
  const TabView* view = tab ? app.tab_views.Find(tab->id) : nullptr;
  const std::string current = per_tab && view ? view->filter.text : app.tab_views.filter.text;
  FilterDialogHooks hooks;
  // The hooks hold references to locals of this function, so they are valid only until it returns.
  hooks.apply = [&](const std::string& text) {
    w.masks = history.entries;
    ApplyFilterText(app, text);
  };
  hooks.history_changed = [&] { w.masks = history.entries; };
  ShowFilterDialog(app.main_window, cp, history, current, hooks);
  // Copied once more after the dialog, which keeps history changes that neither hook passed on.
  w.masks = history.entries;
  ShowFilterInStatusBox(app);
  return true;
}

void ShowFilterInStatusBox(AppContext& app) {
  HWND box = app.tabs.status_bar.filter_box();
  if (!box) return;
  const WindowState& w = app.settings.window;
  FilterHistory history;
  history.entries = w.masks;
  const Tab* tab = app.tabs.set.current();
  const TabView* view = tab ? app.tab_views.Find(tab->id) : nullptr;
  const bool per_tab = (app.settings.flag5 & kFlag5PerTabFilter) && view;
  FillFilterBox(box, history, per_tab ? view->filter.text : app.tab_views.filter.text);
}

void FilterBoxChosen(AppContext& app, const std::string& text) {
  ApplyFilterText(app, DialogFilterText(text));
}

void SetPerTabFilters(AppContext& app, bool on) {
  TabViews& views = app.tab_views;
  if (on) {
    // Every tab starts from the masks it shows now, which are the application-wide ones.
    for (auto& view : views.views) {
      // The whole filter is copied, not only its text, and no worker starts because the rows
      // already match these masks.
      view->filter = views.filter;
      if (Tab* tab = TabOf(app, *view)) tab->filter_mask = views.filter.text;
    }
  } else {
    // This comes before the loop, which compares each view with the reloaded text. The comparison
    // ignores case, so a tab on "*.TXT" is not read again for "*.txt".
    LoadSavedFilter(app);
    for (auto& view : views.views) {
      if (Tab* tab = TabOf(app, *view)) tab->filter_mask.clear();
      // The refresh brings the tab's masks to the application-wide ones and thins its rows.
      if (lstrcmpiA(view->filter.text.c_str(), views.filter.text.c_str()) != 0)
        StartWorker(app, *view, kWorkerRefresh);
    }
  }
  ShowFilterInStatusBox(app);
  UpdateTitle(app);
}

}  // namespace qm
