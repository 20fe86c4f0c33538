#include "core/main_window_close.h"

#include <string>

#include "core/drive_windows_file.h"
#include "core/instances.h"
#include "core/portable/instance_order.h"
#include "core/startup.h"
#include "settings/window_state.h"

namespace qm {
namespace {

void CloseHelp(const AppContext& app) {
  const std::string help = HelpFile(app);
  if (GetFileAttributesA(help.c_str()) != INVALID_FILE_ATTRIBUTES)
    WinHelpA(app.main_window, help.c_str(), HELP_QUIT, 0);
}

}  // namespace

void OnClose(AppContext& app) {
  if (app.runtime & kRtClosed) return;
  SaveDriveWindows(app);
  RunCloseSequence(app);
}

void RunCloseSequence(AppContext& app) {
  if (app.runtime & kRtClosed) return;
  if (app.runtime & kRtLeadInstance) OfferLead(app);
  CloseHelp(app);
  app.runtime |= kRtClosing;
  WriteWindowState(app);
  ShowWindow(app.main_window, SW_HIDE);
  app.runtime |= kRtClosed;
  // Closing the last tab ends the loop; there are no tabs yet to close.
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
