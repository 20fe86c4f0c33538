#pragma once
// The Favorites folder as the menu "お気に入り(&A)", favourites groups, the start-up group and
// the Templates folder as the new-item menu.
#include <windows.h>

#include <cstdint>
#include <string>

namespace qm {

struct AppContext;

// Creates both folders when missing and starts their change watches.
void PrepareFavoriteFolders(AppContext& app);
// Rebuilds the template and favourites menus that `menu` holds when their folder changed or
// they were never built; called before the main menu or a popup with them is shown.
void RebuildMenusBeforeShowing(AppContext& app, HMENU menu);
// The next opening builds both menus again (the options that shape them changed).
void MarkFavoriteMenusStale(AppContext& app);
// The favourites commands (32806, 32807, 32849, 20000 + n) and the template items (10000 + n).
bool OnFavoritesCommand(AppContext& app, uint32_t id);
bool OnTemplateCommand(AppContext& app, uint32_t id);
// The numbers of entries the built menus hold (10000 + n and 20000 + n are commands up to them).
uint32_t TemplateEntryCount(const AppContext& app);
uint32_t FavoriteEntryCount(const AppContext& app);
// Start-up: the first folder of the start-up group (empty when none, or Shift is held), and the
// opening of the whole group once the main window exists.
std::string StartupGroupFirstFolder(const AppContext& app);
void OpenStartupGroup(AppContext& app);
// Closes the watches and frees the entry lists (at exit, before the settings folder moves).
void CloseFavoriteFolders(AppContext& app);

}  // namespace qm
