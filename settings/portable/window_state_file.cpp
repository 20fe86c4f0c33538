/*
 * Loads and stores one window's state as text keys, where each list is a count plus numbered
 * entries. Reading sets defaults first and lets stored values replace them, so a missing or empty
 * key leaves the default. The stored option bits are merged into the caller's flag before the tabs
 * are read, because they decide whether tabs come back. Writing stores the new entries and then
 * removes numbered keys left by a longer earlier list, which is why each old count is read before
 * the new one is written.
 */
#include "settings/portable/window_state_file.h"

#include <algorithm>

#include "folderview/portable/parse_number.h"
#include "settings/portable/settings_keys.h"
#include "settings/portable/settings_values.h"

namespace qm {
namespace {

const char* const kViewerSections[4] = {"TView", "GView", "BView", "EView"};

// Stored counts are trusted only this far, so a corrupt count cannot make a read spin.
constexpr int kMaxStoredEntries = 10000;

// Treats an empty value like a missing key, so callers fall back to their defaults in both cases.
std::optional<std::string> ReadValue(IniAccess& ini, const std::string& section,
                                     const std::string& key) {
  auto value = ini.Read(section, key);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// Leaves `*out` untouched when there is no value, so callers load the default into it beforehand.
bool ReadInt(IniAccess& ini, const std::string& section, const std::string& key, int* out) {
  auto value = ReadValue(ini, section, key);
  if (!value) return false;
  *out = ParseNumber(*value);
  return true;
}

// Counts above `limit` (negative ones compare as huge) become the limit.
int ClampCount(int value, int limit) {
  // With a limit of 32, both 40 and -1 give 32, while 0 stays 0.
  return static_cast<uint32_t>(value) > static_cast<uint32_t>(limit) ? limit : value;
}

// A missing count reads as 0 and a negative one becomes 0, unlike in ClampCount, where a negative
// value becomes the limit.
int StoredCount(IniAccess& ini, const std::string& section, const std::string& key) {
  int n = 0;
  ReadInt(ini, section, key, &n);
  return std::clamp(n, 0, kMaxStoredEntries);
}

std::string Key(const char* stem, int n) { return stem + std::to_string(n); }

// Bit 0x20000 refuses the tabs whatever else is set. Bit 0x40000 matters only when a start folder
// was given: without it, that folder keeps the saved tabs out.
bool TabsWanted(const WindowStateReadEnv& env, uint32_t flag) {
  if (flag & 0x20000) return false;
  if (env.start_folder_given && !(flag & 0x40000)) return false;
  return true;
}

// Which tabs were current in the two panes. They only choose among the tabs that are open, so
// they are read whether or not the saved tabs themselves come back.
void ReadCurrentTabs(IniAccess& ini, const WindowStateSections& sections, uint32_t flag,
                     bool (*is_lead_byte)(unsigned char), WindowState* state) {
  state->main_tab.clear();
  state->sub_tab.clear();
  state->act_win = 0;
  if (flag & 0x20000) return;
  state->main_tab = FitText(ReadValue(ini, sections.tab, "MainTab").value_or(std::string()),
                            kTextCapacity, is_lead_byte);
  state->sub_tab = FitText(ReadValue(ini, sections.tab, "SubTab").value_or(std::string()),
                           kTextCapacity, is_lead_byte);
  ReadInt(ini, sections.tab, "ActWin", &state->act_win);
}

// The list is emptied and the current tab names are read before any early return, so a refusal
// leaves no tabs from an earlier read but still updates the names.
void ReadTabs(IniAccess& ini, const WindowStateSections& sections, const WindowStateReadEnv& env,
              uint32_t flag, WindowState* state) {
  state->tabs.clear();
  ReadCurrentTabs(ini, sections, flag, env.is_lead_byte, state);
  if (!TabsWanted(env, flag)) return;
  // The general question is asked once, and only after the flag bits allow tabs. Without
  // `ask_restore`, `ask_tab` is not consulted either.
  const bool ask_each = static_cast<bool>(env.ask_restore);
  if (ask_each && !env.ask_restore()) return;
  const int count = StoredCount(ini, sections.tab, "PathCount");
  if (flag & 0x80000) ReadInt(ini, sections.config, "StylePages", &state->style_pages);
  for (const int i : StoredKeyNumbers(ini, sections.tab, "Path", 0, count)) {
    auto value = ReadValue(ini, sections.tab, Key("Path", i));
    if (!value) continue;
    TabEntry tab = ParseTabPath(*value, env.is_lead_byte);
    if (tab.folder.empty()) continue;
    // Asked before the folder is checked, so the question names the stored folder and not its
    // replacement.
    if (ask_each && env.ask_tab && !env.ask_tab(tab.folder)) continue;
    // Without a `folder_exists` callback every folder counts as gone. A missing folder's tab is
    // dropped when a start folder was given; otherwise it opens at the drive root and keeps its
    // filter and lock.
    if (!env.folder_exists || !env.folder_exists(tab.folder)) {
      if (env.start_folder_given) continue;
      tab.folder = env.drive_root;
    }
    state->tabs.push_back(std::move(tab));
  }
}

}  // namespace

WindowStateSections SectionsFor(bool network_window, const std::string& location) {
  WindowStateSections s;
  if (network_window) {
    s.config = location + "<Config>";
    s.tab = location + "<Tab>";
  }
  return s;
}

// Undoes FormatTabPath from the outside in: the lock mark was appended last, so it comes off
// first. For example, "C:\a|*.txt>" gives folder "C:\a", filter "*.txt" and locked. The split is
// at the first '|', so later ones stay in the filter.
TabEntry ParseTabPath(const std::string& value, bool (*is_lead_byte)(unsigned char)) {
  TabEntry tab;
  std::string text = value;
  // '>' (0x3E) is never a trail byte, so the last byte can be tested directly.
  if (!text.empty() && text.back() == '>') {
    tab.locked = true;
    text.pop_back();
  }
  // '|' (0x7C) can be the trail byte of a double-byte character, so walk by characters.
  for (size_t i = 0; i < text.size();) {
    // A lead byte at the very end has no partner and is stepped over as a single byte, which keeps
    // the index within the text.
    if (is_lead_byte && is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
      i += 2;
      continue;
    }
    if (text[i] == '|') {
      tab.folder = text.substr(0, i);
      tab.filter = text.substr(i + 1);
      return tab;
    }
    ++i;
  }
  tab.folder = text;
  return tab;
}

// With per-tab filters the '|' is written even for an empty filter; without them the tab's filter
// is not stored at all.
std::string FormatTabPath(const TabEntry& tab, bool filters_per_tab) {
  std::string text = tab.folder;
  if (filters_per_tab) text += "|" + tab.filter;
  if (tab.locked) text += ">";
  return text;
}

int ReadWindowStateFile(IniAccess& ini, const WindowStateSections& sections,
                        const WindowStateReadEnv& env, uint32_t* flag, WindowState* state) {
  // Without a placement, an existing file changes neither the rectangle nor the show state, and
  // the function returns the mode already in `state`.
  if (env.placement) state->rect = *env.placement;
  if (!env.file_exists) {
    // A new window: a drive that is not fixed deletes without the recycle bin from the start.
    state->hist_max = 10;
    state->filter_mask = "*.*";
    state->mask_save_max = 10;
    state->history.clear();
    state->tabs.clear();
    state->main_tab.clear();
    state->sub_tab.clear();
    state->act_win = 0;
    state->masks.assign(1, state->filter_mask);
    if (!env.fixed_drive) *flag |= 0x200;
    state->win_mode = kWinModeNormal;
    return state->win_mode;
  }
  // A missing Flag counts as 0 and so clears every bit inside kFlagWindowBits; bits outside that
  // mask keep the caller's value.
  int word = 0;
  ReadInt(ini, sections.config, "Flag", &word);
  *flag = (*flag & ~kFlagWindowBits) | (static_cast<uint32_t>(word) & kFlagWindowBits);

  if (env.placement) {
    ReadInt(ini, sections.config, "Left", &state->rect.left);
    ReadInt(ini, sections.config, "Top", &state->rect.top);
    ReadInt(ini, sections.config, "Width", &state->rect.width);
    ReadInt(ini, sections.config, "Height", &state->rect.height);
    state->win_mode = kWinModeNormal;
    ReadInt(ini, sections.config, "WinMode", &state->win_mode);
  }

  state->hist_max = 10;
  ReadInt(ini, sections.config, "HistMax", &state->hist_max);
  state->hist_max = ClampCount(state->hist_max, kHistLimit);
  if (auto mask = ReadValue(ini, sections.config, "FilterMask"))
    state->filter_mask = FitText(*mask, kTextCapacity, env.is_lead_byte);
  else
    state->filter_mask = "*.*";
  state->mask_save_max = 10;
  ReadInt(ini, sections.config, "MaskSaveMax", &state->mask_save_max);
  state->mask_save_max = ClampCount(state->mask_save_max, kMaskLimit);
  // The current mask takes the front place, and the stored ones follow. Their keys are numbered
  // from 1, hence the bounds 1 and `mask_count + 1` below.
  state->masks.assign(1, state->filter_mask);
  const int mask_count = StoredCount(ini, sections.config, "MaskCount");
  for (const int i : StoredKeyNumbers(ini, sections.config, "Mask", 1, mask_count + 1))
    if (auto mask = ReadValue(ini, sections.config, Key("Mask", i)))
      state->masks.push_back(FitText(*mask, kTextCapacity, env.is_lead_byte));
  state->history =
      state->hist_max > 0 ? ReadHistory(ini, sections, state->hist_max, env.is_lead_byte) : std::vector<std::string>();

  // Loading can also change the file: a viewer section holding a Left key is removed when its slot
  // is not marked in `viewer_set`. Read is called directly here, so even an empty Left counts as
  // present.
  for (int slot = 0; slot < 4; ++slot)
    if (!env.viewer_set[slot] && ini.Read(kViewerSections[slot], "Left"))
      ini.RemoveSection(kViewerSections[slot]);

  ReadTabs(ini, sections, env, *flag, state);
  return state->win_mode;
}

std::vector<std::string> ReadHistory(IniAccess& ini, const WindowStateSections& sections,
                                     int hist_max, bool (*is_lead_byte)(unsigned char)) {
  std::vector<std::string> history;
  const int count = StoredCount(ini, sections.config, "HistCount");
  for (const int i : StoredKeyNumbers(ini, sections.config, "Hist", 0, count)) {
    // The limit counts entries kept, not key numbers. With `hist_max` 2 and an empty Hist0, both
    // Hist1 and Hist2 are still taken.
    if (static_cast<int>(history.size()) >= hist_max) break;
    if (auto entry = ReadValue(ini, sections.config, Key("Hist", i)))
      history.push_back(FitText(*entry, kTextCapacity, is_lead_byte));
  }
  return history;
}

void MergeRestoredTabs(const std::vector<TabEntry>& tabs, bool start_folder_given,
                       std::vector<std::string>* start_list) {
  // With no restored tabs the start list stays as it is, even when no start folder was given.
  if (tabs.empty()) return;
  if (!start_folder_given) start_list->clear();
  for (const TabEntry& tab : tabs) start_list->push_back(tab.folder);
}

void WriteWindowStateFile(IniAccess& ini, const WindowStateSections& sections,
                          const WindowStateWriteEnv& env, const WindowState& state) {
  const std::string& cfg = sections.config;
  // A maximised or minimised window skips the rectangle, so the last normal placement stays
  // stored. Any other mode, rolled up included, writes it.
  const bool normal = state.win_mode != kWinModeMaximized && state.win_mode != kWinModeMinimized;
  if (!env.placement_only) ini.Write(cfg, "Flag", UnsignedText(env.flag & kFlagWindowBits));
  if (normal) {
    ini.Write(cfg, "Left", SignedText(state.rect.left));
    ini.Write(cfg, "Top", SignedText(state.rect.top));
    ini.Write(cfg, "Width", SignedText(state.rect.width));
    // A rolled-up window's height is only its caption; the unrolled height stays.
    if (state.win_mode != kWinModeRolledUp) ini.Write(cfg, "Height", SignedText(state.rect.height));
  }
  if (env.placement_only) return;

  ini.Write(cfg, "WinMode", SignedText(state.win_mode));
  ini.Write(cfg, "HistMax", SignedText(state.hist_max));
  const int old_hist = StoredCount(ini, cfg, "HistCount");
  const int entries = static_cast<int>(state.history.size());
  // Raising a negative `hist_max` to 0 keeps the first key number to remove from going below 0.
  const int hist_written = std::min(entries, std::max(state.hist_max, 0));
  // The count covers the whole list, not just the keys written: with 12 entries and `hist_max` 10
  // it is 12, while only Hist0 to Hist9 are stored. ReadHistory skips numbers that have no value.
  ini.Write(cfg, "HistCount", SignedText(entries));
  for (int i = 0; i < hist_written; ++i) ini.Write(cfg, Key("Hist", i), state.history[i]);
  for (const int i : StoredKeyNumbers(ini, cfg, "Hist", hist_written, std::max(old_hist, entries)))
    ini.Remove(cfg, Key("Hist", i));

  ini.Write(cfg, "FilterMask", state.filter_mask);
  ini.Write(cfg, "MaskSaveMax", SignedText(state.mask_save_max));
  const int old_masks = StoredCount(ini, cfg, "MaskCount");
  // The current mask is stored as FilterMask and put in front again on reading, so one copy of it
  // is left out here. With masks "*.*", "*.txt", "*.c" and current "*.*", Mask1 is "*.txt", Mask2
  // is "*.c" and MaskCount is 2.
  std::vector<std::string> history_masks = state.masks;
  auto current = std::find(history_masks.begin(), history_masks.end(), state.filter_mask);
  if (current != history_masks.end()) history_masks.erase(current);
  const int mask_count = static_cast<int>(history_masks.size());
  if (mask_count > 0)
    ini.Write(cfg, "MaskCount", SignedText(mask_count));
  else
    ini.Remove(cfg, "MaskCount");
  for (int i = 0; i < mask_count; ++i) ini.Write(cfg, Key("Mask", i + 1), history_masks[i]);
  // If five masks were stored and two remain, Mask3 to Mask5 are removed.
  for (const int i : StoredKeyNumbers(ini, cfg, "Mask", mask_count + 1, old_masks + 1))
    ini.Remove(cfg, Key("Mask", i));

  // Bit 0x20000 leaves the stored tab section and StylePages exactly as they were.
  if (env.flag & 0x20000) return;
  if (env.flag & 0x80000) ini.Write(cfg, "StylePages", SignedText(state.style_pages));
  const std::string& tab = sections.tab;
  const int old_paths = StoredCount(ini, tab, "PathCount");
  const int tabs = static_cast<int>(state.tabs.size());
  ini.Write(tab, "PathCount", SignedText(tabs));
  ini.Write(tab, "MainTab", state.main_tab);
  if (tabs >= 2)
    ini.Write(tab, "SubTab", state.sub_tab);
  else
    ini.Remove(tab, "SubTab");
  ini.Write(tab, "ActWin", SignedText(state.act_win));
  const bool filters_per_tab = (env.flag5 & 0x10) != 0;
  for (int i = 0; i < tabs; ++i)
    ini.Write(tab, Key("Path", i), FormatTabPath(state.tabs[i], filters_per_tab));
  for (const int i : StoredKeyNumbers(ini, tab, "Path", tabs, old_paths))
    ini.Remove(tab, Key("Path", i));
}

// Values go into a local rectangle first, so `*rect` changes only on success. One non-zero
// dimension is enough to count as stored.
bool ReadViewerRect(IniAccess& ini, int slot, WindowRect* rect) {
  if (slot < 0 || slot > 3) return false;
  WindowRect r;
  const std::string section = kViewerSections[slot];
  ReadInt(ini, section, "Left", &r.left);
  ReadInt(ini, section, "Top", &r.top);
  ReadInt(ini, section, "Width", &r.width);
  ReadInt(ini, section, "Height", &r.height);
  if (r.width == 0 && r.height == 0) return false;
  *rect = r;
  return true;
}

void WriteViewerRect(IniAccess& ini, int slot, const WindowRect& rect) {
  if (slot < 0 || slot > 3) return;
  const std::string section = kViewerSections[slot];
  ini.Write(section, "Left", SignedText(rect.left));
  ini.Write(section, "Top", SignedText(rect.top));
  ini.Write(section, "Width", SignedText(rect.width));
  ini.Write(section, "Height", SignedText(rect.height));
}

}  // namespace qm
