#pragma once
// Where the children of the main window go for a client size: address bar, tab row, and one or
// two panes, each with a caption, a close button and its tab's list.
#include <cstddef>
#include <cstdint>

namespace qm {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

inline constexpr uint32_t kFlag5FixedDivider = 1u << 7;
inline constexpr uint32_t kFlag5DividerOnMain = 1u << 8;
inline constexpr uint32_t kFlag5DividerOnOther = 1u << 9;
inline constexpr uint32_t kFlag5DividerPixels = 1u << 10;

// "WinDivSize" within its range: percent 2 to 99 (else 50), pixels 2 to 999 (else 320).
int ClampWinDivSize(int value, bool pixels);

struct PaneSizes {
  int main = 0;  // left or top pane
  int sub = 0;   // right or bottom pane
};

// The divider rule over the pane area's length A along the split: the chosen pane gets the
// set size (pixels or percent of A), limited so that the other keeps a minimum of 120 pixels
// (left/right) or 60 (top/bottom); a length too short for both minimums is halved.
PaneSizes DividerSize(int width, int height, bool top_bottom, uint32_t flag5, int win_div_size,
                      int active_pane);

// Whether the tab row sits below the panes (Flag3 bit 31, or with Flag6 bit 14 in a top/bottom
// split of 2 or more tabs, when the sub pane is active).
bool TabRowAtBottom(uint32_t flag3, uint32_t flag6, bool split_top_bottom, size_t tab_count,
                    int active_pane);

struct LayoutInput {
  int client_width = 0, client_height = 0;
  bool address_bar_hidden = false;
  int caption_height = 0;     // SM_CYCAPTION
  int edge_height = 0;        // SM_CYEDGE
  int status_bar_height = 0;  // 0 when hidden
  int tab_row_height = 0;     // what the tab row needs for its items
  bool tab_row_bottom = false;
  bool split = false;         // Flag bit 0
  bool top_bottom = false;    // Flag bit 1
  size_t tab_count = 0;
  int active_pane = 0;
  uint32_t flag5 = 0;
  int win_div_size = 50;
};

struct PaneLayout {
  bool visible = false;
  Rect caption, close_button, list;
};

struct LayoutResult {
  Rect address_bar, tab_row, pane_area;
  bool split_shown = false;      // two panes with captions
  PaneLayout pane[2];            // [0] main (left/top), [1] sub (right/bottom)
};

inline constexpr int kPaneGap = 2;  // the sub pane starts this far after the main pane

LayoutResult Layout(const LayoutInput& in);

// The main window's rectangle when no placement was saved: half the screen each way, at least
// 640 by 480, centred in the work area.
Rect FirstWindowRect(int screen_width, int screen_height, const Rect& work_area);
// The window moved (not resized) into the work area; along an axis where it is larger than the
// area it is aligned with the area's left or top edge.
Rect MoveInside(const Rect& window, const Rect& work_area);

}  // namespace qm
