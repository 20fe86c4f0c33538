#pragma once
// The one routing point of every command: menus, keys, buttons, the tray and other instances
// all arrive here with a command number.
#include <windows.h>

#include <cstdint>

#include "core/app_context.h"

namespace qm {

// True when a handler took the command. Nothing happens without a tab, while a shell context
// menu is open or while the program is closing.
bool ExecuteCommand(AppContext& app, uint32_t command);
// For commands merged into a shell context menu: runs the program's own commands, false for
// the numbers that belong to the shell.
bool RunIfProgramCommand(AppContext& app, uint32_t command);
// The same test without running it: whether the number is one of the program's merged commands.
bool IsMergedProgramCommand(const AppContext& app, uint32_t command);

}  // namespace qm
