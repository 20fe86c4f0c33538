#include "folderview/tab_list.h"

#include <cstring>

#include "core/app_context.h"
#include "fileops/drag_source.h"
#include "fileops/rename.h"
#include "folderview/list_input.h"
#include "folderview/list_text.h"
#include "folderview/portable/listing_rules.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "tabs/change_monitor.h"
#include "tabs/portable/tab_set.h"
#include "tabs/tab_worker.h"

namespace qm {

TabView::TabView(const CodePage& cp) : items(cp) {}

// A view goes only after its list window was destroyed; a worker still running has been handed
// its job and thread (DestroyTabView detaches them), so nothing here waits.
TabView::~TabView() = default;

TabViews::TabViews() = default;

// Workers still running read their jobs, which die with this record: they are told to stop and
// waited for first.
TabViews::~TabViews() {
  closing = true;
  for (auto& view : views)
    if (view->worker.valid()) WaitForSingleObject(view->worker.get(), INFINITE);
  for (auto& worker : detached)
    if (worker.thread.valid()) WaitForSingleObject(worker.thread.get(), INFINITE);
  for (Wallpaper& paper : papers)
    if (paper.bitmap) DeleteObject(paper.bitmap);
}

TabView* TabViews::Find(uint32_t tab_id) {
  for (auto& view : views)
    if (view->tab_id == tab_id) return view.get();
  return nullptr;
}

TabView* TabViews::FindByList(HWND list) {
  if (!list) return nullptr;
  for (auto& view : views)
    if (view->list == list) return view.get();
  return nullptr;
}

Tab* TabOf(AppContext& app, const TabView& view) {
  TabSet* tabs = app.tab_views.tabs;
  if (!tabs) return nullptr;
  const int pos = tabs->PositionOfId(view.tab_id);
  return pos < 0 ? nullptr : &tabs->at(static_cast<size_t>(pos));
}

namespace {

constexpr UINT kColumnTitles[kColumnCount] = {IDS_COLUMN_NAME, IDS_COLUMN_SIZE, IDS_COLUMN_TYPE,
                                              IDS_COLUMN_DATE, IDS_COLUMN_ATTRIBUTES};

void AddColumns(HWND list, const ViewStyle& view, bool unicode) {
  for (int c = 0; c < kColumnCount; ++c) {
    std::string title = LoadText(kColumnTitles[c]);
    std::wstring wide_title = unicode ? OemToWide(title) : std::wstring();
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = c == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = view.widths[c];
    column.pszText = title.data();
    column.iSubItem = c;
    if (unicode) {
      // LVCOLUMNW has the same layout; only the text differs.
      LVCOLUMNW wide = {};
      std::memcpy(&wide, &column, sizeof wide);
      wide.pszText = wide_title.data();
      SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&wide));
    } else {
      SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
    }
  }
}

// A list view child of `parent`: the UTF-16 class in Unicode mode, whose notifications then come
// in their UTF-16 forms whatever the parent's own character set.
HWND CreateListControl(AppContext& app, HWND parent, DWORD style, int id, bool unicode) {
  HMENU menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
  if (!unicode)
    return CreateWindowExA(0, WC_LISTVIEWA, "", style, 0, 0, 0, 0, parent, menu, app.instance,
                           nullptr);
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", style, 0, 0, 0, 0, parent, menu,
                              app.instance, nullptr);
  if (list) SendMessageW(list, CCM_SETUNICODEFORMAT, TRUE, 0);
  return list;
}

}  // namespace

bool ListsUseUnicode(const AppContext& app) {
  // The Windows 9x family has no UTF-16 file calls or list controls worth the name.
  return app.is_nt &&
         ListingOptions::FromWords(app.settings.flag, app.settings.flag3, app.settings.flag5)
             .unicode;
}

HWND CreateServiceList(AppContext& app, HWND service) {
  const bool unicode = ListsUseUnicode(app);
  HWND list = CreateListControl(app, service, WS_CHILD | LVS_REPORT, kTabListControlId, unicode);
  if (!list) return nullptr;
  TabViews& views = app.tab_views;
  // Taken in the window's own character set (some systems make every list view a UTF-16
  // window), so that calling it with the matching CallWindowProc passes messages unchanged.
  const bool wide = IsWindowUnicode(list) != 0;
  views.list_proc_unicode = wide;
  views.list_proc = reinterpret_cast<WNDPROC>(wide ? GetWindowLongPtrW(list, GWLP_WNDPROC)
                                                   : GetWindowLongPtrA(list, GWLP_WNDPROC));
  return list;
}

bool LoadListIcons(AppContext& app) {
  TabViews& views = app.tab_views;
  if (views.icons_loaded) return true;
  // Normally taken at the very start already (the start ends without them).
  if ((!views.icons.large || !views.icons.small) && !LoadSystemImageLists(app, views.icons))
    return false;
  LoadFixedIcons(app, views.icons);
  LoadSortArrows(app, views.icons);
  views.icons_loaded = true;
  return true;
}

