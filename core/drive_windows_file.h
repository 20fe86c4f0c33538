#pragma once
// The drive-window list of the main settings file, as the running program uses it.
#include <string>

#include "core/app_context.h"

namespace qm {

// The first remembered root that is an existing folder, or empty.
std::string FirstStoredDriveWindow(AppContext& app);

// Writes the roots gathered by closing all windows, or this instance's own root when nothing
// was gathered, and empties the gathered list. Nothing happens with Union on or when drive
// windows are not remembered.
void SaveDriveWindows(AppContext& app);

// Takes this instance's own root out of the stored list, so that the next start does not bring
// back a window the user left without choosing a drive.
void ForgetDriveWindow(AppContext& app);

// Starts a process of the program for every remembered root other than this instance's own.
void RelaunchDriveWindows(AppContext& app);

}  // namespace qm
