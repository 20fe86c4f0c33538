#pragma once
// What the process keeps of the item context menu while one is open.
#include <cstdint>

struct IContextMenu2;

namespace qm {

struct AppContext;

struct ShellMenuState {
  // The shown items' menu, while one is open: the main window hands it the messages that draw
  // and fill the shell's own sub-menus. At most one per process.
  IContextMenu2* open = nullptr;
  // Where a chosen program command goes; null: ExecuteCommand. Tests record the choice here.
  bool (*execute)(AppContext& app, uint32_t command) = nullptr;
};

}  // namespace qm
