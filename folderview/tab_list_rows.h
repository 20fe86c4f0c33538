#pragma once
// Inside the tab lists: the handlers behind OnTabListNotify and the helpers the list files share.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "folderview/tab_list.h"

namespace qm {

// Window style of a list: the view's mode style, always virtual, hidden until placed.
uint32_t ListWindowStyle(uint32_t view_style, bool visible);
// The wallpaper of colour set `set` (W-Paper1 or W-Paper2) behind the view's rows, or none.
void SetListWallpaper(AppContext& app, TabView& view, int set);

// The type column text of a row's entry.
std::string TypeTextOf(AppContext& app, std::string_view name, uint32_t attributes);

void OnListDisplayInfo(AppContext& app, TabView& view, NMLVDISPINFOA* info);
// The same for a UTF-16 list: the texts are produced as for the ANSI list and then converted.
void OnListDisplayInfoW(AppContext& app, TabView& view, NMLVDISPINFOW* info);
// The row's tooltip (type and size of files) after the text the control already has.
void OnListInfoTip(AppContext& app, TabView& view, NMLVGETINFOTIPA* tip);
void OnListInfoTipW(AppContext& app, TabView& view, NMLVGETINFOTIPW* tip);
// A click on a row's check box, and the space key on the focused row, tick or untick it.
void OnListClick(AppContext& app, TabView& view, const NMITEMACTIVATE* click);
void OnListKeyDown(AppContext& app, TabView& view, const NMLVKEYDOWN* key);
LRESULT OnListCustomDraw(AppContext& app, TabView& view, NMLVCUSTOMDRAW* draw);
void OnListSelectionChanged(AppContext& app, TabView& view);
// Type-ahead in a virtual list: the first row after the start whose shown name begins with the
// text (ignoring case), wrapping; -1 when none.
LRESULT OnListFindItem(TabView& view, NMLVFINDITEMA* find);
LRESULT OnListFindItemW(TabView& view, NMLVFINDITEMW* find);

// Produces the row's icon: with per-file icons allowed the shell is asked for the file itself
// where its type calls for that, otherwise such rows get the placeholder. Sets iconIndex and
// shellFlags; returns whether the row still waits for its own icon.
bool ChooseIcon(AppContext& app, TabView& view, FileItem& item, bool per_file);

// Sorts a store's rows by the order (type texts through `type_of`, only read when sorting by
// type). Used on the listing worker and on the user-interface thread alike. Returns the old row
// of each new row (empty when nothing moved).
std::vector<uint32_t> SortStoreRows(ItemStore& store, const SortOrder& order, const SortOptions& options,
                   const std::function<std::string(const FileItem&)>& type_of);
// The program's sort options from the option words.
SortOptions ListSortOptions(const AppContext& app);
// After the rows were reordered: groups, header arrow, repaint.
void FinishSort(AppContext& app, TabView& view);

// The rows the control has selected, in row order.
std::vector<int> SelectedRows(HWND list);
// The control keeps its selection by row number, so when rows go the selection is carried by
// the names it was on: the names of the selected rows, and the rows of those names selected again
// (the others deselected).
std::vector<std::string> SelectedNames(const TabView& view);
void Reselect(TabView& view, const std::vector<std::string>& names);
// The view of the current tab (of the active pane); none without tabs.
TabView* CurrentView(AppContext& app);
// The default view: ListStyle read over the built-in defaults.
ViewStyle DefaultView(const AppContext& app);
// Sets the header image of a column: the arrow of the direction, or none for kSortNone.
void SetHeaderArrow(AppContext& app, TabView& view, int column, uint32_t direction);

}  // namespace qm
