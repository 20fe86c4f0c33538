#pragma once
// Moving a tab by dragging it along the tab row with the left button.
#include <cstddef>
#include <cstdint>

namespace qm {

struct TabDragStart {
  uint32_t flag = 0;             // bit 3: manual tab order
  bool drag_drop_running = false;  // an item drag and drop is under way
  bool plain_tabs = false;       // TabStyle "TAB_NOR"
  int pressed = -1;              // the tab under the pointer when the button went down
  int selected = -1;             // the tab selected before the press
};

// Whether a press on the tab row may become a tab drag. Plain tabs select the tab on the press,
// so only the tab that already was the selected one can be dragged there.
bool CanStartTabDrag(const TabDragStart& s);

// The position the dragged tab moves to when the button is released over `hit` (-1: outside
// every tab), or -1 when nothing moves.
int TabDropPosition(int from, int hit, size_t tab_count);

}  // namespace qm
