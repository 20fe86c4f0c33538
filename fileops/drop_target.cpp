#include "fileops/drop_target.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include <new>

#include "commands/menus.h"
#include "core/app_context.h"
#include "core/messages.h"
#include "fileops/clipboard.h"
#include "fileops/portable/drop_rules.h"
#include "commands/command_ids.h"
#include "core/main_window_commands.h"
#include "fileops/shortcut_link.h"
#include "folderview/file_tests.h"
#include "folderview/portable/list_input_rules.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/status_selection.h"
#include "folderview/portable/view_style.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "shell/open_items.h"
#include "settings/message_box.h"
#include "tabs/panes_window.h"
#include "tabs/portable/tab_set.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

constexpr int kLocDropTarget = 24;
constexpr uint32_t kFlag4NoActivateOnDrag = 0x4000000;
constexpr uint32_t kFlagActivateHoveredTab = 0x1000000;

// Reports every drag event over the window to it and hands OLE the effect the window chose,
// masked with the effects the source offers.
class MainDropTarget final : public IDropTarget {
 public:
  explicit MainDropTarget(HWND window) : window_(window) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
      *out = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG n = InterlockedDecrement(&refs_);
    if (n == 0) {
      ReleaseData();
      delete this;
    }
    return static_cast<ULONG>(n);
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* object, DWORD keys, POINTL pt,
                                      DWORD* effect) override {
    Fetch(object);
    block_.effect = 0;
    *effect = Send(kDropEnter, keys, pt, *effect);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL pt, DWORD* effect) override {
    *effect = Send(kDropOver, keys, pt, *effect);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    Send(kDropLeave, block_.keys, POINTL{block_.point.x, block_.point.y}, 0);
    ReleaseData();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* object, DWORD keys, POINTL pt,
                                 DWORD* effect) override {
    Fetch(object);
    *effect = Send(kDropDrop, keys, pt, *effect);
    ReleaseData();
    return S_OK;
  }

 private:
  // The first accepted format (CF_HDROP) of the data, kept until the drag leaves or drops.
  void Fetch(IDataObject* object) {
    ReleaseData();
    block_.object = object;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    if (object && object->QueryGetData(&format) == S_OK &&
        SUCCEEDED(object->GetData(&format, &medium_))) {
      held_ = true;
      block_.format = CF_HDROP;
      block_.data = medium_.hGlobal;
    }
  }
  void ReleaseData() {
    if (held_) ReleaseStgMedium(&medium_);
    held_ = false;
    medium_ = STGMEDIUM{};
    block_.format = 0;
    block_.data = nullptr;
    block_.object = nullptr;
  }
  DWORD Send(int event, DWORD keys, POINTL pt, DWORD offered) {
    block_.point = POINT{pt.x, pt.y};
    block_.keys = keys;
    block_.offered = offered;
    SendMessageA(window_, UM_DROP_EVENT, static_cast<WPARAM>(event),
                 reinterpret_cast<LPARAM>(&block_));
    return OfferedEffect(block_.effect, offered);
  }

  LONG refs_ = 1;
  HWND window_;
  DropEventBlock block_;
  STGMEDIUM medium_{};
  bool held_ = false;
};

HWND CurrentList(AppContext& app) {
  TabView* view = CurrentView(app);
  return view ? view->list : nullptr;
}

HWND OtherList(AppContext& app) {
  TabSet& set = app.tabs.set;
  if (!(app.settings.flag & kFlagSplit) || set.count() < 2 || !set.other()) return nullptr;
  TabView* view = app.tab_views.Find(set.other()->id);
  return view ? view->list : nullptr;
}

