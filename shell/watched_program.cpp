/*
 * Starts viewer programs, passes files to them and cleans up when they end. StartWatchedProgram
 * fills a slot in app.viewer.slots and sets a watcher thread on the process; the thread touches no
 * slot, but posts its own handle to the main window. OnThreadEnded then looks up the slot by that
 * handle, frees it and may close the viewer window. The slots are thus used on the user-interface
 * thread alone and need no lock. HandFileToProgram works on a filled slot between these two
 * points.
 */
#include "shell/watched_program.h"

#include <vector>

#include "core/app_context.h"
#include "core/messages.h"
#include "fileops/portable/drop_rules.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"

namespace qm {
namespace {

// What a watcher thread owns: its own handle of the process, and its own thread handle to report.
struct WatchJob {
  // Copied in, so that the thread never has to read AppContext.
  HWND main_window = nullptr;
  HANDLE process = nullptr;
  HANDLE self = nullptr;
};

// Takes over `param` and deletes it. The values still needed are copied out first, because the job
// is gone by the time the message is posted.
DWORD WINAPI WatchProgram(void* param) {
  auto* job = static_cast<WatchJob*>(param);
  WaitForSingleObject(job->process, INFINITE);
  CloseHandle(job->process);
  const HWND main = job->main_window;
  const HANDLE self = job->self;
  delete job;
  // The slot is freed on the user-interface thread, which owns the slots.
  PostMessageA(main, UM_THREAD_ENDED, 0, reinterpret_cast<LPARAM>(self));
  return 0;
}

// Carries the process id into the enumeration and the window back out.
struct WindowSearch {
  DWORD process_id = 0;
  HWND found = nullptr;
};

BOOL CALLBACK TakeTitledWindow(HWND w, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  // Windows of other processes and untitled ones, such as hidden helper windows, are passed over;
  // TRUE asks for the next.
  if (pid != search->process_id || GetWindowTextLengthA(w) <= 0) return TRUE;
  search->found = w;
  return FALSE;
}

// A file list written into a viewer's memory, freed there once the viewer has taken it.
struct HandedDrop {
  HANDLE process = nullptr;
  void* block = nullptr;
};

// Ends the life of a HandedDrop, either as the callback of SendMessageCallbackA or called directly
// when the handing over failed. `block` is null when the allocation was what failed.
void CALLBACK DropTaken(HWND, UINT, ULONG_PTR data, LRESULT) {
  auto* drop = reinterpret_cast<HandedDrop*>(data);
  if (drop->block) VirtualFreeEx(drop->process, drop->block, 0, MEM_RELEASE);
  CloseHandle(drop->process);
  delete drop;
}

void CloseProcessHandles(PROCESS_INFORMATION& pi) {
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace

HWND StartWatchedProgram(AppContext& app, const std::string& command_line, int slot) {
  if (slot < 0 || slot > 3) return nullptr;
  WatchedSlot& s = app.viewer.slots[slot];
  // A filled slot is left alone; overwriting it would lose the handles that OnThreadEnded has to
  // close.
  if (s.process) return nullptr;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi{};
  // CreateProcessA takes a writable command line, so it gets a copy with its own terminator.
  std::vector<char> line(command_line.begin(), command_line.end());
  line.push_back('\0');
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &pi)) {
    ErrorBox(app, IDS_VIEWER_START_FAILED, kLocViewerStart, GetLastError());
    return nullptr;
  }
  // A program just created has no windows yet; searching before it is idle would find none.
  WaitForInputIdle(pi.hProcess, INFINITE);
  WindowSearch search;
  search.process_id = pi.dwProcessId;
  EnumWindows(TakeTitledWindow, reinterpret_cast<LPARAM>(&search));
  if (!search.found) {
    // Only our handles are closed here; the program itself is not ended.
    CloseProcessHandles(pi);
    ErrorBoxDetail(app, LoadText(IDS_VIEWER_START_FAILED), kLocViewerStart, IDS_VIEWER_NO_WINDOW);
    return nullptr;
  }
  auto* job = new WatchJob;
  job->main_window = app.main_window;
  HANDLE watcher = nullptr;
  // The watcher gets its own handle, with no right beyond waiting, so it can close it without
  // regard to the slot's.
  if (DuplicateHandle(GetCurrentProcess(), pi.hProcess, GetCurrentProcess(), &job->process,
                      SYNCHRONIZE, FALSE, 0))
    watcher = CreateThread(nullptr, 0, WatchProgram, job, CREATE_SUSPENDED, nullptr);
  if (!watcher) {
    // Read before the clean-up, whose calls could replace the error code.
    const DWORD error = GetLastError();
    if (job->process) CloseHandle(job->process);
    delete job;
    CloseProcessHandles(pi);
    ErrorBox(app, IDS_VIEWER_START_FAILED, kLocViewerStart, error);
    return nullptr;
  }
  job->self = watcher;
  s.process = pi.hProcess;
  s.thread = pi.hThread;
  s.process_id = pi.dwProcessId;
  s.thread_id = pi.dwThreadId;
  s.window = search.found;
  s.watcher = watcher;
  ResumeThread(watcher);
  return search.found;
}

bool HandFileToProgram(AppContext& app, int slot, const std::string& path) {
  if (slot < 0 || slot > 3) return false;
  const WatchedSlot& s = app.viewer.slots[slot];
  if (!s.process || !s.window || !IsWindow(s.window)) return false;
  const std::string block = BuildDropFiles({path});
  auto* drop = new HandedDrop;
  // The answer may come after OnThreadEnded has closed the slot's handle, so the drop keeps one of
  // its own, with the right that VirtualFreeEx needs.
  if (!DuplicateHandle(GetCurrentProcess(), s.process, GetCurrentProcess(), &drop->process,
                       PROCESS_VM_OPERATION, FALSE, 0)) {
    delete drop;
    return false;
  }
  drop->block =
      VirtualAllocEx(s.process, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  SIZE_T written = 0;
  // Handed over without waiting; the program's answer says the block may go.
  if (drop->block &&
      WriteProcessMemory(s.process, drop->block, block.data(), block.size(), &written) &&
      written == block.size() &&
      SendMessageCallbackA(s.window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop->block), 0,
                           DropTaken, reinterpret_cast<ULONG_PTR>(drop)))
    return true;
  // No callback will come for a failed attempt, so the same clean-up is run here. On success
  // `drop` belongs to the callback and must not be touched again.
  DropTaken(nullptr, WM_DROPFILES, reinterpret_cast<ULONG_PTR>(drop), 0);
  return false;
}

// The default `except` of -1 matches no index, so all four slots are looked at.
bool AnyViewerWindow(const AppContext& app, int except) {
  for (int i = 0; i < 4; ++i)
    if (i != except && app.viewer.slots[i].window && IsWindow(app.viewer.slots[i].window))
      return true;
  return false;
}

void OnThreadEnded(AppContext& app, HANDLE thread) {
  if (!thread) return;
  bool viewer_ended = false;
  for (WatchedSlot& s : app.viewer.slots) {
    // A thread that matches no slot is an ordinary worker and only has its handle closed below.
    if (s.watcher != thread) continue;
    CloseHandle(s.thread);
    CloseHandle(s.process);
    // Emptied before AnyViewerWindow is asked, so the ended program cannot count as a remaining
    // viewer.
    s = WatchedSlot{};
    viewer_ended = true;
  }
  // The thread posted its message shortly before returning, so this wait is brief.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  // The last viewer gone by itself ends the mode.
  if (viewer_ended && app.viewer.window && !(app.runtime & kRtClosing) && !AnyViewerWindow(app))
    PostMessageA(app.viewer.window, WM_CLOSE, 0, 0);
}

}  // namespace qm
