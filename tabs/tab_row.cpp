/*
 * Creates the tab control and keeps its styles, icons, items and selection in step with the
 * settings and the tab set. Creation stores the window in `app.tabs.tab_row`, and the other
 * functions that use the row do nothing, or return -1 or 0, while it is null. Item changes go
 * through ShowTabRowLabels, which compares the wanted labels with `row_labels`, the record of what
 * the control shows, and sends only the differences. That record must match the control's real
 * items, or the edits land on wrong positions.
 */
#include "tabs/tab_row.h"

#include <commctrl.h>
#include <shellapi.h>

#include "core/app_context.h"
#include "folderview/icons.h"
#include "settings/portable/settings_values.h"
#include "tabs/portable/row_edits.h"
#include "tabs/tab_drag.h"

namespace qm {

DWORD TabRowStyle(int tab_style, uint32_t flag3, uint32_t tab_width, size_t tab_count,
                  bool at_bottom) {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_TOOLTIPS | TCS_MULTILINE |
                TCS_RAGGEDRIGHT | TCS_HOTTRACK | TCS_FOCUSNEVER;
  if (tab_style != kTabStyleNormal) style |= TCS_BUTTONS;
  if (tab_style == kTabStyleFlat) style |= TCS_FLATBUTTONS;
  if (flag3 & kFlag3TabFixedSize) {
    style |= TCS_FORCELABELLEFT;
    // A width of 0 leaves the tabs as wide as their texts, even with the fixed-size flag set.
    if (tab_width > 0) style |= TCS_FIXEDWIDTH;
  }
  if (flag3 & kFlag3TabSingleLine) style &= ~TCS_MULTILINE;
  // Only plain tabs can hang below the panes; buttons are only placed there.
  if (tab_style == kTabStyleNormal && at_bottom) style |= TCS_BOTTOM;
  // Justified rows need at least two tabs, so the style depends on the count: going from 1 tab to
  // 2 takes effect only when ApplyTabRowStyle runs again.
  if ((flag3 & kFlag3TabJustified) && tab_count >= 2) style &= ~TCS_RAGGEDRIGHT;
  return style;
}

bool CreateTabRow(AppContext& app, HWND parent) {
  const Settings& s = app.settings;
  // The new row has no items yet, hence the count of 0; justification waits for ApplyTabRowStyle,
  // which passes the real count.
  const DWORD style = TabRowStyle(s.tab_style, s.flag3, s.tab_width, 0,
                                  (s.flag3 & kFlag3TabBottom) != 0);
  HWND row = CreateWindowExA(0, WC_TABCONTROLA, "", style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdTabRow)),
                             app.instance, nullptr);
  if (!row) return false;
  app.tabs.tab_row = row;
  // The new control is empty, so the record must be empty too; old labels would make the next
  // comparison edit items that do not exist.
  app.tabs.row_labels.clear();
  SendMessageA(row, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  if (s.flag3 & kFlag3TabFixedSize)
    TabCtrl_SetItemSize(row, static_cast<int>(s.tab_width), static_cast<int>(s.tab_height));
  if (s.tab_style == kTabStyleFlat && !(s.flag3 & kFlag3TabNoSeparators))
    TabCtrl_SetExtendedStyle(row, TCS_EX_FLATSEPARATORS);
  app.tabs.tab_tooltip = TabCtrl_GetToolTips(row);
  InstallTabDrag(app);
  ApplyTabIcons(app);
  return true;
}

void ApplyTabIcons(AppContext& app) {
  HWND row = app.tabs.tab_row;
  if (!row) return;
  if (!(app.settings.flag2 & kFlag2TabIcons)) {
    // The control lets go of the list before its holder is reset, so that it does not refer to a
    // list that is gone.
    TabCtrl_SetImageList(row, nullptr);
    app.tabs.tab_images.Reset();
    return;
  }
  if (app.tabs.tab_images.get()) return;
  // The positions the tab labels use: the folder at 0, the lock at 1 without and at 8 with
  // compressed folders in use; the kinds' own images in between are the archive browser's, the
  // folder stands in for them.
  constexpr int kImages = 9;
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, kImages, 0);
  if (!list) return;
  // SHGFI_USEFILEATTRIBUTES makes the shell go by the attribute alone, so no folder of this name
  // has to exist. The zeroed record leaves `hIcon` null when the call fails, which the loop below
  // copes with.
  SHFILEINFOA info{};
  SHGetFileInfoA("folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                 SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
  HICON folder = info.hIcon;
  HICON lock = LoadLockIcon(app.instance);
  for (int i = 0; i < kImages; ++i) {
    // With nine images, positions 1 and 8 get the lock and 0 and 2 to 7 the folder.
    HICON icon = (i == 1 || i == kImages - 1) ? lock : folder;
    if (!icon) icon = folder ? folder : lock;  // keeps the positions when one is missing
    if (icon) ImageList_AddIcon(list, icon);
  }
  // The image list holds its own copies of the pictures, so both icons can go.
  if (folder) DestroyIcon(folder);
  if (lock) DestroyIcon(lock);
  app.tabs.tab_images.Reset(list);
  TabCtrl_SetImageList(row, list);
}

