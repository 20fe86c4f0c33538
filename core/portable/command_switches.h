#pragma once
// The switches a command line may start with: /H (help, then end), /N (a copy of the program
// started by itself: no start-up extras), /U (first start after an update).
#include <string>
#include <string_view>

namespace qm {

enum class StartSwitch {
  kNone,        // no switch: the whole line is folder text
  kHelp,        // show help and end at once
  kNoExtras,    // folder text follows; skip the update check and the start-up group
  kPostUpdate,  // show the update notes, remove the update program, start without folders
};

struct SwitchReading {
  StartSwitch kind = StartSwitch::kNone;
  std::string folder_text;  // what goes on as folder argument
};

// Only a line whose first character is a slash carries a switch; an unknown letter leaves the
// whole line, slash included, as folder text.
SwitchReading ReadSwitches(std::string_view line);

}  // namespace qm
