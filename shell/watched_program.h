#pragma once
// Viewer programs started for the viewer slots and watched until they end: each has a watcher
// thread that waits for the program's end and reports it to the main window, which then frees the
// slot and, when no viewer is left, ends the viewer mode.
#include <windows.h>

#include <string>

namespace qm {

struct AppContext;

constexpr int kLocViewerStart = 32;

// Starts `command_line` for `slot` (0 to 3) and returns the program's main window: the first
// top-level window of the process with a title, once the program waits for input. None when the
// slot still has a program, or when the start failed (reported: 332, or 332 with 333 when no
// window was found).
HWND StartWatchedProgram(AppContext& app, const std::string& command_line, int slot);

// Posts WM_DROPFILES with `path` to the slot's program window. The drop block is written into the
// program's own memory: a block of ours would be a handle of this process only, which the
// program cannot read.
bool HandFileToProgram(AppContext& app, int slot, const std::string& path);

// UM_THREAD_ENDED: a worker or watcher thread ended; it is waited for and its handle closed. A
// watcher's slot is freed first.
void OnThreadEnded(AppContext& app, HANDLE thread);

// True when a slot other than `except` still has a program window.
bool AnyViewerWindow(const AppContext& app, int except = -1);

}  // namespace qm
