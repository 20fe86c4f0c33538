#pragma once
// Every setting kept in the main settings file, as plain values. Platform-free, so that the key
// table that reads and writes them can be exercised natively.
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// Bits of Flag that never come from or go to [Config] Flag of the settings file: the per-window
// bits (kept in the window state file) and the placement of the settings folder.
constexpr uint32_t kFlagRuntimeBits = 0x1E6603;
constexpr uint32_t kFlagWindowBits = 0x1E0603;
constexpr uint32_t kFlagPlacementBits = 0x6000;
constexpr uint32_t kFlag6StoredBits = 0x7FFFFF;

// Settings folder placements (the DirPlaceID of the locator file).
constexpr uint32_t kPlaceProgramUser = 0;
constexpr uint32_t kPlaceProgramShared = 0x6000;
constexpr uint32_t kPlaceAppData = 0x2000;
constexpr uint32_t kPlaceDocuments = 0x4000;

// Groups of the load and save operations; 0 means all of them.
enum SettingsGroup : uint32_t {
  kGroupOptions = 0x1,
  kGroupListStyle = 0x2,
  kGroupGeneral = 0x4,
  kGroupColors = 0x8,
  kGroupAlpha = 0x10,
  kGroupTabFont = 0x20,
  kGroupListFont = 0x40,
  kGroupArchiver = 0x80,
  kGroupViewer = 0x100,
  kGroupNewItems = 0x200,
};

enum TabStyle : int { kTabStyleNormal = 0, kTabStyleButtons = 1, kTabStyleFlat = 2 };

// The fields of a logical font as they are kept in [Fonts].
struct FontFields {
  int32_t height = 0;
  int32_t weight = 0;
  uint32_t param1 = 0;  // italic | underline << 8 | strike-out << 16 | charset << 24
  uint32_t param2 = 0;  // out precision | clip << 8 | quality << 16 | pitch and family << 24
  std::string face;     // empty: keep the font in use
};

struct ViewerSlot {
  std::string program;  // up to 519 characters
  std::string mask;     // up to 260 characters
};

// File colour rows, in the order in which a list item's attributes are matched.
enum FileColorRow { kColorProtected, kColorSystem, kColorHidden, kColorReadOnly, kColorCompressed,
                    kColorEncrypted, kFileColorRows };

constexpr int kTabFont = 0;   // "T"
constexpr int kListFont = 1;  // "L"

struct SettingsValues {
  // Option words. At allocation Flag is 0x400000 and Flag3 0x2000000; locating replaces Flag by
  // the placement and a load clears Flag2 to Flag5, so 0x2000000 survives only a first start.
  uint32_t flag = 0x400000;
  uint32_t flag2 = 0, flag3 = 0x2000000, flag4 = 0, flag5 = 0, flag6 = 0, menu_flag = 0;
  int union_windows = 0;        // "Union": 1 or more means one window serves all drives
  std::string settings_folder;  // where qm.ini and the window state files live

  int tab_style = kTabStyleFlat;
  std::string list_style = "LV_REPORT010120080120120080";

  int32_t make_new_num = 1, make_new_start = 1, make_new_length = 2;
  std::string new_folder, new_file;

  std::string tit_format;  // up to 127 characters
  std::string no_icon_cash;
  uint32_t tab_wait = 30;
  uint32_t rbtn_wait = 20;
  std::string copy_name;  // up to 31 characters
  std::string trash;      // the settings folder unless a trash folder is chosen
  std::string export_name;
  uint32_t scroll_size = 20;
  uint32_t tab_width = 120, tab_height = 20, tab_max = 0;
  uint32_t win_div_size = 0;  // 0 while no split size is in use
  std::string tab_filter_mask = "*.*";
  uint32_t sbar_width[4] = {560, 440, 240, 120};
  uint32_t rbtn_menu[3] = {1, 2, 3};
  uint32_t arc_id = 0;

  std::string ep_mask;
  std::vector<std::string> ep_paths;

  uint32_t text_color[2] = {0, 0};
  uint32_t bg_color[2] = {0xFFFFFF, 0xC0C0C0};
  uint32_t bg_shade[2][2] = {{0xEFEFEF, 0xC0C0C0}, {0xB8B8B8, 0xEFEFEF}};
  std::string wall_paper[2];
  uint32_t file_color[kFileColorRows][2] = {{0x0000FF, 0x000080}, {0xFF00FF, 0x800080},
                                            {0x808080, 0xFFFFFF}, {0xFF8000, 0x804000},
                                            {0xFF0101, 0x800000}, {0x0D9213, 0x064909}};
  uint32_t alpha = 255;

  FontFields font[2];  // kTabFont, kListFont
  ViewerSlot viewer[4];
  bool no_viewer = true;  // no viewer slot has a program
};

}  // namespace qm
