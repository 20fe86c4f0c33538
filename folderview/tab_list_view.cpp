// Sorting, header arrows, view modes and columns of the tab lists.
#include "core/app_context.h"
#include "core/instances.h"
#include "core/messages.h"
#include "folderview/file_info.h"
#include "folderview/listing_texts.h"
#include "folderview/portable/view_groups.h"
#include "folderview/sort_keys_win32.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list_rows.h"
#include "settings/settings_store.h"
#include "tabs/portable/tab_set.h"

namespace qm {
namespace {

// Leaves type_text empty: the type text needs the application's settings, so callers fill it in
// themselves when sorting by type.
SortRecord RecordOf(const ItemStore& store, const FileItem& item) {
  SortRecord record;
  record.name = store.Name(item);
  record.wide_name = store.WideName(item);
  record.size = item.size;
  record.modified = item.modified;
  record.attributes = item.attributes;
  return record;
}

// Keeps the tab record's copy of the direction (the low two bits) in step with the view.
void MirrorDirection(AppContext& app, TabView& view) {
  if (Tab* tab = TabOf(app, view))
    tab->flags = (tab->flags & ~kSortDirectionMask) | (view.view.flags & kSortDirectionMask);
}

// Swaps only the LVS_TYPEMASK bits, so the list's other window styles survive. Extended styles and
// columns are left to the callers, which follow with ApplyExtendedStyle and ApplyColumns.
void SetListMode(TabView& view, uint32_t style) {
  view.view.style = style;
  // Read before drawing goes off: WM_SETREDRAW with FALSE can clear WS_VISIBLE, and a shown list
  // would then be taken for a hidden one.
  const LONG_PTR now = GetWindowLongPtrA(view.list, GWL_STYLE);
  // Entering an icon view, the control places every row anew, and while it may draw it also
  // measures each row's label and invalidates the row: tens of thousands of measurements for
  // one command. With drawing off it only places them; the list is drawn once afterwards.
  const bool shown = (now & WS_VISIBLE) != 0;
  SendMessageA(view.list, WM_SETREDRAW, FALSE, 0);
  SetWindowLongPtrA(view.list, GWL_STYLE, (now & ~LVS_TYPEMASK) | (style & LVS_TYPEMASK));
  // Placed now, the rows are where turning drawing on would place them again, so none of
  // them is invalidated one by one then.
  SendMessageA(view.list, LVM_ARRANGE, LVA_DEFAULT, 0);
  SendMessageA(view.list, WM_SETREDRAW, TRUE, 0);
  // Turning drawing on again may mark a hidden list as visible.
  if (!shown && (GetWindowLongPtrA(view.list, GWL_STYLE) & WS_VISIBLE))
    ShowWindow(view.list, SW_HIDE);
  InvalidateRect(view.list, nullptr, TRUE);
}

void ApplyExtendedStyle(const AppContext& app, TabView& view) {
  const SettingsValues& s = app.settings;
  // Check boxes are set when a list is made or its options change, not on a mode change.
  const LRESULT now = SendMessageA(view.list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
  const uint32_t wanted = ListExtendedStyle(view.view.style, s.flag3, s.flag4, s.flag6);
  // Check boxes are missing from this mask on purpose; RenewListStyles has the mask that includes
  // them.
  const uint32_t mask = kExGridLines | kExFullRowSelect | kExInfoTip | kExHeaderDragDrop;
  SendMessageA(view.list, LVM_SETEXTENDEDLISTVIEWSTYLE, mask, (now & ~mask) | (wanted & mask));
}

}  // namespace

// Null while there is no tab set or no current tab, so callers must test the result.
TabView* CurrentView(AppContext& app) {
  TabSet* tabs = app.tab_views.tabs;
  if (!tabs || !tabs->current()) return nullptr;
  return app.tab_views.Find(tabs->current()->id);
}

// Returns a decoded copy. A change to it takes effect only once it is encoded back into
// settings.list_style, as TakeDefaultViewMode does.
ViewStyle DefaultView(const AppContext& app) {
  ViewStyle view;
  DecodeViewStyle(app.settings.list_style, view);
  return view;
}

SortOptions ListSortOptions(const AppContext& app) {
  SortOptions options = SortOptionsFromFlags(app.settings.flag, app.settings.flag6);
  options.full_width_digits = GetOEMCP() == 932;
  options.is_lead_byte = SystemCodePage().is_lead_byte;
  options.wide_names = ListsUseUnicode(app);
  return options;
}

// Reorders the store in place and returns the permutation used, so that the caller can carry row
// numbers over. With fewer than two rows nothing moves and the result is empty, which
// CarrySelection takes as "no change".
std::vector<uint32_t> SortStoreRows(ItemStore& store, const SortOrder& order,
                                    const SortOptions& options,
                                    const std::function<std::string(const FileItem&)>& type_of) {
  const uint32_t count = static_cast<uint32_t>(store.count());
  if (count < 2) return {};
  // Rows read without the UTF-16 search (archive contents, a system without it) have no UTF-16
  // names to sort by; every row has a name, so the first one tells.
  SortOptions by = options;
  if (by.wide_names && store.WideName(store.ItemAt(0)).empty()) by.wide_names = false;
  std::vector<std::string> types;
  // Type texts are made once per row, and only for a sort by type. They are indexed by the old row
  // numbers, which stay valid until ApplyOrder below.
  if (order.column == kSortByType && type_of) {
    types.reserve(count);
    for (uint32_t i = 0; i < count; ++i) types.push_back(type_of(store.ItemAt(i)));
  }
  // The callback reads the store by row number, so the store must keep its order until the whole
  // permutation is known.
  const std::vector<uint32_t> permutation = SortItems(
      count,
      [&](uint32_t row) {
        SortRecord record = RecordOf(store, store.ItemAt(row));
        if (!types.empty()) record.type_text = types[row];
        return record;
      },
      order, by, SystemCollation());
  store.ApplyOrder(permutation);
  return permutation;
}

// Touches one column only. When the sort column changes, the caller must first clear the old
// column with kSortNone, or two arrows would show.
void SetHeaderArrow(AppContext& app, TabView& view, int column, uint32_t direction) {
  HWND header = reinterpret_cast<HWND>(SendMessageA(view.list, LVM_GETHEADER, 0, 0));
  if (!header || column < 0 || column >= kColumnCount) return;
  const IconSet& icons = app.tab_views.icons;
  SendMessageA(header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(icons.small));
  HDITEMA item = {};
  item.mask = HDI_FORMAT | HDI_IMAGE;
  // Every direction other than none and descending gets the up arrow; -1 means no image.
  const int arrow = direction == kSortNone        ? -1
                    : direction == kSortDescending ? icons.sort_down
                                                   : icons.sort_up;
  // HDI_FORMAT replaces the column's whole format, so alignment and HDF_STRING have to be given
  // again each time. Leaving HDF_IMAGE out is what takes an arrow away.
  item.fmt = (column == 1 ? HDF_RIGHT : HDF_LEFT) | HDF_STRING;
  if (arrow >= 0) {
    item.fmt |= HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
    item.iImage = arrow;
  }
  SendMessageA(header, HDM_SETITEMA, column, reinterpret_cast<LPARAM>(&item));
}

// Runs after the rows are in their final order, because the groups for alternating rows follow
// from the sequence of rows. It then draws the arrow for the current sort column and repaints the
// list.
void FinishSort(AppContext& app, TabView& view) {
  const SettingsValues& s = app.settings;
  if (s.flag6 & kFlag6AlternatingRows) {
    std::vector<std::string> types;
    // Gathered afresh instead of reusing the texts from the sort, since those were indexed by the
    // rows' old positions.
    if (view.view.sort_column == kSortByType) {
      types.reserve(view.items.count());
      for (size_t i = 0; i < view.items.count(); ++i) {
        const FileItem& item = view.items.ItemAt(i);
        types.push_back(TypeTextOf(app, view.items.Name(item), item.attributes));
      }
    }
    const std::vector<int32_t> groups = AssignGroups(
        static_cast<uint32_t>(view.items.count()),
        [&](uint32_t row) {
          SortRecord record = RecordOf(view.items, view.items.ItemAt(row));
          if (!types.empty()) record.type_text = types[row];
          return record;
        },
        view.view.sort_column, s.flag6, SystemCodePage(), LocalTimeOfFileTime);
    for (size_t i = 0; i < groups.size(); ++i) view.items.ItemAt(i).groupIndex = groups[i];
  }
  SetHeaderArrow(app, view, view.view.sort_column, EffectiveDirection(view.view.flags));
  if (view.list) InvalidateRect(view.list, nullptr, TRUE);
}

namespace {

// The list control keeps its selection and focus by row number; after the rows were reordered
// they are put back on the same items, so a sort never moves the selection to other files.
void CarrySelection(TabView& view, const std::vector<uint32_t>& order,
                    const std::vector<int>& selected, int focused) {
  // An empty order means that no row moved, so the control's row numbers are still right.
  if (!view.list || order.empty() || (selected.empty() && focused < 0)) return;
  const std::vector<int> rows = RowsAfterOrder(order, selected);
  // The focused row goes through the same mapping as the selection, as a list of one.
  const int focus_old[1] = {focused};
  const std::vector<int> focus = RowsAfterOrder(order, focus_old);
  LVITEMA state = {};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Item -1 addresses every row: selection and focus are cleared everywhere first, or the old row
  // numbers would stay selected beside the new ones.
  SendMessageA(view.list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  state.stateMask = state.state = LVIS_SELECTED;
  for (int row : rows) SendMessageA(view.list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  if (!focus.empty()) {
    // The mask now holds the focus alone, so a focused row that was not selected stays unselected.
    state.stateMask = state.state = LVIS_FOCUSED;
    SendMessageA(view.list, LVM_SETITEMSTATE, focus[0], reinterpret_cast<LPARAM>(&state));
    // The selection mark is where a Shift selection starts; it moves with the focused item.
    SendMessageA(view.list, LVM_SETSELECTIONMARK, 0, focus[0]);
  }
  CollectViewSelection(view);
}

}  // namespace

// Sorts one tab by the column and direction its view holds. Selection and focus are read first,
// then the store is reordered, then both are put back on the same items, and FinishSort updates
// groups and arrow last.
void SortItems(AppContext& app, TabView& view) {
  HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
  // The effective direction is stored back before mirroring, so the view, the tab record and the
  // sort itself all use the same one.
  view.view.flags = (view.view.flags & ~kSortDirectionMask) | EffectiveDirection(view.view.flags);
  MirrorDirection(app, view);
  const SortOrder order{view.view.sort_column, EffectiveDirection(view.view.flags)};
  // Must be read before the sort: the control knows only row numbers, and these mean other items
  // once the store is reordered. Without a list, the empty selection and focus -1 make
  // CarrySelection return at once.
  const std::vector<int> selected = view.list ? SelectedRows(view.list) : std::vector<int>();
  const int focused = view.list ? static_cast<int>(SendMessageA(view.list, LVM_GETNEXTITEM,
                                                                static_cast<WPARAM>(-1), LVNI_FOCUSED))
                                : -1;
  const std::vector<uint32_t> moved =
      SortStoreRows(view.items, order, ListSortOptions(app), [&](const FileItem& item) {
        return TypeTextOf(app, view.items.Name(item), item.attributes);
      });
  CarrySelection(view, moved, selected, focused);
  FinishSort(app, view);
  SetCursor(previous);
}

// With set false, each tab is sorted again by its own column and direction, and the two arguments
// are ignored. With set true, a column out of range becomes column 0.
void SortAllTabs(AppContext& app, int column, uint32_t direction, bool set) {
  for (auto& view : app.tab_views.views) {
    // Cleared while sort_column still names the old column; SortItems draws the arrow on the new
    // one.
    SetHeaderArrow(app, *view, view->view.sort_column, kSortNone);
    if (set) {
      view->view.sort_column = (column >= 0 && column < kColumnCount) ? column : 0;
      view->view.flags = (view->view.flags & ~kSortDirectionMask) | (direction & kSortDirectionMask);
    }
    SortItems(app, *view);
  }
}

// The five-argument-free decision lies in the overload taking a SortOrder; this one gathers its
// inputs and carries out the answer.
void ClickColumn(AppContext& app, TabView& view, int column) {
  TabSet* tabs = app.tab_views.tabs;
  const bool split_two = (app.settings.flag & kFlagSplit) && tabs && tabs->count() > 1;
  const TabView* current = CurrentView(app);
  // False when there is no current view, so such a click counts as one on the active pane.
  const bool over_inactive = current && current != &view;
  const SortOrder now{view.view.sort_column, view.view.flags & kSortDirectionMask};
  const qm::ColumnClick click = qm::ClickColumn(now, column, split_two, over_inactive);
  // A click that switches panes leaves the sort order as it was.
  if (click.switch_pane) {
    if (app.tab_views.hooks.switch_pane) app.tab_views.hooks.switch_pane();
    return;
  }
  if (click.remove_old_arrow) SetHeaderArrow(app, view, now.column, kSortNone);
  view.view.sort_column = click.order.column;
  // The direction is added without a mask, so it must lie within kSortDirectionMask or it would
  // disturb other flags.
  view.view.flags = (view.view.flags & ~kSortDirectionMask) | click.order.direction;
  SortItems(app, view);
}

// Widths and order are checked in every mode, but reach the control only in details view. The
// other modes keep them in the view until details view is entered.
void ApplyColumns(AppContext& app, TabView& view) {
  SanitiseColumns(view.view.widths, view.view.order, DefaultView(app));
  if (view.view.style != kStyleDetails || !view.list) return;
  for (int c = 0; c < kColumnCount; ++c)
    SendMessageA(view.list, LVM_SETCOLUMNWIDTH, c, view.view.widths[c]);
  // Comes after the stored widths are set, and replaces them in both the control and the view.
  if (app.settings.flag4 & kFlag4AutoColumnWidth) AutoSizeColumns(view);
  int order[kColumnCount];
  for (int c = 0; c < kColumnCount; ++c) order[c] = view.view.order[c];
  SendMessageA(view.list, LVM_SETCOLUMNORDERARRAY, kColumnCount, reinterpret_cast<LPARAM>(order));
}

// The reverse of ApplyColumns: takes the control's columns into the view. Replacements for invalid
// values come from a plain ViewStyle, not from the saved settings.
void ReadColumns(TabView& view) {
  if (!view.list) return;
  const ViewStyle defaults;
  for (int c = 0; c < kColumnCount; ++c) {
    const int32_t width = static_cast<int32_t>(SendMessageA(view.list, LVM_GETCOLUMNWIDTH, c, 0));
    view.view.widths[c] = ValidColumnWidth(c, width) ? width : defaults.widths[c];
  }
  int order[kColumnCount];
  // If the control gives no order, the view keeps the one it has.
  if (SendMessageA(view.list, LVM_GETCOLUMNORDERARRAY, kColumnCount,
                   reinterpret_cast<LPARAM>(order))) {
    for (int c = 0; c < kColumnCount; ++c)
      view.view.order[c] = ValidColumnOrderEntry(order[c]) ? order[c] : defaults.order[c];
  }
}

void AutoSizeColumns(TabView& view) {
  if (view.view.style != kStyleDetails || !view.list || view.items.count() == 0) return;
  for (int c = 0; c < kColumnCount; ++c) {
    // A width of 0 keeps a column closed, so it is not sized; column 0 is sized whatever its
    // width. Widths of 0, 80 and 0 for the first three columns would size the first two and leave
    // the third at 0.
    if (c == 0 || view.view.widths[c] > 0) {
      SendMessageA(view.list, LVM_SETCOLUMNWIDTH, c, LVSCW_AUTOSIZE_USEHEADER);
      // The control chose the width, so it is read back to keep the view in step.
      view.view.widths[c] = static_cast<int32_t>(SendMessageA(view.list, LVM_GETCOLUMNWIDTH, c, 0));
    }
  }
  view.columns_sized = true;
}

// Does nothing with automatic widths on, where ApplyColumns would replace the default widths at
// once.
void ResetColumns(AppContext& app, TabView& view) {
  if (view.view.style != kStyleDetails || (app.settings.flag4 & kFlag4AutoColumnWidth)) return;
  const ViewStyle defaults = DefaultView(app);
  for (int c = 0; c < kColumnCount; ++c) {
    view.view.widths[c] = defaults.widths[c];
    view.view.order[c] = defaults.order[c];
  }
  ApplyColumns(app, view);
}

// Makes the mode the default and gives it to every tab, whose own widths and order are replaced by
// the default ones. Saving and telling other instances is left to SetViewMode.
void TakeDefaultViewMode(AppContext& app, uint32_t style) {
  if (!IsViewModeStyle(style)) return;
  ViewStyle defaults = DefaultView(app);
  defaults.style = style;
  app.settings.list_style = EncodeViewStyle(defaults);
  for (auto& view : app.tab_views.views) {
    SetListMode(*view, style);
    ApplyExtendedStyle(app, *view);
    for (int c = 0; c < kColumnCount; ++c) {
      view->view.widths[c] = defaults.widths[c];
      view->view.order[c] = defaults.order[c];
    }
    ApplyColumns(app, *view);
  }
}

// With styles kept per folder, only the current tab changes: the default stays, and nothing is
// saved or sent. Otherwise the mode becomes the default for all tabs, is saved, and is then passed
// to the other instances.
void SetViewMode(AppContext& app, uint32_t style) {
  if (!IsViewModeStyle(style)) return;
  if (app.settings.flag & kFlagStylesPerFolder) {
    TabView* view = CurrentView(app);
    if (!view) return;
    SetListMode(*view, style);
    ApplyExtendedStyle(app, *view);
    ApplyColumns(app, *view);
    return;
  }
  // Held until the function returns, so it spans the change, the save and the broadcast.
  const SettingsChangeTurn turn(app);
  TakeDefaultViewMode(app, style);
  SaveListStyle(app);
  ForEachInstance(app, app.main_window, UM_SET_VIEW_MODE, 0, static_cast<LPARAM>(style),
                  kModeBroadcast);
}

// Unlike TakeDefaultViewMode, this leaves the default style alone and each tab keeps its own
// widths and order.
void ApplyListStyleToAll(AppContext& app, uint32_t style) {
  if (!IsViewModeStyle(style)) return;
  for (auto& view : app.tab_views.views) {
    SetListMode(*view, style);
    ApplyExtendedStyle(app, *view);
    ApplyColumns(app, *view);
  }
}

// The text is first decoded into a copy of the defaults, so a text that is refused changes neither
// the settings nor a tab. The default view mode is kept.
bool ApplyColumnLayoutToAll(AppContext& app, const std::string& text) {
  ViewStyle defaults = DefaultView(app);
  if (!DecodeColumnLayout(text, defaults.widths, defaults.order)) return false;
  app.settings.list_style = EncodeViewStyle(defaults);
  for (auto& view : app.tab_views.views) {
    // Each tab keeps what the text leaves invalid.
    DecodeColumnLayout(text, view->view.widths, view->view.order);
    ApplyColumns(app, *view);
  }
  return true;
}

void RenewListStyles(AppContext& app) {
  const SettingsValues& s = app.settings;
  for (auto& view : app.tab_views.views) {
    if (!view->list) continue;
    // The options changed, so the check boxes follow them too.
    const uint32_t wanted = ListExtendedStyle(view->view.style, s.flag3, s.flag4, s.flag6);
    const uint32_t mask =
        kExGridLines | kExFullRowSelect | kExInfoTip | kExHeaderDragDrop | kExCheckBoxes;
    // Bits outside the mask stay as the control has them, so the current style need not be read
    // first.
    SendMessageA(view->list, LVM_SETEXTENDEDLISTVIEWSTYLE, mask, wanted & mask);
    const bool boxes = (wanted & kExCheckBoxes) != 0;
    if (boxes != view->checkboxes) {
      // The rows answer the control's state images, so they must know about the boxes too.
      // Ticks go with the boxes: boxes switched on again start empty, as the control's own do.
      view->checkboxes = boxes;
      if (!boxes)
        for (size_t row = 0; row < view->items.count(); ++row)
          view->items.ItemAt(row).marks &= ~kItemTicked;
      // The selection is collected again before the status bar is refreshed, so the bar is not
      // drawn from the state before the change.
      CollectViewSelection(*view);
      RefreshStatusBar(app, *view);
    }
    InvalidateRect(view->list, nullptr, TRUE);
  }
}

}  // namespace qm
