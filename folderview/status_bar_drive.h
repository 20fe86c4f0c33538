#pragma once
// The status bar's drive part and what the rest of the program takes from it.
#include <string>

namespace qm {

struct AppContext;
class StatusBar;

// Shows the drive of `root` ("C:\", "\\server\share\") in the drive part. The program notes
// whether that drive is a remote one (kRtNetworkDrive), and the one window for all drives
// (Union) shows the drive's icon as its own small icon, so that the frame tells which drive the
// window is on. While the bar is suppressed nothing changes.
void ShowCurrentDrive(AppContext& app, StatusBar& bar, const std::string& root);

}  // namespace qm
