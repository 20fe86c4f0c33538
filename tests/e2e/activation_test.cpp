// Activation of a drive window by the user's click: a window without a root notification (a
// remote drive, whose network refresh is off) catches up with changes made while it was
// inactive, and an always-on-top window puts every instance on top again.
#include "e2e_windows.h"

namespace {

using namespace qmt;

constexpr const char* kClassR = "QMClassWindowR";  // R: is a network drive of the test prefix
constexpr unsigned kFlag4AlwaysOnTop = 1u << 29;

// Beside each other, so that a click on one never lands on the other.
const char* kPlaceLeft = "Left=0\r\nTop=0\r\nWidth=600\r\nHeight=480\r\nWinMode=0\r\n";
const char* kPlaceRight = "Left=640\r\nTop=0\r\nWidth=600\r\nHeight=480\r\nWinMode=0\r\n";

// A click into the empty lower part of the window's shown list, as the user does to come back
// to a window.
bool ClickIntoList(HWND main) {
  HWND list = ShownList(main);
  RECT r;
  if (!list || !GetWindowRect(list, &r)) return false;
  return MouseClick(POINT{(r.left + r.right) / 2, r.bottom - 20}, false);
}

bool Topmost(HWND w) { return (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

struct RemoteFolder {
  explicit RemoteFolder(const std::string& path) : path(path) {
    RemoveTree(path);
    CreateDirectoryA(path.c_str(), nullptr);
  }
  ~RemoteFolder() { RemoveTree(path); }
  std::string path;
};

TEST(Activation, ClickingBackIntoAWindowRefreshesItAndPutsAllInstancesOnTop) {
  Sandbox box("activation");
  const std::string data = PrepareDriveWindow(
      box, "Flag4=" + std::to_string(kFlag4AlwaysOnTop) + "\r\n", kPlaceLeft);
  box.WriteFile(data + "\\qmR.ini", std::string("[Config]\r\n") + kPlaceRight);
  RemoteFolder remote("R:\\qm_e2e_activation");
  MakeEmptyFile(remote.path + "\\before.txt");

  HWND z = StartShowing(box, Quoted(box.MakeDir("local")));
  QM_STEP(box, z != nullptr, "window of drive Z");
  box.Start(Quoted(remote.path));
  HWND r = WaitWindow(kClassR, "", kStartLimit);
  QM_STEP(box, r && WaitUntil([&] { return IsWindowVisible(r) != 0; }, kStartLimit),
          "window of the network drive R");
  QM_STEP(box, NamesBecome(r, {"before.txt"}), DescribeRows(r));

  QM_STEP(box, ClickIntoList(z), "click into Z");
  QM_STEP(box, WaitUntil([&] { return GetForegroundWindow() == z; }, kStepLimit),
          "Z is the active window, R is not");
  MakeEmptyFile(remote.path + "\\while-away.txt");
  // Another program took the top from Z meanwhile.
  SetWindowPos(z, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  QM_STEP(box, !Topmost(z), "Z is no longer on top");

  QM_STEP(box, ClickIntoList(r), "click back into R");
  QM_STEP(box, WaitUntil([&] { return GetForegroundWindow() == r; }, kStepLimit),
          "R is active again");
  QM_STEP(box, NamesBecome(r, {"before.txt", "while-away.txt"}), DescribeRows(r));
  EXPECT_TRUE(Topmost(r));
  EXPECT_TRUE(WaitUntil([&] { return Topmost(z); }, kStepLimit))
      << "the activated window puts the other instance on top again";
  CloseDriveWindow(box, r);
  CloseDriveWindow(box, z);
}

}  // namespace
