#pragma once
// The command list of the key settings dialog (headings and commands in their fixed order), the
// places of the menus' popups, the caption rules of the list and the routing of a command number
// to the handler group of the main window.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "commands/command_ids.h"

namespace qm {

// Menu resources: the main menu and the menu that holds the program's popups side by side.
inline constexpr uint16_t kMainMenuResource = 109;
inline constexpr uint16_t kPopupMenuResource = 147;

// Every popup of the two menu resources that holds commands.
enum class MenuPlace : uint8_t {
  kNone,  // in no menu: a key-only command
  kFile,
  kFileNew,
  kFileRename,
  kFileArchive,
  kEdit,
  kEditClipboard,
  kView,
  kViewArrange,
  kViewSplit,
  kViewGo,
  kTab,
  kTabGo,
  kTabStyle,
  kFavorites,
  kFavoritesGroups,
  kTools,
  kToolsRecycle,
  kHelp,
  kPopupTab,
  kPopupTabStyle,
  kPopupRightDrag,
  kPopupAssociation,
  kPopupTitleBar,
  kPopupArchive,
  kPopupDrive,
  kPopupTray,
  kPopupDropOne,
  kPopupDropMany,
  kToolsAdded,  // put into the Tools menu at run time by the settings, absent from the resource
};

struct MenuPlaceInfo {
  MenuPlace place;
  uint16_t resource;       // kMainMenuResource or kPopupMenuResource
  uint8_t depth;           // number of positions used
  uint8_t positions[3];    // submenu positions from the menu bar (or popup holder) down
  const char* caption;     // UTF-8 caption of the innermost popup
};

// Where a popup sits. kNone answers depth 0. kToolsAdded answers the Tools menu.
const MenuPlaceInfo& MenuPlaceOf(MenuPlace place);
std::span<const MenuPlaceInfo> MenuPlaces();

// Positions that code needs by number because the popup has no command of its own.
inline constexpr int kMainMenuTopItems = 7;
inline constexpr int kPopupMenuCount = 9;
enum PopupIndex : int {
  kPopupIndexTab = 0,
  kPopupIndexRightDrag = 1,
  kPopupIndexAssociation = 2,
  kPopupIndexTitleBar = 3,
  kPopupIndexArchive = 4,
  kPopupIndexDrive = 5,
  kPopupIndexTray = 6,
  kPopupIndexDropOne = 7,
  kPopupIndexDropMany = 8,
};

struct CommandListRow {
  CommandId id;         // the command, or for a heading the number of its string
  bool heading;
  uint8_t category;     // 1 to 17, the heading the row belongs to
  MenuPlace place;      // the popup that holds the command in the menu resources
  const char* caption;  // UTF-8, as the menu or the string table spells it
};

inline constexpr size_t kCommandListRows = 158;
inline constexpr size_t kCommandListHeadings = 17;
// The last rows take their captions from the popup menu resource, not the main menu.
inline constexpr size_t kCommandListPopupRows = 36;
inline constexpr uint16_t kFirstHeadingString = 225;
// The key column of a heading row.
inline constexpr const char* kHeadingKeyText = "----------";

std::span<const CommandListRow> CommandList();

// Where the list (and the menu key texts) take a command's caption from.
struct CaptionSource {
  enum Kind : uint8_t { kMainMenu, kPopupMenu, kString } kind;
  uint16_t number;  // the command to look up by identifier, or the string number
};

// `from_popup_menu` selects the popup menu resource for menu texts; `flag` is the option word
// whose bit 0x4 decides which way 32880 opens; `nt_family` is false on the Windows 9x family.
CaptionSource CommandCaptionSource(CommandId id, bool from_popup_menu, uint32_t flag,
                                   bool nt_family);
// The source for row `index` of CommandList(); headings take their own string.
CaptionSource ListRowCaptionSource(size_t index, uint32_t flag, bool nt_family);
// The caption string of 32880, which always opens the other way than the new-tab option.
uint16_t OpenOtherWayCaptionString(uint32_t flag);
inline constexpr uint16_t kStringMsDosPrompt = 448;
inline constexpr uint16_t kStringOpenInNewTab = 40318;
inline constexpr uint16_t kStringOpenInSameTab = 40319;

// A menu text as the list shows it: a blank in front, every "&" removed and everything from the
// first "(" on cut. Two-byte characters are stepped over whole; a lead byte at the very end
// stands alone.
std::string ListCaption(std::string_view menu_text, bool (*is_lead_byte)(unsigned char));

// Handler groups of the main window's dispatch.
enum class CommandGroup : uint8_t {
  kNone,  // not a command of the dispatch
  kHelp,
  kFile,
  kView,
  kEdit,
  kTabCurrent,  // acts on the current tab
  kFavorites,
  kTools,
  kTabContext,  // acts on the tab a tab menu was opened for
  kRestore,
  kMinimiseAll,
  kKeyOnly,
  kPaneClose,
  kTemplate,
};

// `templates` and `favorites` are the numbers of entries the run-time menus hold now: 10000 + n
// and 20000 + n are commands only for 1 <= n <= that count.
CommandGroup CommandGroupOf(uint32_t id, uint32_t templates, uint32_t favorites);

// True for the program commands that may be merged into a shell context menu and run from it;
// any other number chosen there belongs to the shell.
bool IsProgramCommand(uint32_t id, uint32_t templates, uint32_t favorites);

}  // namespace qm
