#pragma once
// Ending a window and the program: the close sequence, closing every instance, and the end of
// a session.
#include <windows.h>

#include "core/app_context.h"

namespace qm {

// WM_CLOSE: remember the drive windows, then close like WM_DESTROY.
void OnClose(AppContext& app);
// WM_DESTROY (also sent by another instance that closes all): hands the lead on, saves the
// window state and ends the message loop. Runs once.
void RunCloseSequence(AppContext& app);
// Closes every instance: the others by WM_DESTROY, then this one. The drive-window list holds
// the network roots first, then the drives.
void CloseAllInstances(AppContext& app);
// Only the instance first in order closes them all at the end of a session.
LRESULT OnQueryEndSession(AppContext& app);

}  // namespace qm
