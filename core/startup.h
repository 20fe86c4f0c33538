#pragma once
// The start of a process: its switches, the folder it starts in, the instance that serves that
// folder, and the hand-over to a running instance.
#include <windows.h>

#include <string>

#include "core/app_context.h"

namespace qm {

// Handles a leading /H, /N or /U switch. `line` keeps the folder text. False when the program
// must end at once.
bool ParseSwitches(AppContext& app, std::string& line);

// Decides the start folder, the instance key and name and creates the instance's mutex. When a
// running instance serves the folder, the request is handed to it. False when this process must
// end (handed over, or nothing usable to start in).
bool DecideInstance(AppContext& app, std::string& argument, int show);

// This instance's window exists and can be found: the starts that wait for it may look again.
void ReleaseStartClaim(AppContext& app);

enum class HandOverResult {
  kDone,     // W took the request (or was only restored); this process ends
  kFailed,   // a folder could not be passed (reported); this process ends
  kRefused,  // W is closing or gone: this process must serve its folders itself
};
// Sends the start folders to the running instance W and brings it forward; with an empty
// command line W is only restored. The mutex handle is let go only when W took the request.
HandOverResult HandOver(AppContext& app, HWND w, bool command_line_empty, int show);

// A file in the program folder.
std::string ProgramFile(const AppContext& app, const char* name);

// Number of the drive kind of the instance root: 2 removable, 3 fixed, 4 network, 5 CD-ROM,
// 6 RAM disk, 10 network path without a drive letter.
int DriveKindOf(const std::string& root);

// Makes `root` the instance root with what follows from it: the drive kind, the network
// instance flag and server name of a network path, the network drive flag of a remote drive.
void SetInstanceRoot(AppContext& app, const std::string& root);

}  // namespace qm
