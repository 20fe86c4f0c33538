/*
 * Turns mouse messages on the tab row into tab moves, ahead of the control's own handling. A press
 * records the tab and point in `app.tabs`, a large enough move sets `dragging` and the kRtTabDrag
 * bit, and the release hands the distance to MoveTabBy. Lost capture, the release and the window's
 * destruction end in EndDrag, which clears that shared state. `drag_from` at -1 means that no drag
 * is armed.
 */
#include "tabs/tab_drag.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

#include "commands/keys.h"
#include "core/app_context.h"
#include "resources/resource_ids.h"
#include "tabs/portable/tab_drag.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

constexpr UINT_PTR kSubclassId = 1;

// The casts to short keep the sign: with the mouse captured, a point left of the row arrives as
// 0xFFFB and must read as -5, not 65531.
POINT PointOf(LPARAM lp) {
  return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}

int TabAt(HWND row, POINT pt) {
  TCHITTESTINFO hit{};
  hit.pt = pt;
  return TabCtrl_HitTest(row, &hit);
}

// A press on a tab that may be dragged arms the drag; nothing moves until the pointer leaves
// the system's drag rectangle.
bool ArmDrag(AppContext& app, HWND row, POINT pt) {
  TabDragStart s;
  s.flag = app.settings.flag;
  s.drag_drop_running = (app.runtime & kRtDragDrop) != 0;
  s.plain_tabs = app.settings.tab_style == kTabStyleNormal;
  s.pressed = TabAt(row, pt);
  s.selected = TabCtrl_GetCurSel(row);
  if (!CanStartTabDrag(s)) return false;
  app.tabs.drag_from = s.pressed;
  app.tabs.drag_start = pt;
  app.tabs.dragging = false;
  return true;
}

void ShowDragCursor(const AppContext& app) {
  if (HCURSOR c = LoadCursorA(app.instance, MAKEINTRESOURCEA(IDC_TAB_DRAG))) SetCursor(c);
}

void OnDragMove(AppContext& app, POINT pt) {
  TabWindowState& t = app.tabs;
  if (t.drag_from < 0) return;
  if (!t.dragging) {
    const int dx = pt.x - t.drag_start.x, dy = pt.y - t.drag_start.y;
    // Half the system size counts on each side of the press. With SM_CXDRAG at 4, a move of 2 is
    // still a click and 3 starts the drag; one axis is enough.
    if (std::abs(dx) <= GetSystemMetrics(SM_CXDRAG) / 2 &&
        std::abs(dy) <= GetSystemMetrics(SM_CYDRAG) / 2)
      return;
    t.dragging = true;
    app.runtime |= kRtTabDrag;
  }
  ShowDragCursor(app);
}

// Ends the drag without moving anything: capture lost, or the button is up.
void EndDrag(AppContext& app) {
  TabWindowState& t = app.tabs;
  const bool was_dragging = t.dragging;
  t.drag_from = -1;
  t.dragging = false;
  app.runtime &= ~kRtTabDrag;
  if (was_dragging) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

void OnDragDrop(AppContext& app, HWND row, POINT pt) {
  // Both values are copied before EndDrag clears them. EndDrag runs before ReleaseCapture, whose
  // WM_CAPTURECHANGED then finds `drag_from` at -1 and does nothing.
  const int from = app.tabs.drag_from;
  const bool dragged = app.tabs.dragging;
  EndDrag(app);
  if (GetCapture() == row) ReleaseCapture();
  if (!dragged) return;
  const int to = TabDropPosition(from, TabAt(row, pt), app.tabs.set.count());
  // MoveTabBy takes a distance: from 1 to 3 gives 2, from 3 to 1 gives -2.
  if (to >= 0) MoveTabBy(app, from, to - from);
}

LRESULT CALLBACK TabRowProc(HWND row, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                            DWORD_PTR data) {
  AppContext& app = *reinterpret_cast<AppContext*>(data);
  switch (msg) {
    case WM_LBUTTONDOWN: {
      // Armed before the control handles the press, so that ArmDrag still sees the selection from
      // before it.
      const bool armed = ArmDrag(app, row, PointOf(lp));
      const LRESULT r = DefSubclassProc(row, msg, wp, lp);  // selects the pressed tab
      if (armed && app.tabs.drag_from >= 0) SetCapture(row);
      return r;
    }
    case WM_MOUSEMOVE: OnDragMove(app, PointOf(lp)); break;
    case WM_LBUTTONDBLCLK:
      if (OnTabRowMouse(app, kKeyDoubleClick)) return 0;
      break;
    case WM_MBUTTONDOWN:
      if (OnTabRowMouse(app, kKeyWheelClick)) return 0;
      break;
    case WM_SETCURSOR:
      if (app.tabs.dragging) { ShowDragCursor(app); return TRUE; }
      break;
    case WM_LBUTTONUP:
      if (app.tabs.drag_from >= 0) OnDragDrop(app, row, PointOf(lp));
      break;
    case WM_CAPTURECHANGED:
      // `lp` is the window that gains the capture; the row taking it itself is no loss.
      if (app.tabs.drag_from >= 0 && reinterpret_cast<HWND>(lp) != row) EndDrag(app);
      break;
    case WM_NCDESTROY:
      EndDrag(app);
      RemoveWindowSubclass(row, TabRowProc, kSubclassId);
      break;
  }
  return DefSubclassProc(row, msg, wp, lp);
}

}  // namespace

void InstallTabDrag(AppContext& app) {
  if (app.tabs.tab_row)
    SetWindowSubclass(app.tabs.tab_row, TabRowProc, kSubclassId, reinterpret_cast<DWORD_PTR>(&app));
}

}  // namespace qm
