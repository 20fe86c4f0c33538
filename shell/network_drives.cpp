/*
 * Forwards the two drive commands to calls in app.shell, so no network function is called here
 * directly.
 */
#include "shell/network_drives.h"

#include <windows.h>
#include <winnetwk.h>

#include "core/app_context.h"

namespace qm {

void ConnectNetworkDrive(AppContext& app) {
  app.shell.connect_dialog(app.main_window, RESOURCETYPE_DISK);
}

void DisconnectNetworkDrive(AppContext& app) {
  app.shell.disconnect_dialog(app.main_window, RESOURCETYPE_DISK);
}

}  // namespace qm
