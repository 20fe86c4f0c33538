// The drive selection window as a user sees it: its rows with the drives' icons, the colours of
// the main pane, where it opens, and a minimised main window brought back for it.
#include <algorithm>

#include "commands/command_ids.h"
#include "tab_window_support.h"

namespace {

using namespace qmt;

// RGB keeps red in the low byte, so the settings get these as plain decimal numbers: RGB(0, 64, 0)
// is 64 * 256 = 16384.
constexpr COLORREF kText1 = RGB(0, 64, 0), kBack1 = RGB(224, 232, 255);
// As a bit of the Flag4 setting this is written out in decimal too, as 536870912.
constexpr unsigned kFlag4AlwaysOnTop = 1u << 29;

std::string MainPaneColours() {
  return "[Colors]\r\nTextColor1=" + std::to_string(kText1) + "\r\nBGColor1=" +
         std::to_string(kBack1) + "\r\n";
}

RECT WindowRectOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

RECT WorkArea() {
  RECT area;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

// Touching edges count as inside, so a dialog pushed flush into the corner of the work area
// passes.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Text(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// The command is posted, so the test goes on while the main window is busy running the dialog.
HWND OpenDriveDialog(HWND main) {
  PostCommand(main, CMD_SELECT_DRIVE);
  return WaitDriveDialog(kStepLimit);
}

HWND ListOf(HWND dialog) { return FirstChild(dialog, "SysListView32"); }

void CloseDialog(Sandbox& box, HWND dialog) {
  PostMessageA(dialog, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(dialog, kStepLimit), "the drive selection closes");
}

TEST(DriveDialog, DriveRowsShowTheirIconsInTheMainPanesColours) {
  Sandbox box("drive_dialog_rows");
  PrepareDriveWindow(box, MainPaneColours());
  HWND main = StartShowing(box, Quoted(box.MakeDir("a")));
  QM_STEP(box, main != nullptr, "window");
  HWND dialog = OpenDriveDialog(main);
  QM_STEP(box, dialog != nullptr, "the drive selection opens");
  HWND list = ListOf(dialog);
  QM_STEP(box, list != nullptr, "its list");
  // The two colour messages carry no pointers, so a plain SendMessage works across the process
  // boundary.
  EXPECT_EQ(static_cast<COLORREF>(SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0)), kText1);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0)), kBack1);

  const auto rows = ListViewRows(list);
  const std::vector<int> images = ListRowImages(list);
  // ListRowImages answers with an empty vector when it fails; equal sizes make images[i] below
  // valid for each row.
  QM_STEP(box, rows.size() >= 4 && images.size() == rows.size(), "drive rows and three more");
  int drives = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // The second column holds the root, such as "C:\": three characters with a colon in the
    // middle. A row with a single column gives an empty root and is skipped.
    const std::string root = rows[i].size() > 1 ? rows[i][1] : "";
    if (root.size() != 3 || root[1] != ':') continue;  // ":", ";" and "]" rows
    ++drives;
    SCOPED_TRACE(root);
    EXPECT_GE(images[i], 0) << "a drive row has an icon";
    // The icon is painted: its square holds more than the list's background.
    RECT icon{};
    // LVIR_ICON limits the rectangle to the icon, so text of the row cannot pass for painted
    // pixels.
    ASSERT_TRUE(ListRowRect(list, static_cast<int>(i), &icon, LVIR_ICON));
    // The rectangle comes in client coordinates, while ScreenPixels reads the screen. A RECT is
    // mapped as two points.
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&icon), 2);
    EXPECT_GE(icon.right - icon.left, 16) << Text(icon);
    const std::vector<COLORREF> px = ScreenPixels(icon);
    // A 16 x 16 icon has 256 pixels; more than 16 of them must differ from the background, so a
    // few stray ones do not count as an icon.
    EXPECT_GT(std::count_if(px.begin(), px.end(), [](COLORREF c) { return c != kBack1; }), 16)
        << "icon pixels in " << Text(icon);
  }
  EXPECT_GE(drives, 2) << "C: and Z: at least";
  // The empty part below the rows shows the main pane's background.
  RECT client;
  GetClientRect(list, &client);
  // Right and bottom lie just past the client area; four pixels in from them is a point within the
  // list.
  MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_EQ(ScreenPixel(client.right - 4, client.bottom - 4), kBack1);
  CloseDialog(box, dialog);
  CloseDriveWindow(box, main);
}

