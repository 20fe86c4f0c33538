/*
 * Checks how tabs are assigned to the two panes and how the window is divided among its parts.
 * TabSet keeps the current tab, the other pane's tab and the active pane, while the split and its
 * orientation are bits in a flag word owned by the caller and passed to each command. DividerSize,
 * Layout and the first-window functions work on plain numbers and rectangles, so no window is
 * needed.
 */
#include <gtest/gtest.h>

#include "tabs/portable/pane_layout.h"
#include "tabs/portable/tab_set.h"

namespace qm {
namespace {

// Leaves c at position 2 as the current tab, so a split takes its predecessor b for the other
// pane.
TabSet Three() {
  TabSet set;
  set.Append("C:\\a");
  set.Append("C:\\b");
  set.Append("C:\\c");
  set.Activate(2, {});
  return set;
}

TEST(PaneCommands, SplitJoinAndOrientation) {
  TabSet set = Three();
  uint32_t flag = 0;
  // The command changes the caller's flag word, so the same variable has to go through the whole
  // sequence.
  EXPECT_TRUE(set.SplitLeftRight(flag));
  EXPECT_EQ(flag & (kFlagSplit | kFlagTopBottom), kFlagSplit);
  EXPECT_EQ(set.other()->path, "C:\\b");  // the current tab's predecessor
  EXPECT_TRUE(set.SplitTopBottom(flag));  // from left/right to top/bottom
  EXPECT_EQ(flag & (kFlagSplit | kFlagTopBottom), kFlagSplit | kFlagTopBottom);
  EXPECT_TRUE(set.SplitTopBottom(flag));  // again: join and back to left/right
  // Joining from top/bottom clears the orientation bit too, so the next split starts from
  // left/right.
  EXPECT_EQ(flag & (kFlagSplit | kFlagTopBottom), 0u);
  EXPECT_TRUE(set.SplitLeftRight(flag));
  EXPECT_TRUE(set.SplitLeftRight(flag));  // again: join
  EXPECT_EQ(flag & kFlagSplit, 0u);
  EXPECT_EQ(set.current()->path, "C:\\c");
  EXPECT_EQ(set.active_pane(), 0);
}

TEST(PaneCommands, NeedTwoTabs) {
  TabSet set;
  set.Append("C:\\a");
  uint32_t flag = 0;
  EXPECT_FALSE(set.SplitLeftRight(flag));
  EXPECT_FALSE(set.SplitTopBottom(flag));
  EXPECT_EQ(flag, 0u);
  // The split bit is set here, yet with a single tab there is no second one to switch to.
  EXPECT_FALSE(set.SwitchPane(kFlagSplit));
  EXPECT_FALSE(set.SwapPanes(kFlagSplit));
}

TEST(PaneCommands, SwitchFlipsThePaneSwapExchangesTheTabs) {
  TabSet set = Three();
  uint32_t flag = 0;
  set.SplitLeftRight(flag);
  // Current and other tab trade roles together with the active pane, so each pane goes on showing
  // the same tab.
  EXPECT_TRUE(set.SwitchPane(flag));
  EXPECT_EQ(set.active_pane(), 1);
  EXPECT_EQ(set.current()->path, "C:\\b");
  EXPECT_EQ(set.SelectedPosition(0), 2);  // c stays in the main pane
  EXPECT_EQ(set.SelectedPosition(1), 1);
  EXPECT_TRUE(set.SwitchPane(flag));  // twice: the arrangement before
  EXPECT_EQ(set.active_pane(), 0);
  EXPECT_EQ(set.current()->path, "C:\\c");
  EXPECT_EQ(set.other()->path, "C:\\b");

  // Here the active pane stays 0 and the tabs change places: positions 2 and 1 become 1 and 2.
  EXPECT_TRUE(set.SwapPanes(flag));
  EXPECT_EQ(set.active_pane(), 0);
  EXPECT_EQ(set.SelectedPosition(0), 1);  // b now in the main pane, still the active one
  EXPECT_EQ(set.SelectedPosition(1), 2);
  EXPECT_EQ(set.at(1).activation_order, 2u);
  EXPECT_FALSE(set.SwapPanes(0));  // not split
}

TEST(PaneCommands, SelectingTheOtherPanesTabSwapsOrSwitches) {
  // Both results make b current and c the other tab; only the active pane tells them apart.
  // Swapping brings b into pane 0, switching moves to pane 1, where b already is.
  struct Case { uint32_t flag5; ActivateResult result; int active_pane; };
  const Case cases[] = {{0, ActivateResult::kSwappedPanes, 0},
                        {kFlag5SwitchInstead, ActivateResult::kSwitchedPanes, 1}};
  for (const auto& c : cases) {
    TabSet set = Three();
    uint32_t flag = 0;
    set.SplitLeftRight(flag);
    ActivateEnv env{true, c.flag5, false};
    EXPECT_EQ(set.Activate(1, env), c.result);
    EXPECT_EQ(set.current()->path, "C:\\b");
    EXPECT_EQ(set.other()->path, "C:\\c");
    EXPECT_EQ(set.active_pane(), c.active_pane);
  }
}

TEST(Divider, SizeRule) {
  struct Case { int w, h; bool tb; uint32_t flag5; int size, active, main, sub; };
  const uint32_t fixed = kFlag5FixedDivider, px = kFlag5DividerPixels;
  // Both bits together put the size on the sub pane. With neither bit it belongs to the active
  // pane, and with kFlag5DividerOnOther alone to the pane that is not active: for active pane 1
  // and 30 % of 1000 that gives 700/300 and 300/700.
  const uint32_t on_sub = kFlag5DividerOnMain | kFlag5DividerOnOther;
  // Halving rounds the main pane down, so 1001 gives 500 and 501. Pixel sizes leave each pane at
  // least 120 side by side or 60 one above the other: 950 of 1000 becomes 1000 - 120 = 880. If
  // both minimums do not fit, as with 200 < 240 or 100 < 120, the space is halved. An out-of-range
  // pixel size such as 5000 is replaced by 320.
  const Case cases[] = {
      {1000, 500, false, 0, 30, 0, 500, 500},                   // no fixed size: halves
      {1001, 500, false, 0, 30, 0, 500, 501},
      {1000, 500, false, fixed | on_sub, 30, 0, 700, 300},        // 30 % on the sub pane
      {1000, 500, false, fixed | kFlag5DividerOnMain, 30, 0, 300, 700},
      {1000, 500, false, fixed, 30, 1, 700, 300},                 // the current tab's pane
      {1000, 500, false, fixed | kFlag5DividerOnOther, 30, 1, 300, 700},
      {200, 500, false, fixed | px | kFlag5DividerOnMain, 150, 0, 100, 100},  // both minimums
      {1000, 500, false, fixed | px | kFlag5DividerOnMain, 950, 0, 880, 120},  // keeps 120
      {1000, 500, false, fixed | px | kFlag5DividerOnMain, 50, 0, 120, 880},   // at least 120
      {1000, 300, true, fixed | px | kFlag5DividerOnMain, 280, 0, 240, 60},    // 60 top/bottom
      {1000, 100, true, fixed | px | kFlag5DividerOnMain, 80, 0, 50, 50},
      {1000, 500, false, fixed | px | kFlag5DividerOnMain, 5000, 0, 320, 680},  // out of range
      {1000, 500, false, fixed | kFlag5DividerOnMain, 0, 0, 500, 500},  // 0 %: falls back to 50
      {0, 0, false, fixed | px, 320, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const PaneSizes s = DividerSize(c.w, c.h, c.tb, c.flag5, c.size, c.active);
    EXPECT_EQ(s.main, c.main) << c.w << "x" << c.h << " size " << c.size;
    EXPECT_EQ(s.sub, c.sub) << c.w << "x" << c.h << " size " << c.size;
  }
}

LayoutInput Window(int w, int h) {
  LayoutInput in;
  in.client_width = w;
  in.client_height = h;
  in.caption_height = 18;
  in.edge_height = 2;
  in.status_bar_height = 20;
  in.tab_row_height = 24;
  in.tab_count = 3;
  return in;
}

TEST(Layout, SingleAndSplitPanes) {
  LayoutInput in = Window(800, 600);
  LayoutResult r = Layout(in);
  // The rectangles are left, top, right, bottom, and the right and bottom edges are exclusive: the
  // tab row starts at 19, where the address bar ends.
  EXPECT_EQ(r.address_bar, (Rect{0, 0, 800, 19}));
  EXPECT_EQ(r.tab_row, (Rect{0, 19, 800, 43}));
  EXPECT_FALSE(r.split_shown);
  // The list ends at 580 because the status bar takes 20 of the 600.
  EXPECT_EQ(r.pane[0].list, (Rect{0, 43, 800, 580}));
  EXPECT_FALSE(r.pane[1].visible);

  in.split = true;
  r = Layout(in);
  ASSERT_TRUE(r.split_shown);
  EXPECT_EQ(r.pane[0].caption, (Rect{0, 43, 400, 63}));
  EXPECT_EQ(r.pane[0].close_button, (Rect{380, 43, 400, 63}));
  EXPECT_EQ(r.pane[0].list, (Rect{0, 63, 400, 580}));
  // The main pane gets half of 800; the gap of 2 for the divider comes off the sub pane, which is
  // 398 wide.
  EXPECT_EQ(r.pane[1].caption, (Rect{402, 43, 800, 63}));
  EXPECT_EQ(r.pane[1].list, (Rect{402, 63, 800, 580}));

  in.top_bottom = true;
  in.tab_row_bottom = true;
  in.address_bar_hidden = true;
  r = Layout(in);
  EXPECT_EQ(r.tab_row, (Rect{0, 556, 800, 580}));
  // 600 less 20 for the status bar and 24 for the tab row leaves 556, whose half, 278, is where
  // the upper pane ends.
  EXPECT_EQ(r.pane_area, (Rect{0, 0, 800, 556}));
  EXPECT_EQ(r.pane[0].list, (Rect{0, 20, 800, 278}));
  EXPECT_EQ(r.pane[1].caption, (Rect{0, 280, 800, 300}));
  EXPECT_EQ(r.pane[1].list, (Rect{0, 300, 800, 556}));
}

TEST(Layout, SplitWithOneTabShowsOnePane) {
  LayoutInput in = Window(800, 600);
  in.split = true;
  in.tab_count = 1;
  const LayoutResult r = Layout(in);
  EXPECT_FALSE(r.split_shown);
  // The list fills the whole pane area, so no room is kept for a caption.
  EXPECT_EQ(r.pane[0].list, r.pane_area);
}

TEST(Layout, TinyWindowsGiveNoNegativeRectangles) {
  const int sizes[][2] = {{0, 0}, {1, 1}, {10, 10}, {30, 45}, {-5, -5}, {150, 60}};
  for (const auto& s : sizes) {
    for (int tb = 0; tb < 2; ++tb) {
      LayoutInput in = Window(s[0], s[1]);
      in.split = true;
      in.top_bottom = tb != 0;
      in.flag5 = kFlag5FixedDivider | kFlag5DividerPixels;
      // Larger than every window in the table, so the divider rule has to limit it each time.
      in.win_div_size = 999;
      const LayoutResult r = Layout(in);
      const Rect all[] = {r.address_bar, r.tab_row, r.pane_area, r.pane[0].caption,
                          r.pane[0].close_button, r.pane[0].list, r.pane[1].caption,
                          r.pane[1].close_button, r.pane[1].list};
      for (const Rect& rc : all) {
        EXPECT_GE(rc.width(), 0) << s[0] << "x" << s[1];
        EXPECT_GE(rc.height(), 0) << s[0] << "x" << s[1];
        // A negative window size counts as 0, so every edge must then be 0 or less.
        EXPECT_LE(rc.right, std::max(s[0], 0));
        EXPECT_LE(rc.bottom, std::max(s[1], 0));
      }
    }
  }
}

TEST(Layout, TabRowPosition) {
  struct Case { uint32_t flag3, flag6; bool tb; size_t tabs; int active; bool bottom; };
  // Bit 31 of flag3 asks for the bottom. With bit 14 of flag6, a top/bottom split and two tabs,
  // the row is at the bottom for active pane 1 and at the top for pane 0, even against bit 31.
  // With one tab or a left/right split, bit 14 has no effect.
  const Case cases[] = {
      {0, 0, false, 2, 0, false},       {1u << 31, 0, false, 2, 0, true},
      {0, 1u << 14, true, 2, 1, true},  {1u << 31, 1u << 14, true, 2, 0, false},
      {0, 1u << 14, true, 1, 1, false}, {0, 1u << 14, false, 2, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TabRowAtBottom(c.flag3, c.flag6, c.tb, c.tabs, c.active), c.bottom);
}

TEST(FirstWindow, HalfTheScreenAtLeast640By480CentredInTheWorkArea) {
  struct Case {
    int screen_width, screen_height;
    Rect area, expected;
  };
  // The size comes from the whole screen and the position from the work area. For 1920x1080 the
  // height is 540, not half of 1040, and the top is (1040 - 540) / 2 = 250. With the work area
  // starting at 100, the left edge is 100 + (700 - 640) / 2 = 130.
  const Case cases[] = {
      {1280, 1024, {0, 0, 1280, 1024}, {320, 256, 960, 768}},
      {1920, 1080, {0, 0, 1920, 1040}, {480, 250, 1440, 790}},  // a task bar below
      {1024, 768, {0, 0, 1024, 738}, {192, 129, 832, 609}},     // 512x384 is too small
      {800, 600, {100, 0, 800, 600}, {130, 60, 770, 540}},      // a task bar on the left
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirstWindowRect(c.screen_width, c.screen_height, c.area), c.expected)
        << c.screen_width << "x" << c.screen_height;
}

TEST(FirstWindow, MoveInsideKeepsTheSizeAndAlignsWhatIsTooLarge) {
  // The top edge is not 0, so a result that ignored the area's origin would fail.
  const Rect area{0, 30, 1280, 1000};
  struct Case {
    Rect window, expected;
  };
  // Each axis is handled by itself. The second window is 300 wide and ends 220 past the right
  // edge, so its left moves from 1200 to 980. One that is too large is aligned to the left or top
  // edge and sticks out on the far side, which keeps its caption reachable.
  const Case cases[] = {
      {{100, 100, 400, 300}, {100, 100, 400, 300}},        // inside already
      {{1200, 950, 1500, 1150}, {980, 800, 1280, 1000}},   // past the right and bottom edges
      {{-50, 0, 250, 200}, {0, 30, 300, 230}},             // past the left and top edges
      {{500, 500, 2000, 600}, {0, 500, 1500, 600}},        // wider than the area
      {{500, -20, 700, 1200}, {500, 30, 700, 1250}},       // taller than the area
  };
  for (const Case& c : cases)
    EXPECT_EQ(MoveInside(c.window, area), c.expected) << c.window.left << "," << c.window.top;
}

}  // namespace
}  // namespace qm
