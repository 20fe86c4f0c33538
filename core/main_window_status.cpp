/*
 * Links the status bar to the application state: settings and loaded icons go in, clicks and
 * filter choices come out as program actions. Setup has to run before the refresh or the
 * notifications can show anything useful, as it hands over the icons.
 */
#include "core/main_window_status.h"

#include "commands/menus.h"
#include "folderview/portable/status_layout.h"
#include "tabs/filter_command.h"
#include "tabs/tab_actions.h"

namespace qm {

void ConnectStatusBar(AppContext& app) {
  StatusBar& bar = app.tabs.status_bar;
  const IconSet& icons = app.tab_views.icons;
  StatusBarIcons shown;
  shown.drive_select = icons.computer_small.get();
  shown.recycle = icons.recycle_empty_small.get();
  shown.shell_small = icons.small;
  shown.folder_index = icons.folder_index;
  bar.SetIcons(shown);
  bar.SetShownIcons(StatusIconsShown(app.settings.flag4));
  AppContext* a = &app;
  // The bar keeps this handler after the function returns, so it holds a pointer to the
  // application object, which must outlive the handler.
  bar.set_filter_handler([a](const std::string& text) { FilterBoxChosen(*a, text); });
  ShowFilterInStatusBox(app);
}

void RefreshStatusIcons(AppContext& app) {
  app.tabs.status_bar.SetShownIcons(StatusIconsShown(app.settings.flag4));
  if (const Tab* t = app.tabs.set.current())
    if (TabView* view = app.tab_views.Find(t->id)) RefreshStatusBar(app, *view);
}

LRESULT OnStatusBarNotify(AppContext& app, const NMHDR& header) {
  const Tab* tab = app.tabs.set.current();
  // With no current tab this is false.
  const bool at_root = tab && SystemPathOps().is_root(tab->path);
  const StatusMouse mouse = app.tabs.status_bar.OnNotify(header, at_root);
  // Posted: the command may open a modal dialog, which must not run inside the bar's own
  // mouse handling.
  if (mouse.action == StatusAction::kCommand)
    PostMessageA(app.main_window, WM_COMMAND, MAKEWPARAM(mouse.command, 0), 0);
  // The menus open where the cursor is now.
  POINT at{};
  GetCursorPos(&at);
  if (mouse.action == StatusAction::kDriveMenu) ShowDriveMenu(app, at);
  if (mouse.action == StatusAction::kRecycleMenu) ShowRecycleMenu(app, at);
  return 0;
}

}  // namespace qm
