/*
 * Computes where the status bar's parts end, maps a horizontal position to an icon region, and
 * maps that region to a mouse or drop action. The edges from StatusPartEdges and the icon set from
 * StatusIconsShown both feed StatusBarHitTest, whose region is the input of the two action
 * functions. No state is kept here, so hit tests hold only for the edges and icons passed in.
 */
#include "folderview/portable/status_layout.h"

#include <algorithm>

#include "commands/command_ids.h"

namespace qm {

StatusEdges StatusPartEdges(const uint32_t stored[4], int bar_width) {
  StatusEdges e;
  e[kPartFilter] = -1;
  for (int k = 0; k < 4; ++k) e[k] = bar_width - static_cast<int>(stored[k]);
  // The bar is wide enough when the first part's edge is at 32 or more. With stored {290, 240,
  // 180, 100} and a width of 300 the edges are 10, 60, 120, 200, and the steps below turn them
  // into 32, 64, 120, 200.
  if (bar_width >= static_cast<int>(stored[0]) + kMinCountPart) return e;
  // Too narrow: keep a usable strip for every part from the left instead of letting the
  // stored widths push the left parts off the bar.
  e[kPartCount] = kMinCountPart;
  e[kPartSize] = std::max(e[kPartSize], 2 * kMinCountPart);
  e[kPartDrive] = bar_width <= 200 ? 3 * kMinCountPart : std::max(e[kPartDrive], 3 * kMinCountPart);
  if (e[kPartFree] <= 0) e[kPartFree] = kMinCountPart;
  // A part never ends left of the one before it: it would be drawn over its neighbour and its
  // icon regions would overlap the drive part's.
  e[kPartFree] = std::max(e[kPartFree], e[kPartDrive]);
  return e;
}

StatusIcons StatusIconsShown(uint32_t flag4) {
  StatusIcons s;
  s.drive_select = !(flag4 & kFlag4HideDriveSelect);
  s.root = !(flag4 & kFlag4HideRoot);
  s.parent = !(flag4 & kFlag4HideParent);
  s.recycle = !(flag4 & kFlag4HideRecycle);
  return s;
}

int StatusBarHitTest(int x, const StatusEdges& edges, const StatusIcons& icons) {
  const int d = edges[kPartSize], e = edges[kPartDrive], h = edges[kPartFree];
  // With edges d = 100, e = 200, h = 300 and all icons shown, 101 to 116 is drive selection, 117
  // to 134 root, 184 to 199 parent and 284 to 299 recycle bin. The left icons are tested first, so
  // they win in a drive part too narrow for all of them.
  if (x <= d) return kRegionNone;
  if (x <= d + kEdgeIconWidth) {
    if (icons.drive_select) return kRegionDriveSelect;
    // With drive selection hidden the root icon answers in the first slot as well as the second.
    return icons.root ? kRegionRoot : kRegionNone;
  }
  if (x <= d + kEdgeIconWidth + kDriveIconSlot) return icons.root ? kRegionRoot : kRegionNone;
  if (x >= e - kEdgeIconWidth && x < e) return icons.parent ? kRegionParent : kRegionNone;
  if (x >= h - kEdgeIconWidth && x < h) return icons.recycle ? kRegionRecycle : kRegionNone;
  return kRegionNone;
}

StatusMouse StatusMouseAction(int region, StatusClick click, bool at_root) {
  auto command = [](int id) { return StatusMouse{StatusAction::kCommand, id}; };
  switch (click) {
    case StatusClick::kLeft:
      if (region == kRegionDriveSelect) return command(CMD_SELECT_DRIVE);
      if (region == kRegionRecycle) return command(CMD_DELETE);
      break;
    case StatusClick::kDouble:
      if (region == kRegionRoot) return command(CMD_GO_ROOT);
      if (region == kRegionParent) return command(CMD_GO_UP);
      if (region == kRegionRecycle) return command(CMD_RECYCLE_OPEN);
      break;
    case StatusClick::kRight:
      if (region == kRegionRoot) return {StatusAction::kRootMenu, 0};
      if (region == kRegionParent)
        return {at_root ? StatusAction::kDriveMenu : StatusAction::kParentMenu, 0};
      if (region == kRegionDriveSelect) return {StatusAction::kDriveMenu, 0};
      if (region == kRegionRecycle) return {StatusAction::kRecycleMenu, 0};
      break;
  }
  // A region without a binding for this click ends here, as kNone with command 0.
  return {};
}

StatusDrop StatusDropAction(int region, bool network_root) {
  if (region == kRegionRecycle) return StatusDrop::kDelete;
  if (region == kRegionParent) return StatusDrop::kIntoParent;
  if (region == kRegionRoot && !network_root) return StatusDrop::kIntoRoot;
  return StatusDrop::kNone;
}

}  // namespace qm
