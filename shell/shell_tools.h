#pragma once
// The outside tools the program starts for the user: the command prompt in the current folder,
// the Control Panel and the Network Connections folder, and the probe that asks Explorer what a
// shell item handed over by the folder verb is.
#include <string>

#include "shell/portable/shell_probe.h"

namespace qm {

struct AppContext;

// Command 32851. False without a folder to start it in.
bool OpenCommandPrompt(AppContext& app);
// The command prompt of the system kind: CMD.EXE in the system folder on the NT family,
// COMMAND.COM in the Windows folder on the others.
std::string CommandPromptProgram(bool is_nt);

// Only on Windows 2000 and later; starts silently.
void OpenNetworkConnections(AppContext& app);
// Explorer on the Control Panel, or (Flag4's Control Panel option) the shortcut "ctl.lnk"
// opened and waited for.
void OpenControlPanel(AppContext& app);

// The shortcut to the Control Panel that the program carries (124 bytes).
std::string ControlPanelLinkImage();
// Writes the shortcut to `path` unless a file is there already. False when it cannot.
bool WriteControlPanelLink(const std::string& path);

// The probe over the real Explorer (see shell/portable/shell_probe.h).
ProbeResult ProbeShellItem(AppContext& app, const std::string& argument);
ProbeCalls SystemProbeCalls(AppContext& app);

}  // namespace qm
