#pragma once
// Watching the shown folders for changes made by other programs: a change notification on the
// instance root (with its subtree) shared by all tabs, one of each tab's own, and timer 500 that
// checks them (1 s with a root notification, 5 s of polling without).
#include <windows.h>

#include <cstdint>
#include <string>

namespace qm {

struct AppContext;
struct TabView;

constexpr UINT kMonitorPeriodMs = 1000;
constexpr UINT kPollPeriodMs = 5000;

// Notification filters: names, folder names, attributes and last-write times; the fallback on a
// drive root with Union on watches names and last-write times only.
constexpr DWORD kWatchFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                               FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_LAST_WRITE;
constexpr DWORD kRootFallbackFilter =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE;

// Flag3 bit 10: network paths refresh by themselves.
constexpr uint32_t kFlag3NetworkRefresh = 1u << 10;

// How timer 500 is set: the platform's SetTimer, or a test's own.
using TimerSetter = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC);

// The shared root notification (none for a network instance or root) and timer 500 on
// `timer_window`. False (with the system error left in GetLastError) when the timer cannot be
// set.
bool StartMonitoring(AppContext& app, HWND timer_window, TimerSetter set_timer = SetTimer);
// The same at start-up, where a timer that cannot be set is reported (message 138, location 8)
// and false ends the start: without it no list would follow its folder.
bool StartMonitoringAtStart(AppContext& app, HWND timer_window, TimerSetter set_timer = SetTimer);
void StopMonitoring(AppContext& app);

// Gives the tab its change handle: its own notification, else the shared one, else none (polled).
void WatchTab(AppContext& app, TabView& view);
// Closes the tab's own notification; the shared one stays.
void UnwatchTab(TabView& view);

// Timer 500.
void OnMonitorTimer(AppContext& app);

// The current tab moved to `folder`. With Union on (or in a network instance) a folder outside
// the instance root makes its root the instance root; with Union on the network flags and the
// root's monitoring follow. True when the root changed.
bool FollowCurrentRoot(AppContext& app, const std::string& folder);

// The main window became active (true) or inactive. Without a root notification the timer only
// runs while the window is active, and activation refreshes the current tab.
void OnMainWindowActivation(AppContext& app, bool active);

// Whether a path is on the network: a UNC path, or a drive whose type is remote.
bool IsNetworkPath(const char* path);

}  // namespace qm
