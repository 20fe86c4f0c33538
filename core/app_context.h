#pragma once
// The one process-wide record: created first at start-up, freed last. Each subsystem keeps its
// own state in a record of its own header and adds one member here.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/viewer_state.h"
#include "fileops/attributes_state.h"
#include "fileops/export_state.h"
#include "fileops/new_items_state.h"
#include "fileops/rename_state.h"
#include "folderview/list_input_state.h"
#include "shell/open_state.h"
#include "shell/tools_state.h"
#include "commands/favorites_state.h"
#include "commands/key_state.h"
#include "commands/menu_state.h"
#include "core/portable/open_queue.h"
#include "core/scoped_handle.h"
#include "core/shell_menu_state.h"
#include "fileops/drop_state.h"
#include "fileops/transfer_state.h"
#include "settings/settings.h"
#include "shell/shell_calls.h"
#include "tabs/change_monitor.h"
#include "folderview/tab_list.h"
#include "tabs/tab_window.h"

namespace qm {

// Runtime state bits (not settings), in AppContext::runtime.
enum RuntimeFlag : uint32_t {
  kRtUnion = 1u << 0,
  kRtCreatingWindow = 1u << 1,
  kRtCommandLineFolder = 1u << 2,
  kRtNetworkInstance = 1u << 3,
  kRtLeadInstance = 1u << 4,
  kRtClosing = 1u << 5,
  kRtClosePending = 1u << 6,
  kRtTabOperation = 1u << 7,
  kRtPendingNavigation = 1u << 8,
  kRtContextMenuActive = 1u << 9,
  kRtTabDrag = 1u << 10,
  kRtTrayActive = 1u << 11,
  kRtOptionsOpen = 1u << 12,
  kRtApplyingOptions = 1u << 13,
  kRtNoStartupExtras = 1u << 14,
  kRtFinalSave = 1u << 15,
  kRtClosed = 1u << 16,  // the close sequence has run to its end; later WM_DESTROYs do nothing
  kRtDragDrop = 1u << 17,  // an item drag and drop is under way (no tab can be dragged then)
  kRtNetworkDrive = 1u << 18,  // the root (the current drive in Union mode) is a remote drive letter
  // Items are arriving in a tab (moved tabs, drops, navigation in place): its refreshes select
  // the rows they add.
  kRtForcedRefresh = 1u << 19,
  // The shell carries out a command chosen from (or asked of) an item context menu.
  kRtShellCommandRunning = 1u << 20,
  // The item context menu routine runs (with or without its menu shown).
  kRtSelectionOperation = 1u << 21,
  // The association choice menu of an opened file is up (no label edit may start meanwhile).
  kRtAssociationMenuOpen = 1u << 22,
};

struct AppContext {
  HINSTANCE instance = nullptr;
  int show_command = SW_SHOWNORMAL;  // nCmdShow as passed at start
  std::string program_folder;        // no trailing backslash except at a root
  UINT oem_code_page = 0;            // file names inside archives may come in it
  uint32_t runtime = 0;              // RuntimeFlag bits
  uint32_t runtime2 = 0;

  Settings settings;  // settings/: option words, numbers, colours, texts, window state

  // Instance identity (start-up).
  ScopedHandle mutex;       // the named mutex of this instance
  bool owns_mutex = false;  // this process serves the instance (it did not hand over)
  HWND main_window = nullptr;
  std::string instance_key;   // "C", "Net0", or empty with Union on
  std::string instance_name;  // "QMClassWindow%s" with the key
  std::string current_folder;
  std::string instance_root;  // "C:\" or "\\server\share\"
  std::string server_name;
  int drive_kind = 0;
  std::vector<std::string> start_list;
  std::string work_folder;
  bool is_nt = false;  // NT-based system (decides the command prompt)
  ScopedMenu popup_menus;  // menu resource 147: the program's own popups side by side

  // Folders handed over by other processes: collected while they arrive, then moved in arrival
  // order to tab_requests, where the tab set takes them to open as new tabs.
  OpenQueue open_queue;
  std::vector<std::string> tab_requests;
  // Roots gathered by closing all instances, written as the drive-window list.
  std::vector<std::string> gathered_drive_windows;

  // folderview/: every tab's list window, its rows, worker and change notification.
  TabViews tab_views;

  // tabs/: the tab set and the main window's children that show it.
  TabWindowState tabs;

  // fileops/: the copy, move and delete jobs.
  TransferState transfers;
  // fileops/: drags over the main window and the program's own drag.
  DropState drops;

  // shell/: the help viewer, the browser and the network dialogs.
  ShellCalls shell;

  // core/shell_menu: the item context menu.
  ShellMenuState shell_menu;
  // commands/: the key bindings, the program's menus, the favourites and template menus.
  KeyState keys;
  MenuState menus;
  FavoritesState favorite_menus;

  // shell/: opening items and the outside tools.
  OpenState open;
  ToolsState tools;
  // folderview/: the lists' keys, mouse, wheel and label editing.
  ListInputState list_input;
  // core/: the viewer mode, its watched programs and the tray icon.
  ViewerState viewer;
  // fileops/: renaming, new items and shortcuts, dates and attributes, the file list export.
  RenameState rename;
  NewItemsState new_items;
  AttributesState attributes;
  ExportState list_export;

  // How timer 500 is set at the start (tests give one that fails), and the exit code of a
  // start whose main window could not be made.
  TimerSetter set_timer = SetTimer;
  int start_exit_code = 0;
};

}  // namespace qm