void ApplyTabRowStyle(AppContext& app, bool at_bottom) {
  HWND row = app.tabs.tab_row;
  if (!row) return;
  const Settings& s = app.settings;
  const DWORD wanted = TabRowStyle(s.tab_style, s.flag3, s.tab_width, app.tabs.set.count(),
                                   at_bottom);
  const DWORD now = static_cast<DWORD>(GetWindowLongPtrA(row, GWL_STYLE));
  // Visibility is left out of the comparison and carried over from the live window, because
  // TabRowStyle always asks for WS_VISIBLE and would otherwise show a hidden row.
  if ((now & ~WS_VISIBLE) != (wanted & ~WS_VISIBLE))
    SetWindowLongPtrA(row, GWL_STYLE, (wanted & ~WS_VISIBLE) | (now & WS_VISIBLE));
  // The 0 matters as well: it takes the separators away after a change from flat buttons to
  // another style.
  const DWORD ex = (s.tab_style == kTabStyleFlat && !(s.flag3 & kFlag3TabNoSeparators))
                       ? TCS_EX_FLATSEPARATORS : 0;
  TabCtrl_SetExtendedStyle(row, ex);
}

void SyncTabRowCount(AppContext& app) {
  // Works on a copy, since ShowTabRowLabels needs the old record to compare with. Growing from 3
  // to 5 tabs adds two blank labels at the end; shrinking from 5 to 3 drops the last two.
  std::vector<TabLabel> labels = app.tabs.row_labels;
  labels.resize(app.tabs.set.count());
  ShowTabRowLabels(app, labels);
}

void ShowTabRowLabels(AppContext& app, const std::vector<TabLabel>& labels) {
  HWND row = app.tabs.tab_row;
  if (!row) return;
  for (const RowEdit& edit : RowEdits(app.tabs.row_labels, labels, SameLook)) {
    if (edit.kind == RowEdit::kDelete) {
      TabCtrl_DeleteItem(row, edit.pos);
      continue;
    }
    const TabLabel& label = labels[edit.wanted];
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<char*>(label.text.c_str());
    item.iImage = label.image;
    const UINT message = edit.kind == RowEdit::kInsert ? TCM_INSERTITEMA : TCM_SETITEMA;
    SendMessageA(row, message, edit.pos, reinterpret_cast<LPARAM>(&item));
    // An item that is set may still be highlighted from its former label, so the state is sent
    // either way; an inserted item starts without highlight and needs the message only to turn it
    // on.
    if (edit.kind == RowEdit::kSet || label.highlight)
      SendMessageA(row, TCM_HIGHLIGHTITEM, edit.pos, MAKELPARAM(label.highlight, 0));
  }
  // Recorded last, because the edits are worked out against the former labels.
  app.tabs.row_labels = labels;
}

// Setting the selection by message sends no TCN_SELCHANGE, so this moves only the mark in the row;
// the current tab of the set is left as it is.
void SelectTabRowItem(AppContext& app, int pos) {
  if (app.tabs.tab_row && TabCtrl_GetCurSel(app.tabs.tab_row) != pos)
    TabCtrl_SetCurSel(app.tabs.tab_row, pos);
}

int SelectedTabRowItem(const AppContext& app) {
  return app.tabs.tab_row ? TabCtrl_GetCurSel(app.tabs.tab_row) : -1;
}

int TabRowHeight(const AppContext& app, int width) {
  HWND row = app.tabs.tab_row;
  if (!row || TabCtrl_GetItemCount(row) == 0) return 0;
  // The display rectangle of a window of the row's width tells how much the items take.
  RECT r = {0, 0, width, 1000};
  // FALSE turns the window rectangle into the display area inside it. If 974 of the 1000 units
  // remain, the tabs and borders take 26; the difference comes out the same whether the tabs are
  // above or below.
  TabCtrl_AdjustRect(row, FALSE, &r);
  const int height = 1000 - (r.bottom - r.top);
  return height > 0 ? height : 0;
}

}  // namespace qm
