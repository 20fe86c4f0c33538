#pragma once
// The window side of the tabs' folder lists: one virtual list view per tab over the tab's
// ItemStore. The control only knows the row count; it asks for a row's texts and image when it
// draws the row (LVN_GETDISPINFOA), and the texts are produced then from the row's record.
// Per-file icons are loaded afterwards, one request at a time, by the hidden service window.
//
// The main window owns the tab set, the tab row and the layout; it finds a tab's list here by the
// tab's id, forwards the lists' WM_NOTIFY and the list commands, and gives the hooks through
// which a completed listing reaches the main window's side (closing dead tabs, the title, the
// first show of the window...).
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/scoped_handle.h"
#include "folderview/folder_icons.h"
#include "folderview/icons.h"
#include "folderview/portable/filter_mask.h"
#include "folderview/portable/item_store.h"
#include "folderview/portable/sorting.h"
#include "folderview/portable/status_selection.h"
#include "folderview/portable/view_style.h"

namespace qm {

struct AppContext;
struct Tab;
class TabSet;
class StatusBar;
struct WorkerJob;

// A change notification (FindFirstChangeNotificationA), closed with FindCloseChangeNotification.
using ScopedChangeHandle = BasicScopedHandle<FindCloseChangeNotification, InvalidHandleValue>;

// Control id of every list window (the parent tells lists apart by their window handle).
constexpr int kTabListControlId = 1000;

// How a tab watches its folder for changes made by other programs.
enum class WatchKind {
  kNone,    // polled at every check
  kOwn,     // its own notification on the folder
  kShared,  // the shared notification on the instance root
};

// The window side of one tab.
struct TabView {
  explicit TabView(const CodePage& cp);
  TabView(const TabView&) = delete;
  TabView& operator=(const TabView&) = delete;

  uint32_t tab_id = 0;
  HWND list = nullptr;
  bool unicode = false;     // the list is a UTF-16 control (Unicode mode)
  bool checkboxes = false;  // made with check boxes; the ticks are the rows' kItemTicked marks
  ItemStore items;
  ViewStyle view;             // mode, sort column, direction and locks in flags, widths, order
  bool columns_sized = false;  // sized to their contents once after the first listing
  Filter filter;               // the tab's own masks (per-tab filters)
  int colour_role = 0;         // 0 hidden, 1 active pane, 2 other pane
  int paper = -1;              // the wallpaper set (0 or 1) the program draws behind the rows
  int pending_icons = 0;       // icon requests posted and not yet served

  // Worker: at most one per tab. The job is the worker's until it posts its end.
  ScopedHandle worker;
  int worker_kind = -1;
  std::unique_ptr<WorkerJob> job;

  // Change monitoring.
  WatchKind watch = WatchKind::kNone;
  ScopedChangeHandle change;  // only with WatchKind::kOwn

  // The folder is on the network: generic folder icons, no own notification.
  bool network = false;

  // The selection summary, rebuilt when the selection changes.
  SelectionSummary selection;
  bool collecting = false;

  ~TabView();
};

// What a completed listing asks of the main window. Unset hooks are skipped.
struct TabViewHooks {
  // Closes a tab whose folder is gone (CloseTab of the tab set and its windows).
  std::function<void(uint32_t tab_id, bool activate)> close_tab;
  std::function<void()> refresh_tab_texts;
  // A full listing of a live tab is complete and its rows are sorted: the main window's part
  // (automatic tab order, TabMax, layout, the first show of the window with the restored panes,
  // a new tab becoming current).
  std::function<void(uint32_t tab_id)> listing_complete;
  // Opens a navigation that waited for the tab's worker (in the current tab).
  std::function<void(const std::string& path)> open_pending;
  // The title of the window (after the current tab's folder changed or was listed).
  std::function<void()> update_title;
  // Command 32819 (switch the active pane), for a header click on the inactive pane.
  std::function<void()> switch_pane;
  // The status bar the lists report to; none: nothing is shown.
  std::function<StatusBar*()> status_bar;
};

// A worker whose tab was closed while it ran: it still owns its job until it ends.
struct DetachedWorker {
  uint32_t tab_id = 0;
  ScopedHandle thread;
  std::unique_ptr<WorkerJob> job;
};

// Every tab's list window, found by tab id, and the state the lists share.
struct TabViews {
  TabViews();
  ~TabViews();
  TabViews(const TabViews&) = delete;
  TabViews& operator=(const TabViews&) = delete;

