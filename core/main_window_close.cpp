#include "core/main_window_close.h"

#include <string>

#include "commands/keys.h"
#include "core/drive_windows_file.h"
#include "core/instances.h"
#include "core/messages.h"
#include "core/portable/instance_order.h"
#include "core/startup.h"
#include "core/tray.h"
#include "core/viewer.h"
#include "fileops/transfer.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "folderview/tab_list.h"
#include "settings/window_state.h"
#include "shell/help.h"
#include "tabs/change_monitor.h"
#include "tabs/tab_worker.h"

namespace qm {

void OnClose(AppContext& app) {
  if (app.runtime & kRtClosed) return;
  SaveDriveWindows(app);
  RunCloseSequence(app);
}

void RunCloseSequence(AppContext& app) {
  if (app.runtime & kRtClosed) return;
  // The menu's own loop delivered the close: waiting here would keep the menu from ending, so
  // the menu is ended and the close comes back in 100 ms steps until the operation is over.
  KillTimer(app.main_window, kTimerCloseWait);
  if (app.runtime & kRtContextMenuActive) {
    EndMenu();
    SetTimer(app.main_window, kTimerCloseWait, 100, nullptr);
    return;
  }
  // Asked before anything of the close is done, so that No leaves everything as it was; a rerun
  // of the sequence (a worker that ends while closing) does not ask again.
  if (!(app.runtime & kRtClosing) && RunningJobCount(app) > 0 &&
      QuestionBox(app, IDS_TRANSFER_RUNNING_CLOSE) != kBoxYes)
    return;
  RegisterHotkeys(app, false);
  // The instance that took the lead shows its own icon now.
  if ((app.runtime & kRtLeadInstance) && OfferLead(app)) RemoveTrayIcon(app, true);
  CloseViewer(app);
  CloseHelp(app);
  app.runtime |= kRtClosing;
  app.tab_views.closing = true;
  // Listing workers end at their next entry; the completion of the last one runs this again.
  if (AnyWorkerRunning(app)) {
    app.runtime |= kRtClosePending;
    if (IsIconic(app.main_window)) ShowWindow(app.main_window, SW_RESTORE);
    return;
  }
  WriteWindowState(app);
  ShowWindow(app.main_window, SW_HIDE);
  app.runtime |= kRtClosed;
  StopMonitoring(app);
  std::vector<uint32_t> ids;
  for (const auto& view : app.tab_views.views) ids.push_back(view->tab_id);
  for (uint32_t id : ids) DestroyTabView(app, id);
  PostQuitMessage(0);
}

void CloseAllInstances(AppContext& app) {
  HWND self = app.main_window;
  if (!(app.runtime & kRtUnion)) {
    std::vector<HWND> others;
    for (unsigned n = 0; n < kMaxNetworkNumbers; ++n) {
      HWND w = FindInstanceWindow(app.instance, NetworkKey(n));
      if (!w) break;
      std::string root;
      if (FetchText(w, 1, &root)) app.gathered_drive_windows.push_back(root);
      if (w != self) others.push_back(w);
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
      HWND w = FindInstanceWindow(app.instance, DriveKey(c));
      if (!w) continue;
      app.gathered_drive_windows.push_back(std::string(1, c) + ":\\");
      if (w != self) others.push_back(w);
    }
    for (HWND w : others) SendMessageA(w, WM_DESTROY, 0, 0);
  }
  SaveDriveWindows(app);
  PostMessageA(self, WM_DESTROY, 0, 0);
}

LRESULT OnQueryEndSession(AppContext& app) {
  if (ForEachInstance(app, app.main_window, 0, 0, 0, kModeFirstIsSelf)) CloseAllInstances(app);
  return TRUE;
}

}  // namespace qm
