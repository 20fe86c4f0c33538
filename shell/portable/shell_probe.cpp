#include "shell/portable/shell_probe.h"

#include <algorithm>

namespace qm {
namespace {

bool Known(const std::vector<ExplorerWindow>& before, uintptr_t handle) {
  return std::any_of(before.begin(), before.end(),
                     [&](const ExplorerWindow& w) { return w.handle == handle; });
}

// The window Explorer opened for the item: one that was not there before and is still hidden
// (or, where Explorer shows it at once, has come to the front).
uintptr_t WaitForNewWindow(const std::vector<ExplorerWindow>& before, const ProbeCalls& calls) {
  for (int round = 0; round < kProbeWindowRounds; ++round) {
    for (int i = 0; i < kProbeWindowTries; ++i) {
      for (const ExplorerWindow& w : calls.explorer_windows())
        if (!Known(before, w.handle) && (!w.visible || w.foreground)) return w.handle;
      calls.sleep(kProbeWindowPauseMs);
    }
  }
  return 0;
}

bool FolderNames(const ProbeCalls& calls, ShellFolderNames* names) {
  for (int i = 0; i < kProbeReadingLimit; ++i) {
    if (calls.folder_names(names)) return true;
    calls.sleep(kProbeTitlePauseMs);
  }
  return false;
}

// Explorer names its window once it has found the item, and may rename it once more while it
// fills it: the title counts when two readings in a row agree.
std::string SettledTitle(uintptr_t window, const ProbeCalls& calls) {
  int readings = 0;
  std::string last = calls.title(window);
  while (last.empty() && ++readings < kProbeReadingLimit) {
    calls.sleep(kProbeTitlePauseMs);
    last = calls.title(window);
  }
  while (!last.empty() && ++readings < kProbeReadingLimit) {
    calls.sleep(kProbeTitlePauseMs);
    std::string now = calls.title(window);
    if (now == last) break;
    last = std::move(now);
  }
  return last;
}

ProbeResult Judge(uintptr_t window, const ProbeCalls& calls) {
  ShellFolderNames names;
  if (!FolderNames(calls, &names)) return kProbeOther;
  const std::string title = SettledTitle(window, calls);
  if (title.empty()) return kProbeOther;
  if (title == names.computer) return kProbeComputer;
  if (title == names.network) return kProbeNetwork;
  return kProbeOther;
}

}  // namespace

ProbeResult ProbeShellItem(const std::string& argument, const ProbeCalls& calls) {
  const std::vector<ExplorerWindow> before = calls.explorer_windows();
  if (calls.run_explorer("/idlist," + argument) <= 32) return kProbeOther;
  const uintptr_t window = WaitForNewWindow(before, calls);
  if (!window) {
    calls.open_network_connections();
    return kProbeOther;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    const ProbeResult r = Judge(window, calls);
    if (r != kProbeOther) {
      calls.close(window);
      return r;
    }
  }
  calls.show(window);
  return kProbeOther;
}

}  // namespace qm
