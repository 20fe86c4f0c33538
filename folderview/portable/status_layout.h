#pragma once
// Geometry of the status bar: where its five parts end, which icon a point is on, and what a
// click or a drop on each icon does.
#include <array>
#include <cstdint>

namespace qm {

enum StatusPart : int {
  kPartCount = 0,  // object count or the type of one selected item
  kPartSize = 1,   // size of the items or of the selection
  kPartDrive = 2,  // drive icons, drive name, parent folder icon
  kPartFree = 3,   // free space and the recycle bin icon
  kPartFilter = 4, // the filter box
  kStatusParts = 5,
};

// Narrowest first part when the bar is too narrow for the stored widths.
constexpr int kMinCountPart = 32;

// Right edges of the parts in pixels from the bar's left; the last part runs to the end (-1).
using StatusEdges = std::array<int, kStatusParts>;

// `stored` are the SbarWidth values: the width of parts k to 4 together, for k = 0 to 3.
StatusEdges StatusPartEdges(const uint32_t stored[4], int bar_width);

// Flag4 bits that hide the icons.
constexpr uint32_t kFlag4HideDriveSelect = 0x400;
constexpr uint32_t kFlag4HideRoot = 0x800;
constexpr uint32_t kFlag4HideParent = 0x1000;
constexpr uint32_t kFlag4HideRecycle = 0x2000;

struct StatusIcons {
  bool drive_select = true;
  bool root = true;
  bool parent = true;
  bool recycle = true;
};
StatusIcons StatusIconsShown(uint32_t flag4);

// Icon widths as they are drawn.
constexpr int kDriveIconSlot = 18;  // drive selection and root icons in the drive part
constexpr int kEdgeIconWidth = 16;  // parent and recycle bin icons at the right of their parts

enum StatusRegion : int {
  kRegionNone = 0,
  kRegionRoot = 1,
  kRegionParent = 2,
  kRegionDriveSelect = 3,
  kRegionRecycle = 4,
};

int StatusBarHitTest(int x, const StatusEdges& edges, const StatusIcons& icons);

enum class StatusClick { kLeft, kDouble, kRight };

enum class StatusAction {
  kNone,
  kCommand,      // run `command`
  kRootMenu,     // shell context menu of the root (of a network path: its top existing folder)
  kParentMenu,   // shell context menu of the parent folder
  kDriveMenu,    // the drive menu
  kRecycleMenu,  // the recycle bin menu
};

struct StatusMouse {
  StatusAction action = StatusAction::kNone;
  int command = 0;
};

// `at_root`: the current folder is a drive root, which has no parent to show a menu of.
StatusMouse StatusMouseAction(int region, StatusClick click, bool at_root);

enum class StatusDrop {
  kNone,
  kDelete,      // delete the dropped files
  kIntoRoot,    // copy or move them into the root
  kIntoParent,  // copy or move them into the parent folder
};

// `network_root`: the current root is a network path, which takes no drops on its root icon.
StatusDrop StatusDropAction(int region, bool network_root);

}  // namespace qm
