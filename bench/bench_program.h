#pragma once
// The real program measured from outside: a folder typed into the address bar of a running
// qm.exe, to its sorted, painted list.
#include <string>
#include <vector>

namespace qm::bench {

struct ProgramFigures {
  std::string folder;
  double raw_seconds = 0;    // the raw FindFirstFileA/FindNextFileA loop just before
  double seconds = 0;        // from the Enter key to every row there and nothing left to paint
  double stall = 0;          // longest wait for the main window to answer a message meanwhile
  double bytes_per_row = 0;  // growth of qm.exe's working set over the rows
  long rows = 0;
};

// Starts `exe` on `start_folder` (its settings must need no first-start question) and opens the
// folders one after the other in its current tab. False when a folder was not listed in full.
bool MeasureProgram(const std::string& exe, const std::string& start_folder,
                    const std::vector<std::string>& folders, std::vector<ProgramFigures>* out);

}  // namespace qm::bench
