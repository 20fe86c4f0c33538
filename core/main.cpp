#include <windows.h>
#include <ole2.h>

#include <memory>
#include <new>
#include <string>

#include "commands/favorites.h"
#include "commands/key_dialog.h"
#include "commands/keys.h"
#include "core/app_context.h"
#include "core/drive_windows_file.h"
#include "core/portable/drive_windows.h"
#include "core/instances.h"
#include "core/main_window.h"
#include "core/startup.h"
#include "core/tray.h"
#include "core/work_folder.h"
#include "fileops/new_items.h"
#include "fileops/recycle_bin.h"
#include "fileops/transfer.h"
#include "folderview/icons.h"
#include "settings/settings_store.h"
#include "settings/window_state.h"

namespace qm {
namespace {

constexpr DWORD kCleanupPauseMs = 150;

std::string ProgramFolder() {
  char path[MAX_PATH + 1] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  const size_t slash = folder.find_last_of('\\');
  if (slash == std::string::npos) return folder;
  folder.resize(slash == 2 ? 3 : slash);  // a root keeps its backslash
  return folder;
}

// The lead instance brings back the other drive windows of the previous run, unless drive
// windows are not remembered or a folder was named and re-opening is not wanted then.
void AfterWindowExists(AppContext& app) {
  if (!DecideLead(app)) return;
  RegisterHotkeys(app, true);
  AddTrayIcon(app);
  if ((app.settings.flag & kFlagRelaunchWithFolder) || !(app.runtime & kRtCommandLineFolder))
    RelaunchDriveWindows(app);
  if (!(app.runtime & kRtNoStartupExtras)) OpenStartupGroup(app);
}

int RunMessageLoop(AppContext& app) {
  MSG msg{};
  BOOL got;
  while ((got = GetMessageA(&msg, nullptr, 0, 0)) != 0) {
    if (got == -1) return 0;
    if (TakeKeyMessage(app, msg)) continue;
    if (KeyHelpTakesMessage(&msg)) continue;
    if (NewItemsTakesMessage(app, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

// Ends every start, early or not: the mutex, the work folder, the windows and the context go.
int Cleanup(std::unique_ptr<AppContext> app, bool ole, int exit_code) {
  EndTray(*app);
  if (app->mutex.valid()) {
    ReleaseMutex(app->mutex.get());
    app->mutex.Reset();
    if (app->owns_mutex && !app->work_folder.empty()) RemoveFolderTree(app->work_folder);
  }
  Sleep(kCleanupPauseMs);
  if (app->main_window) DestroyWindow(app->main_window);
  // The user chose to quit while transfers run: their workers still use the context, and the
  // process ends them with it.
  if (app->transfers.jobs.Count() || RunningJobCount(*app)) (void)app.release();
  CloseFavoriteFolders(*app);
  app.reset();
  Sleep(kCleanupPauseMs);
  if (ole) OleUninitialize();
  return exit_code;
}

int Start(HINSTANCE instance, const char* command_line, int show) {
  std::unique_ptr<AppContext> app(new (std::nothrow) AppContext());
  if (!app) return 0;
  app->instance = instance;
  app->show_command = show;
  app->program_folder = ProgramFolder();
  app->oem_code_page = GetOEMCP();
  // Every list shares the shell's image lists; without them there is nothing to show.
  if (!LoadSystemImageLists(*app, app->tab_views.icons)) return Cleanup(std::move(app), false, 0);

  std::string line = command_line ? command_line : "";
  if (!ParseSwitches(*app, line)) return Cleanup(std::move(app), false, 0);
  if (FAILED(OleInitialize(nullptr))) return Cleanup(std::move(app), false, 0);
  if (!LocateSettings(*app)) return Cleanup(std::move(app), true, 0);
  if (app->settings.union_windows >= 1) app->runtime |= kRtUnion;
  if (!DecideInstance(*app, line, show)) return Cleanup(std::move(app), true, 0);
  LoadLiveKeyTable(*app);
  if (!PrepareWorkFolder(*app)) return Cleanup(std::move(app), true, 0);
  ReadWindowState(*app);
  ResetRecycleBin();

  app->runtime |= kRtCreatingWindow;
  if (!CreateMainWindow(*app)) {
    const int code = app->start_exit_code;
    return Cleanup(std::move(app), true, code);
  }
  ReleaseStartClaim(*app);
  if (!ShowMainWindow(*app)) {
    // The window goes without the close sequence: a start that showed nothing leaves the drive
    // windows, the placement and the tabs of the previous run as they were saved.
    app->runtime |= kRtClosed;
    return Cleanup(std::move(app), true, 0);
  }
  AddInstanceMenuItems(*app);
  AfterWindowExists(*app);
  RewriteMenuKeyTexts(*app);
  SetFocus(app->main_window);
  const int exit_code = RunMessageLoop(*app);
  return Cleanup(std::move(app), true, exit_code);
}

}  // namespace
}  // namespace qm

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
  return qm::Start(instance, command_line, show);
}
