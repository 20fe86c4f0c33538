#include "commands/favorites.h"

#include "core/app_context.h"

// Interim: the menus are not built yet, so no entry is a command.
namespace qm {

void PrepareFavoriteFolders(AppContext&) {}
void RebuildMenusBeforeShowing(AppContext&, HMENU) {}
bool OnFavoritesCommand(AppContext&, uint32_t) { return false; }
bool OnTemplateCommand(AppContext&, uint32_t) { return false; }
uint32_t TemplateEntryCount(const AppContext& app) {
  return static_cast<uint32_t>(app.favorite_menus.templates.size());
}
uint32_t FavoriteEntryCount(const AppContext& app) {
  return static_cast<uint32_t>(app.favorite_menus.favorites.size());
}
std::string StartupGroupFirstFolder(const AppContext&) { return {}; }
void OpenStartupGroup(AppContext&) {}
void CloseFavoriteFolders(AppContext&) {}

}  // namespace qm
