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
  bool group = false;  // one of a group's four numbers
  uint8_t offset = 0;  // which of them: 0 the group, 1 to 3 its fixed items
};

struct FavoritesState {
  std::vector<MenuEntry> favorites;  // commands 20000 + n
  std::vector<MenuEntry> templates;  // commands 10000 + n
  HANDLE favorites_watch = INVALID_HANDLE_VALUE;
  HANDLE templates_watch = INVALID_HANDLE_VALUE;
  bool favorites_built = false;
  bool templates_built = false;
  // The small pictures of the items by kind, made once and kept for the life of the process
  // (the menus' items refer to them).
  HBITMAP pictures[6] = {};
};

}  // namespace qm