uint32_t ListWindowStyle(uint32_t view_style, bool visible) {
  uint32_t style = view_style | LVS_OWNERDATA;
  return visible ? style : style & ~WS_VISIBLE;
}

TabView* CreateTabView(AppContext& app, HWND parent, const Tab& tab) {
  TabViews& views = app.tab_views;
  LoadListIcons(app);
  auto view = std::make_unique<TabView>(SystemCodePage());
  view->tab_id = tab.id;
  view->items.SetFolder(tab.path, tab.inner_path);
  DecodeViewStyle(app.settings.list_style, view->view);
  // A locked keyword in the default view locks folders; a new tab only takes the view.
  view->view.flags &= kSortDirectionMask;
  // The application-wide masks are parsed once, before the first list reads them.
  if (views.filter.include.empty() && views.filter.exclude.empty())
    ParseFilter(SystemCodePage(), views.filter.text, views.filter, views.filter_gate);
  view->filter = views.filter;
  if (!tab.filter_mask.empty() && (app.settings.flag5 & kFlag5PerTabFilter)) {
    view->filter.text = tab.filter_mask;
    ParseFilter(SystemCodePage(), view->filter.text, view->filter, views.filter_gate);
  }
  view->unicode = ListsUseUnicode(app);
  view->list = CreateListControl(app, parent, ListWindowStyle(view->view.style, false),
                                 kTabListControlId, view->unicode);
  if (!view->list) return nullptr;
  SendMessageA(view->list, LVM_SETIMAGELIST, LVSIL_SMALL,
               reinterpret_cast<LPARAM>(views.icons.small));
  SendMessageA(view->list, LVM_SETIMAGELIST, LVSIL_NORMAL,
               reinterpret_cast<LPARAM>(views.icons.large));
  // Overlays, the cut look and the check boxes come from the rows, not from the control's state.
  SendMessageA(view->list, LVM_SETCALLBACKMASK, LVIS_OVERLAYMASK | LVIS_CUT | LVIS_STATEIMAGEMASK,
               0);
  if (HFONT font = app.settings.fonts[kListFont].get())
    SendMessageA(view->list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  const SettingsValues& s = app.settings;
  uint32_t ex = ListExtendedStyle(view->view.style, s.flag3, s.flag4, s.flag6);
  SendMessageA(view->list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, ex);
  view->checkboxes = (ex & kExCheckBoxes) != 0;
  AddColumns(view->list, view->view, view->unicode);
  InstallListInput(app, view->list);
  TabView* result = view.get();
  views.views.push_back(std::move(view));
  ApplyColumns(app, *result);
  ApplyListColours(app, *result, 0);
  WatchTab(app, *result);
  return result;
}

void DestroyTabView(AppContext& app, uint32_t tab_id) {
  TabViews& views = app.tab_views;
  for (auto it = views.views.begin(); it != views.views.end(); ++it) {
    TabView& view = **it;
    if (view.tab_id != tab_id) continue;
    UnwatchTab(view);
    if (view.worker.valid()) {
      // The worker still reads its own job; it ends on its own and its completion finds the
      // detached record.
      AbandonWorker(view);
      views.detached.push_back(DetachedWorker{tab_id, std::move(view.worker), std::move(view.job)});
    }
    if (view.list) DestroyWindow(view.list);
    views.views.erase(it);
    return;
  }
}

void PlaceTabView(TabView& view, const RECT& rect, bool visible) {
  if (!view.list) return;
  if (!visible) {
    ShowWindow(view.list, SW_HIDE);
    return;
  }
  SetWindowPos(view.list, nullptr, rect.left, rect.top, rect.right - rect.left,
               rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

bool OnTabListNotify(AppContext& app, NMHDR* header, LRESULT* result) {
  if (!header) return false;
  TabView* view = app.tab_views.FindByList(header->hwndFrom);
  if (!view) {
    // The header control of a list reports to the list, which reports on to us; its other
    // notifications are not ours.
    return false;
  }
  *result = 0;
  switch (header->code) {
    case LVN_GETDISPINFOA:
      OnListDisplayInfo(app, *view, reinterpret_cast<NMLVDISPINFOA*>(header));
      return true;
    case LVN_GETDISPINFOW:
      OnListDisplayInfoW(app, *view, reinterpret_cast<NMLVDISPINFOW*>(header));
      return true;
    case LVN_GETINFOTIPA:
      OnListInfoTip(app, *view, reinterpret_cast<NMLVGETINFOTIPA*>(header));
      return true;
    case LVN_GETINFOTIPW:
      OnListInfoTipW(app, *view, reinterpret_cast<NMLVGETINFOTIPW*>(header));
      return true;
    case NM_CLICK:
    case NM_DBLCLK:
      OnListClick(app, *view, reinterpret_cast<NMITEMACTIVATE*>(header));
      if (header->code == NM_CLICK) OnListClicked(app, *view);
      return false;  // the click goes on to whatever else handles it
    case LVN_KEYDOWN:
      OnListKeyDown(app, *view, reinterpret_cast<NMLVKEYDOWN*>(header));
      return true;
    case LVN_COLUMNCLICK:
      ClickColumn(app, *view, reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      return true;
    case NM_CUSTOMDRAW:
      *result = OnListCustomDraw(app, *view, reinterpret_cast<NMLVCUSTOMDRAW*>(header));
      return true;
    case LVN_ITEMCHANGED:
    case LVN_ODSTATECHANGED:
      OnListItemChanged(app, *view);
      return true;
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG:
      StartItemDrag(app, *view, header->code == LVN_BEGINRDRAG);
      return true;
    case LVN_BEGINLABELEDITA:
    case LVN_BEGINLABELEDITW:
      *result = OnBeginLabelEdit(app, *view, reinterpret_cast<NMLVDISPINFOA*>(header));
      return true;
    case LVN_ENDLABELEDITA:
    case LVN_ENDLABELEDITW:
      *result = OnEndLabelEdit(app, *view, reinterpret_cast<NMLVDISPINFOA*>(header));
      return true;
    case LVN_ODFINDITEMA:
      *result = OnListFindItem(*view, reinterpret_cast<NMLVFINDITEMA*>(header));
      return true;
    case LVN_ODFINDITEMW:
      *result = OnListFindItemW(*view, reinterpret_cast<NMLVFINDITEMW*>(header));
      return true;
    default:
      return false;
  }
}

void ShowTabList(AppContext& app, uint32_t previous_id, uint32_t new_id) {
  TabViews& views = app.tab_views;
  TabSet* tabs = views.tabs;
  const bool split = (app.settings.flag & kFlagSplit) && tabs && tabs->count() >= 2;
  TabView* other = nullptr;
  if (split && tabs->other()) other = views.Find(tabs->other()->id);
  TabView* previous = previous_id ? views.Find(previous_id) : nullptr;
  if (previous && previous != other) ApplyListColours(app, *previous, 0);
  if (TabView* shown = views.Find(new_id)) ApplyListColours(app, *shown, 1);
  if (split && other && other->tab_id != new_id) ApplyListColours(app, *other, 2);
}

void ApplyListColours(AppContext& app, TabView& view, int role) {
  if (!view.list) return;
  const SettingsValues& s = app.settings;
  view.colour_role = role;
  const bool wallpaper = !s.wall_paper[0].empty() || !s.wall_paper[1].empty();
  if (role == 2) {
    SendMessageA(view.list, LVM_SETTEXTCOLOR, 0, s.text_color[1]);
    SendMessageA(view.list, LVM_SETBKCOLOR, 0, s.bg_color[1]);
    SendMessageA(view.list, LVM_SETTEXTBKCOLOR, 0, CLR_NONE);
    SetListWallpaper(app, view, 1);
    InvalidateRect(view.list, nullptr, TRUE);
    return;
  }
  bool repaint = false;
  if (static_cast<uint32_t>(SendMessageA(view.list, LVM_GETTEXTCOLOR, 0, 0)) != s.text_color[0]) {
    SendMessageA(view.list, LVM_SETTEXTCOLOR, 0, s.text_color[0]);
    repaint = true;
  }
  if (static_cast<uint32_t>(SendMessageA(view.list, LVM_GETBKCOLOR, 0, 0)) != s.bg_color[0] ||
      wallpaper) {
    SetListWallpaper(app, view, 0);
    SendMessageA(view.list, LVM_SETTEXTBKCOLOR, 0, CLR_NONE);
    SendMessageA(view.list, LVM_SETBKCOLOR, 0, s.bg_color[0]);
    repaint = true;
  }
  if (repaint) InvalidateRect(view.list, nullptr, TRUE);
  if (role == 0 && !wallpaper) {
    ShowWindow(view.list, SW_HIDE);
    SetWindowPos(view.list, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void SetListWallpaper(AppContext& app, TabView& view, int set) {
  const std::string& picture = app.settings.wall_paper[set];
  TabViews::Wallpaper& paper = app.tab_views.papers[set];
  if (paper.path != picture) {
    if (paper.bitmap) DeleteObject(paper.bitmap);
    paper.bitmap = picture.empty() ? nullptr
                                   : static_cast<HBITMAP>(LoadImageA(nullptr, picture.c_str(),
                                                                     IMAGE_BITMAP, 0, 0,
                                                                     LR_LOADFROMFILE));
    paper.path = picture;
  }
  view.paper = paper.bitmap ? set : -1;
  LVBKIMAGEA image = {};
  if (picture.empty() || paper.bitmap) {
    // A bitmap is tiled behind the rows when the list paints (OnListCustomDraw).
    image.ulFlags = LVBKIF_SOURCE_NONE;
  } else {
    // Other pictures (JPEG and the like) are left to the control, by their path.
    image.ulFlags = LVBKIF_SOURCE_URL | LVBKIF_STYLE_TILE;
    image.pszImage = const_cast<char*>(picture.c_str());
  }
  SendMessageA(view.list, LVM_SETBKIMAGEA, 0, reinterpret_cast<LPARAM>(&image));
}

}  // namespace qm
