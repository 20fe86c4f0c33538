#pragma once
// What a drag over the main window, and a drag of the program's own, keep between events.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

struct DropState {
  int highlight_row = -1;         // row showing the drop highlight, -1 for none
  HWND highlight_list = nullptr;  // the list that row belongs to (the list under the drag)
  uint32_t format = 0;            // the format accepted at drag enter (only CF_HDROP is acted on)
  uint32_t keys = 0;              // key state of the last drag event
  uint32_t effect = 0;            // the effect worked out for the drag
  // The paths of the program's own drag, or of a foreign drag once read.
  std::vector<std::string> items;
  bool foreign_read = false;  // items holds a foreign drag's list
  int drag_button = 0;        // the own drag's button: MK_LBUTTON or MK_RBUTTON
  // The tab under the pointer at the previous event over the tab row (-1 none) and the events
  // still to pass before it is activated.
  int hovered_tab = -1;
  int scroll_countdown = 0;  // drag events to let pass before the next automatic scroll step
  int hover_count = 0;
  bool registered = false;  // the main window is a drop target
};

}  // namespace qm
