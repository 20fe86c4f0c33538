#pragma once
// The command list as the key settings dialog shows it, with the captions read from the loaded
// menus and the string table, and the lookup of a popup of the menu resources by its place.
#include <windows.h>

#include <string>
#include <vector>

#include "commands/portable/command_table.h"

namespace qm {

struct CommandListEntry {
  CommandId id;  // the command, or the heading's string number
  bool heading;
  std::string caption;  // ANSI; commands with the leading blank of the list
};

// The text of the item `id` in `menu` or any of its submenus; empty when it holds no such item.
std::string MenuItemText(HMENU menu, CommandId id);

// The raw caption from its source (menu text with "&" and "(...)", or the string).
std::string LoadCommandCaption(HINSTANCE instance, HMENU main_menu, HMENU popup_menus,
                               CaptionSource source);

// Gives item 32880 of `menu` (and its submenus) the caption of the way it opens under `flag`:
// the opposite of the new-tab option. Returns false when the menu has no such item.
bool SetOpenOtherWayCaption(HINSTANCE instance, HMENU menu, uint32_t flag);

// All rows of CommandList(), headings as their text and commands as ListCaption() of their
// caption. `flag` is the option word `Flag`; `nt_family` false on the Windows 9x family.
std::vector<CommandListEntry> BuildCommandList(HINSTANCE instance, HMENU main_menu,
                                               HMENU popup_menus, uint32_t flag, bool nt_family);

// The popup at `place` (main menu places in `main_menu`, the others in `popup_menus`); null when
// the menu does not have it.
HMENU FindMenuPlace(HMENU main_menu, HMENU popup_menus, MenuPlace place);

}  // namespace qm
