#pragma once
// The sections and keys of the main settings file with their form, default, accepted range and
// removal condition, and the load and save of the settings groups over them.
#include <cstdint>
#include <functional>
#include <string>

#include "settings/portable/ini_access.h"
#include "settings/portable/settings_values.h"

namespace qm {

// What the key tables need from the platform.
struct SettingsEnv {
  std::function<std::string(int string_id)> text;      // resource strings (defaults)
  std::function<bool(const std::string&)> folder_exists;
  std::function<bool(const std::string&)> file_exists;
  bool (*is_lead_byte)(unsigned char) = nullptr;        // double-byte rule of the code page
  bool alpha_supported = true;                          // translucency exists on this system
};

// Resource strings that hold text defaults.
enum SettingsTextId : int {
  kStrCopyName = 142,
  kStrNewFolder = 143,
  kStrExportName = 202,
  kStrDataFolder = 213,
  kStrNewFile = 430,
  kStrTitleFormat = 500,
  kStrExeMask = 520,
};

// Text capacities, in bytes without the terminator.
constexpr size_t kTextCapacity = 519;
constexpr size_t kTitleCapacity = 127;
constexpr size_t kCopyNameCapacity = 31;
constexpr size_t kViewerMaskCapacity = 260;
constexpr size_t kFaceCapacity = 31;

// Cuts `text` to at most `capacity` bytes without splitting a double-byte character.
std::string FitText(const std::string& text, size_t capacity, bool (*is_lead_byte)(unsigned char));

// The built-in defaults of every key (text defaults from the resource strings).
void SetSettingsDefaults(SettingsValues& values, const SettingsEnv& env);

// The option words of a full load: Flag keeps its runtime bits, Flag2 to Flag5 are cleared,
// Flag6 keeps bits 23 to 31; then TabStyle and Union. Also used alone by nothing else.
void LoadOptionWords(SettingsValues& values, IniAccess& ini);

// Loads the groups of `mask` (0: a full load in the fixed order). Keys found while their
// condition is off are deleted from the file.
void LoadSettingsGroups(SettingsValues& values, IniAccess& ini, const SettingsEnv& env,
                        uint32_t mask);
// Saves the groups of `mask` (0: all, the tab style included). Fonts are written by
// SaveFontFields from the font handles of the platform side.
void SaveSettingsGroups(const SettingsValues& values, IniAccess& ini, const SettingsEnv& env,
                        uint32_t mask);

void SaveTabStyleKey(const SettingsValues& values, IniAccess& ini);
void SaveListStyleKey(const SettingsValues& values, IniAccess& ini);

// The raw [ExApplication] value of an extension (the key is the extension without its dot, any
// case), read when a file is opened so that a change made meanwhile counts at once.
std::optional<std::string> ReadExApplication(IniAccess& ini, const std::string& extension);

// [Fonts] keys of font `which` (kTabFont, kListFont). Loading keeps the fields of a missing key.
void LoadFontFields(FontFields& font, int which, IniAccess& ini, const SettingsEnv& env);
void SaveFontFields(const FontFields& font, int which, IniAccess& ini);

// "%u" and "%d" forms of stored numbers.
std::string UnsignedText(uint32_t value);
std::string SignedText(int32_t value);

}  // namespace qm
