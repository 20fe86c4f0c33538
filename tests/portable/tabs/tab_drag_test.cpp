#include "tabs/portable/tab_drag.h"

#include <gtest/gtest.h>

#include "tabs/portable/tab_set.h"

namespace qm {
namespace {

TEST(TabDrag, StartsOnlyWithManualOrderNoDropAndForPlainTabsOnTheSelectedOne) {
  struct Case { uint32_t flag; bool drag_drop, plain; int pressed, selected; bool starts; };
  const Case cases[] = {
      {kFlagManualTabOrder, false, false, 1, 0, true},   // buttons: any tab
      {kFlagManualTabOrder, false, true, 1, 1, true},    // plain tabs: the selected one
      {kFlagManualTabOrder, false, true, 1, 0, false},   // plain tabs: another one
      {0, false, false, 1, 1, false},                    // automatic order
      {kFlagManualTabOrder, true, false, 1, 1, false},   // a drag and drop runs
      {kFlagManualTabOrder, false, false, -1, 0, false},  // pressed beside the tabs
      {kFlagManualTabOrder | 1u, false, false, 0, 0, true},
  };
  for (const Case& c : cases) {
    TabDragStart s;
    s.flag = c.flag;
    s.drag_drop_running = c.drag_drop;
    s.plain_tabs = c.plain;
    s.pressed = c.pressed;
    s.selected = c.selected;
    EXPECT_EQ(CanStartTabDrag(s), c.starts)
        << c.flag << " " << c.drag_drop << " " << c.plain << " " << c.pressed << " " << c.selected;
  }
}

TEST(TabDrag, DropPositionIsTheTabUnderThePointerOtherThanTheDraggedOne) {
  struct Case { int from, hit; size_t count; int want; };
  const Case cases[] = {
      {0, 2, 3, 2}, {2, 0, 3, 0}, {1, 1, 3, -1}, {1, -1, 3, -1},
      {1, 3, 3, -1},   // a stale hit beyond the row
      {3, 0, 3, -1},   // the dragged tab closed meanwhile
      {-1, 0, 3, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TabDropPosition(c.from, c.hit, c.count), c.want) << c.from << "->" << c.hit;
}

}  // namespace
}  // namespace qm
