#include "core/portable/settings_broadcast.h"

#include <string>

#include "folderview/portable/path_parts.h"

namespace qm {

ListRedo RedoOfChange(BroadcastWord word, uint32_t old_value, uint32_t new_value) {
  const uint32_t changed = old_value ^ new_value;
  ListRedo redo;
  switch (word) {
    case BroadcastWord::kFlag:
      redo.shortcut_names = (changed & kFlagShortcutExtBit) != 0;
      redo.resort = (changed & kFlagResortBit) != 0;
      redo.hide_options = (changed & kFlagHideBits) != 0;
      redo.open_caption = (changed & kFlagNewTabBit) != 0;
      break;
    case BroadcastWord::kFlag3:
      redo.hide_options = (changed & kFlag3HideBits) != 0;
      redo.address_bar = (changed & kFlag3AddressBarBit) != 0;
      redo.list_styles = (changed & kFlag3ListStyleBits) != 0;
      break;
    case BroadcastWord::kFlag4:
      redo.status_bar = (changed & kFlag4StatusIconBits) != 0;
      redo.list_styles = (changed & kFlag4ListStyleBits) != 0;
      break;
    case BroadcastWord::kFlag5:
      redo.per_tab_filters = (changed & kFlag5PerTabFilterBit) != 0;
      break;
    case BroadcastWord::kFlag6:
      redo.list_styles = (changed & kFlag6ListStyleBits) != 0;
      break;
  }
  return redo;
}

bool IsAtOrUnder(const CodePage& cp, std::string_view path, std::string_view folder) {
  std::string base(folder);
  TrimTrailingBackslashes(cp, base);
  if (base.empty() || path.size() < base.size()) return false;
  std::string head(path.substr(0, base.size()));
  cp.lower(head.data(), head.size());
  cp.lower(base.data(), base.size());
  if (head != base) return false;
  if (path.size() == base.size()) return true;
  // "C:\a" holds "C:\a\b" but not "C:\ab". After the trim only a drive root still ends in a
  // backslash of its own (a trail byte 0x5C is none). The prefix ends on a whole character of
  // the folder, so the next byte of the path starts a character.
  const bool drive_root = base.size() == 3 && base[1] == ':';
  return drive_root || path[base.size()] == '\\';
}

}  // namespace qm
