// The list commands (view modes, sorting, refresh, selection) and the status bar of the lists.
#include <memory>
#include <span>

#include "core/app_context.h"
#include "folderview/listing_texts.h"
#include "folderview/portable/listing_columns.h"
#include "folderview/portable/listing_rules.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/status_texts.h"
#include "folderview/status_bar.h"
#include "folderview/status_bar_drive.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list_rows.h"
#include "tabs/portable/tab_set.h"
#include "tabs/tab_worker.h"

namespace qm {
namespace {

// Ids handled by the switch in HandleListCommand, after the view mode and sort commands have been
// ruled out.
enum ListCommand : unsigned {
  kCmdSelectAll = 32781,
  kCmdInvertSelection = 32782,
  kCmdRefresh = 32783,
  kCmdDeselect = 40224,
  kCmdSelectAndNext = 40255,
};

// Only the bits in `mask` change, so state 0 clears them and the others stay. Row -1 addresses all
// rows in one message.
void SetRowState(HWND list, int row, UINT state, UINT mask) {
  LVITEMA item = {};
  item.stateMask = mask;
  item.state = state;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// Applies a selection command to every row: the rows' ticks directly, the control's selection
// with as few messages as it takes (all rows at once, then the exceptions). The selection is
// recounted once at the end instead of once per changed row.
void ApplyToRows(AppContext& app, TabView& view, SelectionCommand command) {
  const size_t count = view.items.count();
  std::vector<uint8_t> selected(count);
  // Copied before any message goes out, so the choices below rest on the old selection. The range
  // test keeps a row number beyond the store from writing outside the vector.
  for (int row : SelectedRows(view.list))
    if (row >= 0 && static_cast<size_t>(row) < count) selected[row] = 1;
  std::vector<int> chosen, unchosen;
  bool ticks_changed = false;
  for (size_t row = 0; row < count; ++row) {
    FileItem& item = view.items.ItemAt(row);
    const RowChoice now{selected[row] != 0, (item.marks & kItemTicked) != 0};
    const RowChoice next = ApplySelectionCommand(command, now, view.checkboxes);
    if (next.ticked != now.ticked) {
      // A flip is enough here, because this runs only when the new tick differs from the old one.
      item.marks ^= kItemTicked;
      ticks_changed = true;
    }
    (next.selected ? chosen : unchosen).push_back(static_cast<int>(row));
  }
  // Set while the messages go out, since they can make the control send LVN_ITEMCHANGED or
  // LVN_ODSTATECHANGED back to OnTabListNotify before SendMessageA returns.
  view.collecting = true;
  // Clearing a selection also takes away drop highlighting.
  const UINT clear_mask = LVIS_SELECTED | (command == SelectionCommand::kClear ? LVIS_DROPHILITED : 0);
  // The larger group is set with one message and the smaller one row by row. With 1000 rows of
  // which 998 are chosen, that is 1 message plus 2 exceptions; with 3 chosen, it is 1 plus 3. A
  // tie, including an empty list, takes the first branch.
  if (chosen.size() >= unchosen.size()) {
    SetRowState(view.list, -1, LVIS_SELECTED, LVIS_SELECTED);
    for (int row : unchosen) SetRowState(view.list, row, 0, LVIS_SELECTED);
  } else {
    SetRowState(view.list, -1, 0, clear_mask);
    for (int row : chosen) SetRowState(view.list, row, LVIS_SELECTED, LVIS_SELECTED);
  }
  view.collecting = false;
  // The control does not hold the ticks, so it cannot know that their boxes need drawing again.
  if (ticks_changed) InvalidateRect(view.list, nullptr, FALSE);
  CollectViewSelection(view);
  RefreshStatusBar(app, view);
}

// Asks the control first, which costs one message. Ticks live only in the rows' marks, so with
// check boxes the rows are searched up to the first ticked one.
bool HasChosenRows(const TabView& view) {
  if (SendMessageA(view.list, LVM_GETSELECTEDCOUNT, 0, 0) > 0) return true;
  if (!view.checkboxes) return false;
  for (size_t row = 0; row < view.items.count(); ++row)
    if (view.items.ItemAt(row).marks & kItemTicked) return true;
  return false;
}

// Adds the focused row to the selection without clearing what is already selected, then moves the
// focus down one row. Without a focused row nothing happens.
void SelectAndNext(AppContext& app, TabView& view) {
  const int focused = static_cast<int>(SendMessageA(view.list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED));
  if (focused < 0) return;
  SetRowState(view.list, focused, LVIS_SELECTED, LVIS_SELECTED);
  const int next = focused + 1;
  // On the last row the focus stays put: with 5 rows and row 4 focused, next is 5 and this test
  // fails, but row 4 is still selected and counted.
  if (next < static_cast<int>(view.items.count())) {
    SetRowState(view.list, next, LVIS_FOCUSED, LVIS_FOCUSED);
    // The mark is where a later Shift selection starts, so it has to move along with the focus.
    SendMessageA(view.list, LVM_SETSELECTIONMARK, 0, next);
    SendMessageA(view.list, LVM_ENSUREVISIBLE, next, FALSE);
  }
  CollectViewSelection(view);
  RefreshStatusBar(app, view);
}

// From the list itself the command clears its own selection; from anywhere else (a menu of the
// other pane, a button) it clears the selections of the other tabs.
void DeselectCommand(AppContext& app, bool from_list) {
  TabView* current = CurrentView(app);
  if (from_list) {
    if (current) ApplyToRows(app, *current, SelectionCommand::kClear);
    return;
  }
  // Without a current view nothing is skipped, so the command reaches all tabs. Tabs with no
  // chosen rows are passed over to spare them the messages and the recount.
  for (auto& view : app.tab_views.views) {
    if (view.get() == current) continue;
    if (HasChosenRows(*view)) ApplyToRows(app, *view, SelectionCommand::kClear);
  }
}

// An empty root stays empty instead of becoming a lone backslash; RefreshStatusBar relies on that
// to leave the drive parts alone.
std::string RootWithBackslash(const std::string& folder) {
  std::string root = RootOf(SystemCodePage(), folder);
  if (!root.empty() && root.back() != '\\') root += '\\';
  return root;
}

// Redraws the rows whose cut look changed.
void RedrawRows(const TabView& view, const std::vector<int>& rows) {
  for (int row : rows) SendMessageA(view.list, LVM_REDRAWITEMS, row, row);
}

}  // namespace

void MarkSelectionCut(AppContext& app) {
  // Must come first: it finds the earlier marks through cut_folder, which is overwritten below.
  ClearCutMarks(app);
  TabView* view = CurrentView(app);
  if (!view) return;
  // The marks follow the summary's entries, so the summary is brought up to date before they are
  // read.
  CollectViewSelection(*view);
  std::vector<int> rows;
  for (const SelectionEntry& entry : view->selection.entries) {
    if (entry.row < 0 || static_cast<size_t>(entry.row) >= view->items.count()) continue;
    view->items.ItemAt(static_cast<size_t>(entry.row)).marks |= kItemCut;
    rows.push_back(entry.row);
  }
  // With nothing marked, cut_folder stays empty as ClearCutMarks left it, and the next clearing
  // returns at once.
  if (rows.empty()) return;
  app.tab_views.cut_folder = view->items.folder();
  RedrawRows(*view, rows);
}

void ClearCutMarks(AppContext& app) {
  TabViews& views = app.tab_views;
  if (views.cut_folder.empty()) return;
  const CodePage& cp = SystemCodePage();
  std::string cut = views.cut_folder;
  // Both paths are lowered in copies, so that "C:\Docs" and "c:\docs" count as the same folder
  // while the stored spelling stays as it is.
  cp.lower(cut.data(), cut.size());
  for (auto& view : views.views) {
    std::string folder = view->items.folder();
    cp.lower(folder.data(), folder.size());
    if (folder != cut) continue;
    std::vector<int> rows;
    for (size_t row = 0; row < view->items.count(); ++row) {
      // The cut is a mark of its own, so rows that are ghosted anyway (hidden and system files)
      // stay so, and producing a row's icon again cannot take the mark away.
      FileItem& item = view->items.ItemAt(row);
      // Rows without the mark are left out of the list, so only those whose look really changes
      // are redrawn.
      if (!(item.marks & kItemCut)) continue;
      item.marks &= ~kItemCut;
      rows.push_back(static_cast<int>(row));
    }
    RedrawRows(*view, rows);
  }
  views.cut_folder.clear();
}

void RefreshCommand(AppContext& app, TabView& view) {
  Tab* tab = TabOf(app, view);
  // Rows of an archive are simply listed again; the marking and the sort below are for ordinary
  // folders.
  if (tab && tab->archive_kind) {
    StartWorker(app, view, kWorkerList);
    return;
  }
  for (size_t i = 0; i < view.items.count(); ++i) {
    FileItem& item = view.items.ItemAt(i);
    // Added to the bits already set, so other texts still waiting to be produced are not
    // forgotten. Shortcut rows get their name text produced again as well.
    item.dirty |= kDirtyIconAgain;
    if (item.shellFlags & kShellShortcut) item.dirty |= kDirtyName;
  }
  StartWorker(app, view, kWorkerRefreshSelect);
  SortItems(app, view);
}

// A command that is recognised returns true even when there is no current view to act on; false
// means only that the id is not a list command.
bool HandleListCommand(AppContext& app, unsigned command, bool from_list) {
  // Zero stands for "not a view mode command", so a nonzero style settles it.
  if (const uint32_t style = ViewStyleOfCommand(static_cast<int>(command))) {
    SetViewMode(app, style);
    return true;
  }
  TabView* view = CurrentView(app);
  const int column = SortColumnOfCommand(static_cast<int>(command));
  // Column 0 is a valid answer, so only a negative value means that this is no sort command.
  if (column >= 0) {
    if (view) ClickColumn(app, *view, column);
    return true;
  }
  switch (command) {
    case kCmdRefresh:
      if (view) RefreshCommand(app, *view);
      return true;
    case kCmdSelectAll:
      if (view) ApplyToRows(app, *view, SelectionCommand::kSelectAll);
      return true;
    case kCmdInvertSelection:
      if (view) ApplyToRows(app, *view, SelectionCommand::kInvert);
      return true;
    case kCmdDeselect:
      DeselectCommand(app, from_list);
      return true;
    case kCmdSelectAndNext:
      if (view) SelectAndNext(app, *view);
      return true;
    default:
      return false;
  }
}

void ApplyHideOptionsToLists(AppContext& app, uint32_t old_word, uint32_t new_word, bool flag3) {
  TabViews& views = app.tab_views;
  std::vector<ItemStore*> stores;
  std::vector<std::vector<std::string>> selected;
  // Both vectors follow the order of views.views, and the loop further down pairs them by index.
  // The selection is kept as names because row numbers shift once rows are removed.
  for (auto& view : views.views) {
    stores.push_back(&view->items);
    selected.push_back(SelectedNames(*view));
  }
  // A plain array, since std::vector<bool> packs its bits and cannot back a span of bool. The
  // trailing parentheses start all entries at false.
  std::unique_ptr<bool[]> lost(new bool[stores.size()]());
  const std::span<bool> lost_rows(lost.get(), stores.size());
  const HideChange change = ApplyHideOptions(old_word, new_word,
                                             flag3 ? HideWord::kFlag3 : HideWord::kFlag, stores,
                                             lost_rows);
  for (size_t i = 0; i < views.views.size(); ++i) {
    TabView& view = *views.views[i];
    if (lost[i]) {
      Reselect(view, selected[i]);
      // The control is virtual and knows only the row count, so it must be told the new one.
      // LVSICF_NOSCROLL keeps the scroll position.
      SendMessageA(view.list, LVM_SETITEMCOUNT, view.items.count(), LVSICF_NOSCROLL);
      InvalidateRect(view.list, nullptr, TRUE);
      CollectViewSelection(view);
      RefreshStatusBar(app, view);
    }
    // Outside the test above, because newly allowed entries may belong to a list that lost no
    // rows.
    if (change.read_again) StartWorker(app, view, kWorkerRefresh);
  }
}

void RenameShortcutRows(AppContext& app) {
  for (auto& view : app.tab_views.views) {
    // The overload called below takes a span of stores, so this pointer serves as a span of length
    // one.
    ItemStore* store = &view->items;
    RenameShortcutRows(std::span<ItemStore* const>(&store, 1));
    // The names are produced when the control draws the rows; rows whose icon has not been
    // produced yet do not know they are shortcuts, so the shown rows are all drawn again.
    if (view->list) InvalidateRect(view->list, nullptr, FALSE);
  }
}

void RefreshStatusBar(AppContext& app, TabView& view) {
  StatusBar* bar = app.tab_views.hooks.status_bar ? app.tab_views.hooks.status_bar() : nullptr;
  // Views other than the current one are turned away here, so ApplyToRows and
  // ApplyHideOptionsToLists can call this for any tab without overwriting the current tab's texts.
  if (!bar || !bar->hwnd() || CurrentView(app) != &view) return;
  const SettingsValues& s = app.settings;
  StatusView status;
  status.words = OptionWords{s.flag2, s.flag3, s.flag4, s.flag5, s.flag6};
  status.details_view = view.view.style == kStyleDetails;
  status.extensions_as_types = (s.flag5 & kFlag5ExtensionAsType) != 0;

  SelectionCounts counts;
  counts.items = static_cast<int>(view.items.count());
  counts.total_size = view.items.total_size();
  // Read from the stored summary and not from the control, so CollectViewSelection has to run
  // first after a selection change.
  counts.selected = view.selection.count;
  counts.selected_size = view.selection.size;

  SingleItem single;
  // Stays null unless exactly one row is chosen and that row still exists in the store.
  const SingleItem* one = nullptr;
  if (view.selection.count == 1 && !view.selection.entries.empty()) {
    const int row = view.selection.entries.front().row;
    if (row >= 0 && static_cast<size_t>(row) < view.items.count()) {
      const FileItem& item = view.items.ItemAt(static_cast<size_t>(row));
      ColumnContext context = ListColumnContext(s, !view.items.inner_path().empty());
      char text[kMaxCellText + 1];
      // The texts are produced without marking the row: the list still draws it as usual.
      FileItem& stored = view.items.ItemAt(static_cast<size_t>(row));
      const uint32_t dirty = stored.dirty;
      ColumnText(view.items, static_cast<size_t>(row), kColumnDate, context, text, sizeof text);
      single.date_text = text;
      ColumnText(view.items, static_cast<size_t>(row), kColumnAttributes, context, text,
                 sizeof text);
      single.attribute_text = text;
      // Put back only after both ColumnText calls, so neither of them leaves a change in the row's
      // pending bits.
      stored.dirty = dirty;
      single.is_folder = (item.attributes & kAttrDirectory) != 0;
      single.type_column = TypeTextOf(app, view.items.Name(item), item.attributes);
      single.folder_type_name = app.tab_views.icons.folder_type_name;
      one = &single;
    }
  }
  const SelectionPartTexts texts = SelectionTexts(counts, one, status, ProgramTextOf);
  bar->SetPartText(kPartCount, texts.count);
  bar->SetPartText(kPartSize, texts.size);
  const std::string root = RootWithBackslash(view.items.folder());
  // Without a root the drive and free space parts keep what they showed before.
  if (!root.empty()) {
    ShowCurrentDrive(app, *bar, root);
    bar->UpdateFreeSpacePart(root, status.words);
  }
}

}  // namespace qm
