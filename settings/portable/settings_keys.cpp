/*
 * Moves settings between SettingsValues and the sections of the main settings file, with tables
 * for the plain number and text keys and separate functions for keys that need more than a range
 * or a length check. A load goes group by group on top of what the values already hold, and many
 * missing keys leave their field alone, so SetSettingsDefaults has to run first for the text
 * defaults to be in place. The option words come before the rest, because their bits decide which
 * of the other keys count. A save tests the same bits and removes the keys that do not apply, so
 * both directions have to agree on each condition.
 */
#include "settings/portable/settings_keys.h"

#include <algorithm>
#include <cstdio>

#include "folderview/portable/parse_number.h"
#include "settings/portable/shades.h"

namespace qm {
namespace {

const char kConfig[] = "Config";
const char kColors[] = "Colors";
const char kFonts[] = "Fonts";
const char kExeProtect[] = "EXEProtect";
const char kViewer[] = "Viewer";
const char kExApplication[] = "ExApplication";

using Condition = bool (*)(const SettingsValues&);
// The conditions look at the option words as they stand at the moment of the call, so a change to
// a word during a load affects the keys handled after it.
bool Always(const SettingsValues&) { return true; }
bool TabDragActivates(const SettingsValues& v) { return (v.flag & 0x1000000) != 0; }
bool FixedTabSize(const SettingsValues& v) { return (v.flag3 & 0x200000) != 0; }
bool OwnNewNames(const SettingsValues& v) { return (v.flag3 & 0x10000) != 0; }
bool OwnTrashFolder(const SettingsValues& v) { return (v.flag3 & 0x400000) != 0; }
bool SplitSizeInUse(const SettingsValues& v) { return (v.flag5 & 0x80) != 0; }
// Bit 0x40 overrides bit 0x10: a flag5 of 0x10 gives true, 0x50 gives false.
bool SharedTabFilter(const SettingsValues& v) { return (v.flag5 & 0x10) && !(v.flag5 & 0x40); }
bool FileColorsOn(const SettingsValues& v) { return (v.flag4 & 0x80000000u) != 0; }
// Either of the two bits 0x8000 and 0x10000 is enough.
bool ExeProtectOn(const SettingsValues& v) { return (v.flag6 & 0x18000) != 0; }

// A numeric key: stored with "%u" unless `is_signed`; a value outside [min, max] (compared
// unsigned, so negative values fail any range) keeps what was there.
struct NumberKey {
  const char* key;
  uint32_t group;
  // Returns a reference, so that one accessor serves both the load, which assigns through it, and
  // the save, which reads through it.
  uint32_t& (*field)(SettingsValues&);
  // Matters for saving only; a load stores the 32-bit pattern the same way for both kinds.
  bool is_signed;
  // When false, min and max are ignored and whatever number was read is taken.
  bool ranged;
  uint32_t min, max;
  Condition kept;  // false: the key is removed on load and save
};

// Lets the signed fields share the unsigned accessor type of the table. The language allows an
// int32_t to be accessed as uint32_t, and the size check stops a wider or narrower field from
// being used here; -1 is seen as 0xFFFFFFFF.
template <typename T>
uint32_t& AsWord(T& field) {
  static_assert(sizeof(T) == sizeof(uint32_t));
  return reinterpret_cast<uint32_t&>(field);
}

// Columns after the accessor are is_signed, ranged, min, max and the condition. Both limits are
// themselves accepted: TabWait takes 1 and 500 but not 0 or 501.
const NumberKey kNumberKeys[] = {
    {"MakeNewNum", kGroupNewItems, [](SettingsValues& v) -> uint32_t& { return AsWord(v.make_new_num); }, true, false, 0, 0, Always},
    {"MakeNewStart", kGroupNewItems, [](SettingsValues& v) -> uint32_t& { return AsWord(v.make_new_start); }, true, false, 0, 0, Always},
    {"MakeNewLength", kGroupNewItems, [](SettingsValues& v) -> uint32_t& { return AsWord(v.make_new_length); }, true, false, 0, 0, Always},
    {"TabWait", kGroupGeneral, [](SettingsValues& v) -> uint32_t& { return v.tab_wait; }, false, true, 1, 500, TabDragActivates},
    {"RbtnWait", kGroupGeneral, [](SettingsValues& v) -> uint32_t& { return v.rbtn_wait; }, false, true, 0, 1000, Always},
    {"ScrollSize", kGroupGeneral, [](SettingsValues& v) -> uint32_t& { return v.scroll_size; }, false, true, 1, 100, Always},
    {"TabWidth", kGroupGeneral, [](SettingsValues& v) -> uint32_t& { return v.tab_width; }, false, false, 0, 0, FixedTabSize},
    {"TabHeight", kGroupGeneral, [](SettingsValues& v) -> uint32_t& { return v.tab_height; }, false, false, 0, 0, FixedTabSize},
    {"TabMax", kGroupGeneral, [](SettingsValues& v) -> uint32_t& { return v.tab_max; }, false, true, 0, 500, Always},
    {"SbarWidth0", kGroupGeneral, [](SettingsValues& v) -> uint32_t& { return v.sbar_width[0]; }, false, true, 1, 1600, Always},
    {"SbarWidth1", kGroupGeneral, [](SettingsValues& v) -> uint32_t& { return v.sbar_width[1]; }, false, true, 1, 1600, Always},
    {"SbarWidth2", kGroupGeneral, [](SettingsValues& v) -> uint32_t& { return v.sbar_width[2]; }, false, true, 1, 1600, Always},
    {"SbarWidth3", kGroupGeneral, [](SettingsValues& v) -> uint32_t& { return v.sbar_width[3]; }, false, true, 1, 1600, Always},
    {"RbtnMenu0", kGroupGeneral, [](SettingsValues& v) -> uint32_t& { return v.rbtn_menu[0]; }, false, true, 0, 3, Always},
    {"RbtnMenu1", kGroupGeneral, [](SettingsValues& v) -> uint32_t& { return v.rbtn_menu[1]; }, false, true, 0, 3, Always},
    {"RbtnMenu2", kGroupGeneral, [](SettingsValues& v) -> uint32_t& { return v.rbtn_menu[2]; }, false, true, 0, 3, Always},
};

// A text key of [Config]: empty or missing keeps the default.
struct TextKey {
  const char* key;
  uint32_t group;
  std::string& (*field)(SettingsValues&);
  // Applied by FitText on load; a save writes the field as it is.
  size_t capacity;
  Condition kept;
};

// While OwnNewNames is false the two new-item names are not read, so the fields keep what
// SetSettingsDefaults took from the resource strings.
const TextKey kTextKeys[] = {
    {"NewFolder", kGroupNewItems, [](SettingsValues& v) -> std::string& { return v.new_folder; }, kTextCapacity, OwnNewNames},
    {"NewFile", kGroupNewItems, [](SettingsValues& v) -> std::string& { return v.new_file; }, kTextCapacity, OwnNewNames},
    {"TitFormat", kGroupGeneral, [](SettingsValues& v) -> std::string& { return v.tit_format; }, kTitleCapacity, Always},
    {"NoIconCash", kGroupGeneral, [](SettingsValues& v) -> std::string& { return v.no_icon_cash; }, kTextCapacity, Always},
    {"CopyName", kGroupGeneral, [](SettingsValues& v) -> std::string& { return v.copy_name; }, kCopyNameCapacity, Always},
    {"ExportName", kGroupGeneral, [](SettingsValues& v) -> std::string& { return v.export_name; }, kTextCapacity, Always},
    {"TabFilterMask", kGroupGeneral, [](SettingsValues& v) -> std::string& { return v.tab_filter_mask; }, kTextCapacity, SharedTabFilter},
};

// The file colour keys; the first three read the pure blue 0xFF0000 as 0xFF0101.
const char* const kFileColorKeys[kFileColorRows] = {"PFileColor", "SFileColor", "HFileColor",
                                                    "RFileColor", "CFileColor", "EFileColor"};
// Rows 0 to 2, PFileColor to HFileColor. The row index picks both the key name and the entry of
// file_color, so the names have to stay in the order of FileColorRow.
constexpr int kBlueQuirkRows = 3;

// Indexed by viewer slot: slot 0 uses the keys TView and TVMask.
const char kViewerLetters[4] = {'T', 'G', 'B', 'E'};
// Indexed by kTabFont and kListFont.
const char kFontLetters[2] = {'T', 'L'};

// Indexed by the TabStyle values; the load compares these names with exact case.
const char* const kTabStyleNames[] = {"TAB_NOR", "TAB_BTN", "TAB_FLT"};

std::string Numbered(const char* stem, int n) { return stem + std::to_string(n); }

// A present, non-empty value; an empty key counts as missing so that its default stays.
std::optional<std::string> ReadValue(IniAccess& ini, const char* section, const std::string& key) {
  auto value = ini.Read(section, key);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// Leaves *out untouched when it returns false. Callers depend on this: they put the fallback there
// first, or pass the field itself so that it keeps its value.
bool ReadNumber(IniAccess& ini, const char* section, const std::string& key, uint32_t* out) {
  auto value = ReadValue(ini, section, key);
  if (!value) return false;
  *out = static_cast<uint32_t>(ParseNumber(*value));
  return true;
}

// Uses Read instead of ReadValue so that a key with an empty value is removed too. Reading first
// means that a load asks for a removal only when the key is there.
void DropIfPresent(IniAccess& ini, const char* section, const std::string& key) {
  if (ini.Read(section, key)) ini.Remove(section, key);
}

void LoadNumbersAndTexts(SettingsValues& v, IniAccess& ini, const SettingsEnv& env,
                         uint32_t group) {
  for (const NumberKey& k : kNumberKeys) {
    if (k.group != group) continue;
    // The field is not reset here; it keeps the value it had before the load.
    if (!k.kept(v)) {
      DropIfPresent(ini, kConfig, k.key);
      continue;
    }
    // Needs no initial value, since it is used only after ReadNumber has returned true.
    uint32_t value;
    if (!ReadNumber(ini, kConfig, k.key, &value)) continue;
    // An out-of-range number stays in the file but is not taken: a TabWait of 600 leaves the
    // default 30, and the next save of the group overwrites the 600 with it.
    if (k.ranged && (value < k.min || value > k.max)) continue;
    k.field(v) = value;
  }
  for (const TextKey& k : kTextKeys) {
    if (k.group != group) continue;
    if (!k.kept(v)) {
      DropIfPresent(ini, kConfig, k.key);
      continue;
    }
    if (auto value = ReadValue(ini, kConfig, k.key))
      k.field(v) = FitText(*value, k.capacity, env.is_lead_byte);
  }
}

void SaveNumbersAndTexts(const SettingsValues& cv, IniAccess& ini, uint32_t group) {
  // The cast holds only as long as nothing is assigned through v in this function.
  SettingsValues& v = const_cast<SettingsValues&>(cv);  // the accessors are shared with loading
  for (const NumberKey& k : kNumberKeys) {
    if (k.group != group) continue;
    if (!k.kept(v)) {
      ini.Remove(kConfig, k.key);
      continue;
    }
    // The field comes back as an unsigned word, so a signed key has to be cast back before it is
    // written: 0xFFFFFFFF in make_new_num is stored as "-1", not as "4294967295".
    const uint32_t value = k.field(v);
    ini.Write(kConfig, k.key,
              k.is_signed ? SignedText(static_cast<int32_t>(value)) : UnsignedText(value));
  }
  for (const TextKey& k : kTextKeys) {
    if (k.group != group) continue;
    if (k.kept(v))
      ini.Write(kConfig, k.key, k.field(v));
    else
      ini.Remove(kConfig, k.key);
  }
}

// The split between the panes: none unless a split size is in use; its unit decides the range
// and the fallback of a missing or unusable value.
void LoadSplitSize(SettingsValues& v, IniAccess& ini) {
  if (!SplitSizeInUse(v)) {
    // 0 lies outside both accepted ranges, so it can stand for "no split size in use".
    v.win_div_size = 0;
    DropIfPresent(ini, kConfig, "WinDivSize");
    return;
  }
  const bool pixels = (v.flag5 & 0x400) != 0;
  // The same stored number can be good in one unit and not in the other: 320 is kept when bit
  // 0x400 is set, but with the bit clear it exceeds 99 and becomes 50.
  const uint32_t lo = 2, hi = pixels ? 999 : 99, fallback = pixels ? 320 : 50;
  uint32_t value = fallback;
  // Unlike the ranged keys of the table, a bad value here does not keep the earlier field but
  // takes the fallback of the current unit.
  if (!ReadNumber(ini, kConfig, "WinDivSize", &value) || value < lo || value > hi)
    value = fallback;
  v.win_div_size = value;
}

void LoadTrash(SettingsValues& v, IniAccess& ini, const SettingsEnv& env) {
  if (!OwnTrashFolder(v)) {
    DropIfPresent(ini, kConfig, "Trash");
    v.trash = v.settings_folder;
    return;
  }
  auto value = ReadValue(ini, kConfig, "Trash");
  // With no folder_exists function set, the folder counts as gone and the choice is dropped below.
  if (value && env.folder_exists && env.folder_exists(*value)) {
    v.trash = FitText(*value, kTextCapacity, env.is_lead_byte);
    return;
  }
  // The chosen trash folder is gone: fall back to the settings folder and forget the choice at
  // once, so that the next start does not look for it again.
  v.trash = v.settings_folder;
  // This is the bit OwnTrashFolder tests. It has to be cleared in memory as well, or the next save
  // would write the Trash key again.
  v.flag3 &= ~0x400000u;
  // Writes the complete word as it is in memory, not just the changed bit, so v.flag3 must already
  // hold the loaded options.
  ini.Write(kConfig, "Flag3", UnsignedText(v.flag3));
  ini.Remove(kConfig, "Trash");
}

void LoadExeProtect(SettingsValues& v, IniAccess& ini, const SettingsEnv& env) {
  // Leaves the mask, the paths and the stored section as they are; the section is removed by the
  // next save of the general group.
  if (!ExeProtectOn(v)) return;
  if (auto mask = ReadValue(ini, kExeProtect, "EPMask"))
    v.ep_mask = FitText(*mask, kTextCapacity, env.is_lead_byte);
  uint32_t count = 0;
  // A missing count keeps the paths already held, while a stored count of 0 goes on and empties
  // the list.
  if (!ReadNumber(ini, kExeProtect, "EPPathCount", &count)) return;
  v.ep_paths.clear();
  // A corrupt count must not make the load spin over billions of keys.
  const int end = static_cast<int>(std::min<uint32_t>(count, 10000));
  // The count is an exclusive end, so 3 covers EPPath0 to EPPath2. Missing or empty entries are
  // skipped and the list closes up: with EPPath1 absent, EPPath2 lands at index 1 and is stored
  // under that number by the next save.
  for (const int i : StoredKeyNumbers(ini, kExeProtect, "EPPath", 0, end)) {
    auto path = ReadValue(ini, kExeProtect, Numbered("EPPath", i));
    if (path) v.ep_paths.push_back(FitText(*path, kTextCapacity, env.is_lead_byte));
  }
}

void SaveExeProtect(const SettingsValues& v, IniAccess& ini) {
  // Removing the section first gets rid of paths beyond the new count: going from five paths to
  // two would otherwise leave EPPath2 to EPPath4 behind. It also covers the case of protection
  // being off, where nothing is written afterwards.
  ini.RemoveSection(kExeProtect);
  if (!ExeProtectOn(v)) return;
  ini.Write(kExeProtect, "EPMask", v.ep_mask);
  ini.Write(kExeProtect, "EPPathCount", UnsignedText(static_cast<uint32_t>(v.ep_paths.size())));
  for (size_t i = 0; i < v.ep_paths.size(); ++i)
    ini.Write(kExeProtect, Numbered("EPPath", static_cast<int>(i)), v.ep_paths[i]);
}

// The two colour sets are indexed 0 and 1 in memory but numbered 1 and 2 in the key names.
void LoadColors(SettingsValues& v, IniAccess& ini, const SettingsEnv& env) {
  for (int set = 0; set < 2; ++set) {
    const std::string n = std::to_string(set + 1);
    ReadNumber(ini, kColors, "TextColor" + n, &v.text_color[set]);
    // The shades are not stored, so they are derived again whenever a background is read, the
    // second from the first. Without a stored background the shades already held stay, which keeps
    // the default shades together with the default colours.
    if (ReadNumber(ini, kColors, "BGColor" + n, &v.bg_color[set])) {
      v.bg_shade[set][0] = DeriveShade(v.bg_color[set]);
      v.bg_shade[set][1] = DeriveShade(v.bg_shade[set][0]);
    }
    // Cleared before the read, so a missing key means no wallpaper instead of the earlier one.
    v.wall_paper[set].clear();
    auto paper = ReadValue(ini, kColors, "W-Paper" + n);
    // Bit 0x2000000 of flag3 suppresses the wallpaper, and the file has to exist. When it is
    // refused the key stays in the file until the colours are saved, since SaveColors removes the
    // key of an empty path.
    if (paper && !(v.flag3 & 0x2000000) && env.file_exists && env.file_exists(*paper))
      v.wall_paper[set] = FitText(*paper, kTextCapacity, env.is_lead_byte);
  }
  for (int row = 0; row < kFileColorRows; ++row) {
    for (int set = 0; set < 2; ++set) {
      const std::string key = kFileColorKeys[row] + std::to_string(set + 1);
      // Tested inside both loops so that each of the twelve keys is dropped when file colours are
      // off, not just the first one met.
      if (!FileColorsOn(v)) {
        DropIfPresent(ini, kColors, key);
        continue;
      }
      uint32_t color;
      if (!ReadNumber(ini, kColors, key, &color)) continue;
      if (row < kBlueQuirkRows && color == 0xFF0000) color = 0xFF0101;
      v.file_color[row][set] = color;
    }
  }
}

void SaveColors(const SettingsValues& v, IniAccess& ini) {
  for (int set = 0; set < 2; ++set) {
    const std::string n = std::to_string(set + 1);
    ini.Write(kColors, "TextColor" + n, UnsignedText(v.text_color[set]));
    ini.Write(kColors, "BGColor" + n, UnsignedText(v.bg_color[set]));
    // Removes the key instead of storing an empty value.
    if (v.wall_paper[set].empty())
      ini.Remove(kColors, "W-Paper" + n);
    else
      ini.Write(kColors, "W-Paper" + n, v.wall_paper[set]);
  }
  for (int row = 0; row < kFileColorRows; ++row)
    for (int set = 0; set < 2; ++set) {
      const std::string key = kFileColorKeys[row] + std::to_string(set + 1);
      if (FileColorsOn(v))
        ini.Write(kColors, key, UnsignedText(v.file_color[row][set]));
      else
        ini.Remove(kColors, key);
    }
}

void LoadAlpha(SettingsValues& v, IniAccess& ini, const SettingsEnv& env) {
  // The save skips Alpha under the same test, so a stored value survives use on a system without
  // translucency.
  if (!env.alpha_supported) return;
  uint32_t value;
  // Keeps the low byte and does not clamp: a stored 300 becomes 44.
  if (ReadNumber(ini, kColors, "Alpha", &value)) v.alpha = value & 0xFF;
}

void LoadViewers(SettingsValues& v, IniAccess& ini, const SettingsEnv& env) {
  // Worked out anew from the slots on each load and cleared by the first slot that has a program.
  v.no_viewer = true;
  for (int i = 0; i < 4; ++i) {
    ViewerSlot& slot = v.viewer[i];
    const std::string letter(1, kViewerLetters[i]);
    auto program = ReadValue(ini, kViewer, letter + "View");
    auto mask = ReadValue(ini, kViewer, letter + "VMask");
    // A missing key empties the slot instead of keeping what it held, unlike the table keys.
    slot.program = program ? FitText(*program, kTextCapacity, env.is_lead_byte) : std::string();
    // A mask without a program is ignored, which matches SaveViewers: it removes both keys of a
    // slot that has no program.
    slot.mask = (program && mask) ? FitText(*mask, kViewerMaskCapacity, env.is_lead_byte)
                                  : std::string();
    if (!slot.program.empty()) v.no_viewer = false;
  }
}

void SaveViewers(const SettingsValues& v, IniAccess& ini) {
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    const std::string letter(1, kViewerLetters[i]);
    if (v.viewer[i].program.empty()) {
      ini.Remove(kViewer, letter + "View");
      ini.Remove(kViewer, letter + "VMask");
    } else {
      any = true;
      ini.Write(kViewer, letter + "View", v.viewer[i].program);
      ini.Write(kViewer, letter + "VMask", v.viewer[i].mask);
    }
  }
  // With all four slots empty the section itself goes too, so no bare heading is left.
  if (!any) ini.RemoveSection(kViewer);
}

// Gives names such as "T.FontBold" for kTabFont. The index is not checked, so which must be 0 or
// 1.
std::string FontKey(int which, const char* field) {
  return std::string(1, kFontLetters[which]) + "." + field;
}

// Expects exactly one group bit; a combination of bits matches no case and loads nothing.
// LoadSettingsGroups splits a mask into single groups before calling it.
void LoadGroup(SettingsValues& v, IniAccess& ini, const SettingsEnv& env, uint32_t group) {
  switch (group) {
    case kGroupOptions: LoadOptionWords(v, ini); break;
    case kGroupListStyle:
      if (auto style = ReadValue(ini, kConfig, "ListStyle"))
        v.list_style = FitText(*style, kTextCapacity, env.is_lead_byte);
      break;
    case kGroupNewItems: LoadNumbersAndTexts(v, ini, env, group); break;
    case kGroupGeneral:
      LoadNumbersAndTexts(v, ini, env, group);
      LoadTrash(v, ini, env);
      LoadSplitSize(v, ini);
      LoadExeProtect(v, ini, env);
      break;
    case kGroupColors: LoadColors(v, ini, env); break;
    case kGroupAlpha: LoadAlpha(v, ini, env); break;
    case kGroupArchiver: {
      // A stored 0 means "none chosen" and is not kept in the file.
      uint32_t id;
      if (ReadNumber(ini, kConfig, "ArcID", &id)) v.arc_id = id;
      // Tests the field, not the value just read, so it also holds when the key was missing or
      // empty.
      if (v.arc_id == 0) DropIfPresent(ini, kConfig, "ArcID");
      break;
    }
    case kGroupTabFont: LoadFontFields(v.font[kTabFont], kTabFont, ini, env); break;
    case kGroupListFont: LoadFontFields(v.font[kListFont], kListFont, ini, env); break;
    case kGroupViewer: LoadViewers(v, ini, env); break;
  }
}

// A full load reads the option words first (the conditions of later keys depend on them).
const uint32_t kLoadOrder[] = {kGroupOptions, kGroupListStyle, kGroupNewItems, kGroupGeneral,
                               kGroupColors,  kGroupAlpha,     kGroupArchiver, kGroupTabFont,
                               kGroupListFont, kGroupViewer};

}  // namespace

std::string UnsignedText(uint32_t value) { return std::to_string(value); }
std::string SignedText(int32_t value) { return std::to_string(value); }

// Walks from the start because a byte can be recognised as the first half of a character only when
// the position of the characters before it is known. With capacity 3 and two double-byte
// characters, end reaches 2, the next step would need 4, and the result is 2 bytes. A null
// is_lead_byte cuts at exactly capacity bytes.
std::string FitText(const std::string& text, size_t capacity, bool (*is_lead_byte)(unsigned char)) {
  if (text.size() <= capacity) return text;
  size_t end = 0;
  while (end < capacity) {
    const bool lead = is_lead_byte && is_lead_byte(static_cast<unsigned char>(text[end]));
    const size_t step = lead ? 2 : 1;
    if (end + step > capacity) break;
    end += step;
  }
  return text.substr(0, end);
}

void SetSettingsDefaults(SettingsValues& v, const SettingsEnv& env) {
  auto text = [&](int id) { return env.text ? env.text(id) : std::string(); };
  // Starts from the member initialisers, so a setting not assigned below, such as tab_style or
  // union_windows, returns to its initial value. The option words and the settings folder are
  // carried over, so resetting the defaults changes neither the options nor where the settings
  // live.
  SettingsValues fresh;
  fresh.flag = v.flag;
  fresh.flag2 = v.flag2;
  fresh.flag3 = v.flag3;
  fresh.flag4 = v.flag4;
  fresh.flag5 = v.flag5;
  fresh.flag6 = v.flag6;
  fresh.menu_flag = v.menu_flag;
  fresh.settings_folder = v.settings_folder;
  fresh.new_folder = text(kStrNewFolder);
  fresh.new_file = text(kStrNewFile);
  fresh.tit_format = text(kStrTitleFormat);
  fresh.copy_name = text(kStrCopyName);
  fresh.export_name = text(kStrExportName);
  fresh.ep_mask = text(kStrExeMask);
  // Taken from v, which still holds the old values until the move at the end.
  fresh.trash = v.settings_folder;
  v = std::move(fresh);
}

void LoadOptionWords(SettingsValues& v, IniAccess& ini) {
  uint32_t word = 0;
  // The runtime bits come from memory and the rest from the file: with 0x4000 in memory and
  // 0x1002000 stored, the 0x2000 is masked out and the result is 0x1004000. A missing Flag leaves
  // the runtime bits alone.
  v.flag = (v.flag & kFlagRuntimeBits) |
           (ReadNumber(ini, kConfig, "Flag", &word) ? word & ~kFlagRuntimeBits : 0);
  // A missing key here means 0, not the earlier value, so each word is cleared before its read.
  uint32_t* cleared[] = {&v.flag2, &v.flag3, &v.flag4, &v.flag5};
  const char* names[] = {"Flag2", "Flag3", "Flag4", "Flag5"};
  for (int i = 0; i < 4; ++i) {
    *cleared[i] = 0;
    ReadNumber(ini, kConfig, names[i], cleared[i]);
  }
  word = 0;
  ReadNumber(ini, kConfig, "Flag6", &word);
  // The low 23 bits come from the file, or are 0 when the key is missing; the upper 9 stay as they
  // are in memory.
  v.flag6 = (v.flag6 & ~kFlag6StoredBits) | (word & kFlag6StoredBits);
  word = 0;
  ReadNumber(ini, kConfig, "MenuFlag", &word);
  v.menu_flag = word;
  // A name that is not in the table leaves tab_style unchanged.
  if (auto style = ReadValue(ini, kConfig, "TabStyle")) {
    for (int i = 0; i < 3; ++i)
      if (*style == kTabStyleNames[i]) v.tab_style = i;
  }
  uint32_t union_value;
  // Reduced to 0 or 1: a stored 5 gives 1. The signed cast makes a word with its top bit set count
  // as negative and give 0.
  if (ReadNumber(ini, kConfig, "Union", &union_value))
    v.union_windows = static_cast<int32_t>(union_value) >= 1 ? 1 : 0;
}

void LoadSettingsGroups(SettingsValues& v, IniAccess& ini, const SettingsEnv& env,
                        uint32_t mask) {
  for (uint32_t group : kLoadOrder) {
    // The option words are read by a full load only. A mask of 0x5 loads just the general group
    // and judges its conditions by the words in memory, and a mask of 0x1 loads nothing.
    if (mask == 0 || ((mask & group) && group != kGroupOptions)) LoadGroup(v, ini, env, group);
  }
}

void SaveSettingsGroups(const SettingsValues& v, IniAccess& ini, const SettingsEnv& env,
                        uint32_t mask) {
  // Unlike the load, a save accepts kGroupOptions in a mask and writes the option words for it.
  auto wanted = [mask](uint32_t group) { return mask == 0 || (mask & group); };
  if (wanted(kGroupOptions)) {
    // The runtime bits are masked out here and ignored by the load, so the stored word never
    // carries them.
    ini.Write(kConfig, "Flag", UnsignedText(v.flag & ~kFlagRuntimeBits));
    ini.Write(kConfig, "Flag2", UnsignedText(v.flag2));
    ini.Write(kConfig, "Flag3", UnsignedText(v.flag3));
    ini.Write(kConfig, "Flag4", UnsignedText(v.flag4));
    ini.Write(kConfig, "Flag5", UnsignedText(v.flag5));
    ini.Write(kConfig, "Flag6", UnsignedText(v.flag6 & kFlag6StoredBits));
    ini.Write(kConfig, "MenuFlag", UnsignedText(v.menu_flag));
    ini.Write(kConfig, "Union", v.union_windows >= 1 ? "1" : "0");
  }
  // Written by a full save only; saving just the options group leaves the TabStyle key alone.
  if (mask == 0) SaveTabStyleKey(v, ini);
  if (wanted(kGroupListStyle)) SaveListStyleKey(v, ini);
  if (wanted(kGroupNewItems)) SaveNumbersAndTexts(v, ini, kGroupNewItems);
  if (wanted(kGroupGeneral)) {
    SaveNumbersAndTexts(v, ini, kGroupGeneral);
    if (OwnTrashFolder(v))
      ini.Write(kConfig, "Trash", v.trash);
    else
      ini.Remove(kConfig, "Trash");
    if (SplitSizeInUse(v))
      ini.Write(kConfig, "WinDivSize", UnsignedText(v.win_div_size));
    else
      ini.Remove(kConfig, "WinDivSize");
    SaveExeProtect(v, ini);
  }
  if (wanted(kGroupColors)) SaveColors(v, ini);
  if (wanted(kGroupAlpha) && env.alpha_supported)
    ini.Write(kColors, "Alpha", UnsignedText(v.alpha));
  if (wanted(kGroupArchiver)) {
    if (v.arc_id != 0)
      ini.Write(kConfig, "ArcID", UnsignedText(v.arc_id));
    else
      ini.Remove(kConfig, "ArcID");
  }
  if (wanted(kGroupViewer)) SaveViewers(v, ini);
}

void SaveTabStyleKey(const SettingsValues& v, IniAccess& ini) {
  // Guards the array index: a tab_style of 7 is saved as "TAB_FLT".
  const int style = (v.tab_style >= 0 && v.tab_style < 3) ? v.tab_style : kTabStyleFlat;
  ini.Write(kConfig, "TabStyle", kTabStyleNames[style]);
}

void SaveListStyleKey(const SettingsValues& v, IniAccess& ini) {
  ini.Write(kConfig, "ListStyle", v.list_style);
}

void LoadFontFields(FontFields& font, int which, IniAccess& ini, const SettingsEnv& env) {
  uint32_t value;
  if (ReadNumber(ini, kFonts, FontKey(which, "FontPoint"), &value))
    font.height = static_cast<int32_t>(value);
  if (ReadNumber(ini, kFonts, FontKey(which, "FontBold"), &value))
    font.weight = static_cast<int32_t>(value);
  // The field itself is the target, so a missing key keeps it.
  ReadNumber(ini, kFonts, FontKey(which, "FontParam1"), &font.param1);
  ReadNumber(ini, kFonts, FontKey(which, "FontParam2"), &font.param2);
  auto face = ReadValue(ini, kFonts, FontKey(which, "FontName"));
  // The face differs from the other fields: a missing name empties it, and an empty face means
  // that the font in use is kept.
  font.face = face ? FitText(*face, kFaceCapacity, env.is_lead_byte) : std::string();
}

void SaveFontFields(const FontFields& font, int which, IniAccess& ini) {
  ini.Write(kFonts, FontKey(which, "FontPoint"), SignedText(font.height));
  ini.Write(kFonts, FontKey(which, "FontBold"), SignedText(font.weight));
  ini.Write(kFonts, FontKey(which, "FontParam1"), UnsignedText(font.param1));
  ini.Write(kFonts, FontKey(which, "FontParam2"), UnsignedText(font.param2));
  // An empty face is written as an empty value, which ReadValue treats as missing, so it loads as
  // empty again.
  ini.Write(kFonts, FontKey(which, "FontName"), font.face);
}

std::optional<std::string> ReadExApplication(IniAccess& ini, const std::string& extension) {
  if (extension.empty()) return std::nullopt;
  // Uses Read instead of ReadValue, so the caller can tell a key with an empty value from a
  // missing one.
  return ini.Read(kExApplication, extension);
}

}  // namespace qm
