#include "core/main_window_broadcasts.h"

#include "commands/menus.h"

#include "commands/command_list.h"
#include "commands/favorites.h"
#include "commands/keys.h"
#include "commands/portable/favorite_menu.h"
#include "core/instances.h"
#include "core/main_window_status.h"
#include "core/portable/settings_broadcast.h"
#include "core/tray.h"
#include "folderview/portable/view_style.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "settings/portable/settings_paths.h"
#include "settings/settings_store.h"
#include "tabs/filter_command.h"
#include "tabs/panes_window.h"
#include "tabs/tab_actions.h"
#include "tabs/tab_worker.h"

namespace qm {
namespace {

// Marks the window as applying another instance's options while `apply` runs.
template <typename Apply>
void Applying(AppContext& app, Apply apply) {
  app.runtime |= kRtApplyingOptions;
  apply();
  app.runtime &= ~kRtApplyingOptions;
}

void ApplyListRedo(AppContext& app, const ListRedo& redo, BroadcastWord word, uint32_t old_value,
                   uint32_t new_value) {
  if (redo.shortcut_names) RenameShortcutRows(app);
  if (redo.resort) SortAllTabs(app, 0, 0, false);
  if (redo.hide_options)
    ApplyHideOptionsToLists(app, old_value, new_value, word == BroadcastWord::kFlag3);
  if (redo.list_styles) RenewListStyles(app);
  if (redo.address_bar) Relayout(app);
  if (redo.status_bar) RefreshStatusIcons(app);
  if (redo.per_tab_filters) SetPerTabFilters(app, (new_value & kFlag5PerTabFilterBit) != 0);
  if (redo.open_caption) RewriteMenuKeyTexts(app);  // 32880's caption follows the option
}

// Takes the new word into `field` and redoes what its difference asks for.
void TakeWord(AppContext& app, BroadcastWord word, uint32_t& field, uint32_t new_value) {
  const uint32_t old_value = field;
  field = new_value;
  ApplyListRedo(app, RedoOfChange(word, old_value, new_value), word, old_value, new_value);
}

}  // namespace

uint32_t MergeReceivedFlag(uint32_t own, uint32_t received) {
  return (own & kFlagRuntimeBits) | (received & ~kFlagRuntimeBits);
}

uint32_t MergeReceivedFlag6(uint32_t own, uint32_t received) {
  return (own & ~kFlag6StoredBits) | (received & kFlag6StoredBits);
}

void OnSetSettingsPlace(AppContext& app, LPARAM placement) {
  Settings& s = app.settings;
  const std::string old_folder = s.settings_folder;
  CloseFavoriteFolders(app);
  CloseTabsUnder(app, old_folder);
  s.flag = (s.flag & ~kFlagPlacementBits) | (static_cast<uint32_t>(placement) & kFlagPlacementBits);
  s.settings_folder = SettingsFolderFor(app, PlacementOf(s.flag));
  // Without a trash folder of its own the trash lives in the settings folder and moves with it.
  if (lstrcmpiA(s.trash.c_str(), old_folder.c_str()) == 0) s.trash = s.settings_folder;
  // The favourites and templates move with the settings folder (the sender moves it): their
  // menus are built, and watched, at the new place when they next open.
}

void OnSetListStyle(AppContext& app, LPARAM style) {
  ApplyListStyleToAll(app, static_cast<uint32_t>(style));
}

void OnSetColumns(AppContext& app, LPARAM carrier) {
  ApplyColumnLayoutToAll(app, ReadCarriedText(carrier));
}

void OnSetViewMode(AppContext& app, LPARAM style) {
  const uint32_t mode = static_cast<uint32_t>(style);
  if (!IsViewModeStyle(mode)) return;
  if (app.settings.flag & kFlagStylesPerFolder) {
    // Each tab keeps the view of its folder; only tabs made later start with the new mode.
    ViewStyle defaults = DefaultView(app);
    defaults.style = mode;
    app.settings.list_style = EncodeViewStyle(defaults);
    return;
  }
  TakeDefaultViewMode(app, mode);
}

void OnSetFlag(AppContext& app, LPARAM value) {
  Applying(app, [&] {
    Settings& s = app.settings;
    TakeWord(app, BroadcastWord::kFlag, s.flag, MergeReceivedFlag(s.flag, static_cast<uint32_t>(value)));
    RefreshTabTexts(app);
    RefreshMenuSettings(app);
  });
}

void OnSetFlag3(AppContext& app, LPARAM value) {
  Applying(app, [&] { TakeWord(app, BroadcastWord::kFlag3, app.settings.flag3, static_cast<uint32_t>(value)); });
}

void OnSetFlag4(AppContext& app, LPARAM value) {
  Applying(app, [&] {
    Settings& s = app.settings;
    const uint32_t changed = s.flag4 ^ static_cast<uint32_t>(value);
    if (changed & kFlag4CreationOrder) MarkFavoriteMenusStale(app);
    TakeWord(app, BroadcastWord::kFlag4, s.flag4, static_cast<uint32_t>(value));
    if (changed & kFlag4TrayIcon) OnTrayOptionChanged(app);
    SetTopmost(app.main_window, (s.flag4 & kFlag4AlwaysOnTop) != 0);
  });
}

void OnSetFlag5(AppContext& app, LPARAM value) {
  Applying(app, [&] { TakeWord(app, BroadcastWord::kFlag5, app.settings.flag5, static_cast<uint32_t>(value)); });
}

void OnSetFlag6(AppContext& app, LPARAM value) {
  Applying(app, [&] {
    Settings& s = app.settings;
    TakeWord(app, BroadcastWord::kFlag6, s.flag6, MergeReceivedFlag6(s.flag6, static_cast<uint32_t>(value)));
  });
}

}  // namespace qm
