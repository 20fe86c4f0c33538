/*
 * Guards both ends of a tab drag: a press qualifies only under manual tab order, and a release
 * gives a target only on another existing tab.
 */
#include "tabs/portable/tab_drag.h"

#include "tabs/portable/tab_set.h"

namespace qm {

bool CanStartTabDrag(const TabDragStart& s) {
  if (!(s.flag & kFlagManualTabOrder) || s.drag_drop_running || s.pressed < 0) return false;
  return !s.plain_tabs || s.pressed == s.selected;
}

int TabDropPosition(int from, int hit, size_t tab_count) {
  const int n = static_cast<int>(tab_count);
  if (from < 0 || from >= n || hit < 0 || hit >= n || hit == from) return -1;
  return hit;
}

}  // namespace qm
