// Minimising and restoring real windows the program's way, with and without the tray.
#include "core/tray.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "core/app_context.h"

namespace {

using namespace qm;

// Gives each test a new context and a real window, so runtime bits set in one test do not carry
// over. STATIC is a system class and needs no registration.
class TrayWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<AppContext>();
    app_->instance = GetModuleHandleA(nullptr);
    window_ = CreateWindowExA(0, "STATIC", "tray test", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
    app_->main_window = window_;
    // The window is created without WS_VISIBLE, so the visibility checks need it shown first.
    ShowWindow(window_, SW_SHOWNORMAL);
  }
  void TearDown() override { DestroyWindow(window_); }
  std::unique_ptr<AppContext> app_;
  HWND window_ = nullptr;
};

TEST_F(TrayWindows, MinimisingHidesOnlyWithTheTray) {
  MinimiseWindow(*app_, window_);
  EXPECT_TRUE(IsIconic(window_));
  EXPECT_TRUE(IsWindowVisible(window_)) << "without the tray it stays on the taskbar";
  // Back to the normal state, so that the second half starts from the same point with only the
  // tray bit changed.
  ShowWindow(window_, SW_RESTORE);
  app_->runtime |= kRtTrayActive;
  MinimiseWindow(*app_, window_);
  // Minimised and visible are independent window states, so a window in the tray is iconic and
  // hidden at once.
  EXPECT_TRUE(IsIconic(window_));
  EXPECT_FALSE(IsWindowVisible(window_)) << "with the tray it leaves the taskbar";
}

TEST_F(TrayWindows, RestoreBringsBackWindowsHiddenInTheTray) {
  app_->runtime |= kRtTrayActive;
  MinimiseWindow(*app_, window_);
  ASSERT_FALSE(IsWindowVisible(window_));
  // The result is 1 when the window's state had to change and 0 when it was already shown
  // normally.
  EXPECT_EQ(RestoreWindow(window_), 1);
  EXPECT_TRUE(IsWindowVisible(window_));
  EXPECT_FALSE(IsIconic(window_));
  // A window shown normally is not restored again: it only comes to the front.
  EXPECT_EQ(RestoreWindow(window_), 0);
  ShowWindow(window_, SW_MAXIMIZE);
  EXPECT_EQ(RestoreWindow(window_), 1);
  EXPECT_FALSE(IsZoomed(window_)) << "a maximised window goes back to its normal size";
  // Hidden without being minimised: showing it is the restore.
  ShowWindow(window_, SW_HIDE);
  EXPECT_EQ(RestoreWindow(window_), 1);
  EXPECT_TRUE(IsWindowVisible(window_));
}

TEST_F(TrayWindows, SwitchingTheOptionOffShowsAWindowTheTrayHid) {
  app_->settings.flag4 = kFlag4TrayIcon;
  // Carries the setting over into the runtime bit, which is what MinimiseWindow goes by; changing
  // flag4 alone would not do.
  OnTrayOptionChanged(*app_);
  EXPECT_TRUE(app_->runtime & kRtTrayActive);
  MinimiseWindow(*app_, window_);
  ASSERT_FALSE(IsWindowVisible(window_));
  app_->settings.flag4 = 0;
  OnTrayOptionChanged(*app_);
  EXPECT_FALSE(app_->runtime & kRtTrayActive);
  EXPECT_TRUE(IsWindowVisible(window_)) << "no icon would lead back to a hidden window";
  // The window is shown again but not restored: it returns as a minimised window.
  EXPECT_TRUE(IsIconic(window_));
}

}  // namespace