  std::vector<std::unique_ptr<TabView>> views;
  TabSet* tabs = nullptr;        // the main window's tab set
  HWND service_window = nullptr;  // icon loader; none: icons are produced at once
  // The list view class's own procedure, taken from the service window's list: the tab lists'
  // own procedures hand what they do not handle to it.
  WNDPROC list_proc = nullptr;
  bool list_proc_unicode = false;  // taken from a UTF-16 list (call it with CallWindowProcW)
  // The two wallpapers, W-Paper1 and W-Paper2, loaded once per path. Bitmap files are drawn by
  // the program itself behind the rows, which works whether or not the list view control can
  // show background pictures.
  struct Wallpaper {
    std::string path;
    HBITMAP bitmap = nullptr;
  };
  Wallpaper papers[2];
  // The folder whose rows were marked cut; empty when no rows are.
  std::string cut_folder;
  HWND timer_window = nullptr;    // carries timer 500
  TabViewHooks hooks;

  IconSet icons;
  bool icons_loaded = false;
  FolderIconThread folder_icons;  // answers to the service window
  Filter filter;  // the application-wide masks
  FilterGate filter_gate;

  // Change monitoring.
  ScopedChangeHandle root_change;
  UINT monitor_period = 0;  // 0 while timer 500 is off
  int running_listings = 0;  // full listing workers not yet handled
  std::vector<DetachedWorker> detached;

  // The program is closing: every worker ends at its next entry.
  std::atomic<bool> closing{false};

