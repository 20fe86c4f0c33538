/*
 * Picks a viewer for a file, places its window and decides when the main window returns to the
 * front, purely from the values passed in.
 */
#include "core/portable/viewer_rules.h"

#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {

int ViewerSlotFor(const CodePage& cp, const ViewerSlotSetting (&slots)[kViewerSlots],
                  std::string_view path) {
  const std::string_view extension = ExtensionPart(cp, path);
  if (extension.empty()) return -1;
  // Slots are tried in order, so the lower one wins when two list the same extension.
  for (int i = 0; i < kViewerSlots; ++i)
    if (!slots[i].program.empty() && InList(cp, slots[i].mask, extension, '|')) return i;
  return -1;
}

ScreenRect ViewerPlacement(const ScreenRect* saved, const ScreenRect& main,
                           const ScreenRect& viewer) {
  if (saved && (saved->width != 0 || saved->height != 0)) return *saved;
  ScreenRect r = viewer;
  // A main window at 100, 800 wide, puts a 600 wide viewer at 200.
  r.left = main.left + (main.width - viewer.width) / 2;
  r.top = main.top + (main.height - viewer.height) / 2;
  return r;
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  // Strict comparisons: rectangles that only share an edge do not overlap.
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

bool ShouldReturnToMain(const ReturnCheck& c) {
  if (c.disabled || !c.viewer_in_front || !c.pointer_over_main) return false;
  return c.topmost_viewers ? !c.pointer_over_viewer : !c.windows_overlap;
}

}  // namespace qm
