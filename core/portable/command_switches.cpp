#include "core/portable/command_switches.h"

namespace qm {

SwitchReading ReadSwitches(std::string_view line) {
  SwitchReading r;
  r.folder_text = std::string(line);
  if (line.size() < 2 || line[0] != '/') return r;
  switch (line[1]) {
    case 'H': case 'h':
      r.kind = StartSwitch::kHelp;
      r.folder_text.clear();
      break;
    case 'N': case 'n':
      // The slash, the letter and one separator come before the folder text.
      r.kind = StartSwitch::kNoExtras;
      r.folder_text = line.size() > 3 ? std::string(line.substr(3)) : std::string();
      break;
    case 'U': case 'u':
      r.kind = StartSwitch::kPostUpdate;
      r.folder_text.clear();
      break;
    default: break;
  }
  return r;
}

}  // namespace qm
