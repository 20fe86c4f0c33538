/*
 * Passes the drive found by the status bar on to the runtime flags and, with kRtUnion set, to the
 * main window's small icon, skipping the icon when its index is unchanged.
 */
#include "folderview/status_bar_drive.h"

#include "core/app_context.h"
#include "folderview/status_bar.h"

namespace qm {

void ShowCurrentDrive(AppContext& app, StatusBar& bar, const std::string& root) {
  if (bar.suppressed()) return;
  const DriveName drive = bar.UpdateDrivePart(root, app.server_name);
  if (drive.type == kDriveRemote)
    app.runtime |= kRtNetworkDrive;
  else
    app.runtime &= ~kRtNetworkDrive;
  if (!(app.runtime & kRtUnion) || !app.main_window) return;
  IconSet& icons = app.tab_views.icons;
  if (bar.drive_icon_index() == icons.window_drive_index && icons.window_drive.get()) return;
  HICON icon = bar.CopyDriveIcon();
  if (!icon) return;
  SendMessageA(app.main_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  // The window no longer shows the previous copy, so it can go.
  icons.window_drive.Reset(icon);
  // Recorded only after a successful copy, so a failed one is tried again on the next call.
  icons.window_drive_index = bar.drive_icon_index();
}

}  // namespace qm
