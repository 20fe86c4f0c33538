#include "core/portable/viewer_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace qm;

TEST(ViewerSlot, FirstSetSlotWhoseListHoldsTheExtension) {
  // The starting values of slots 0 and 1; slot 2 has a list but no program; slot 3 overlaps 0.
  const ViewerSlotSetting slots[kViewerSlots] = {
      {"Notepad", "TXT|INI"},
      {"Mspaint", "BMP|RLE|JPG|JPEG|GIF|PNG"},
      {"", "LOG|DAT"},
      {"viewer.exe", "txt|log"},
  };
  struct Case {
    const char* path;
    int slot;
  };
  const Case cases[] = {
      {"C:\\doc\\readme.txt", 0}, {"C:\\doc\\README.TXT", 0},  // ignoring case
      {"C:\\doc\\setup.Ini", 0},  {"C:\\pic\\photo.jpeg", 1},  {"C:\\pic\\icon.PNG", 1},
      {"C:\\pic\\a.txt.bmp", 1},                                // the last extension counts
      {"C:\\log\\today.log", 3},                                // slot 2 has no program
      {"C:\\log\\data.dat", -1},  {"C:\\doc\\readme.tx", -1},   // no partial match
      {"C:\\doc\\readme", -1},    {"C:\\doc.txt\\readme", -1},  // the dot of a folder is no
                                                                // extension
      {"C:\\\x95\x5c.txt", 0},                                  // "表.txt"
  };
  for (const Case& c : cases) EXPECT_EQ(ViewerSlotFor(kCp932, slots, c.path), c.slot) << c.path;
}

TEST(ViewerSlot, NoSlotWithoutPrograms) {
  const ViewerSlotSetting none[kViewerSlots] = {{"", "TXT"}, {"", "BMP"}, {"", ""}, {"", ""}};
  EXPECT_EQ(ViewerSlotFor(kCp932, none, "C:\\a.txt"), -1);
}

TEST(ViewerPlacement, SavedRectangleOrCentredOverTheMainWindow) {
  const ScreenRect main{100, 100, 800, 600};
  const ScreenRect viewer{0, 0, 200, 100};
  const ScreenRect centred{400, 350, 200, 100};
  const ScreenRect saved{10, 20, 300, 250};
  EXPECT_EQ(ViewerPlacement(&saved, main, viewer), saved);
  EXPECT_EQ(ViewerPlacement(nullptr, main, viewer), centred);
  // A saved width and height of 0 count as no placement.
  const ScreenRect empty{10, 20, 0, 0};
  EXPECT_EQ(ViewerPlacement(&empty, main, viewer), centred);
  const ScreenRect flat{10, 20, 0, 50};
  EXPECT_EQ(ViewerPlacement(&flat, main, viewer), flat);
}

TEST(ViewerReturn, MainWindowComesBackByPointerOverlapAndOptions) {
  struct Case {
    bool in_front, over_main, over_viewer, overlap, topmost, disabled;
    bool returns;
  };
  const Case cases[] = {
      // Viewers not topmost: only when the two windows do not overlap at all.
      {true, true, false, false, false, false, true},
      {true, true, false, true, false, false, false},
      // Topmost viewers: unless the pointer is over the viewer too.
      {true, true, false, true, true, false, true},
      {true, true, true, true, true, false, false},
      // Nothing while no viewer is in front, the pointer is elsewhere, or the option is set.
      {false, true, false, false, false, false, false},
      {true, false, false, false, false, false, false},
      {true, true, false, false, false, true, false},
      {true, true, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    ReturnCheck check;
    check.viewer_in_front = c.in_front;
    check.pointer_over_main = c.over_main;
    check.pointer_over_viewer = c.over_viewer;
    check.windows_overlap = c.overlap;
    check.topmost_viewers = c.topmost;
    check.disabled = c.disabled;
    EXPECT_EQ(ShouldReturnToMain(check), c.returns)
        << c.in_front << c.over_main << c.over_viewer << c.overlap << c.topmost << c.disabled;
  }
}

TEST(ViewerReturn, OverlapOfRectangles) {
  const ScreenRect main{0, 0, 100, 100};
  EXPECT_TRUE(Overlap(main, {50, 50, 100, 100}));
  EXPECT_FALSE(Overlap(main, {100, 0, 50, 50}));  // touching edges do not overlap
  EXPECT_FALSE(Overlap(main, {0, 100, 50, 50}));
  EXPECT_TRUE(Overlap(main, {-10, -10, 200, 200}));  // one around the other
  EXPECT_FALSE(Overlap(main, {300, 300, 10, 10}));
}

}  // namespace
