#pragma once
// The shell's own icons of folder rows: custom folder icons (desktop.ini), shared folders and
// their overlays. The shell reads a folder's icon slowly, in time that grows with the number of
// entries beside the folder (a quarter of a second each in a folder of 100,000 entries under
// Wine), so the rows show the generic folder icon at once and the shell is asked on a thread of
// its own; the answers come back to the service window, which sets them on the rows still there.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "core/messages.h"
#include "core/scoped_handle.h"

namespace qm {

struct AppContext;

struct FolderIconAnswer {
  uint32_t tab_id = 0;
  std::string folder;  // the tab's folder when asked: a tab that moved on drops the answer
  std::string name;
  int icon = -1;       // in the system image list; -1: the shell gave none
  uint32_t flags = 0;  // the overlay bits of the row (shortcut, shared, ghosted)
};

// The thread that asks the shell, one folder at a time, in the order asked.
class FolderIconThread {
 public:
  FolderIconThread() = default;
  ~FolderIconThread();
  FolderIconThread(const FolderIconThread&) = delete;
  FolderIconThread& operator=(const FolderIconThread&) = delete;

  // Queues `folder`\`name`; the answer goes to `reply`. Starts the thread the first time. False
  // when the thread cannot run (the caller then asks the shell itself).
  bool Request(HWND reply, uint32_t tab_id, const std::string& folder, const std::string& name);
  // Ends the thread; requests not served yet are dropped.
  void Stop();

 private:
  static DWORD WINAPI Main(void* self);
  ScopedHandle thread_;
  ScopedHandle ready_;  // set once the thread can take requests
  DWORD thread_id_ = 0;
  std::atomic<bool> stop_{false};
};

// The shell's small icon of one file or folder and the overlay bits the rows keep; -1 when the
// shell gives none.
int ShellIconOf(const std::string& path, uint32_t* shell_flags);

// UM_FOLDER_ICON on the service window.
void OnFolderIconAnswer(AppContext& app, LPARAM answer);

}  // namespace qm
