#pragma once
// The viewer mode and the tray icon: the viewer window, the watched viewer programs, the tray
// record.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstddef>
#include <string>

namespace qm {

// A viewer program started for one viewer slot and watched until it ends. Free while it has no
// process.
struct WatchedSlot {
  HANDLE process = nullptr;
  HANDLE thread = nullptr;
  DWORD process_id = 0;
  DWORD thread_id = 0;
  HWND window = nullptr;     // the program's main window
  HANDLE watcher = nullptr;  // the thread that waits for the program's end
};

// The first layout of the platform's tray record: 88 bytes, what every shell takes.
constexpr DWORD kTrayRecordSize = 88;
static_assert(offsetof(NOTIFYICONDATAA, szTip) + 64 == kTrayRecordSize);
constexpr UINT kTrayIconId = 104;

struct ViewerState {
  HWND window = nullptr;   // the hidden viewer window: the mode is on while it exists
  bool showing = false;    // ShowInViewer runs (it is not entered again meanwhile)
  std::string shown_path;  // the file handed to a viewer last
  WatchedSlot slots[4];

  NOTIFYICONDATAA tray{};      // prepared with the main window
  HICON tray_icon = nullptr;   // "qmtray.ico" or the program's small icon
  bool own_tray_icon = false;  // loaded from the file (destroyed at the end)
};

}  // namespace qm