// A minimised main window comes back, and the dialog opens centred over it.
TEST(DriveDialog, AMinimisedMainWindowIsRestoredAndTheDialogCentredOverIt) {
  Sandbox box("drive_dialog_restore");
  PrepareDriveWindow(box, "");
  HWND main = StartShowing(box, Quoted(box.MakeDir("a")));
  QM_STEP(box, main != nullptr, "window");
  // Taken before minimising, since a minimised window no longer reports its normal rectangle.
  const RECT normal = WindowRectOf(main);
  PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  QM_STEP(box, WaitUntil([&] { return IsIconic(main) != 0; }, kStepLimit), "minimised");
  HWND dialog = OpenDriveDialog(main);
  QM_STEP(box, dialog != nullptr, "the drive selection opens");
  EXPECT_FALSE(IsIconic(main));
  const RECT now = WindowRectOf(main);
  EXPECT_TRUE(EqualRect(&normal, &now)) << Text(now);
  const RECT d = WindowRectOf(dialog);
  // Left plus right is twice the centre, so a difference of 2 allows one pixel. A window from 100
  // to 700 gives 800, a dialog from 250 to 551 gives 801: half a pixel off, from rounding.
  EXPECT_LE(std::abs((d.left + d.right) - (normal.left + normal.right)), 2) << Text(d);
  EXPECT_LE(std::abs((d.top + d.bottom) - (normal.top + normal.bottom)), 2) << Text(d);
  EXPECT_TRUE(Inside(d, WorkArea())) << Text(d);
  CloseDialog(box, dialog);
  CloseDriveWindow(box, main);
}

// At start-up without a folder the dialog opens at the mouse pointer, moved in where it would
// reach past the work area, and on top of other windows with "always on top".
TEST(DriveDialog, AtStartUpItOpensAtThePointerInsideTheWorkArea) {
  const RECT area = WorkArea();
  // With at_pointer the dialog's top left corner must be the pointer itself; otherwise its bottom
  // right corner must be that of the work area.
  struct Case {
    const char* what;
    POINT pointer;
    unsigned flag4;
    bool at_pointer;
  };
  const Case cases[] = {
      {"room below and right", {area.left + 100, area.top + 80}, 0, true},
      {"in the bottom right corner", {area.right - 5, area.bottom - 5}, 0, false},
      {"always on top", {area.left + 100, area.top + 80}, kFlag4AlwaysOnTop, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box("drive_dialog_start");
    PrepareDriveWindow(box, "Flag4=" + std::to_string(c.flag4) + "\r\n");
    // The pointer has to be in place before the program starts, because the dialog takes its
    // position from it while opening.
    SetCursorPos(c.pointer.x, c.pointer.y);
    Process& qm = box.Start("");
    HWND dialog = WaitDriveDialog(kStartLimit);
    QM_STEP(box, dialog != nullptr, "the drive selection appears and shows");
    const RECT d = WindowRectOf(dialog);
    EXPECT_TRUE(Inside(d, area)) << Text(d) << " in " << Text(area);
    if (c.at_pointer) {
      EXPECT_EQ(d.left, c.pointer.x);
      EXPECT_EQ(d.top, c.pointer.y);
    } else {
      EXPECT_EQ(d.right, area.right);
      EXPECT_EQ(d.bottom, area.bottom);
    }
    const bool topmost = (GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    EXPECT_EQ(topmost, c.flag4 != 0);
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    // The start value only shows whether WaitExit wrote a code; the step asks that the process
    // ends in time, not with which code.
    DWORD code = 1234;
    QM_STEP(box, WaitExit(qm, kStepLimit, &code), "closing it ends the start");
  }
}

}  // namespace
