#include "tabs/tab_menu.h"

#include "commands/menus.h"
#include "commands/portable/command_table.h"
#include "commands/portable/menu_states.h"
#include "core/app_context.h"
#include "core/main_window_commands.h"

namespace qm {

void ShowTabMenu(AppContext& app, POINT screen) {
  TabSet& set = app.tabs.set;
  const int pos = app.tabs.context_tab;
  HMENU menu = ProgramPopup(app, kPopupIndexTab);
  if (!menu || pos < 0 || pos >= static_cast<int>(set.count())) {
    app.tabs.context_tab = -1;
    return;
  }
  const Tab& tab = set.at(static_cast<size_t>(pos));
  const uint32_t id = tab.id;
  TabMenuInput in;
  in.tab_count = set.count();
  in.position = pos;
  in.tab_locked = tab.locked();
  in.folder_locked = tab.folder_locked();
  in.flag = app.settings.flag;
  in.listing_running = app.tab_views.running_listings > 0;
  in.tab_style = app.settings.tab_style;
  ApplyMenuStates(menu, TabMenuStates(in));
  // Favourites chosen from the menu open in its tab, also when the command runs after it closed.
  app.menus.tab_menu_open = true;
  const UINT chosen = ShowOwnPopup(app, menu, screen);
  // Tabs may have closed or moved while the menu was open (a worker found a folder gone): the
  // command acts on the tab the menu was opened for, or on none.
  app.tabs.context_tab = set.PositionOfId(id);
  if (chosen && app.tabs.context_tab >= 0) ExecuteCommand(app, chosen);
  app.menus.tab_menu_open = false;
  app.tabs.context_tab = -1;
}

}  // namespace qm
