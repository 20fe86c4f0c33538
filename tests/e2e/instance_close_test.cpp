// The end of an instance as other starts and the user see it: a start that meets a closing
// instance, and how long a closing process lives on after its window went away.
#include "e2e_windows.h"

#include <cstdio>

#include "core/messages.h"

namespace {

using namespace qmt;

bool ShowsTab(HWND main, const std::string& text) {
  HWND row = TabRowOf(main);
  if (!row) return false;
  for (const std::string& item : TabItems(row).items)
    if (item == text) return true;
  return false;
}

TEST(InstanceClose, AStartMeetingAClosingInstanceOpensItsFolderInAWindowOfItsOwn) {
  Sandbox box("instance_close_handover");
  PrepareDriveWindow(box, "");
  const std::string wanted = box.MakeDir("wanted");
  Process& first = box.Start(Quoted(box.MakeDir("first")));
  HWND old_main = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(box, old_main && WaitUntil([&] { return IsWindowVisible(old_main) != 0; }, kStartLimit),
          "first instance shows");
  // The second start reaches the running instance while that one is closing: after its window
  // went away and before its process ends.
  Process& second = box.Start(Quoted(wanted));
  PostMessageA(old_main, WM_CLOSE, 0, 0);
  const DWORD asked = GetTickCount();
  QM_STEP(box, WaitExit(first, kStartLimit, nullptr), "the closing instance ends");
  HWND shown = nullptr;
  QM_STEP(box, WaitUntil([&] {
            shown = WaitWindow(kClassZ, "", 0);
            return shown && shown != old_main && IsWindowVisible(shown) &&
                   ShowsTab(shown, "wanted");
          }, kStartLimit),
          "a window shows the folder of the second start");
  std::printf("second start shows its folder %lu ms after the first was asked to close\n",
              static_cast<unsigned long>(GetTickCount() - asked));
  EXPECT_EQ(ProcessOf(shown), second.pid) << "the second start became the instance";
  CloseAndExpectCleanEnd(box, second, shown);
}

// A folder of another drive opened from a tab goes to that drive's window; when that window is
// closing, a new window of that drive must serve it.
TEST(InstanceClose, AFolderForAClosingDriveWindowStartsThatDrivesWindowAgain) {
  Sandbox box("instance_close_route");
  PrepareDriveWindow(box, "");
  const std::string c_root = "C:\\qm_e2e_close_route";
  RemoveTree(c_root);
  CreateDirectoryA(c_root.c_str(), nullptr);
  const std::string wanted = c_root + "\\wanted";
  CreateDirectoryA(wanted.c_str(), nullptr);
  HWND z = StartShowing(box, Quoted(box.MakeDir("on z")));
  QM_STEP(box, z != nullptr, "drive Z window");
  box.Start(Quoted(c_root));
  HWND old_c = WaitWindow("QMClassWindowC", "", kStartLimit);
  QM_STEP(box, old_c && WaitUntil([&] { return IsWindowVisible(old_c) != 0; }, kStartLimit),
          "drive C window shows");
  PostMessageA(old_c, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitUntil([&] { return !IsWindowVisible(old_c); }, kStepLimit),
          "drive C window is closing");
  QM_STEP(box, SendCarriedText(z, qm::UM_OPEN_FOLDER, wanted), "the folder reaches Z");
  HWND c = nullptr;
  QM_STEP(box, WaitUntil([&] {
            c = WaitWindow("QMClassWindowC", "", 0);
            return c && c != old_c && IsWindowVisible(c) && ShowsTab(c, "wanted");
          }, kStartLimit),
          "a new drive C window shows the folder");
  EXPECT_TRUE(ShowsTab(z, "on z") && !ShowsTab(z, "wanted")) << "Z keeps only its own tab";
  CloseDriveWindow(box, c);
  CloseDriveWindow(box, z);
  RemoveTree(c_root);
}

// How long the process lives on after its window went away (printed, never asserted: speed is
// the benchmark's business).
TEST(InstanceClose, ProcessEndAfterTheWindowWentAwayIsReported) {
  Sandbox box("instance_close_timing");
  PrepareDriveWindow(box, "");
  Process& qm = box.Start(Quoted(box.MakeDir("here")));
  HWND main = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(box, main && WaitUntil([&] { return IsWindowVisible(main) != 0; }, kStartLimit),
          "window shows");
  const DWORD asked = GetTickCount();
  PostMessageA(main, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitUntil([&] { return !IsWindowVisible(main); }, kStepLimit), "window hides");
  const DWORD hidden = GetTickCount();
  DWORD code = 1234;
  QM_STEP(box, WaitExit(qm, kStepLimit, &code), "process ends");
  const DWORD ended = GetTickCount();
  EXPECT_EQ(code, 0u);
  ::testing::Test::RecordProperty("hidden_to_exit_ms", static_cast<int>(ended - hidden));
  std::printf("close: hidden %lu ms after WM_CLOSE, process ended %lu ms after that\n",
              static_cast<unsigned long>(hidden - asked),
              static_cast<unsigned long>(ended - hidden));
}

}  // namespace
