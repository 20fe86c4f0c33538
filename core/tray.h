#pragma once
// The tray icon of the lead instance, and minimising and restoring one window or every instance.
// With the tray option (Flag4 bit 22) a minimised window leaves the taskbar and the one icon
// stands for all instances; with one window for all drives the icon is there only while that
// window is minimised.
#include <windows.h>

#include <cstdint>

namespace qm {

struct AppContext;

constexpr uint32_t kFlag4TrayIcon = 1u << 22;

// With the main window: the tray record (identifier 104, UM_TRAY, the product name as tip) and the
// icon ("qmtray.ico" beside the program, else the program's small icon).
void PrepareTray(AppContext& app);
// At the end of the process: the icon goes (when it is still there) and a loaded icon is freed.
void EndTray(AppContext& app);

void AddTrayIcon(const AppContext& app);
// Removes the icon when it exists; without `force` only with one window for all drives.
void RemoveTrayIcon(const AppContext& app, bool force);
// Adds the icon again when it should be there and the shell lost it.
void RefreshTrayIcon(const AppContext& app);

void MinimiseWindow(const AppContext& app, HWND window);
// 1 when the window was restored, 0 when it only came to the front.
int RestoreWindow(HWND window);
void RestoreAll(AppContext& app, bool activate);
void MinimiseAll(AppContext& app);

// UM_TRAY: `id` the icon, `mouse` the mouse message.
void OnTrayMessage(AppContext& app, WPARAM id, LPARAM mouse);
// Commands 32897, 32898 (restore all) and 32900 (minimise all).
bool OnTrayCommand(AppContext& app, uint32_t command);
// The tray option was switched (by a broadcast or in this instance): the runtime mark follows it,
// the lead adds or removes its icon, and a window that the tray was hiding shows again.
void OnTrayOptionChanged(AppContext& app);
// After the default handling of WM_SYSCOMMAND.
void TrayAfterSysCommand(AppContext& app, WPARAM command);

}  // namespace qm