void SetRowHighlight(HWND list, int row, bool on) {
  LVITEMA item{};
  item.stateMask = LVIS_DROPHILITED;
  item.state = on ? LVIS_DROPHILITED : 0;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void RemoveAllHighlights(HWND list) {
  if (list) SetRowHighlight(list, -1, false);  // row -1: every row
}

void RemoveShownHighlight(AppContext& app) {
  DropState& d = app.drops;
  if (d.highlight_row >= 0 && d.highlight_list && IsWindow(d.highlight_list))
    SetRowHighlight(d.highlight_list, d.highlight_row, false);
  d.highlight_row = -1;
}

std::string TempFolder() {
  char path[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathA(sizeof path, path);
  return n && n < sizeof path ? std::string(path, n) : std::string();
}

void ForgetForeignList(AppContext& app) {
  if (app.runtime & kRtDragDrop) return;
  app.drops.items.clear();
  app.drops.foreign_read = false;
}

// The effect for a drop into `target` (the current tab's folder when none).
uint32_t WorkOutEffect(AppContext& app, const DropEventBlock& block, const Tab* target = nullptr) {
  DropState& d = app.drops;
  const bool own = (app.runtime & kRtDragDrop) != 0;
  if (!own && !d.foreign_read && block.data) {
    d.items = ReadDropHandle(block.data, app.is_nt);
    d.foreign_read = true;
  }
  const Tab* tab = target ? target : app.tabs.set.current();
  DropEffectInput in;
  in.flag4 = app.settings.flag4;
  in.keys = block.keys;
  in.target_archive = tab && tab->archive_kind;
  in.own_drag = own;
  in.foreign_list = !own && d.foreign_read;
  in.list_known = own ? !d.items.empty() : d.foreign_read;
  in.items = d.items;
  const CodePage& cp = SystemCodePage();
  in.target_root = RootOf(cp, tab ? tab->path : app.instance_root);
  in.work_folder = app.work_folder;
  in.temp_folder = TempFolder();
  in.exists = [](const std::string& p) {
    return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES;
  };
  return DefaultDropEffect(cp, in);
}

// The main window comes to the front under a drag. The foreground thread's input is shared for
// the moment, so that the system lets a window that does not have the input take the front.
void BringToFront(AppContext& app) {
  HWND main = app.main_window;
  HWND front = GetForegroundWindow();
  if (!main || front == main) return;
  const DWORD own = GetCurrentThreadId();
  const DWORD other = front ? GetWindowThreadProcessId(front, nullptr) : 0;
  const bool attach = other && other != own && AttachThreadInput(own, other, TRUE);
  SetForegroundWindow(main);
  if (attach) AttachThreadInput(own, other, FALSE);
}

// Both buttons or Alt held over the window: with automatic activation off the window comes to
// the front; otherwise it goes behind every other, so that a window under it can take the drop.
void OnBothButtonsOrAlt(AppContext& app, const DropEventBlock& block) {
  const bool both = (block.keys & (MK_LBUTTON | MK_RBUTTON)) == (MK_LBUTTON | MK_RBUTTON);
  if (!both && !(block.keys & MK_ALT)) return;
  if (app.settings.flag4 & kFlag4NoActivateOnDrag) BringToFront(app);
  else SetWindowPos(app.main_window, HWND_BOTTOM, 0, 0, 0, 0,
                    SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ResetHover(AppContext& app) {
  app.drops.hovered_tab = -1;
  app.drops.hover_count = static_cast<int>(app.settings.tab_wait);
}

// Over the tab row: the tab under the pointer is activated once the pointer has stayed on it
// for TabWait events (with Flag bit 24), or at once while both buttons or Alt are held.
// Returns the tab under the pointer, or none.
const Tab* OverTabRow(AppContext& app, HWND row, const DropEventBlock& block) {
  DropState& d = app.drops;
  RemoveShownHighlight(app);
  d.highlight_list = nullptr;
  TCHITTESTINFO hit{};
  hit.pt = block.point;
  ScreenToClient(row, &hit.pt);
  // The row follows the pointer as it does under the mouse (its hover marks).
  SendMessageA(row, WM_MOUSEMOVE, 0, MAKELPARAM(hit.pt.x, hit.pt.y));
  const int tab =
      static_cast<int>(SendMessageA(row, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (tab < 0 || static_cast<size_t>(tab) >= app.tabs.set.count()) {
    ResetHover(app);
    return nullptr;
  }
  if (tab == d.hovered_tab) {
    if (d.hover_count > 0) --d.hover_count;
  } else {
    d.hovered_tab = tab;
    d.hover_count = static_cast<int>(app.settings.tab_wait);
  }
  const bool both = (block.keys & (MK_LBUTTON | MK_RBUTTON)) == (MK_LBUTTON | MK_RBUTTON);
  const bool now = ((app.settings.flag & kFlagActivateHoveredTab) && d.hover_count == 0) || both ||
                   (block.keys & MK_ALT);
  if (now && tab != static_cast<int>(SendMessageA(row, TCM_GETCURSEL, 0, 0))) {
    SendMessageA(row, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
    ActivateSelected(app);
  }
  return static_cast<size_t>(tab) < app.tabs.set.count() ? &app.tabs.set.at(static_cast<size_t>(tab))
                                                          : nullptr;
}

void Over(AppContext& app, DropEventBlock& block) {
  DropState& d = app.drops;
  d.keys = block.keys;
  if (app.tabs.set.empty() || d.format != CF_HDROP) {
    block.effect = 0;
    RemoveShownHighlight(app);
    return;
  }
  HWND w = WindowFromPoint(block.point);
  if (w && w == app.tabs.tab_row) {
    const Tab* hovered = OverTabRow(app, w, block);
    // With one window for every drive (or for a server), the tab's own drive decides.
    const bool many_roots = (app.runtime & (kRtUnion | kRtNetworkInstance)) != 0;
    block.effect = WorkOutEffect(app, block, many_roots ? hovered : nullptr);
    d.effect = block.effect;
    return;
  }
  ResetHover(app);
  OnBothButtonsOrAlt(app, block);
  HWND current = CurrentList(app);
  HWND other = OtherList(app);
  // The inactive pane's caption stands for its list.
  if (w && other && w != current && w == app.tabs.caption[1 - app.tabs.set.active_pane()])
    w = other;
  if (w && w == other) {
    // The other pane becomes the active one, so the drop goes where the pointer is.
    RemoveShownHighlight(app);
    SwitchPaneNow(app);
    current = CurrentList(app);
  }
  if (w && w == current) {
    const int row = DropRowAt(app, w, block.point);
    if (row != d.highlight_row || d.highlight_list != w) {
      RemoveShownHighlight(app);
      if (d.highlight_list != w) RemoveAllHighlights(w);
      if (row >= 0) SetRowHighlight(w, row, true);
      d.highlight_row = row;
      d.highlight_list = w;
    }
  } else {
    RemoveShownHighlight(app);
    d.highlight_list = nullptr;
  }
  block.effect = WorkOutEffect(app, block);
  d.effect = block.effect;
}

// Scrolls the list under a drag near its edges (sideways in the list view mode).
void AutoScroll(AppContext& app, TabView& view, POINT client) {
  DropState& d = app.drops;
  const bool fast = GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_UP) < 0;
  const bool slow = GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_DOWN) < 0;
  const AutoScrollTurn turn = NextAutoScrollTurn(d.scroll_countdown, fast, slow);
  d.scroll_countdown = turn.countdown;
  if (!turn.step) return;
  const bool sideways = view.view.style == kStyleList;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  if (!GetScrollInfo(view.list, sideways ? SB_HORZ : SB_VERT, &si)) return;
  RECT r{};
  GetClientRect(view.list, &r);
  const int page = si.nPage > 0 ? static_cast<int>(si.nPage) - 1 : 0;
  const int delta =
      AutoScrollDelta(sideways ? r.right : r.bottom, sideways ? client.x : client.y,
                      static_cast<int>(app.settings.scroll_size), si.nPos, si.nMax - page);
  if (delta) SendMessageA(view.list, LVM_SCROLL, sideways ? delta : 0, sideways ? 0 : delta);
}

bool DraggedWithRightButton(const AppContext& app) {
  if (app.runtime & kRtDragDrop) return app.drops.drag_button == MK_RBUTTON;
  return (app.drops.keys & MK_RBUTTON) != 0;
}

// The right-button drop menu decides the operation; the source hears of the one chosen.
int AskRightDrop(AppContext& app, DropEventBlock& block) {
  const int kind = ChooseRightDrop(app, block.effect == DROPEFFECT_MOVE, block.offered,
                                   block.point);
  block.effect = kind == kPasteMove       ? DROPEFFECT_MOVE
                 : kind == kPasteCopy     ? DROPEFFECT_COPY
                 : kind == kPasteShortcut ? DROPEFFECT_LINK
                                          : 0;
  return kind;
}

// A row as a drop looks at it. No archiver is wired in, so no file opens as a compressed
// folder yet.
DropRowFacts RowFacts(AppContext& app, const TabView& view, const FileItem& item,
                      bool in_archive) {
  DropRowFacts facts;
  facts.in_archive = in_archive;
  facts.name = view.items.Name(item);
  if (in_archive) return facts;
  const std::string path = ItemFullPath(view.items, item);
  facts.is_folder = IsFolder(app, path);
  facts.executable_class = ExecutableClass(SystemCodePage(), path);
  return facts;
}

// The folder dropped files go to when they are dropped on a row, or empty when the row takes
// them otherwise: a program (or a shortcut to anything but a folder) is run with them.
std::string DropTargetOfRow(AppContext& app, const TabView& view, const FileItem& item,
                            const std::vector<std::string>& files) {
  const std::string path = ItemFullPath(view.items, item);
  RowDrop drop = RowDropOf(RowFacts(app, view, item, false));
  std::string folder = path;
  if (drop == RowDrop::kShortcut) {
    folder = ReadShortcutTarget(path);
    drop = ShortcutDrop(!folder.empty(), !folder.empty() && IsFolder(app, folder), false);
  }
  switch (drop) {
    case RowDrop::kIntoFolder: return folder;
    case RowDrop::kRunProgram:
      RunWithDroppedFiles(app, path, files, DraggedWithRightButton(app));
      return {};
    default: return {};
  }
}

// The drop on a list. With `right_drop` (a right-button drag's drop event) the operation is
// asked for once a folder takes the files. False when nothing was handed on to be transferred:
// the source must then not take the files for moved.
bool DropFilesOnList(AppContext& app, HWND list, const std::vector<std::string>& files, int kind,
                     DropEventBlock* right_drop) {
  if (list != CurrentList(app) && list == OtherList(app)) ExecuteCommand(app, CMD_SWITCH_PANE);
  TabView* view = app.tab_views.FindByList(list);
  const Tab* tab = view ? TabOf(app, *view) : nullptr;
  std::string target;
  // Drops into compressed folders are added to the archive, which no archiver does here yet.
  if (view && tab && !tab->archive_kind) {
    const DropState& d = app.drops;
    if (d.highlight_row >= 0 && d.highlight_list == list &&
        static_cast<size_t>(d.highlight_row) < view->items.count()) {
      const FileItem& item = view->items.ItemAt(static_cast<size_t>(d.highlight_row));
      target = DropTargetOfRow(app, *view, item, files);
    } else {
      target = view->items.folder();
    }
  }
  ClearDropHighlight(app);
  if (target.empty() || files.empty()) return false;
  if (right_drop) kind = AskRightDrop(app, *right_drop);
  if (!kind) return false;
  DropOrPaste(app, list, &files, target, kind);
  return true;
}

}  // namespace

void RegisterDropTarget(AppContext& app) {
  DragAcceptFiles(app.main_window, TRUE);
  auto* target = new (std::nothrow) MainDropTarget(app.main_window);
  const HRESULT hr = target ? RegisterDragDrop(app.main_window, target) : E_OUTOFMEMORY;
  if (target) target->Release();  // the registration holds its own reference
  app.drops.registered = SUCCEEDED(hr);
  if (!app.drops.registered) ErrorBox(app, IDS_DROP_TARGET_FAILED, kLocDropTarget, GetLastError());
}

void RevokeDropTarget(AppContext& app) {
  if (app.drops.registered && app.main_window) RevokeDragDrop(app.main_window);
  app.drops.registered = false;
}

void ClearDropHighlight(AppContext& app) {
  RemoveShownHighlight(app);
  app.drops.highlight_list = nullptr;
}

void OnDropEvent(AppContext& app, int event, DropEventBlock& block) {
  DropState& d = app.drops;
  switch (event) {
    case kDropEnter:
      d.format = block.format;
      ForgetForeignList(app);
      if (!(app.settings.flag4 & kFlag4NoActivateOnDrag)) BringToFront(app);
      block.effect = 0;
      RemoveShownHighlight(app);
      d.highlight_list = nullptr;
      if (HWND w = WindowFromPoint(block.point);
          w && (w == CurrentList(app) || w == OtherList(app)))
        RemoveAllHighlights(w);
      Over(app, block);
      return;
    case kDropOver: Over(app, block); return;
    case kDropLeave:
      ClearDropHighlight(app);
      ForgetForeignList(app);
      return;
    case kDropDrop: {
      if (!app.tabs.set.empty() && d.format == CF_HDROP) {
        HWND w = WindowFromPoint(block.point);
        if (w == app.main_window) w = CurrentList(app);
        std::vector<std::string> files;
        if (app.runtime & kRtDragDrop) {
          files = d.items;
        } else {
          files = d.foreign_read ? d.items : ReadDropHandle(block.data, app.is_nt);
        }
        const int kind = PasteKindOfEffect(block.effect);
        const bool right = block.effect && DraggedWithRightButton(app);
        if (!kind || !w || !app.tab_views.FindByList(w) ||
            !DropFilesOnList(app, w, files, kind, right ? &block : nullptr))
          block.effect = 0;
      }
      ClearDropHighlight(app);
      ForgetForeignList(app);
      return;
    }
    default: return;
  }
}

void OnDropFiles(AppContext& app, HWND window, HDROP drop, int kind) {
  // A handle that is no drop block of this process (another program can post any number) is
  // left alone: it cannot be read, nor freed.
  const auto* block = static_cast<const DROPFILES*>(GlobalLock(drop));
  if (!block) return;
  POINT p = block->pt;
  GlobalUnlock(drop);
  ClientToScreen(window, &p);
  const std::vector<std::string> files = ReadDropHandle(static_cast<HGLOBAL>(drop), app.is_nt);
  DragFinish(drop);
  if (app.tabs.set.empty() || files.empty()) return;
  HWND w = app.tab_views.FindByList(window) ? window : WindowFromPoint(p);
  if (!w || !app.tab_views.FindByList(w)) w = CurrentList(app);
  if (!w) return;
  // A folder row under the drop point takes the files, as during a drag.
  ClearDropHighlight(app);
  const int row = DropRowAt(app, w, p);
  if (row >= 0) {
    app.drops.highlight_row = row;
    app.drops.highlight_list = w;
  }
  DropOnList(app, w, files, kind);
}

int DropRowAt(AppContext& app, HWND list, POINT screen) {
  TabView* view = app.tab_views.FindByList(list);
  if (!view || view->items.count() == 0) return -1;
  POINT p = screen;
  ScreenToClient(list, &p);
  AutoScroll(app, *view, p);
  LVHITTESTINFO hit{};
  hit.pt = p;
  const int row =
      static_cast<int>(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (row < 0 || static_cast<size_t>(row) >= view->items.count()) return -1;
  RECT bounds{};
  bounds.left = LVIR_SELECTBOUNDS;
  if (!SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                    reinterpret_cast<LPARAM>(&bounds)) ||
      !PtInRect(&bounds, p))
    return -1;
  const Tab* tab = TabOf(app, *view);
  const FileItem& item = view->items.ItemAt(static_cast<size_t>(row));
  const DropRowFacts facts = RowFacts(app, *view, item, tab && tab->archive_kind);
  return RowTakesDrops(SystemCodePage(), facts) ? row : -1;
}

void DropOnList(AppContext& app, HWND list, const std::vector<std::string>& files, int kind) {
  DropFilesOnList(app, list, files, kind, nullptr);
}

}  // namespace qm
