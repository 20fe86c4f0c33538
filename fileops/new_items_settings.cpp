/*
 * Merges the new-item choices into app.settings while holding a SettingsChangeTurn, then saves and
 * announces the groups that changed.
 */
#include "fileops/new_items_settings.h"

#include <windows.h>

#include "core/app_context.h"
#include "core/instances.h"
#include "core/messages.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/settings_store.h"

namespace qm {

void StoreNewItemChoices(AppContext& app, const NewItemChoices& c) {
  const SettingsChangeTurn turn(app);
  const NewItemSettingsChange ch = ApplyNewItemChoices(
      app.settings, c, LoadText(IDS_DEFAULT_NEW_FOLDER), LoadText(IDS_DEFAULT_NEW_FILE));
  // Choices equal to the present settings cause neither a save nor a message.
  if (!ch.flag3 && !ch.new_items) return;
  SaveSettings(app, (ch.flag3 ? kGroupOptions : 0u) | (ch.new_items ? kGroupNewItems : 0u));
  // Sent after the save, so an instance that rereads the stored settings finds the new values.
  if (ch.flag3)
    ForEachInstance(app, app.main_window, UM_SET_FLAG3, 0,
                    static_cast<LPARAM>(app.settings.flag3), kModeBroadcast);
  if (ch.new_items)
    ForEachInstance(app, app.main_window, UM_RELOAD_SETTINGS, 0, kGroupNewItems, kModeBroadcast);
}

}  // namespace qm
