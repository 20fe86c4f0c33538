#pragma once
// Telling what a shell item handed over by the folder verb is: Explorer is asked to open it in a
// hidden window, and the title that window settles on says whether it is the computer's drive
// list, the network neighbourhood or anything else (which then stays in Explorer).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm {

enum ProbeResult { kProbeOther = 0, kProbeComputer = 1, kProbeNetwork = 2 };

// An Explorer folder window as the window search reports it.
struct ExplorerWindow {
  uintptr_t handle = 0;
  bool visible = false;
  bool foreground = false;
};

// The display names of the computer folder and of the network neighbourhood.
struct ShellFolderNames {
  std::string computer;
  std::string network;
};

// Everything the probe asks of the system, so that it can be driven without a shell.
struct ProbeCalls {
  // Starts Explorer on the item, hidden, and waits until it is idle: the shell's result.
  std::function<uintptr_t(const std::string& parameters)> run_explorer;
  // The top-level Explorer folder windows there are now.
  std::function<std::vector<ExplorerWindow>()> explorer_windows;
  // False while the shell does not answer yet.
  std::function<bool(ShellFolderNames*)> folder_names;
  std::function<std::string(uintptr_t window)> title;
  std::function<void(uintptr_t window)> close;
  std::function<void(uintptr_t window)> show;
  std::function<void()> open_network_connections;
  std::function<void(unsigned ms)> sleep;
};

// Pauses and limits of the probe.
constexpr unsigned kProbeWindowPauseMs = 100;
constexpr int kProbeWindowTries = 50;   // one round of the window search
constexpr int kProbeWindowRounds = 2;
constexpr unsigned kProbeTitlePauseMs = 200;
// A shell that never answers, or a title that never settles, would hold the start for ever;
// after this many readings (20 s) the probe takes what it has.
constexpr int kProbeReadingLimit = 100;

// `argument` is the identifier the folder verb passed (it begins with ":"); Explorer gets it as
// "/idlist,<argument>". 0 when the item is neither folder (it then stays in Explorer's window,
// shown) or Explorer could not be asked; 1 and 2 close the probe's window.
ProbeResult ProbeShellItem(const std::string& argument, const ProbeCalls& calls);

}  // namespace qm
