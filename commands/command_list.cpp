/*
 * Supplies command captions and menu handles from the loaded menus and the string table.
 * LoadCommandCaption reads one caption from whichever source it is told, and BuildCommandList
 * calls it for each row of the command table to fill the list. SetOpenOtherWayCaption writes in
 * the other direction, putting a string from the table into a menu item. Nothing is kept between
 * calls.
 */
#include "commands/command_list.h"

#include "commands/command_ids.h"
#include "folderview/system_code_page.h"

namespace qm {

std::string MenuItemText(HMENU menu, CommandId id) {
  if (!menu) return {};
  // Menu texts of this program stay far below this; a longer one is cut, never overrun.
  char text[256] = {};
  const int length = GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
  // Zero stands for a missing item as well as for one without text, so callers get an empty string
  // in both cases.
  return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
}

std::string LoadCommandCaption(HINSTANCE instance, HMENU main_menu, HMENU popup_menus,
                               CaptionSource source) {
  switch (source.kind) {
    case CaptionSource::kMainMenu: return MenuItemText(main_menu, source.number);
    case CaptionSource::kPopupMenu: return MenuItemText(popup_menus, source.number);
    case CaptionSource::kString: break;
  }
  char text[256] = {};
  const int length = LoadStringA(instance, source.number, text, sizeof text);
  return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
}

bool SetOpenOtherWayCaption(HINSTANCE instance, HMENU menu, uint32_t flag) {
  // An item that exists but has no text is also treated as absent here.
  if (!menu || MenuItemText(menu, CMD_OPEN_OTHER_WAY).empty()) return false;
  std::string caption = LoadCommandCaption(
      instance, nullptr, nullptr, {CaptionSource::kString, OpenOtherWayCaptionString(flag)});
  if (caption.empty()) return false;
  MENUITEMINFOA item = {};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STRING;
  item.dwTypeData = caption.data();
  // By command, the item is found in whichever submenu holds it.
  return SetMenuItemInfoA(menu, CMD_OPEN_OTHER_WAY, FALSE, &item) != FALSE;
}

std::vector<CommandListEntry> BuildCommandList(HINSTANCE instance, HMENU main_menu,
                                               HMENU popup_menus, uint32_t flag, bool nt_family) {
  std::vector<CommandListEntry> list;
  const auto rows = CommandList();
  list.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string raw = LoadCommandCaption(instance, main_menu, popup_menus,
                                               ListRowCaptionSource(i, flag, nt_family));
    // Headings stay as read; ListCaption gets the lead-byte test so that it can step over
    // double-byte characters.
    list.push_back({rows[i].id, rows[i].heading,
                    rows[i].heading ? raw : ListCaption(raw, SystemCodePage().is_lead_byte)});
  }
  return list;
}

HMENU FindMenuPlace(HMENU main_menu, HMENU popup_menus, MenuPlace place) {
  const MenuPlaceInfo& info = MenuPlaceOf(place);
  // Without this check a depth of 0 would skip the loop and return the whole menu.
  if (info.depth == 0) return nullptr;
  HMENU menu = info.resource == kMainMenuResource ? main_menu : popup_menus;
  // Each level indexes into the popup found before it: depth 2 follows positions[0], then
  // positions[1]. A missing popup ends the walk with null.
  for (int level = 0; level < info.depth && menu; ++level) {
    menu = GetSubMenu(menu, info.positions[level]);
  }
  return menu;
}

}  // namespace qm
