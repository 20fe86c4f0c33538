#pragma once
// The shell's context menu of the selected items or of a tab's folder, with the program's own
// items and sub-menus merged in. Shown at the pointer (a right click in a list), or one of its
// commands carried out without a menu (cut, copy, paste, properties, search).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/portable/shell_menu_plan.h"

struct IContextMenu;
struct IShellFolder;

namespace qm {

struct AppContext;

// `window`: the list the request came from (null: the current tab's); `folder`: a folder to take
// instead of the selection (empty: none). Command 0 shows the menu; any other shell number is
// carried out without one. Kind -1 takes the kind from the selection; 0 merges nothing. False
// when nothing was done (another menu is open, the program closes, the items cannot be had).
bool ShellItemsMenu(AppContext& app, HWND window, const std::string& folder, int command,
                    int kind);

// One shell command on the current tab's selection, or on its folder when nothing is selected:
// kShellProperties, kShellCut, kShellCopy, kShellPaste or kShellFind. Cut and copy put the
// files on the clipboard the shell's way; a cut marks the rows. Paste with files on the
// clipboard is the program's own paste (command 32778), so 32778 must not come back here for
// a file list.
bool RunShellVerb(AppContext& app, int command);

// The main menu's commands that are shell verbs: 32776 cut and 32777 copy of the selection
// (nothing without one), 32799 properties and 32843 search of the selection or the folder.
// False for any other command.
bool ShellVerbCommand(AppContext& app, uint32_t command);


// WM_INITMENUPOPUP, WM_DRAWITEM and WM_MEASUREITEM of the main window go to an open shell menu
// (drawing only for menu items). True when the menu took the message.
bool ForwardToShellMenu(AppContext& app, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

// The items a menu is made for.
struct ShellMenuTarget {
  std::vector<std::string> paths;  // full paths, all in one folder
  int kind = kMenuFolder;
  int archives = 0;  // browsable archives among them
};

// The shell's menu of the items, with the program's items merged when asked. It is the open
// shell menu of the process while it lives; destroying it releases everything.
class ShellMenu {
 public:
  ~ShellMenu();
  ShellMenu(const ShellMenu&) = delete;
  ShellMenu& operator=(const ShellMenu&) = delete;

  HMENU menu() const { return menu_; }
  // Lets the shell carry out its item `id` (its offset id - 1), owned by the main window.
  bool Invoke(AppContext& app, int id);

 private:
  friend std::unique_ptr<ShellMenu> BuildShellMenu(AppContext&, const ShellMenuTarget&, bool);
  explicit ShellMenu(AppContext& app) : app_(app) {}

  AppContext& app_;
  bool com_ = false;
  IShellFolder* desktop_ = nullptr;
  IShellFolder* parent_ = nullptr;
  IContextMenu* context_ = nullptr;
  HMENU menu_ = nullptr;
};

// Null on failure, which has been shown. `merge`: the program's items go in (a menu to show).
std::unique_ptr<ShellMenu> BuildShellMenu(AppContext& app, const ShellMenuTarget& target,
                                          bool merge);

// What becomes of a chosen number (0: nothing chosen) while the menu is still there. Returns the
// program command to run once the menu is gone (0: none).
uint32_t CarryOutChoice(AppContext& app, ShellMenu& menu, const ShellMenuTarget& target,
                        int chosen);

}  // namespace qm
