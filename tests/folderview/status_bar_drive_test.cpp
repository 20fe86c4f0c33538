// What the drive part of the status bar tells the program: whether the current drive is a
// network drive, and, in the one window for all drives, the drive's icon on the window itself.
// R: is the prefix's network drive (tools/wine-drives.sh), Z: its fixed Linux root.
#include "folderview/status_bar_drive.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "folderview/status_bar.h"

namespace {

// 16x16 pixels of an icon drawn on a magenta ground; empty for no icon.
std::vector<uint32_t> Pixels(HICON icon) {
  if (!icon) return {};
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 16;
  bi.bmiHeader.biHeight = -16;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  HDC dc = CreateCompatibleDC(nullptr);
  uint32_t* bits = nullptr;
  HBITMAP bitmap =
      CreateDIBSection(dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int i = 0; i < 256; ++i) bits[i] = 0xFF00FF;
  DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
  GdiFlush();
  std::vector<uint32_t> out(bits, bits + 256);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return out;
}

std::vector<uint32_t> ShellDriveIcon(const char* root) {
  SHFILEINFOA info = {};
  SHGetFileInfoA(root, 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON);
  std::vector<uint32_t> pixels = Pixels(info.hIcon);
  if (info.hIcon) DestroyIcon(info.hIcon);
  return pixels;
}

std::vector<uint32_t> WindowSmallIcon(HWND window) {
  return Pixels(reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0)));
}

struct Frame {
  HWND window = nullptr;
  qm::StatusBar bar;
  Frame() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QMTestDriveFrame";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 300, nullptr,
                             nullptr, wc.hInstance, nullptr);
    bar.Create(window, 7002);
  }
  ~Frame() { DestroyWindow(window); }
};

TEST(StatusBarDrive, TheProgramNotesANetworkDriveAndTheWindowForAllDrivesShowsItsIcon) {
  ASSERT_EQ(GetDriveTypeA("R:\\"), static_cast<UINT>(DRIVE_REMOTE)) << "R: is not mapped";
  const std::vector<uint32_t> network = ShellDriveIcon("R:\\"), fixed = ShellDriveIcon("Z:\\");
  ASSERT_FALSE(network.empty());
  ASSERT_FALSE(fixed.empty());
  ASSERT_NE(network, fixed) << "the two drives must look different for this test";

  Frame frame;
  ASSERT_NE(frame.bar.hwnd(), nullptr);
  qm::AppContext app;
  app.main_window = frame.window;
  struct Step {
    const char* what;
    bool union_on;
    const char* root;
    bool remote;
    const std::vector<uint32_t>* window_icon;  // null: the window keeps no icon of its own
  };
  const Step steps[] = {
      {"a drive window on the network drive", false, "R:\\", true, nullptr},
      {"a drive window on a fixed drive", false, "Z:\\", false, nullptr},
      {"the window for all drives on the network drive", true, "R:\\", true, &network},
      {"it moves to a fixed drive", true, "Z:\\", false, &fixed},
      {"and back", true, "R:\\", true, &network},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.union_on)
      app.runtime |= qm::kRtUnion;
    else
      app.runtime &= ~qm::kRtUnion;
    qm::ShowCurrentDrive(app, frame.bar, s.root);
    EXPECT_EQ((app.runtime & qm::kRtNetworkDrive) != 0, s.remote);
    if (s.window_icon) {
      EXPECT_EQ(WindowSmallIcon(frame.window), *s.window_icon);
    } else {
      EXPECT_TRUE(WindowSmallIcon(frame.window).empty());
    }
  }
  // While the bar is suppressed the note and the icon stay.
  frame.bar.set_suppressed(true);
  qm::ShowCurrentDrive(app, frame.bar, "Z:\\");
  EXPECT_NE(app.runtime & qm::kRtNetworkDrive, 0u);
  EXPECT_EQ(WindowSmallIcon(frame.window), network);
  frame.bar.set_suppressed(false);
}

}  // namespace
