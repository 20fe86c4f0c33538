// What the list control asks of a row while it draws it: texts, icon, overlay state, colours.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "core/app_context.h"
#include "core/file_queries.h"
#include "core/messages.h"
#include "core/viewer.h"
#include "folderview/folder_icons.h"
#include "folderview/list_text.h"
#include "folderview/listing_texts.h"
#include "folderview/portable/listing_columns.h"
#include "folderview/portable/item_colours.h"
#include "folderview/portable/listing_rules.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/status_texts.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list_rows.h"
#include "tabs/tab_worker.h"

namespace qm {
namespace {

// Answers what a virtual list control asks about rows it doesn't store: cell texts, icons, overlay
// and tick state, tips, colours and type-ahead, all read from the view's item store by row number.
// A row whose icon is marked dirty gets one chosen while it is drawn; files needing their own icon
// may first get a placeholder, and a posted request later loads the real one and redraws the row.
// Ticks live in the item marks and selection in the control; both are collected into the view's
// selection before the status bar is refreshed. The UTF-16 handlers convert around the same code
// that serves the ANSI ones.
std::string FullPathOf(const TabView& view, const FileItem& item) {
  return ItemFullPath(view.items, item);
}

// Compares whole pieces, upper-casing ASCII letters of the list; the extension must already be
// upper case. With "exe|dll" and "DLL", the first pass takes 0 to 3 as "EXE", the next starts at 4
// and matches "DLL".
bool InBarList(const std::string& list, const std::string& upper_extension) {
  // An empty extension would otherwise match an empty piece, as in "A||B" or an empty list.
  if (upper_extension.empty()) return false;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find('|', start);
    // The last piece has no bar after it and ends at the list's end; start then becomes size + 1,
    // which ends the loop.
    if (end == std::string::npos) end = list.size();
    std::string piece = list.substr(start, end - start);
    for (char& c : piece)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (piece == upper_extension) return true;
    start = end + 1;
  }
  return false;
}

// Overlay state from the entry itself, for icons that did not come from the shell for the file.
uint32_t EntryShellFlags(uint32_t attributes, const std::string& upper_extension) {
  uint32_t flags = 0;
  if (attributes & (kAttrHidden | kAttrSystem)) flags |= kShellGhosted;
  if (upper_extension == "LNK" || upper_extension == "URL" || upper_extension == "PIF")
    flags |= kShellShortcut;
  return flags;
}

// Gathers one pane's colours from the settings. The index order differs: the backgrounds are
// indexed by pane first, the file colours by rule row first and pane second.
ListColours PaneColours(const SettingsValues& s, int pane) {
  ListColours colours;
  colours.text = s.text_color[pane];
  colours.a = s.bg_color[pane];
  colours.b = s.bg_shade[pane][0];
  colours.c = s.bg_shade[pane][1];
  for (int r = 0; r < ListColours::kRows; ++r) colours.file[r] = s.file_color[r][pane];
  return colours;
}

// The sort column keeps its own background below the last row, down to the bottom of the list.
void PaintSortColumnBelowRows(const TabView& view, HDC dc, COLORREF colour) {
  HWND header = reinterpret_cast<HWND>(SendMessageA(view.list, LVM_GETHEADER, 0, 0));
  RECT column = {};
  // Without a header, or when the header has no item for the sort column, there is no column
  // position to paint at.
  if (!header || !SendMessageA(header, HDM_GETITEMRECT, view.view.sort_column,
                               reinterpret_cast<LPARAM>(&column)))
    return;
  // The rectangle comes in header coordinates; mapped as two points, it lands where the column
  // stands in the list's client area.
  MapWindowPoints(header, view.list, reinterpret_cast<POINT*>(&column), 2);
  RECT client = {};
  GetClientRect(view.list, &client);
  // Starts right under the header, which is already correct for a list without rows.
  RECT area = {column.left, column.bottom, column.right, client.bottom};
  const int rows = static_cast<int>(view.items.count());
  if (rows > 0) {
    RECT last = {};
    // LVM_GETITEMRECT reads the wanted part of the item from the left field before it overwrites
    // the rectangle, so this must be set before the call.
    last.left = LVIR_BOUNDS;
    if (!SendMessageA(view.list, LVM_GETITEMRECT, rows - 1, reinterpret_cast<LPARAM>(&last)))
      return;
    // With the header ending at 20, the last row at 180 and the client area at 400, the strip runs
    // from 180 to 400. When the rows reach past the bottom, the strip is empty and the next check
    // leaves.
    area.top = std::max(area.top, last.bottom);
  }
  if (area.top >= area.bottom || area.left >= area.right) return;
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

// The wallpaper tiled over the whole client area, from its top left corner, before the rows are
// drawn over it.
void TileWallpaper(HWND list, HDC dc, HBITMAP bitmap) {
  RECT client = {};
  GetClientRect(list, &client);
  HBRUSH brush = CreatePatternBrush(bitmap);
  if (!brush) return;
  FillRect(dc, &client, brush);
  // Frees the brush alone; the bitmap stays with its owner and can be used for the next paint.
  DeleteObject(brush);
}

}  // namespace

// Folders are answered before any type lookup, so a dot in a folder name can't give it a file
// type. The same option flag switches both folders and files between extension and type name.
std::string TypeTextOf(AppContext& app, std::string_view name, uint32_t attributes) {
  IconSet& icons = app.tab_views.icons;
  const bool extension_as_type = (app.settings.flag5 & kFlag5ExtensionAsType) != 0;
  if (attributes & kAttrDirectory) return extension_as_type ? "<DIR>" : icons.folder_type_name;
  const FileTypeEntry& entry = LookupFileType(icons, app.settings.settings_folder,
                                              std::string(name), 0, extension_as_type);
  static const std::string kVirtualFolder = "<VDIR>";
  return TypeColumnText(entry, extension_as_type, false, kVirtualFolder);
}

namespace {
// The type text is passed as a callback, so the lookup runs when a column calls for it. It holds a
// reference to app, so the context must not outlive it.
ColumnContext ViewColumnContext(AppContext& app, const TabView& view) {
  ColumnContext context = ListColumnContext(app.settings, !view.items.inner_path().empty());
  context.type_text = [&app](std::string_view name, uint32_t attributes) {
    return TypeTextOf(app, name, attributes);
  };
  return context;
}
}  // namespace

// True comes back from a single branch: a file that needs its own icon while per_file is false.
// Folders return false even when their icon is still to come, because the folder icon thread
// delivers it and no UM_LOAD_ICON request is needed.
bool ChooseIcon(AppContext& app, TabView& view, FileItem& item, bool per_file) {
  IconSet& icons = app.tab_views.icons;
  const SettingsValues& s = app.settings;
  const std::string name(view.items.Name(item));
  if (item.attributes & kAttrDirectory) {
    // The generic folder icon at once; outside archive contents and network folders the shell's
    // own icon and overlays follow from the folder icon thread.
    item.iconIndex = icons.folder_index;
    // The empty extension keeps a folder named like "X.LNK" from getting the shortcut overlay.
    item.shellFlags = EntryShellFlags(item.attributes, "");
    if (view.network || !view.items.inner_path().empty()) return false;
    TabViews& views = app.tab_views;
    // If the request is not accepted, the shell is asked right here instead; a negative index
    // leaves the generic icon and flags in place.
    if (!views.folder_icons.Request(views.service_window, view.tab_id, view.items.folder(), name)) {
      uint32_t flags = 0;
      const int icon = ShellIconOf(FullPathOf(view, item), &flags);
      if (icon >= 0) {
        item.iconIndex = icon;
        item.shellFlags = flags;
      }
    }
    return false;
  }
  const std::string extension = UpperExtension(SystemCodePage(), name);
  // The user's list is ignored on network views, so those types fall through to their type icon
  // there; EXE, ICO and LNK still count as having their own.
  const bool listed = !view.network && InBarList(s.no_icon_cash, extension);
  const bool own_icon = extension == "EXE" || extension == "ICO" || extension == "LNK" || listed;
  if (own_icon) {
    if (!per_file) {
      item.iconIndex = icons.placeholder_index;
      return true;
    }
    const std::string path = FullPathOf(view, item);
    // The shell would reach out to the server for the icon of a shortcut to the network, which
    // can hang on a server that does not answer: such shortcuts show the folder icon.
    if (extension == "LNK") {
      const std::string target = FileSystemQueries().ShortcutTarget(path);
      // A target such as "\\server\share\a.txt" starts with a backslash and stops here, while
      // "C:\a.txt" or an empty target goes on to the shell.
      if (!target.empty() && target[0] == '\\') {
        item.iconIndex = icons.folder_index;
        item.shellFlags = EntryShellFlags(item.attributes, extension);
        return false;
      }
    }
    uint32_t flags = 0;
    const int icon = ShellIconOf(path, &flags);
    // When the shell gives no icon, the code falls through to the type icon below, so the row does
    // not stay on the placeholder waiting.
    if (icon >= 0) {
      // Copies are not added to the system lists even with "keep per-file icons" on: the
      // shell keeps those lists in step with its own cache, and an image added from outside
      // shifts every index it hands out afterwards.
      item.iconIndex = icon;
      item.shellFlags = flags;
      return false;
    }
  }
  const bool extension_as_type = (s.flag5 & kFlag5ExtensionAsType) != 0;
  const FileTypeEntry& type = LookupFileType(icons, s.settings_folder, name, 0, extension_as_type);
  item.iconIndex = CachedFileIcon(icons, type, 0, s.flag2);
  // A negative index means no type icon was available; the row must still hold an index the
  // control can draw.
  if (item.iconIndex < 0) item.iconIndex = icons.placeholder_index;
  item.shellFlags = EntryShellFlags(item.attributes, extension);
  return false;
}

void OnListDisplayInfo(AppContext& app, TabView& view, NMLVDISPINFOA* info) {
  LVITEMA& asked = info->item;
  // The control may ask for a row the store no longer has; the request is then left unanswered.
  if (asked.iItem < 0 || static_cast<size_t>(asked.iItem) >= view.items.count()) return;
  FileItem& item = view.items.ItemAt(static_cast<size_t>(asked.iItem));
  if ((asked.mask & LVIF_TEXT) && asked.pszText && asked.cchTextMax > 0) {
    ColumnText(view.items, static_cast<size_t>(asked.iItem), asked.iSubItem,
               ViewColumnContext(app, view), asked.pszText, static_cast<size_t>(asked.cchTextMax));
  }
  if ((asked.mask & LVIF_IMAGE) && asked.iSubItem == 0) {
    if (item.dirty & (kDirtyIconNever | kDirtyIconAgain)) {
      // Clearing the bits before choosing means the icon is worked out once per marking; later
      // drawings reuse iconIndex until one of the bits is set again.
      item.dirty &= ~(kDirtyIconNever | kDirtyIconAgain);
      const bool auto_width = (app.settings.flag4 & kFlag4AutoColumnWidth) != 0;
      const HWND loader = app.tab_views.service_window;
      // With automatic column width, or without a window to post requests to, the row's own icon
      // is fetched during this call rather than deferred.
      const bool per_file_now = auto_width || !loader;
      if (ChooseIcon(app, view, item, per_file_now) && loader) {
        // Served after the drawing that is under way, one request at a time.
        PostMessageA(loader, UM_LOAD_ICON, static_cast<WPARAM>(asked.iItem),
                     reinterpret_cast<LPARAM>(view.list));
        // Counts requests under way; OnLoadIconRequest takes one off for each that finds its view.
        ++view.pending_icons;
      }
    }
    asked.iImage = item.iconIndex;
  }
  if (asked.mask & LVIF_STATE) {
    UINT state = 0;
    if ((item.shellFlags & kShellGhosted) || (item.marks & kItemCut)) state |= LVIS_CUT;
    if (item.shellFlags & kShellShared) state |= INDEXTOOVERLAYMASK(1);
    if (item.shellFlags & kShellShortcut) state |= INDEXTOOVERLAYMASK(2);
    // State image 1 is the empty box, 2 the ticked one; 0 shows none.
    if (view.checkboxes) state |= INDEXTOSTATEIMAGEMASK((item.marks & kItemTicked) ? 2 : 1);
    // Replaces just the cut, overlay and state image bits. Other bits in asked.state, such as
    // selection and focus, pass through unchanged.
    constexpr UINT kRowState = LVIS_CUT | LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK;
    asked.state = (asked.state & ~kRowState) | state;
    asked.stateMask |= kRowState;
  }
}

void OnListDisplayInfoW(AppContext& app, TabView& view, NMLVDISPINFOW* info) {
  LVITEMW& asked = info->item;
  NMLVDISPINFOA narrow = {};
  narrow.hdr = info->hdr;
  LVITEMA& a = narrow.item;
  // Copies the request into an ANSI one whose text goes to a local buffer, because the caller's
  // buffer holds UTF-16 and can't be filled directly.
  a.mask = asked.mask;
  a.iItem = asked.iItem;
  a.iSubItem = asked.iSubItem;
  a.state = asked.state;
  a.stateMask = asked.stateMask;
  a.iImage = asked.iImage;
  a.lParam = asked.lParam;
  a.iIndent = asked.iIndent;
  char text[kMaxCellText + 1] = {};
  a.pszText = text;
  a.cchTextMax = sizeof text;
  OnListDisplayInfo(app, view, &narrow);
  // Copies back the fields the ANSI handler can change; the text follows separately, converted and
  // limited to the caller's buffer size.
  asked.state = a.state;
  asked.stateMask = a.stateMask;
  asked.iImage = a.iImage;
  if ((asked.mask & LVIF_TEXT) && asked.pszText && asked.cchTextMax > 0)
    CopyWideText(text, asked.pszText, static_cast<size_t>(asked.cchTextMax));
}

namespace {
// The tip text of a row; `existing` is what the control already shows. Unchanged when tips are
// off, for folders and for rows that are gone.
std::string TipOf(AppContext& app, TabView& view, int row, const std::string& existing) {
  const SettingsValues& s = app.settings;
  if ((s.flag6 & kFlag6NoTooltips) || row < 0 || static_cast<size_t>(row) >= view.items.count())
    return existing;
  const FileItem& item = view.items.ItemAt(static_cast<size_t>(row));
  const bool folder = (item.attributes & kAttrDirectory) != 0;
  // A folder gets an empty type, which saves the type lookup for a row whose tip will not change.
  const std::string type = folder ? std::string() : TypeTextOf(app, view.items.Name(item),
                                                               item.attributes);
  return ItemTip(existing, folder, type, item.size,
                 OptionWords{s.flag2, s.flag3, s.flag4, s.flag5, s.flag6}, ProgramTextOf);
}
}  // namespace

void OnListInfoTip(AppContext& app, TabView& view, NMLVGETINFOTIPA* tip) {
  if (!tip->pszText || tip->cchTextMax <= 0) return;
  // The buffer is both input and output: its present text is read into a string of its own before
  // the new tip overwrites it.
  const std::string text = TipOf(app, view, tip->iItem, tip->pszText);
  CopyDisplayText(SystemCodePage(), text, tip->pszText, static_cast<size_t>(tip->cchTextMax));
}

void OnListInfoTipW(AppContext& app, TabView& view, NMLVGETINFOTIPW* tip) {
  if (!tip->pszText || tip->cchTextMax <= 0) return;
  const std::string text = TipOf(app, view, tip->iItem, WideToOem(tip->pszText));
  CopyWideText(text, tip->pszText, static_cast<size_t>(tip->cchTextMax));
}

void OnListClick(AppContext& app, TabView& view, const NMITEMACTIVATE* click) {
  if (!view.checkboxes) return;
  LVHITTESTINFO hit = {};
  hit.pt = click->ptAction;
  const int row = static_cast<int>(SendMessageA(view.list, LVM_HITTEST, 0,
                                                reinterpret_cast<LPARAM>(&hit)));
  // Clicks on the icon, the text or the empty area below the rows must not change the tick.
  if (row < 0 || !(hit.flags & LVHT_ONITEMSTATEICON)) return;
  if (static_cast<size_t>(row) >= view.items.count()) return;
  SetRowTicked(app, view, row, !(view.items.ItemAt(static_cast<size_t>(row)).marks & kItemTicked));
}

void OnListKeyDown(AppContext& app, TabView& view, const NMLVKEYDOWN* key) {
  if (!view.checkboxes || key->wVKey != VK_SPACE) return;
  // Starting from -1 searches the whole list for the focused row, which need not be selected; the
  // result is -1 when no row has the focus.
  const int row = static_cast<int>(SendMessageA(view.list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED));
  if (row < 0 || static_cast<size_t>(row) >= view.items.count()) return;
  SetRowTicked(app, view, row, !(view.items.ItemAt(static_cast<size_t>(row)).marks & kItemTicked));
}

// Both the mouse and the space key end up here. Unchanged marks return early, without a redraw or
// a recount.
void SetRowTicked(AppContext& app, TabView& view, int row, bool ticked) {
  if (row < 0 || static_cast<size_t>(row) >= view.items.count()) return;
  FileItem& item = view.items.ItemAt(static_cast<size_t>(row));
  const uint32_t marks = ticked ? (item.marks | kItemTicked) : (item.marks & ~kItemTicked);
  if (marks == item.marks) return;
  // The new marks must be stored before the redraw, because the control asks OnListDisplayInfo for
  // the state image and that reads them from the item.
  item.marks = marks;
  SendMessageA(view.list, LVM_REDRAWITEMS, row, row);
  CollectViewSelection(view);
  RefreshStatusBar(app, view);
}

// The message carries a row number and a window handle rather than pointers, so a request that
// outlives its tab finds no view and is dropped.
void OnLoadIconRequest(AppContext& app, WPARAM row, LPARAM list) {
  TabView* view = app.tab_views.FindByList(reinterpret_cast<HWND>(list));
  if (!view) return;
  // Lowered before the checks below, so requests that turn out stale still leave the count; it
  // stops at zero.
  if (view->pending_icons > 0) --view->pending_icons;
  if (row >= view->items.count()) return;
  FileItem& item = view->items.ItemAt(row);
  // The rows may have been sorted or refreshed since the request: only a row that still shows
  // the placeholder is served.
  if (item.iconIndex != app.tab_views.icons.placeholder_index) return;
  const int before = item.iconIndex;
  ChooseIcon(app, *view, item, true);
  // No redraw when the choice ended on the placeholder again.
  if (item.iconIndex != before)
    SendMessageA(view->list, LVM_REDRAWITEMS, row, row);
}

namespace {

// The row a custom-draw notification of the list is about: the item member of its drawing
// header, taken by position.
size_t DrawnRow(const NMCUSTOMDRAW& header) {
  [[maybe_unused]] const auto& [from, stage, dc, bounds, item, state, param] = header;
  return static_cast<size_t>(item);
}

}  // namespace

// Runs in stages: the answer to the whole-list stage decides which later ones the control sends.
// Details view is coloured cell by cell, the other styles row by row, and the space under the last
// row once the rows are done.
LRESULT OnListCustomDraw(AppContext& app, TabView& view, NMLVCUSTOMDRAW* draw) {
  const SettingsValues& s = app.settings;
  const ColourOptions options = ColourOptionsFromFlags(s.flag3, s.flag4, s.flag6);
  const HBITMAP paper = view.paper >= 0 ? app.tab_views.papers[view.paper].bitmap : nullptr;
  const bool colours = options.sort_column_colour || options.alternating || options.by_attributes;
  if (!colours && !paper) return CDRF_DODEFAULT;
  const bool details = view.view.style == kStyleDetails;
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      if (paper) TileWallpaper(view.list, draw->nmcd.hdc, paper);
      // With a wallpaper but no colour options the rows need no handling of their own, so no item
      // notifications are requested.
      if (!colours) return CDRF_DODEFAULT;
      return CDRF_NOTIFYITEMDRAW |
             (details && options.sort_column_colour ? CDRF_NOTIFYPOSTPAINT : 0);
    case CDDS_POSTPAINT:
      PaintSortColumnBelowRows(view, draw->nmcd.hdc, PaneColours(s, view.colour_role == 2 ? 1 : 0).b);
      return CDRF_DODEFAULT;
    case CDDS_ITEMPREPAINT:
      if (details) return CDRF_NOTIFYSUBITEMDRAW;
      [[fallthrough]];
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const size_t row = DrawnRow(draw->nmcd);
      if (row >= view.items.count()) return CDRF_DODEFAULT;
      const FileItem& item = view.items.ItemAt(row);
      const int pane = view.colour_role == 2 ? 1 : 0;
      // The subitem number has a meaning in the subitem stage alone, so the stage is tested before
      // it is compared.
      const bool in_sort_column =
          details && (draw->nmcd.dwDrawStage & CDDS_SUBITEM) && draw->iSubItem == view.view.sort_column;
      const CellColours cell = ItemColours(PaneColours(s, pane), options, item.attributes,
                                           item.groupIndex, in_sort_column);
      // Both colours are set for every cell, falling back to the pane's defaults, so that a colour
      // given to one cell does not carry over into the next.
      draw->clrText = cell.set_text ? cell.text : s.text_color[pane];
      // Over a wallpaper the rows stay transparent unless they have a colour of their own.
      draw->clrTextBk = cell.set_background ? cell.background
                        : paper            ? CLR_NONE
                                           : s.bg_color[pane];
      // Tells the control that the drawing attributes were changed and must be picked up.
      return CDRF_NEWFONT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

std::vector<int> SelectedRows(HWND list) {
  std::vector<int> rows;
  int row = -1;
  // The search begins after the given row, so -1 includes row 0. With rows 2 and 5 selected the
  // calls return 2, 5 and then -1, which ends the loop.
  while ((row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0)
    rows.push_back(row);
  return rows;
}

// Copies the names, so they stay valid after the store's rows are replaced; rows beyond the
// store's end are skipped.
std::vector<std::string> SelectedNames(const TabView& view) {
  std::vector<std::string> names;
  for (int row : SelectedRows(view.list))
    if (static_cast<size_t>(row) < view.items.count())
      names.emplace_back(view.items.Name(view.items.ItemAt(static_cast<size_t>(row))));
  return names;
}

void Reselect(TabView& view, const std::vector<std::string>& names) {
  LVITEMA state = {};
  state.stateMask = LVIS_SELECTED;
  // Row -1 addresses all rows; a zero state under the selected mask deselects them and leaves the
  // focus alone. It must come before the loop, or it would undo the new selection.
  SendMessageA(view.list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  state.state = LVIS_SELECTED;
  for (const std::string& name : names) {
    // Names that are no longer in the store give a negative row and are dropped.
    const int row = view.items.FindItemByName(name);
    if (row >= 0) SendMessageA(view.list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  }
}

void CollectViewSelection(TabView& view) {
  const std::vector<int> selected = SelectedRows(view.list);
  std::vector<int> ticked;
  // Tick marks can remain on items while check boxes are off; they are then not gathered.
  if (view.checkboxes) {
    for (size_t row = 0; row < view.items.count(); ++row)
      if (view.items.ItemAt(row).marks & kItemTicked) ticked.push_back(static_cast<int>(row));
  }
  SelectionMarks marks;
  marks.selected = selected;
  marks.ticked = ticked;
  marks.checkboxes = view.checkboxes;
  CollectSelection(view.items, marks, &view.collecting, &view.selection);
}

void OnListSelectionChanged(AppContext& app, TabView& view) {
  // A selection command changes many rows and recounts once at its end.
  if (view.collecting) return;
  // The recount comes first, because the viewer check below reads view.selection.
  CollectViewSelection(view);
  RefreshStatusBar(app, view);
  // The viewer shows the one file selected in the current list.
  const Tab* tab = app.tabs.set.current();
  if (ViewerIsOn(app) && tab && tab->id == view.tab_id && view.selection.count == 1 &&
      !view.selection.entries.empty() && !AnyWorkerRunning(app))
    ShowInViewer(app, tab->archive_kind, view.selection.entries[0].path);
}

namespace {
// Type-ahead over the shown names: the first row from `start` whose name begins with the text.
LRESULT FindRowByName(TabView& view, std::string wanted, UINT flags, int start_row) {
  const size_t count = view.items.count();
  const size_t length = wanted.size();
  // An empty text would match the beginning of every name.
  if (!count || !length) return -1;
  const CodePage& cp = SystemCodePage();
  cp.lower(wanted.data(), wanted.size());
  const size_t start = start_row < 0 ? 0 : static_cast<size_t>(start_row);
  std::string name;
  for (size_t k = 0; k < count; ++k) {
    // Visits each row at most once. With 5 rows and start 3 the order is 3, 4, 0, 1, 2; without
    // LVFI_WRAP the next line stops on reaching row 0 again.
    const size_t row = (start + k) % count;
    if (k && row == 0 && !(flags & LVFI_WRAP)) break;
    name.assign(view.items.Name(view.items.ItemAt(row)));
    if (name.size() < length) continue;
    cp.lower(name.data(), name.size());
    // Without LVFI_PARTIAL the whole name must match: "rea" finds "README" with the flag and
    // nothing without it.
    if (name.compare(0, length, wanted) == 0 && ((flags & LVFI_PARTIAL) || name.size() == length))
      return static_cast<LRESULT>(row);
  }
  return -1;
}
}  // namespace

LRESULT OnListFindItem(TabView& view, NMLVFINDITEMA* find) {
  const LVFINDINFOA& info = find->lvfi;
  // Searches by something other than text, such as item data or position, are answered with "not
  // found".
  if (!(info.flags & (LVFI_STRING | LVFI_PARTIAL)) || !info.psz) return -1;
  return FindRowByName(view, info.psz, info.flags, find->iStart);
}

LRESULT OnListFindItemW(TabView& view, NMLVFINDITEMW* find) {
  const LVFINDINFOW& info = find->lvfi;
  if (!(info.flags & (LVFI_STRING | LVFI_PARTIAL)) || !info.psz) return -1;
  // The text is converted first, since the stored names are compared as bytes of the code page.
  return FindRowByName(view, WideToOem(info.psz), info.flags, find->iStart);
}

}  // namespace qm
