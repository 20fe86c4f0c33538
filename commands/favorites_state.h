#pragma once
// The favourites and template menus built from their folders, and the folders' change watches.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

struct MenuEntry {
  std::string path;   // the full path of the file or folder the item stands for
  uint32_t command = 0;
};

struct FavoritesState {
  std::vector<MenuEntry> favorites;  // commands 20000 + n
  std::vector<MenuEntry> templates;  // commands 10000 + n
  HANDLE favorites_watch = INVALID_HANDLE_VALUE;
  HANDLE templates_watch = INVALID_HANDLE_VALUE;
  bool favorites_built = false;
  bool templates_built = false;
};

}  // namespace qm
