/*
 * Checks the status bar's geometry and its reactions to input with plain numbers, without creating
 * a window. Stored widths and a bar width give the part edges, and flag4 gives the icons on show.
 * Edges and icons together turn an x position into a region, and a region then picks a command, a
 * menu or a drop action. The hit tests take their edges and icons from the real layout and flag
 * functions, so a change in either of those can fail them as well.
 */
#include "folderview/portable/status_layout.h"

#include <gtest/gtest.h>

#include "commands/command_ids.h"

namespace {

using qm::StatusEdges;

// Each value is a distance from the right end of the bar to the end of one part, not the width of
// that part. At width 1000 the edges are therefore 440, 560, 760 and 880.
constexpr uint32_t kDefaults[4] = {560, 440, 240, 120};

// An edge is the bar width less the stored value, raised to a floor when that comes out too low.
// With the defaults at width 500, 500 - 560 is negative and becomes 32, 500 - 440 = 60 becomes 64,
// and 500 - 240 = 260 stands. At 201 the last two differences, -39 and 81, both end up as 96.
TEST(StatusPartEdges, StoredWidthsCountFromTheRightAndNarrowBarsKeepAStrip) {
  struct Case { uint32_t stored[4]; int width; StatusEdges want; };
  const Case cases[] = {
      {{560, 440, 240, 120}, 1000, {440, 560, 760, 880, -1}},
      {{560, 440, 240, 120}, 592, {32, 152, 352, 472, -1}},  // exactly wide enough
      {{560, 440, 240, 120}, 591, {32, 151, 351, 471, -1}},  // one pixel short: first part 32
      {{560, 440, 240, 120}, 500, {32, 64, 260, 380, -1}},   // part 1 held at 64
      {{560, 440, 240, 120}, 201, {32, 64, 96, 96, -1}},     // part 3 would end left of part 2
      {{560, 440, 240, 120}, 200, {32, 64, 96, 96, -1}},
      {{560, 440, 240, 120}, 100, {32, 64, 96, 96, -1}},     // part 3 negative: 32, then held
      {{400, 300, 200, 100}, 350, {32, 64, 150, 250, -1}},   // part 2 above its floor
      {{400, 300, 200, 100}, 180, {32, 64, 96, 96, -1}},     // 200 or narrower: part 2 at 96
      {{100, 80, 50, 20}, 640, {540, 560, 590, 620, -1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::StatusPartEdges(c.stored, c.width), c.want) << "width " << c.width;
  }
}

TEST(StatusPartEdges, EdgesNeverRunBackwardsFromTheLeft) {
  // The defaults need 592 pixels before no floor applies, so this range covers both the squeezed
  // and the free layouts, one pixel at a time.
  for (int width = 0; width <= 800; ++width) {
    const StatusEdges e = qm::StatusPartEdges(kDefaults, width);
    // The comparison stops at index 3 because the fifth entry is the end mark -1, which would fail
    // it.
    for (int k = 1; k < 4; ++k) EXPECT_GE(e[k], e[k - 1]) << "width " << width << " part " << k;
  }
}

// A set bit hides and a clear bit shows, so a flag word of 0 gives the four icons. The bits are
// independent of each other.
TEST(StatusIconsShown, EachFlag4BitHidesItsIcon) {
  struct Case { uint32_t flag4; bool select, root, parent, recycle; };
  const Case cases[] = {
      {0, true, true, true, true},
      {0x400, false, true, true, true},
      {0x800, true, false, true, true},
      {0x1000, true, true, false, true},
      {0x2000, true, true, true, false},
      {0x3C00, false, false, false, false},
      {~0x3C00u, true, true, true, true},  // other bits do not hide anything
  };
  for (const auto& c : cases) {
    const qm::StatusIcons s = qm::StatusIconsShown(c.flag4);
    EXPECT_EQ(s.drive_select, c.select) << std::hex << c.flag4;
    EXPECT_EQ(s.root, c.root) << std::hex << c.flag4;
    EXPECT_EQ(s.parent, c.parent) << std::hex << c.flag4;
    EXPECT_EQ(s.recycle, c.recycle) << std::hex << c.flag4;
  }
}

// The left icons are placed from the end of part 1 and the right ones back from the ends of their
// own parts. With part 1 ending at 560, drive selection covers 561 to 576 and the root icon
// follows at 577. The parent icon fills the 16 pixels before 760, so 744 and 759 hit it while 743
// and 760 do not.
TEST(StatusBarHitTest, RegionsAtTheEdgesOfTheIcons) {
  // Part 1 ends at 560, part 2 at 760, part 3 at 880.
  const StatusEdges edges = qm::StatusPartEdges(kDefaults, 1000);
  struct Case { uint32_t flag4; int x; int want; };
  const Case cases[] = {
      {0, 0, qm::kRegionNone},      {0, 560, qm::kRegionNone},
      {0, 561, qm::kRegionDriveSelect}, {0, 576, qm::kRegionDriveSelect},
      {0, 577, qm::kRegionRoot},    {0, 594, qm::kRegionRoot},
      {0, 595, qm::kRegionNone},    {0, 700, qm::kRegionNone},
      {0, 743, qm::kRegionNone},    {0, 744, qm::kRegionParent},
      {0, 759, qm::kRegionParent},  {0, 760, qm::kRegionNone},
      {0, 863, qm::kRegionNone},    {0, 864, qm::kRegionRecycle},
      {0, 879, qm::kRegionRecycle}, {0, 880, qm::kRegionNone},
      {0, 950, qm::kRegionNone},
      // Without the drive selection icon the root icon comes first.
      {0x400, 561, qm::kRegionRoot}, {0x400, 590, qm::kRegionRoot},
      // Without the root icon its slot is empty.
      {0x800, 561, qm::kRegionDriveSelect}, {0x800, 577, qm::kRegionNone},
      {0xC00, 561, qm::kRegionNone},
      {0x1000, 750, qm::kRegionNone}, {0x2000, 870, qm::kRegionNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::StatusBarHitTest(c.x, edges, qm::StatusIconsShown(c.flag4)), c.want)
        << "x " << c.x << " flag4 " << std::hex << c.flag4;
  }
}

TEST(StatusBarHitTest, WithEveryIconHiddenNothingIsHit) {
  const qm::StatusIcons none = qm::StatusIconsShown(0x3C00);
  // The three widths give a free layout, one with the first two edges at their floors and one with
  // the four edges at 32, 64, 96 and 96. The x range runs past both ends of the bar.
  for (int width : {1000, 500, 150}) {
    const StatusEdges edges = qm::StatusPartEdges(kDefaults, width);
    for (int x = -5; x <= width + 5; ++x)
      EXPECT_EQ(qm::StatusBarHitTest(x, edges, none), qm::kRegionNone) << x << " of " << width;
  }
}

// Root and parent icons wait for a double click, while drive selection and recycle act on a single
// left click. The recycle icon has a different command for each. at_root matters for a right click
// on the parent icon, where the drive menu takes the place of the parent menu. The command is 0
// whenever the action is not kCommand.
TEST(StatusMouseAction, EachClickOnEachRegion) {
  using qm::StatusAction;
  using qm::StatusClick;
  struct Case { int region; StatusClick click; bool at_root; StatusAction action; int command; };
  const Case cases[] = {
      {qm::kRegionDriveSelect, StatusClick::kLeft, false, StatusAction::kCommand, CMD_SELECT_DRIVE},
      {qm::kRegionRecycle, StatusClick::kLeft, false, StatusAction::kCommand, CMD_DELETE},
      {qm::kRegionRoot, StatusClick::kLeft, false, StatusAction::kNone, 0},
      {qm::kRegionParent, StatusClick::kLeft, false, StatusAction::kNone, 0},
      {qm::kRegionNone, StatusClick::kLeft, false, StatusAction::kNone, 0},
      {qm::kRegionRoot, StatusClick::kDouble, false, StatusAction::kCommand, CMD_GO_ROOT},
      {qm::kRegionParent, StatusClick::kDouble, false, StatusAction::kCommand, CMD_GO_UP},
      {qm::kRegionRecycle, StatusClick::kDouble, false, StatusAction::kCommand, CMD_RECYCLE_OPEN},
      {qm::kRegionDriveSelect, StatusClick::kDouble, false, StatusAction::kNone, 0},
      {qm::kRegionRoot, StatusClick::kRight, false, StatusAction::kRootMenu, 0},
      {qm::kRegionParent, StatusClick::kRight, false, StatusAction::kParentMenu, 0},
      {qm::kRegionParent, StatusClick::kRight, true, StatusAction::kDriveMenu, 0},
      {qm::kRegionDriveSelect, StatusClick::kRight, false, StatusAction::kDriveMenu, 0},
      {qm::kRegionRecycle, StatusClick::kRight, false, StatusAction::kRecycleMenu, 0},
      {qm::kRegionNone, StatusClick::kRight, false, StatusAction::kNone, 0},
  };
  for (const auto& c : cases) {
    const qm::StatusMouse m = qm::StatusMouseAction(c.region, c.click, c.at_root);
    EXPECT_EQ(m.action, c.action) << c.region << " " << static_cast<int>(c.click);
    EXPECT_EQ(m.command, c.command) << c.region << " " << static_cast<int>(c.click);
  }
}

// The network flag changes the answer for the root icon alone: the recycle and parent icons give
// the same action with it on or off.
TEST(StatusDropAction, RecycleBinDeletesAndFolderIconsTakeTheFiles) {
  using qm::StatusDrop;
  struct Case { int region; bool network; StatusDrop want; };
  const Case cases[] = {
      {qm::kRegionRecycle, false, StatusDrop::kDelete},
      {qm::kRegionRecycle, true, StatusDrop::kDelete},
      {qm::kRegionRoot, false, StatusDrop::kIntoRoot},
      {qm::kRegionRoot, true, StatusDrop::kNone},  // a network root takes no drops
      {qm::kRegionParent, false, StatusDrop::kIntoParent},
      {qm::kRegionParent, true, StatusDrop::kIntoParent},
      {qm::kRegionDriveSelect, false, StatusDrop::kNone},
      {qm::kRegionNone, false, StatusDrop::kNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qm::StatusDropAction(c.region, c.network), c.want) << c.region << " " << c.network;
}

}  // namespace
