#include "folderview/list_input.h"

#include <commctrl.h>


#include "commands/command_ids.h"
#include "commands/keys.h"
#include "commands/menus.h"
#include "core/app_context.h"
#include "core/main_window_commands.h"
#include "fileops/drop_target.h"
#include "folderview/portable/list_input_rules.h"
#include "folderview/portable/view_style.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

constexpr UINT_PTR kSubclassId = 3;
// Flag4: options that follow the Caps Lock or Num Lock state (the title shows their marks).
constexpr uint32_t kFlag4LockOptions = 0x2 | 0x4 | 0x10 | 0x20;
// A selection this large is summed up once after a key instead of at every changed row.
constexpr int kManySelected = 3;

bool Held(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

bool IsCurrentList(AppContext& app, HWND list) {
  const TabView* view = CurrentView(app);
  return view && view->list == list;
}

void CollectSelection(AppContext& app, TabView& view) {
  CollectViewSelection(view);
  RefreshStatusBar(app, view);
}

// In the icon views the arrow keys start from the first row while nothing has been marked yet.
void FocusFirstRowInIconViews(TabView& view) {
  if (view.view.style != kStyleLargeIcons && view.view.style != kStyleSmallIcons) return;
  if (view.items.count() == 0 || SendMessageA(view.list, LVM_GETSELECTIONMARK, 0, 0) >= 0) return;
  LVITEMA item{};
  item.stateMask = LVIS_FOCUSED;
  item.state = LVIS_FOCUSED;
  SendMessageA(view.list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
}

// Key-downs: the bound command runs once (the message loop leaves list keys to this procedure);
// the move keys reach the control only when unbound, every other key after its command.
LRESULT OnKey(AppContext& app, HWND list, UINT msg, WPARAM wp, LPARAM lp) {
  const UINT vk = static_cast<UINT>(wp);
  if (lp == 0) return DefSubclassProc(list, msg, wp, lp);  // posted by the program itself
  TabView* view = app.tab_views.FindByList(list);
  if (view) FocusFirstRowInIconViews(*view);
  if ((vk == VK_CAPITAL || vk == VK_NUMLOCK) && (app.settings.flag4 & kFlag4LockOptions))
    UpdateTitle(app);
  const bool move_key = IsListMoveKey(vk);
  if (move_key && !KeyIsBound(app, vk)) {
    const LRESULT r = DefSubclassProc(list, msg, wp, lp);
    if (view && IsWindow(list) && view->selection.count >= kManySelected)
      CollectSelection(app, *view);
    return r;
  }
  const bool ran = OnKeyPress(app, list, vk, true);
  app.list_input.key_ran_command = ran;
  if (ran && (app.keys.last_code & kCodeAlt)) app.keys.swallow_alt_up = true;
  if (move_key || !IsWindow(list)) return 0;
  return DefSubclassProc(list, msg, wp, lp);
}

void OnWheel(AppContext& app, HWND list, WPARAM wp, LPARAM lp, LRESULT* result) {
  const WORD keys = GET_KEYSTATE_WPARAM(wp);
  const POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  HWND under = WindowFromPoint(at);
  HWND row = app.tabs.tab_row;
  WheelInput in;
  in.over_tab_row = row && under && (under == row || IsChild(row, under));
  in.right_held = (keys & MK_RBUTTON) != 0;
  // Ctrl and Shift as the message or the keyboard state has them.
  in.ctrl_held = (keys & MK_CONTROL) || GetKeyState(VK_CONTROL) < 0;
  in.shift_held = (keys & MK_SHIFT) || GetKeyState(VK_SHIFT) < 0;
  in.delta = GET_WHEEL_DELTA_WPARAM(wp);
  const WheelDecision d = DecideWheel(in);
  if (d.suppress_menu) app.menus.context_menu_consumed = true;
  *result = 0;
  switch (d.action) {
    case WheelAction::kScroll: *result = DefSubclassProc(list, WM_MOUSEWHEEL, wp, lp); break;
    case WheelAction::kNothing: break;
    case WheelAction::kPreviousTab: ExecuteCommand(app, CMD_TAB_PREVIOUS); break;
    case WheelAction::kNextTab: ExecuteCommand(app, CMD_TAB_NEXT); break;
  }
}

LRESULT CALLBACK ListInputProc(HWND list, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                               DWORD_PTR data) {
  AppContext& app = *reinterpret_cast<AppContext*>(data);
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(list, ListInputProc, kSubclassId);
    return DefSubclassProc(list, msg, wp, lp);
  }
  LRESULT result = 0;
  if (OnListInput(app, list, msg, wp, lp, &result)) return result;
  return DefSubclassProc(list, msg, wp, lp);
}

}  // namespace

void InstallListInput(AppContext& app, HWND list) {
  if (list) SetWindowSubclass(list, ListInputProc, kSubclassId, reinterpret_cast<DWORD_PTR>(&app));
}

bool OnListInput(AppContext& app, HWND list, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: *result = OnKey(app, list, msg, wp, lp); return true;
    case WM_LBUTTONDBLCLK:
      ExecuteCommand(app, CMD_OPEN_IN_QM);
      return true;
    case WM_RBUTTONDOWN:
      if (app.menus.right_wait_running) return false;
      [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // A press on the other pane's list makes that pane the active one first.
      if (!IsCurrentList(app, list) && app.tab_views.FindByList(list))
        ExecuteCommand(app, CMD_SWITCH_PANE);
      return false;
    case WM_MOUSEWHEEL: OnWheel(app, list, wp, lp, result); return true;
    case WM_CONTEXTMENU:
      if ((app.runtime & kRtDragDrop) || app.menus.right_wait_running) return false;
      OnListContextMenu(app, list, lp == -1);
      return true;
    case WM_DROPFILES:
      OnDropFiles(app, list, reinterpret_cast<HDROP>(wp), static_cast<int>(lp));
      return true;
    default: return false;
  }
}

void OnListItemChanged(AppContext& app, TabView& view) {
  // The rows' selection handler also hands one selected file to the viewer while its mode is on.
  if (view.selection.count >= kManySelected && !Held(VK_LBUTTON)) return;
  OnListSelectionChanged(app, view);
}

void OnListClicked(AppContext& app, TabView& view) {
  if (view.selection.count >= kManySelected) CollectSelection(app, view);
}

}  // namespace qm
