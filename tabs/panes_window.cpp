/*
 * Places the main window's children and sizes, rolls up and shows the main window itself. Relayout
 * reads the client size; LayoutChildren gathers heights and flags into a LayoutInput, lets Layout
 * compute the rectangles and applies them. The pane commands change the TabSet first and then
 * bring the tab row and texts into step with it. Shade, Unshade and RolledUp share two heights in
 * app.tabs, where a shade_height of 0 means that none has been measured yet. ShowWithPlacement
 * clears kRtCreatingWindow, without which LayoutChildren does nothing.
 */
#include "tabs/panes_window.h"

#include <algorithm>

#include <commctrl.h>

#include <string>

#include "core/app_context.h"
#include "folderview/tab_list.h"
#include "settings/window_state.h"
#include "tabs/address_bar.h"
#include "tabs/portable/pane_layout.h"
#include "tabs/tab_actions.h"
#include "tabs/tab_row.h"
#include "tabs/tab_views.h"

namespace qm {
namespace {

constexpr uint32_t kFlag6TabRowFollowsPane = 1u << 14;

bool SplitOn(const AppContext& app) { return (app.settings.flag & kFlagSplit) != 0; }

// A null window is skipped, and the rectangle is ignored when hiding, so callers may pass an empty
// one.
void Move(HWND w, const Rect& r, bool visible) {
  if (!w) return;
  if (!visible) {
    ShowWindow(w, SW_HIDE);
    return;
  }
  SetWindowPos(w, nullptr, r.left, r.top, r.width(), r.height(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW |
                   MoveWithoutStaleBits(w, r.left, r.top));
}

HWND ListOf(const AppContext& app, const Tab* tab) {
  if (!tab) return nullptr;
  auto it = app.tabs.lists.find(tab->id);
  return it == app.tabs.lists.end() ? nullptr : it->second;
}

// Windows reads a single '&' in a label as the mark of a shortcut letter. "R&D" becomes "R&&D"
// here and is shown as "R&D".
std::string DoubledAmpersands(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

int StatusBarHeight(const AppContext& app) {
  HWND bar = app.tabs.status_bar.hwnd();
  // IsWindowVisible also looks at the parents, so the bar counts as 0 high while the main window
  // is still hidden.
  if (!bar || !IsWindowVisible(bar)) return 0;
  RECT r;
  GetWindowRect(bar, &r);
  return r.bottom - r.top;
}

// Colour roles of the tab lists: the active pane's list, the other pane's, and a hidden one.
// Only a change of role touches a list, so a resize repaints nothing it need not.
void GiveColourRole(AppContext& app, const Tab* tab, int role) {
  if (!tab) return;
  TabView* view = app.tab_views.Find(tab->id);
  if (view && view->colour_role != role) ApplyListColours(app, *view, role);
}

using SetLayeredFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

}  // namespace

void LayoutChildren(AppContext& app, int width, int height) {
  TabSet& set = app.tabs.set;
  if (set.empty() || (app.runtime & kRtCreatingWindow) || IsIconic(app.main_window)) return;
  const Settings& s = app.settings;
  const bool split_tb = SplitOn(app) && (s.flag & kFlagTopBottom);
  const bool bottom =
      TabRowAtBottom(s.flag3, s.flag6 & kFlag6TabRowFollowsPane ? s.flag6 : 0, split_tb,
                     set.count(), set.active_pane());
  // The style is settled before TabRowHeight measures the row further down, so the height belongs
  // to the row as it will be shown.
  ApplyTabRowStyle(app, bottom);

  // A status bar places itself along its parent's bottom edge on WM_SIZE, whatever size is passed.
  // It goes first because its height feeds the layout.
  if (HWND bar = app.tabs.status_bar.hwnd()) SendMessageA(bar, WM_SIZE, 0, 0);
  LayoutInput in;
  in.client_width = width;
  in.client_height = height;
  in.address_bar_hidden = (s.flag3 & kFlag3AddressBarHidden) != 0;
  in.caption_height = GetSystemMetrics(SM_CYCAPTION);
  in.edge_height = GetSystemMetrics(SM_CYEDGE);
  in.status_bar_height = StatusBarHeight(app);
  in.tab_row_height = TabRowHeight(app, width);
  in.tab_row_bottom = bottom;
  in.split = SplitOn(app);
  in.top_bottom = (s.flag & kFlagTopBottom) != 0;
  in.tab_count = set.count();
  in.active_pane = set.active_pane();
  in.flag5 = s.flag5;
  in.win_div_size = static_cast<int>(s.win_div_size);
  const LayoutResult out = Layout(in);

  if (app.tabs.address_bar) {
    // A combo box's height is its edit field's; the drop-down list hangs below it.
    const Rect& a = out.address_bar;
    // The extra 12 * 16 is 192 pixels, so a row 22 pixels high is placed with a height of 214.
    if (in.address_bar_hidden) ShowWindow(app.tabs.address_bar, SW_HIDE);
    else PlaceAddressBar(app, a.left, a.top, a.width(), a.height() + 12 * 16, true);
  }
  Move(app.tabs.tab_row, out.tab_row, true);

  Tab* current = set.current();
  // Layout may decline to show the split even when the flag is on. Then the other pane's tab is
  // hidden with the rest.
  Tab* other = out.split_shown ? set.other() : nullptr;
  for (size_t i = 0; i < set.count(); ++i) {
    const Tab* t = &set.at(i);
    if (t != current && t != other) {
      GiveColourRole(app, t, kColourHidden);
      HideTabList(ListOf(app, t));
    }
  }
  GiveColourRole(app, current, kColourActivePane);
  GiveColourRole(app, other, kColourOtherPane);
  if (!out.split_shown) {
    for (int p = 0; p < 2; ++p) {
      Move(app.tabs.caption[p], {}, false);
      Move(app.tabs.close_button[p], {}, false);
    }
    // Without a split the current list takes the rectangle of pane 0, whichever pane is active.
    const Rect& r = out.pane[0].list;
    PlaceTabList(ListOf(app, current), r.left, r.top, r.width(), r.height());
    return;
  }
  // Indexed by pane, not by activity: with pane 1 active, shown[0] is the other tab and shown[1]
  // the current one. An entry is null when its pane has no tab, and its caption is then blank.
  const Tab* shown[2];
  shown[0] = set.active_pane() == 0 ? current : other;
  shown[1] = set.active_pane() == 0 ? other : current;
  for (int p = 0; p < 2; ++p) {
    const PaneLayout& pane = out.pane[p];
    if (app.tabs.caption[p]) {
      const std::string text = shown[p] ? DoubledAmpersands(shown[p]->path) : std::string();
      SetWindowTextA(app.tabs.caption[p], text.c_str());
    }
    Move(app.tabs.caption[p], pane.caption, true);
    Move(app.tabs.close_button[p], pane.close_button, true);
    const Rect& r = pane.list;
    PlaceTabList(ListOf(app, shown[p]), r.left, r.top, r.width(), r.height());
  }
}

void Relayout(AppContext& app) {
  if (!app.main_window) return;
  RECT rc;
  GetClientRect(app.main_window, &rc);
  LayoutChildren(app, rc.right, rc.bottom);
}

bool SplitPanes(AppContext& app, bool top_bottom) {
  TabSet& set = app.tabs.set;
  const bool ok = top_bottom ? set.SplitTopBottom(app.settings.flag)
                             : set.SplitLeftRight(app.settings.flag);
  if (!ok) return false;
  RefreshTabTexts(app);
  UpdateTitle(app);
  return true;
}

bool SwapPanesNow(AppContext& app) {
  if (!app.tabs.set.SwapPanes(app.settings.flag)) return false;
  // The row is moved to the set's new position before ActivateSelected runs, so that the row and
  // the set agree by then.
  SelectTabRowItem(app, app.tabs.set.current_position());
  ActivateSelected(app);
  return true;
}

bool SwitchPaneNow(AppContext& app) {
  if (!app.tabs.set.SwitchPane(app.settings.flag)) return false;
  SelectTabRowItem(app, app.tabs.set.current_position());
  ActivateSelected(app);
  RefreshTabTexts(app);
  return true;
}

void ActivatePane(AppContext& app, int pane) {
  // SwitchPaneNow goes to whichever pane is not active, so without this test a click on the active
  // caption would leave it.
  if (pane != app.tabs.set.active_pane()) SwitchPaneNow(app);
}

// Toggles between rolled up and normal height, keeping the width. With a normal height of 600, the
// first call may shrink the window to 45 and record that; the next finds it rolled up and restores
// 600, and a third goes straight to 45.
void Shade(AppContext& app) {
  HWND w = app.main_window;
  RECT area, r;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  GetWindowRect(w, &r);
  // A maximised window can reach past the work area by its frame, hence the inequalities. A window
  // covering the whole area is restored instead of rolled up.
  if (r.left <= area.left && r.top <= area.top && r.right >= area.right &&
      r.bottom >= area.bottom) {
    SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    return;
  }
  TabWindowState& t = app.tabs;
  const int width = r.right - r.left;
  // The normal height is the one the window was first shown with; rolling up and down never
  // replaces it, so a rolled-up window pulled a little taller still unrolls to its real height.
  if (t.normal_height == 0) t.normal_height = r.bottom - r.top;
  if (t.shade_height == 0) {
    // The system enlarges a height of 0 to the least the window can have: title and menu.
    SetWindowPos(w, nullptr, 0, 0, width, 0, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(w, &r);
    // Without a frame of the system's the least height can be nothing at all; it still has to
    // read as rolled up, or the next press would roll up again instead of down.
    t.shade_height = std::max(1, static_cast<int>(r.bottom - r.top));
  } else if (!RolledUp(app)) {
    SetWindowPos(w, nullptr, 0, 0, width, t.shade_height, SWP_NOMOVE | SWP_NOZORDER);
  } else {
    SetWindowPos(w, nullptr, 0, 0, width, t.normal_height, SWP_NOMOVE | SWP_NOZORDER);
  }
  Relayout(app);
}

// More than a test: it can raise shade_height. Before the first Shade has measured a height the
// answer is false.
bool RolledUp(AppContext& app) {
  TabWindowState& t = app.tabs;
  if (t.shade_height == 0 || !app.main_window) return false;
  RECT r, client;
  GetWindowRect(app.main_window, &r);
  GetClientRect(app.main_window, &client);
  const int height = r.bottom - r.top;
  if (height <= t.shade_height) return true;
  // The system may settle a window rolled up while it was first shown a little taller than
  // the height measured then (its menu bar laid out later); a window with no client area left
  // is rolled up all the same, and its height is the one to roll up to from now on.
  if (client.bottom > 0) return false;
  // With 45 recorded and a window 52 high without client area, 52 is stored, and the next call
  // succeeds on the height alone.
  t.shade_height = height;
  return true;
}

void Unshade(AppContext& app) {
  // Shade is a toggle, so calling it on an unrolled window would roll it up.
  if (RolledUp(app)) Shade(app);
}

void ShowWithPlacement(AppContext& app) {
  HWND w = app.main_window;
  const WindowState& state = app.settings.window;
  WindowRect rect = state.rect;
  // One unusable dimension discards the whole saved rectangle, position included.
  if (rect.width <= 0 || rect.height <= 0) rect = DefaultWindowRect();
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  // Read first so that the fields not set below keep their present values.
  GetWindowPlacement(w, &wp);
  wp.rcNormalPosition = {rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
  const int show = app.show_command;
  const int mode = state.win_mode;
  wp.showCmd = SW_SHOWNORMAL;
  // A minimised or maximised start command beats the saved mode, except that a saved minimised
  // mode, tested last, beats both. For example, SW_SHOWMAXIMIZED with kWinModeMinimized ends as
  // SW_SHOWMINNOACTIVE.
  if (show == SW_SHOWMINNOACTIVE || show == SW_SHOWMAXIMIZED || mode == kWinModeNormal)
    wp.showCmd = (show == SW_SHOWMINNOACTIVE || show == SW_SHOWMAXIMIZED) ? show : SW_SHOWNORMAL;
  else if (mode == kWinModeMaximized)
    wp.showCmd = SW_SHOWMAXIMIZED;
  if (mode == kWinModeMinimized) wp.showCmd = SW_SHOWMINNOACTIVE;
  // Set before the Shade call below, which would otherwise take the normal height from the window.
  app.tabs.normal_height = rect.height;
  // Cleared before the window is shown, so that size messages sent by SetWindowPlacement can
  // already lay out the children.
  app.runtime &= ~kRtCreatingWindow;
  SetWindowPlacement(w, &wp);
  if (app.settings.flag4 & kFlag4AlwaysOnTop) SetTopmost(w, true);
  // A saved rolled-up mode takes effect only for a window shown at its normal size.
  if (mode == kWinModeRolledUp && wp.showCmd == SW_SHOWNORMAL) Shade(app);
  Relayout(app);
}

void SetTopmost(HWND window, bool on) {
  SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void SetOpacity(HWND window, unsigned alpha, bool on) {
  HMODULE user32 = GetModuleHandleA("user32");
  // Looked up at run time, so the program still loads on a system whose user32 lacks the function.
  auto set_layered = user32 ? reinterpret_cast<SetLayeredFn>(
                                  GetProcAddress(user32, "SetLayeredWindowAttributes"))
                            : nullptr;
  if (!set_layered) return;
  const LONG_PTR ex = GetWindowLongPtrA(window, GWL_EXSTYLE);
  if (on && alpha < 255) {
    // The style must be there first: the call that sets the alpha fails on a window that is not
    // layered.
    SetWindowLongPtrA(window, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    set_layered(window, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
  } else {
    SetWindowLongPtrA(window, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
  }
  // A window that has just lost the layered style needs a full repaint, frame and children
  // included.
  RedrawWindow(window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

Rect WorkArea() {
  RECT area;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return {area.left, area.top, area.right, area.bottom};
}

// Each axis is decided alone. Over an owner spanning 100 to 500, a window 300 wide lands at 150;
// one 600 wide exceeds the owner and is centred on the desktop, at 660 when that is 1920 wide. A
// missing, minimised or hidden owner is replaced by the desktop.
void CentreOver(HWND window, HWND owner) {
  RECT desk, o, r;
  GetWindowRect(GetDesktopWindow(), &desk);
  if (!owner || IsIconic(owner) || !IsWindowVisible(owner)) o = desk;
  else GetWindowRect(owner, &o);
  GetWindowRect(window, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int x = (w > o.right - o.left) ? desk.left + (desk.right - desk.left - w) / 2
                                       : o.left + (o.right - o.left - w) / 2;
  const int y = (h > o.bottom - o.top) ? desk.top + (desk.bottom - desk.top - h) / 2
                                       : o.top + (o.bottom - o.top - h) / 2;
  // Centring over an owner near a screen edge can push the window out of the work area, so the
  // result is corrected last.
  const Rect placed = MoveInside({x, y, x + w, y + h}, WorkArea());
  SetWindowPos(window, nullptr, placed.left, placed.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

}  // namespace qm
