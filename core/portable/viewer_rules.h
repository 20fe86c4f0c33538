#pragma once
// The decisions of the viewer mode apart from the windows: which viewer slot shows a file, whether
// a file is the one already shown, where a started viewer goes, and when the main window is
// brought back in front of a viewer.
#include <string>
#include <string_view>

#include "folderview/portable/code_page.h"

namespace qm {

constexpr int kViewerSlots = 4;

struct ViewerSlotSetting {
  std::string_view program;  // command line; an empty one is no viewer
  std::string_view mask;     // extensions without dot, separated by '|'
};

// The first slot (0 to 3) whose program is set and whose extension list holds the file's
// extension (ignoring case), or -1.
int ViewerSlotFor(const CodePage& cp, const ViewerSlotSetting (&slots)[kViewerSlots],
                  std::string_view path);

struct ScreenRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Where a started viewer window goes: its saved rectangle when there is one (a saved width and
// height both 0 count as none; the caller moves a saved one into the work area), otherwise its own
// size centred over the main window.
ScreenRect ViewerPlacement(const ScreenRect* saved, const ScreenRect& main,
                           const ScreenRect& viewer);

bool Overlap(const ScreenRect& a, const ScreenRect& b);

// The 200 ms check of the viewer mode: while a viewer is the foreground window and the pointer is
// over the main window, the main window comes back in front: with topmost viewers when the pointer
// is not over that viewer too, otherwise only when the two windows do not overlap at all.
struct ReturnCheck {
  bool viewer_in_front = false;
  bool pointer_over_main = false;
  bool pointer_over_viewer = false;
  bool windows_overlap = false;
  bool topmost_viewers = false;  // Flag3 bit 1
  bool disabled = false;         // Flag4 bit 26
};
bool ShouldReturnToMain(const ReturnCheck& check);

}  // namespace qm
