#pragma once
// Resource identifiers of the commands subsystem: the command numbers (also the menu item
// identifiers), the two menu resources and the strings that name commands and list headings.
#include "commands/command_ids.h"

#define IDR_MAIN_MENU 109
#define IDR_POPUP_MENUS 147

// Headings of the key settings list, one per category, in list order.
#define IDS_KEY_CATEGORY_FILE 225
#define IDS_KEY_CATEGORY_NEW 226
#define IDS_KEY_CATEGORY_ARCHIVE 227
#define IDS_KEY_CATEGORY_NAME_CASE 228
#define IDS_KEY_CATEGORY_EDIT 229
#define IDS_KEY_CATEGORY_CLIPBOARD 230
#define IDS_KEY_CATEGORY_VIEW 231
#define IDS_KEY_CATEGORY_ARRANGE 232
#define IDS_KEY_CATEGORY_SPLIT 233
#define IDS_KEY_CATEGORY_GO 234
#define IDS_KEY_CATEGORY_TAB 235
#define IDS_KEY_CATEGORY_TAB_STYLE 236
#define IDS_KEY_CATEGORY_FAVORITES 237
#define IDS_KEY_CATEGORY_TOOLS 238
#define IDS_KEY_CATEGORY_HELP 239
#define IDS_KEY_CATEGORY_KEY_ONLY 240
#define IDS_KEY_CATEGORY_TAB_MENU 241

// Captions that replace a menu text by system or by option.
#define IDS_MSDOS_PROMPT 448
#define IDS_OPEN_IN_NEW_TAB 40318
#define IDS_OPEN_IN_SAME_TAB 40319
