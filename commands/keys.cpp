#include "commands/keys.h"

#include "core/app_context.h"

// Interim: the live table holds the defaults and no key runs a command yet.
namespace qm {

void LoadLiveKeyTable(AppContext& app) { app.keys.live = DefaultKeyTable(); }
bool OnKeyPress(AppContext&, HWND, UINT, bool) { return false; }
void ApplyEditedKeys(AppContext& app) { app.keys.live = app.keys.edit; }
void RewriteMenuKeyTexts(AppContext&) {}
void RegisterHotkeys(AppContext&, bool) {}
std::string KeyFilePath(const AppContext& app) {
  return app.settings.settings_folder + "\\QM.qmk";
}

}  // namespace qm
