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

struct TabFigures {
  int tabs = 0;
  double seconds = 0;  // from the handing start to every handed folder in a listed tab
  double stall = 0;    // longest wait for the main window to answer a message meanwhile
};

// Starts `exe` on `start_folder`, then, for each count, a second start that hands the first
// `count` of `folders` over to it (with `start_each`: one start per folder, all at once), and
// waits until each of them is a listed tab (a list of `entries` rows). The program is started
// afresh for every count.
bool MeasureTabOpening(const std::string& exe, const std::string& start_folder,
                       const std::vector<std::string>& folders, long entries,
                       const std::vector<int>& counts, bool start_each,
                       std::vector<TabFigures>* out);

// Starts `exe` with the first `count` of `folders` on its command line, as a restored session
// opens them, and waits until each is a listed tab (a list of `entries` rows) in the shown window.
bool MeasureFirstStart(const std::string& exe, const std::vector<std::string>& folders,
                       long entries, int count, TabFigures* out);

// Starts `exe` without a folder, so that it restores the `count` tabs its window state file
// holds, and waits as above.
bool MeasureRestoredStart(const std::string& exe, long entries, int count, TabFigures* out);

struct ViewSwitchFigures {
  long rows = 0;
  double listed = 0;  // the folder typed into the address bar, to all rows there and painted
  double large = 0;   // the large-icons command to that view painted
  double small = 0;   // the small-icons command to that view painted
  double details = 0; // back to details, painted
  double stall = 0;   // longest wait for an answer of the main window during the switches
};

// Lists `folder` in a running `exe` and switches its view to large icons, small icons and back
// to details by the view commands, each measured to the list painted in its new view.
bool MeasureViewSwitch(const std::string& exe, const std::string& start_folder,
                       const std::string& folder, ViewSwitchFigures* out);

}  // namespace qm::bench
