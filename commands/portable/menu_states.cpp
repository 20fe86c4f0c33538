#include "commands/portable/menu_states.h"

#include <algorithm>

#include "commands/command_ids.h"
#include "tabs/portable/tab_set.h"

namespace qm {
namespace {

bool Holds(const std::vector<uint32_t>& ids, uint32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void Add(std::vector<uint32_t>& ids, uint32_t id) {
  if (!Holds(ids, id)) ids.push_back(id);
}

}  // namespace

bool MenuStates::IsGreyed(uint32_t id) const { return Holds(greyed, id); }

bool MenuStates::IsChecked(uint32_t id) const {
  if (radio_checked && id >= radio_first && id <= radio_last) return id == radio_checked;
  return Holds(checked, id);
}

MenuStates TabMenuStates(const TabMenuInput& in) {
  MenuStates s;
  if (!(in.flag & kFlagManualTabOrder)) {
    Add(s.greyed, CMD_CTXTAB_MOVE_LEFT);
    Add(s.greyed, CMD_CTXTAB_MOVE_RIGHT);
  }
  if (in.tab_count < 2 || in.listing_running) {
    for (uint32_t id : {CMD_CTXTAB_CLOSE_OTHERS, CMD_CTXTAB_CLOSE_CONTAINED, CMD_CTXTAB_CLOSE_ABOVE,
                        CMD_CTXTAB_CLOSE_LEFT, CMD_CTXTAB_CLOSE_RIGHT, CMD_CTXTAB_MOVE_LEFT,
                        CMD_CTXTAB_MOVE_RIGHT})
      Add(s.greyed, id);
  }
  if (in.position <= 0) {
    Add(s.greyed, CMD_CTXTAB_CLOSE_LEFT);
    Add(s.greyed, CMD_CTXTAB_MOVE_LEFT);
  }
  if (in.tab_count == 0 || static_cast<size_t>(in.position) + 1 >= in.tab_count) {
    Add(s.greyed, CMD_CTXTAB_CLOSE_RIGHT);
    Add(s.greyed, CMD_CTXTAB_MOVE_RIGHT);
  }
  if (in.tab_locked) Add(s.checked, CMD_CTXTAB_LOCK);
  if (!(in.flag & kFlagPerFolderStyles)) {
    Add(s.greyed, CMD_CTXTAB_FOLDER_LOCK);
  } else if (in.folder_locked) {
    Add(s.checked, CMD_CTXTAB_FOLDER_LOCK);
  }
  s.radio_first = CMD_TAB_STYLE_NORMAL;
  s.radio_last = CMD_TAB_STYLE_FLAT_BUTTONS;
  if (in.tab_style >= 0 && in.tab_style <= 2)
    s.radio_checked = CMD_TAB_STYLE_NORMAL + static_cast<uint32_t>(in.tab_style);
  return s;
}

}  // namespace qm
