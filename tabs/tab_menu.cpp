#include "tabs/tab_menu.h"

#include "commands/command_ids.h"
#include "commands/portable/menu_states.h"
#include "core/app_context.h"
#include "core/main_window_commands.h"
#include "resources/resource_ids.h"

namespace qm {
namespace {

constexpr int kTabMenuPosition = 0;

HMENU PopupMenus(AppContext& app) {
  if (!app.popup_menus.get())
    app.popup_menus.Reset(LoadMenuA(app.instance, MAKEINTRESOURCEA(IDR_POPUP_MENUS)));
  return app.popup_menus.get();
}

// Every item the states speak of, found in the menu and its submenus by command number.
void ApplyStates(HMENU menu, const MenuStates& s) {
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      ApplyStates(sub, s);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;
    EnableMenuItem(menu, id, MF_BYCOMMAND | (s.IsGreyed(id) ? MF_GRAYED : MF_ENABLED));
    if (id >= s.radio_first && id <= s.radio_last) continue;
    CheckMenuItem(menu, id, MF_BYCOMMAND | (s.IsChecked(id) ? MF_CHECKED : MF_UNCHECKED));
  }
  if (s.radio_checked)
    CheckMenuRadioItem(menu, s.radio_first, s.radio_last, s.radio_checked, MF_BYCOMMAND);
}

}  // namespace

void ShowTabMenu(AppContext& app, POINT screen) {
  TabSet& set = app.tabs.set;
  const int pos = app.tabs.context_tab;
  HMENU popups = PopupMenus(app);
  HMENU menu = popups ? GetSubMenu(popups, kTabMenuPosition) : nullptr;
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
  ApplyStates(menu, TabMenuStates(in));
  // The owner must be the foreground window, or the menu stays open after a click elsewhere.
  SetForegroundWindow(app.main_window);
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, 0,
      app.main_window, nullptr));
  PostMessageA(app.main_window, WM_NULL, 0, 0);
  // Tabs may have closed or moved while the menu was open (a worker found a folder gone): the
  // command acts on the tab the menu was opened for, or on none.
  app.tabs.context_tab = set.PositionOfId(id);
  if (chosen && app.tabs.context_tab >= 0) ExecuteCommand(app, chosen);
  app.tabs.context_tab = -1;
}

}  // namespace qm
