#pragma once
// The program's default key bindings written out the way the user documentation spells them
// ("Ctrl+Shift+Tab"), with a reader that turns such a text into a key code. The reader knows the
// keys by their Win32 numbers on its own, so tests built on it do not borrow the program's tables.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qmtest {

struct DefaultBinding {
  const char* keys;  // UTF-8
  uint32_t command;
};

// In table order.
inline constexpr DefaultBinding kDefaultBindings[] = {
    {"Enter", 32821}, {"Ctrl+Enter", 40222}, {"Shift+Enter", 40265}, {"Alt+Enter", 32799},
    {"Tab", 40223}, {"Ctrl+Tab", 32786}, {"Ctrl+Shift+Tab", 32787}, {"Shift+Tab", 32817},
    {"BS", 32801}, {"Ctrl+BS", 32802}, {"Del", 32797}, {"Shift+Del", 40242},
    {"Ctrl+Del", 40243}, {"Ctrl+Shift+Del", 40244}, {"Alt+1", 32809}, {"Alt+2", 32812},
    {"Alt+3", 32810}, {"Alt+4", 32811}, {"Alt+5", 32846}, {"Ctrl+A", 32781},
    {"Ctrl+Shift+A", 32782}, {"Ctrl+B", 32804}, {"Ctrl+C", 32777}, {"Alt+C", 32779},
    {"Alt+D", 32818}, {"Shift+D", 32924}, {"Ctrl+E", 32822}, {"Ctrl+F", 32843},
    {"Ctrl+H", 32796}, {"Ctrl+I", 32859}, {"Ctrl+K", 32794}, {"Ctrl+L", 32815},
    {"Alt+L", 32857}, {"Ctrl+M", 32844}, {"Alt+M", 40219}, {"Ctrl+N", 32798},
    {"Ctrl+Q", 32830}, {"Alt+Q", 105}, {"Ctrl+R", 32828}, {"Alt+R", 32858},
    {"Ctrl+Alt+S", 32842}, {"Alt+S", 32800}, {"Ctrl+T", 32788}, {"Ctrl+U", 32860},
    {"Ctrl+V", 32778}, {"Ctrl+W", 32784}, {"Alt+W", 32785}, {"Ctrl+X", 32776},
    {"Alt+X", 32780}, {"Ctrl+Y", 32829}, {"Ctrl+<", 32870}, {"Ctrl+>", 32869},
    {"F1", 32771}, {"Shift+F1", 32871}, {"Alt+F1", 104}, {"F2", 32798}, {"F3", 32843},
    {"F5", 32783}, {"F7", 32872}, {"F8", 32820}, {"F11", 40220}, {"Shift+F11", 40221},
    {"Alt+G", 32851}, {"Ctrl+Ins", 32806}, {"Ctrl+Shift+Ins", 32849}, {"Ctrl+O", 32823},
    {"Alt+Z", 32868}, {"Ctrl+[", 32861}, {"Ctrl+Shift+[", 32862}, {"Ctrl+@", 32863},
    {"Ctrl+Shift+@", 32864}, {"Ctrl+]", 32865}, {"Ctrl+Shift+]", 32866}, {"Ctrl+S", 32795},
    {"F9", 32847}, {"F10", 32807}, {"Esc", 40224}, {"right click", 40323},
    {"double-click", 32831}, {"Alt+N", 40422}, {"Alt+←", 32886}, {"Alt+→", 32887},
    {"F4", 40426}, {"Shift+K", 32889}, {"Shift+BS", 40431}, {"Alt+6", 32901},
    {"Shift+Alt+Z", 32916}, {"Win+T", 32898}, {"Ctrl+Shift+1", 32898}, {"Shift+C", 32914},
    {"Shift+V", 32915}, {"Ctrl+Shift+T", 32917}, {"Ctrl+Z", 32920}, {"Ctrl+Shift+Z", 32921},
    {"Shift+F10", 40495}, {"Ctrl+;", 32918}, {"Ctrl+:", 32922}, {"Alt+K", 32873},
    {"Alt+P", 32874}, {"Alt+U", 32875}, {"Alt+J", 32876}, {"Alt+I", 32891},
};

// The key code of a text like "Ctrl+Shift+Tab": bits 0-7 the virtual key (1 double-click,
// 2 right click), 0x100 Alt, 0x200 Shift, 0x400 Ctrl, 0x800 Win. 0 for a text it cannot read.
inline uint16_t KeyCodeOfText(std::string_view text) {
  uint16_t mods = 0;
  for (;;) {
    const struct { const char* word; uint16_t bit; } kMods[] = {
        {"Win+", 0x800}, {"Ctrl+", 0x400}, {"Shift+", 0x200}, {"Alt+", 0x100}};
    bool found = false;
    for (const auto& m : kMods) {
      const std::string_view w(m.word);
      if (text.size() > w.size() && text.substr(0, w.size()) == w) {
        mods |= m.bit;
        text.remove_prefix(w.size());
        found = true;
      }
    }
    if (!found) break;
  }
  const struct { const char* name; uint8_t vk; } kNames[] = {
      {"Enter", 0x0D}, {"Tab", 0x09},  {"BS", 0x08},   {"Del", 0x2E},  {"Ins", 0x2D},
      {"Esc", 0x1B},   {"<", 0xBC},    {">", 0xBE},    {"[", 0xDB},    {"]", 0xDD},
      {"@", 0xC0},     {";", 0xBB},    {":", 0xBA},    {"←", 0x25},    {"→", 0x27},
      {"↑", 0x26},     {"↓", 0x28},    {"right click", 2}, {"double-click", 1},
  };
  for (const auto& n : kNames)
    if (text == n.name) return static_cast<uint16_t>(mods | n.vk);
  if (text.size() == 1 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9')))
    return static_cast<uint16_t>(mods | static_cast<uint8_t>(text[0]));
  if (text.size() >= 2 && text[0] == 'F') {
    const int n = std::stoi(std::string(text.substr(1)));
    if (n >= 1 && n <= 24) return static_cast<uint16_t>(mods | (0x70 + n - 1));
  }
  return 0;
}

// Key file bytes put together by hand: the magic, the count, then (command, key) records, all
// little-endian.
using KeyRecords = std::vector<std::pair<uint32_t, uint16_t>>;
inline std::string KeyFileBytes(std::string_view magic, uint32_t count,
                                const KeyRecords& records) {
  std::string out(magic);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(count >> (8 * i)));
  for (const auto& [command, key] : records) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(command >> (8 * i)));
    out.push_back(static_cast<char>(key & 0xFF));
    out.push_back(static_cast<char>(key >> 8));
  }
  return out;
}

}  // namespace qmtest
