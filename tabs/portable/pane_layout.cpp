/*
 * Computes window rectangles from sizes and flags alone, without touching a window. Layout takes
 * the address bar from the top, the status bar from the bottom and the tab row from either edge,
 * then gives what is left to the panes. Each piece is limited to the space the earlier ones left,
 * so a tiny client area gives empty rectangles and not inverted ones. For a split, DividerSize
 * shares out the length and PlacePane cuts each pane into caption, button and list.
 */
#include "tabs/portable/pane_layout.h"

#include <algorithm>

namespace qm {

// An out-of-range value gets the default, not the nearest limit: 100 percent becomes 50, not 99.
int ClampWinDivSize(int value, bool pixels) {
  if (pixels) return (value >= 2 && value <= 999) ? value : 320;
  return (value >= 2 && value <= 99) ? value : 50;
}

PaneSizes DividerSize(int width, int height, bool top_bottom, uint32_t flag5, int win_div_size,
                      int active_pane) {
  const int a = std::max(top_bottom ? height : width, 0);
  PaneSizes sizes;
  if (!(flag5 & kFlag5FixedDivider)) {
    // An odd pixel goes to the sub pane: 101 splits into 50 and 51.
    sizes.main = a / 2;
    sizes.sub = a - sizes.main;
    return sizes;
  }
  const bool pixels = (flag5 & kFlag5DividerPixels) != 0;
  const int set = ClampWinDivSize(win_div_size, pixels);
  // The product is formed in long long so that a large length cannot overflow before the division.
  int d = pixels ? set : static_cast<int>(static_cast<long long>(a) * set / 100);
  const int m = top_bottom ? 60 : 120;
  // Protects the other pane first. For a width of 500 at 90 percent, d is 450, and 450 + 120
  // reaches 500, so d drops to 380.
  if (m + d >= a) d = a - m;
  // Runs second because the step above can push d below the minimum or under zero. For a width of
  // 200, d becomes 80 and the other minimum does not fit either, so both get 100; for 1000 at 5
  // percent, d rises from 50 to 120.
  if (d < m) d = (a - m < m) ? a / 2 : m;
  // Which pane receives d: both bits the sub pane, bit 8 the main pane, neither the pane of the
  // current tab, bit 9 the pane that does not show it.
  const bool on_main_bit = (flag5 & kFlag5DividerOnMain) != 0;
  const bool on_other_bit = (flag5 & kFlag5DividerOnOther) != 0;
  bool target_main;
  if (on_main_bit && on_other_bit) {
    target_main = false;
  } else if (on_main_bit) {
    target_main = true;
  } else if (on_other_bit) {
    target_main = active_pane != 0;
  } else {
    target_main = active_pane == 0;
  }
  // The sub size is derived from main, so the two add up to the full length whichever pane was
  // chosen.
  sizes.main = target_main ? d : a - d;
  sizes.sub = a - sizes.main;
  return sizes;
}

bool TabRowAtBottom(uint32_t flag3, uint32_t flag6, bool split_top_bottom, size_t tab_count,
                    int active_pane) {
  // When this rule applies it decides for both panes, and Flag3 bit 31 is not consulted.
  if ((flag6 & (1u << 14)) && split_top_bottom && tab_count >= 2) return active_pane == 1;
  return (flag3 & (1u << 31)) != 0;
}

namespace {

Rect MakeRect(int left, int top, int width, int height) {
  return {left, top, left + std::max(width, 0), top + std::max(height, 0)};
}

PaneLayout PlacePane(const Rect& area, int caption_height) {
  PaneLayout p;
  p.visible = true;
  // A pane lower than its caption gives it the whole height, leaving a list of height zero.
  const int cap = std::min(caption_height, area.height());
  p.caption = {area.left, area.top, area.right, area.top + cap};
  // The button is a square of the caption's height, narrowed when the pane is narrower than that.
  const int button = std::min(cap, area.width());
  p.close_button = {area.right - button, area.top, area.right, area.top + cap};
  p.list = {area.left, area.top + cap, area.right, area.bottom};
  return p;
}

}  // namespace

LayoutResult Layout(const LayoutInput& in) {
  LayoutResult r;
  const int w = std::max(in.client_width, 0);
  const int h = std::max(in.client_height, 0);
  const int bar = in.address_bar_hidden ? 0 : std::min(in.caption_height + 1, h);
  r.address_bar = MakeRect(0, 0, in.address_bar_hidden ? 0 : w, bar);
  // Never above the address bar's lower edge, which keeps the tab row's limit from going negative.
  // With h = 40, bar = 24 and a status bar of 20, status_top is 24 and the row gets 0.
  const int status_top = std::max(h - std::max(in.status_bar_height, 0), bar);
  const int row = std::min(std::max(in.tab_row_height, 0), status_top - bar);
  int area_top = bar, area_bottom = status_top;
  if (in.tab_row_bottom) {
    r.tab_row = MakeRect(0, status_top - row, w, row);
    area_bottom = status_top - row;
  } else {
    r.tab_row = MakeRect(0, bar, w, row);
    area_top = bar + row;
  }
  r.pane_area = {0, area_top, w, area_bottom};
  // Without tabs the bars are still placed, but both panes stay invisible.
  if (in.tab_count == 0) return r;

  r.split_shown = in.split && in.tab_count >= 2;
  if (!r.split_shown) {
    r.pane[0].visible = true;
    r.pane[0].list = r.pane_area;
    return r;
  }
  const PaneSizes sizes = DividerSize(r.pane_area.width(), r.pane_area.height(), in.top_bottom,
                                      in.flag5, in.win_div_size, in.active_pane);
  const int caption = std::max(in.edge_height + in.caption_height, 0);
  Rect main = r.pane_area, sub = r.pane_area;
  if (in.top_bottom) {
    main.bottom = main.top + sizes.main;
    // The gap comes out of the sub pane: a main pane of 500 in a length of 1000 leaves 498. The
    // limit stops the sub pane from starting past its own end.
    sub.top = std::min(main.bottom + kPaneGap, sub.bottom);
  } else {
    main.right = main.left + sizes.main;
    sub.left = std::min(main.right + kPaneGap, sub.right);
  }
  r.pane[0] = PlacePane(main, caption);
  r.pane[1] = PlacePane(sub, caption);
  return r;
}

Rect FirstWindowRect(int screen_width, int screen_height, const Rect& work_area) {
  // Sized from the screen but centred in the work area: a 1920 by 1080 screen gives 960 by 540.
  const int width = std::max(640, screen_width / 2);
  const int height = std::max(480, screen_height / 2);
  const int left = work_area.left + (work_area.width() - width) / 2;
  const int top = work_area.top + (work_area.height() - height) / 2;
  return {left, top, left + width, top + height};
}

Rect MoveInside(const Rect& window, const Rect& work_area) {
  auto place = [](int start, int length, int low, int high) {
    // Also guards std::clamp, whose lower bound must not exceed its upper one.
    if (length > high - low) return low;
    return std::clamp(start, low, high - length);
  };
  const int left = place(window.left, window.width(), work_area.left, work_area.right);
  const int top = place(window.top, window.height(), work_area.top, work_area.bottom);
  return {left, top, left + window.width(), top + window.height()};
}

}  // namespace qm