  TabView* Find(uint32_t tab_id);
  TabView* FindByList(HWND list);
};

// The list window of a new tab, a child of `parent`, hidden, with the default view (or the
// folder's stored view) and the image lists. Watches the tab's folder. None on failure.
TabView* CreateTabView(AppContext& app, HWND parent, const Tab& tab);
// Stops watching, destroys the list window and frees the rows. A running worker is left to end
// on its own; its completion finds no view and is discarded.
void DestroyTabView(AppContext& app, uint32_t tab_id);
void PlaceTabView(TabView& view, const RECT& rect, bool visible);

// The tab of a view in the main window's tab set; none when it is gone.
Tab* TabOf(AppContext& app, const TabView& view);

// WM_NOTIFY from a list (display information, find and info tip requests in their ANSI and
// UTF-16 forms, LVN_COLUMNCLICK, NM_CUSTOMDRAW, LVN_ITEMCHANGED, LVN_ODSTATECHANGED, clicks and
// keys on check boxes). False when the notification is not from a tab list.
bool OnTabListNotify(AppContext& app, NMHDR* header, LRESULT* result);

// The view, sort, selection and refresh commands on the current tab's list: 32772-32775,
// 32809-32812, 32846, 32783, 32781, 32782, 40224, 40255. `from_list`: the command came from the
// current list itself (keys), which matters to 40224. False for other commands.
bool HandleListCommand(AppContext& app, unsigned command, bool from_list);

// UM_LOAD_ICON on the service window: wParam the row, lParam the list window.
void OnLoadIconRequest(AppContext& app, WPARAM row, LPARAM list);

// Sorts the rows by the view's order, assigns the groups, sets the header arrow and repaints.
void SortItems(AppContext& app, TabView& view);
// For every tab: removes the header arrow; with `set` the order becomes column/direction; sorts.
void SortAllTabs(AppContext& app, int column, uint32_t direction, bool set);
// A header click (or sort command) on the current list.
void ClickColumn(AppContext& app, TabView& view, int column);

// Mode commands 32772-32775 (styles per folder: the current tab only; otherwise every tab,
// ListStyle and the other instances).
void SetViewMode(AppContext& app, uint32_t style);
// The default view takes the mode and every tab shows it with the default widths and order;
// nothing is saved or sent (another instance changed the mode). Other values are ignored.
void TakeDefaultViewMode(AppContext& app, uint32_t style);
// Every tab's list takes the mode of a list window style, keeping its widths and order. Values
// that are none of the four modes are ignored.
void ApplyListStyleToAll(AppContext& app, uint32_t style);
// The column layout text (order digits and widths) becomes the default view's columns and every
// tab's; invalid fields keep what was there. False, and nothing changes, for a text that has not
// the layout's length.
bool ApplyColumnLayoutToAll(AppContext& app, const std::string& text);
// The extended styles of every list again after the options that shape them changed, the check
// boxes included.
void RenewListStyles(AppContext& app);
// Widths and order of the view to the control (defaults for invalid entries).
void ApplyColumns(AppContext& app, TabView& view);
// Widths and order back from the control.
void ReadColumns(TabView& view);
void AutoSizeColumns(TabView& view);
// Details view only, and not while the columns size themselves: the widths and order of the
// default view (the ListStyle setting).
void ResetColumns(AppContext& app, TabView& view);

// Unicode mode, on NT-family systems only: the folders are read through the UTF-16 search, the
// lists are UTF-16 controls (every text is converted before it goes to them) and names sort by
// their UTF-16 spelling.
bool ListsUseUnicode(const AppContext& app);
// The service window's one list view child (ANSI, or UTF-16 in Unicode mode); its window
// procedure is kept in list_proc. None on failure.
HWND CreateServiceList(AppContext& app, HWND service);

// The clipboard's cut marks: the rows of the current tab's selection are drawn ghosted and that
// tab's folder is remembered (marks left from an earlier cut are removed first); clearing removes
// the mark from the rows of every tab showing the remembered folder, except rows of hidden files,
// which are always drawn ghosted, and forgets the folder.
void MarkSelectionCut(AppContext& app);
void ClearCutMarks(AppContext& app);

// Ticks or unticks a row's check box and recounts the selection.
void SetRowTicked(AppContext& app, TabView& view, int row, bool ticked);

// The current list changes from `previous_id` (0: none) to `new_id`.
void ShowTabList(AppContext& app, uint32_t previous_id, uint32_t new_id);
// Role 0: a list that stops being shown; 1 the active pane's; 2 the other pane's.
inline constexpr int kColourHidden = 0, kColourActivePane = 1, kColourOtherPane = 2;
void ApplyListColours(AppContext& app, TabView& view, int role);

// Command 32783: new icons for every row, a refresh that selects what it adds, and a sort.
void RefreshCommand(AppContext& app, TabView& view);

// The open lists after a change of the hide options (`which`: the word that changed, Flag or
// Flag3): rows now hidden go from every list at once, the selection staying on the rows that
// remain; an option turned off reads every list again, so that the entries now allowed come.
void ApplyHideOptionsToLists(AppContext& app, uint32_t old_word, uint32_t new_word, bool flag3);

// The shortcut rows of every list show their names again, after hide shortcut extensions
// changed: the rows stay as they are, only their name texts follow the option.
void RenameShortcutRows(AppContext& app);

// Parts 0 to 3 of the status bar from the view's rows and selection.
void RefreshStatusBar(AppContext& app, TabView& view);
// Rebuilds the view's selection summary from the control's selection and the rows' ticks.
void CollectViewSelection(TabView& view);

// The icon set and the header arrows; once per process, after the settings are loaded.
bool LoadListIcons(AppContext& app);

}  // namespace qm
