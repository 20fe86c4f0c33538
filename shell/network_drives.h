#pragma once
// Commands 32813 and 32814: the platform's dialogs that map and unmap network drives.
namespace qm {

struct AppContext;

// Both are owned by the main window and ask about disk resources only. What the user does in
// them, errors included, is the dialogs' own business.
void ConnectNetworkDrive(AppContext& app);
void DisconnectNetworkDrive(AppContext& app);

}  // namespace qm
