#pragma once
// What another instance's settings broadcast asks of this one: which of the running lists,
// the status bar and the filters have to be redone after an option word changed, and which
// tabs stand inside a folder that is going away.
#include <cstdint>
#include <string_view>

#include "folderview/portable/code_page.h"

namespace qm {

// The option words that arrive by broadcast and reach the lists.
enum class BroadcastWord { kFlag, kFlag3, kFlag4, kFlag5, kFlag6 };

// Bits whose change asks for work beyond storing the word.
constexpr uint32_t kFlagNewTabBit = 0x4;               // open in the current tab: 32880's caption
constexpr uint32_t kFlagShortcutExtBit = 0x8000000;    // shortcut extensions: rows renamed
constexpr uint32_t kFlagResortBit = 0x20000000;         // folders on top
constexpr uint32_t kFlagHideBits = 0x800 | 0x1000;      // hidden, system
constexpr uint32_t kFlag3HideBits = 0x1;                // protected files
constexpr uint32_t kFlag3AddressBarBit = 0x80000;
constexpr uint32_t kFlag3ListStyleBits = 0x1800000;     // grid lines, full-row selection
constexpr uint32_t kFlag4StatusIconBits = 0x3C00;       // the four status bar icons
constexpr uint32_t kFlag4ListStyleBits = 0x10000000;    // check boxes
constexpr uint32_t kFlag5PerTabFilterBit = 0x10;
constexpr uint32_t kFlag6ListStyleBits = 0x400000;      // no item tooltips

struct ListRedo {
  bool shortcut_names = false;   // the shortcut rows show their names again
  bool resort = false;           // every list is sorted again
  bool hide_options = false;     // rows now hidden go, or every list is read again
  bool list_styles = false;      // the lists' extended styles are set again
  bool address_bar = false;      // the address bar is shown or hidden
  bool status_bar = false;       // the status bar icons and parts are redrawn
  bool per_tab_filters = false;  // per-tab filters were turned on or off
  bool open_caption = false;     // the caption of 32880 names the other way now

  bool operator==(const ListRedo&) const = default;
};

// The work a change of `word` from `old_value` to `new_value` asks for.
ListRedo RedoOfChange(BroadcastWord word, uint32_t old_value, uint32_t new_value);

// True when `path` is `folder` itself or lies below it (compared ignoring case; trailing
// backslashes of the folder do not matter). An empty folder contains nothing.
bool IsAtOrUnder(const CodePage& cp, std::string_view path, std::string_view folder);

}  // namespace qm
