/*
 * Checks how program settings travel between a profile file and the values in memory. A test fills
 * an in-memory file, loads it over the defaults and looks at both the values and the file, because
 * loading also deletes keys and rewrites an option word. Bits in the Flag words decide whether
 * many other keys count at all, so most tests set those bits first. Saving is checked the same
 * way, including the removal of keys whose option is off. Files, folders and texts come from a
 * fake environment, so no result depends on the machine.
 */
#include "settings/portable/settings_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/portable/shades.h"
#include "tests/portable/settings/memory_ini.h"

namespace {

using qm::SettingsValues;
using qmtest::MemoryIni;

// In code page 932 the bytes between the two ranges are single-byte characters, among them the
// half-width katakana, so they must not count as lead bytes.
bool Cp932Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Exactly one folder and one file exist here, D:\trash and D:\paper.bmp; other paths act as
// missing. The texts carry their id, so a default of text500 shows which text was asked for.
qm::SettingsEnv TestEnv() {
  qm::SettingsEnv env;
  env.text = [](int id) { return "text" + std::to_string(id); };
  env.folder_exists = [](const std::string& p) { return p == "D:\\trash"; };
  env.file_exists = [](const std::string& p) { return p == "D:\\paper.bmp"; };
  env.is_lead_byte = Cp932Lead;
  return env;
}

// The settings folder is filled in before the defaults are set. It is also the path that a missing
// trash folder falls back to.
SettingsValues Defaults() {
  SettingsValues v;
  v.settings_folder = "C:\\qm\\QM_Data";
  qm::SetSettingsDefaults(v, TestEnv());
  return v;
}

// Loads `ini` over the defaults of a located program (Flag holds the placement only).
SettingsValues Load(MemoryIni& ini, uint32_t placement = 0x6000) {
  // The placement is set after the defaults because a load keeps the runtime bits of Flag from
  // memory and not from the file. The final 0 restricts the load to no single group, so Config,
  // Colors, EXEProtect and Viewer keys are all read.
  SettingsValues v = Defaults();
  v.flag = placement;
  qm::LoadSettingsGroups(v, ini, TestEnv(), 0);
  return v;
}

TEST(SettingsKeys, BadValuesLoadAsTheDefaultsOfTheTables) {
  MemoryIni ini;
  const char* keys[] = {"TabWait", "RbtnWait", "ScrollSize", "TabMax", "SbarWidth0",
                        "SbarWidth1", "SbarWidth2", "SbarWidth3", "RbtnMenu0", "RbtnMenu1",
                        "RbtnMenu2", "TabStyle", "WinDivSize"};
  // Each bad form on its own file: letters only, a negative number, a huge one, an empty key.
  for (const char* bad : {"abc", "-5", "100000", ""}) {
    MemoryIni file;
    for (const char* k : keys) file.Write("Config", k, bad);
    // Every bit of 0x1E6603 is a runtime bit, so none of them may get through and Flag must still
    // be exactly 0x6000 at the end.
    file.Write("Config", "Flag", std::to_string(0x1E6603));
    file.Write("Config", "Flag5", "128");  // split size in use, in percent
    const SettingsValues v = Load(file);
    const SettingsValues d = Defaults();
    SCOPED_TRACE(std::string("value \"") + bad + "\"");
    // "abc" reads as 0, which TabMax (0 to 500) and the RbtnWait/RbtnMenu ranges accept.
    const bool zero = std::string(bad) == "abc";
    EXPECT_EQ(v.tab_wait, d.tab_wait);
    EXPECT_EQ(v.rbtn_wait, zero ? 0u : d.rbtn_wait);
    EXPECT_EQ(v.scroll_size, d.scroll_size);
    // The default of TabMax is 0 itself, so a value read as 0 and a refused one look the same
    // here.
    EXPECT_EQ(v.tab_max, d.tab_max);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v.sbar_width[i], d.sbar_width[i]) << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v.rbtn_menu[i], zero ? 0u : d.rbtn_menu[i]) << i;
    EXPECT_EQ(v.tab_style, qm::kTabStyleFlat);
    EXPECT_EQ(v.win_div_size, 50u);
    EXPECT_EQ(v.flag, 0x6000u) << "runtime bits never come from the file";
  }
}

// Letters inside a number are skipped, so 1x00 reads as 100. A value outside its range is not
// moved to the nearest limit but replaced by the default: TabWait 501 gives 30, not 500. The
// member pointer lets one table cover different fields.
TEST(SettingsKeys, RangesAcceptLenientNumbersAndIgnoreTheRest) {
  struct Case { const char* key; const char* stored; uint32_t SettingsValues::*field; uint32_t want; };
  const Case cases[] = {
      {"TabWait", "0", &SettingsValues::tab_wait, 30},
      {"TabWait", "501", &SettingsValues::tab_wait, 30},
      {"TabWait", "500", &SettingsValues::tab_wait, 500},
      {"TabWait", "1", &SettingsValues::tab_wait, 1},
      {"ScrollSize", "-5", &SettingsValues::scroll_size, 20},
      {"ScrollSize", "1x00", &SettingsValues::scroll_size, 100},
      {"RbtnWait", "1000", &SettingsValues::rbtn_wait, 1000},
      {"RbtnWait", "1001", &SettingsValues::rbtn_wait, 20},
      {"TabMax", "501", &SettingsValues::tab_max, 0},
      {"TabMax", "12", &SettingsValues::tab_max, 12},
      {"TabWidth", "77", &SettingsValues::tab_width, 77},
  };
  for (const Case& c : cases) {
    MemoryIni ini;
    // Without these two bits the load would delete TabWait and TabWidth, and the rows that expect
    // 500, 1 or 77 would get defaults.
    ini.Write("Config", "Flag", std::to_string(0x1000000));  // TabWait kept
    ini.Write("Config", "Flag3", std::to_string(0x200000));  // tab sizes kept
    ini.Write("Config", c.key, c.stored);
    EXPECT_EQ(Load(ini).*c.field, c.want) << c.key << "=" << c.stored;
  }
  // The bar widths and the button menus are arrays of different lengths, so a flag picks the array
  // and the index must fit it: 0 to 3 for widths, 0 to 2 for menus. Each entry has its own
  // default, such as 560 for the first width and 120 for the last.
  struct ArrayCase { const char* key; const char* stored; int index; bool sbar; uint32_t want; };
  const ArrayCase arrays[] = {
      {"SbarWidth2", "abc7", 2, true, 7},   {"SbarWidth0", "1600", 0, true, 1600},
      {"SbarWidth0", "1601", 0, true, 560}, {"SbarWidth3", "0", 3, true, 120},
      {"RbtnMenu1", "4", 1, false, 2},      {"RbtnMenu1", "0", 1, false, 0},
      {"RbtnMenu2", "-1", 2, false, 3},
  };
  for (const ArrayCase& c : arrays) {
    MemoryIni ini;
    ini.Write("Config", c.key, c.stored);
    const SettingsValues v = Load(ini);
    EXPECT_EQ(c.sbar ? v.sbar_width[c.index] : v.rbtn_menu[c.index], c.want)
        << c.key << "=" << c.stored;
  }
}

// Each row names the one bit that keeps its key. Loading with the bit off removes the key from the
// file, so a load is not a read-only operation.
TEST(SettingsKeys, KeysWhoseConditionIsOffAreDeletedOnLoad) {
  struct Case { const char* section; const char* key; const char* flag_key; uint32_t on; };
  const Case cases[] = {
      {"Config", "TabWait", "Flag", 0x1000000},
      {"Config", "TabWidth", "Flag3", 0x200000},
      {"Config", "TabHeight", "Flag3", 0x200000},
      {"Config", "NewFolder", "Flag3", 0x10000},
      {"Config", "NewFile", "Flag3", 0x10000},
      {"Config", "Trash", "Flag3", 0x400000},
      {"Config", "WinDivSize", "Flag5", 0x80},
      {"Config", "TabFilterMask", "Flag5", 0x10},
      {"Colors", "RFileColor1", "Flag4", 0x80000000u},
      {"Colors", "PFileColor2", "Flag4", 0x80000000u},
  };
  for (const Case& c : cases) {
    for (bool on : {false, true}) {
      MemoryIni ini;
      if (on) ini.Write("Config", c.flag_key, std::to_string(c.on));
      // Trash needs the folder that exists in TestEnv. With a missing one the load would clear the
      // bit 0x400000 itself, even in the pass where it was set.
      ini.Write(c.section, c.key, std::string(c.key) == "Trash" ? "D:\\trash" : "55");
      Load(ini);
      EXPECT_EQ(ini.Has(c.section, c.key), on) << c.key << (on ? " with" : " without") << " its bit";
    }
  }
  // A shared tab filter is kept only while filters are not inherited.
  MemoryIni ini;
  // Bit 0x10 alone would keep the mask. With 0x40 added, the stored *.txt is ignored, the mask
  // returns to *.* and the key is removed.
  ini.Write("Config", "Flag5", std::to_string(0x10 | 0x40));
  ini.Write("Config", "TabFilterMask", "*.txt");
  EXPECT_EQ(Load(ini).tab_filter_mask, "*.*");
  EXPECT_FALSE(ini.Has("Config", "TabFilterMask"));
}

// The file has all 32 bits set, so the result shows which part of each word it may supply. For
// Flag that is everything outside kFlagRuntimeBits, for Flag6 only the low 23 bits, and the rest
// stays as it was in memory. Saving applies the same masks, so runtime bits do not reach the file
// either.
TEST(SettingsKeys, OptionWordsKeepTheirRuntimeParts) {
  MemoryIni ini;
  ini.Write("Config", "Flag", "4294967295");
  ini.Write("Config", "Flag6", "4294967295");
  ini.Write("Config", "Flag4", "4194304");
  SettingsValues v = Defaults();
  v.flag = 0x4000 | 0x200;  // placement and a per-window bit
  v.flag6 = 0x80000000u;
  qm::LoadSettingsGroups(v, ini, TestEnv(), 0);
  EXPECT_EQ(v.flag, (0xFFFFFFFFu & ~qm::kFlagRuntimeBits) | 0x4000 | 0x200);
  EXPECT_EQ(v.flag6, 0x80000000u | 0x7FFFFFu);
  EXPECT_EQ(v.flag3, 0u) << "a load clears the first-start bit of Flag3";
  EXPECT_EQ(v.flag4, 0x400000u);

  MemoryIni out;
  qm::SaveSettingsGroups(v, out, TestEnv(), qm::kGroupOptions);
  EXPECT_EQ(*out.Read("Config", "Flag"), std::to_string(0xFFFFFFFFu & ~qm::kFlagRuntimeBits));
  EXPECT_EQ(*out.Read("Config", "Flag6"), std::to_string(0x7FFFFFu));
  EXPECT_EQ(*out.Read("Config", "Union"), "0");
  EXPECT_FALSE(out.Has("Config", "TabStyle")) << "the tab style has its own save";
}

// A positive number turns the union on, so 7 becomes 1, while -3 counts as off. The style names
// are case-sensitive, unlike the view keywords: tab_btn is unknown and gives the flat style.
TEST(SettingsKeys, UnionAndTabStyleReadTheirForms) {
  struct Case { const char* union_text; int want_union; const char* style; int want_style; };
  const Case cases[] = {
      {"1", 1, "TAB_NOR", qm::kTabStyleNormal}, {"7", 1, "TAB_BTN", qm::kTabStyleButtons},
      {"0", 0, "tab_btn", qm::kTabStyleFlat},   {"-3", 0, "FLAT", qm::kTabStyleFlat},
  };
  for (const Case& c : cases) {
    MemoryIni ini;
    ini.Write("Config", "Union", c.union_text);
    ini.Write("Config", "TabStyle", c.style);
    const SettingsValues v = Load(ini);
    EXPECT_EQ(v.union_windows, c.want_union) << c.union_text;
    EXPECT_EQ(v.tab_style, c.want_style) << c.style;
  }
}

// Bit 0x80 says that a split size is stored and 0x400 changes its unit. Without 0x400 the size is
// a percentage, where 99 is accepted and 100 falls back to 50; with it 999 is accepted and 1000
// falls back to 320. When 0x80 is off, the stored 300 is ignored and the size is 0.
TEST(SettingsKeys, SplitSizeFollowsItsUnit) {
  struct Case { uint32_t flag5; const char* stored; uint32_t want; };
  const Case cases[] = {
      {0x80 | 0x400, "1000", 320}, {0x80 | 0x400, "999", 999}, {0x80 | 0x400, "1", 320},
      {0x80, "100", 50},           {0x80, "99", 99},           {0x80, "2", 2},
      {0x80, nullptr, 50},         {0x80 | 0x400, nullptr, 320}, {0x400, "300", 0},
  };
  for (const Case& c : cases) {
    MemoryIni ini;
    ini.Write("Config", "Flag5", std::to_string(c.flag5));
    if (c.stored) ini.Write("Config", "WinDivSize", c.stored);
    EXPECT_EQ(Load(ini).win_div_size, c.want)
        << "Flag5=" << c.flag5 << " WinDivSize=" << (c.stored ? c.stored : "(none)");
  }
}

// Only the trash bit 0x400000 is dropped and 0x800 survives, which is the 2048 written back. An
// empty path is handled like a folder that is gone.
TEST(SettingsKeys, MissingTrashFolderFallsBackAndIsForgotten) {
  for (const char* stored : {"D:\\gone", ""}) {
    MemoryIni ini;
    ini.Write("Config", "Flag3", std::to_string(0x400000 | 0x800));
    ini.Write("Config", "Trash", stored);
    const SettingsValues v = Load(ini);
    EXPECT_EQ(v.trash, "C:\\qm\\QM_Data") << stored;
    EXPECT_EQ(v.flag3, 0x800u);
    EXPECT_EQ(*ini.Read("Config", "Flag3"), "2048") << "Flag3 is rewritten at once";
  }
  MemoryIni ini;
  ini.Write("Config", "Flag3", std::to_string(0x400000));
  ini.Write("Config", "Trash", "D:\\trash");
  EXPECT_EQ(Load(ini).trash, "D:\\trash");
}

// 16711680 is 0xFF0000, pure blue in the Windows colour order. The system and hidden rows turn it
// into 0xFF0101, while the read-only row keeps it as stored. That row also needs the top bit of
// Flag4, or its key would be deleted on load.
TEST(SettingsKeys, ColoursDeriveShadesAndReadPureBlueOnlyForTheFirstRows) {
  MemoryIni ini;
  ini.Write("Config", "Flag4", std::to_string(0x80000000u));
  ini.Write("Colors", "BGColor1", std::to_string(0x102030));
  ini.Write("Colors", "SFileColor1", "16711680");
  ini.Write("Colors", "HFileColor2", "16711680");
  ini.Write("Colors", "RFileColor1", "16711680");
  ini.Write("Colors", "W-Paper1", "D:\\paper.bmp");
  ini.Write("Colors", "W-Paper2", "D:\\missing.bmp");
  ini.Write("Colors", "Alpha", "0x1FF");  // lenient 1 then low byte
  const SettingsValues v = Load(ini);
  EXPECT_EQ(v.bg_shade[0][0], qm::DeriveShade(0x102030));
  // The second shade is derived from the first and not from the colour. 0x102030 gives 0x304050,
  // and that gives 0x505060, because 0x30 still gains 32 while 0x40 and 0x50 gain 16.
  EXPECT_EQ(v.bg_shade[0][1], qm::DeriveShade(qm::DeriveShade(0x102030)));
  EXPECT_EQ(v.bg_shade[1][0], 0xB8B8B8u) << "unread colour keeps its fixed shades";
  EXPECT_EQ(v.file_color[qm::kColorSystem][0], 0xFF0101u);
  EXPECT_EQ(v.file_color[qm::kColorHidden][1], 0xFF0101u);
  EXPECT_EQ(v.file_color[qm::kColorReadOnly][0], 0xFF0000u);
  EXPECT_EQ(v.wall_paper[0], "D:\\paper.bmp");
  EXPECT_EQ(v.wall_paper[1], "");
  EXPECT_EQ(v.alpha, 1u);
}

TEST(SettingsKeys, WallpaperIsNotTakenOnAFirstStart) {
  MemoryIni ini;
  ini.Write("Colors", "W-Paper1", "D:\\paper.bmp");
  SettingsValues v = Defaults();
  v.flag3 = 0x2000000;
  // Only the colour group is loaded, since loading the options would clear the first-start bit set
  // above. The file exists in TestEnv, so that bit alone keeps the wallpaper out.
  qm::LoadSettingsGroups(v, ini, TestEnv(), qm::kGroupColors);
  EXPECT_EQ(v.wall_paper[0], "");
}

// A colour is light when all three channels are 128 or more, dark when all are below, and mixed
// otherwise; the class decides the step for each channel. For 0xA0C090, A0 loses 12 and becomes
// 94, C0 loses 16 and becomes B0, and 90 loses 12 and becomes 84. Mixed colours stop at 0 and do
// not wrap around: 07 becomes 00.
TEST(SettingsKeys, ShadesFollowTheLightDarkAndMixedRules) {
  struct Case { uint32_t color, want; };
  const Case cases[] = {
      {0xFFFFFF, 0xEFEFEF},  // light: >= 192 loses 16
      {0xA0C090, 0x94B084},  // light: 144..191 loses 12, 128..143 loses 8
      {0x808080, 0x787878},
      {0x000000, 0x202020},  // dark: below 64 gains 32
      {0x7F4020, 0x8F5040},  // dark: 64 and more gain 16
      {0xFF0807, 0xDF0000},  // mixed: >= 192 -32, 8..15 -8, below 8 -> 0
      {0x10C0FF, 0x00A0DF},  // mixed: 16..191 -16
  };
  for (const Case& c : cases) EXPECT_EQ(qm::DeriveShade(c.color), c.want) << std::hex << c.color;
}

// The option bits must agree with the values set after them, or saving would drop the keys.
// 0x1000000 carries the tab wait, 0x400000 the trash folder, 0x10000 the new folder name and 0x10
// the filter mask. The split size 444 needs 0x400 as well as 0x80, because as a percentage it
// would be out of range.
TEST(SettingsKeys, SaveThenLoadGivesTheSameSettings) {
  SettingsValues v = Defaults();
  v.flag = 0x6000 | 0x1000000 | 0x8;
  v.flag3 = 0x400000 | 0x200000 | 0x10000;
  v.flag4 = 0x80000000u;
  v.flag5 = 0x80 | 0x400 | 0x10;
  v.flag6 = 0x18000;
  v.union_windows = 1;
  v.tab_style = qm::kTabStyleButtons;
  v.tab_wait = 77;
  v.trash = "D:\\trash";
  v.win_div_size = 444;
  v.sbar_width[1] = 999;
  v.make_new_num = -3;
  v.new_folder = "folder";
  v.tab_filter_mask = "*.c";
  v.ep_paths = {"C:\\a", "C:\\b"};
  v.file_color[qm::kColorEncrypted][1] = 0x123456;
  v.viewer[2] = {"C:\\view.exe", "*.bmp"};
  v.arc_id = 3;
  MemoryIni ini;
  qm::SaveSettingsGroups(v, ini, TestEnv(), 0);
  SettingsValues back = Defaults();
  // The placement bits are not stored in the file, so the loading side has to supply the same
  // 0x6000 for the two Flag words to compare equal.
  back.flag = 0x6000;
  qm::LoadSettingsGroups(back, ini, TestEnv(), 0);
  EXPECT_EQ(back.flag, v.flag);
  EXPECT_EQ(back.flag3, v.flag3);
  EXPECT_EQ(back.flag6, v.flag6);
  EXPECT_EQ(back.union_windows, 1);
  EXPECT_EQ(back.tab_style, qm::kTabStyleButtons);
  EXPECT_EQ(back.tab_wait, 77u);
  EXPECT_EQ(back.trash, "D:\\trash");
  EXPECT_EQ(back.win_div_size, 444u);
  EXPECT_EQ(back.sbar_width[1], 999u);
  EXPECT_EQ(back.make_new_num, -3);
  // This number is signed and is written with its minus sign, not as a large unsigned value.
  EXPECT_EQ(*ini.Read("Config", "MakeNewNum"), "-3");
  EXPECT_EQ(back.new_folder, "folder");
  EXPECT_EQ(back.tab_filter_mask, "*.c");
  EXPECT_EQ(back.ep_paths, v.ep_paths);
  EXPECT_EQ(back.file_color[qm::kColorEncrypted][1], 0x123456u);
  EXPECT_EQ(back.viewer[2].program, "C:\\view.exe");
  EXPECT_EQ(back.viewer[2].mask, "*.bmp");
  EXPECT_FALSE(back.no_viewer);
  EXPECT_EQ(back.arc_id, 3u);
  EXPECT_FALSE(ini.Has("Viewer", "TView")) << "empty slots keep no keys";
}

// The file starts with leftovers from options that are off in the defaults. Saving has to delete
// them, not just skip them. EPPath5 goes as well although no count refers to it, and the
// EXEProtect and Viewer sections end up without keys.
TEST(SettingsKeys, SavingRemovesWhatIsOff) {
  SettingsValues v = Defaults();
  MemoryIni ini;
  for (const char* k : {"TabWait", "TabWidth", "NewFolder", "Trash", "WinDivSize", "ArcID"})
    ini.Write("Config", k, "9");
  ini.Write("Colors", "CFileColor1", "9");
  ini.Write("EXEProtect", "EPPath5", "C:\\old");
  ini.Write("Viewer", "BView", "x");
  qm::SaveSettingsGroups(v, ini, TestEnv(), 0);
  for (const char* k : {"TabWait", "TabWidth", "NewFolder", "Trash", "WinDivSize", "ArcID"})
    EXPECT_FALSE(ini.Has("Config", k)) << k;
  EXPECT_FALSE(ini.Has("Colors", "CFileColor1"));
  EXPECT_EQ(ini.KeyCount("EXEProtect"), 0u);
  EXPECT_EQ(ini.KeyCount("Viewer"), 0u);
  // A save with 0 writes the tab style, whereas a save of the option group alone leaves it out.
  EXPECT_EQ(*ini.Read("Config", "TabStyle"), "TAB_FLT");
  EXPECT_EQ(*ini.Read("Config", "TitFormat"), "text500");
}

// A damaged EPPathCount costs the keys that are there, not a read per number.
TEST(SettingsKeys, ExecutionProtectionPathsFollowTheKeysThatExist) {
  // With a count of 3 the numbers 0 to 2 are considered: the empty EPPath1 is skipped and EPPath3
  // lies beyond the count. With the huge count all existing keys qualify, so EPPath3 is taken too.
  for (const char* count : {"3", "39999999"}) {
    qmtest::CountingIni ini;
    ini.Write("Config", "Flag6", "32768");
    ini.Write("EXEProtect", "EPPathCount", count);
    ini.Write("EXEProtect", "EPPath0", "C:\\a");
    ini.Write("EXEProtect", "EPPath1", "");
    ini.Write("EXEProtect", "EPPath2", "C:\\b");
    ini.Write("EXEProtect", "EPPath3", "C:\\beyond-the-count");
    const SettingsValues v = Load(ini);
    if (std::string(count) == "3")
      EXPECT_EQ(v.ep_paths, (std::vector<std::string>{"C:\\a", "C:\\b"}));
    else
      EXPECT_EQ(v.ep_paths, (std::vector<std::string>{"C:\\a", "C:\\b", "C:\\beyond-the-count"}));
    // The limit leaves room for the reads of the other settings but would be passed at once if the
    // load tried every number up to the count.
    EXPECT_LT(ini.reads, 400) << count;
  }
}

// The limits are in bytes, 127 for the title and 31 for the copy name. The character at bytes 127
// and 128 would be cut in half, so the title ends after 126 bytes.
TEST(SettingsKeys, TextsAreCutToTheirCapacityWithoutSplittingACharacter) {
  // 126 ASCII bytes then a double-byte character: the 127-byte title cannot hold it whole.
  const std::string title = std::string(126, 'a') + "\x83\x41" + "b";
  MemoryIni ini;
  ini.Write("Config", "TitFormat", title);
  ini.Write("Config", "CopyName", std::string(40, 'c'));
  const SettingsValues v = Load(ini);
  EXPECT_EQ(v.tit_format, std::string(126, 'a'));
  EXPECT_EQ(v.copy_name, std::string(31, 'c'));

  // With capacity 3 the text ab plus a double-byte character shrinks to ab, and with 4 it fits
  // whole. A lone lead byte at the end is kept when there is room, because it has no second half
  // to lose.
  struct Case { const char* text; size_t capacity; const char* want; };
  const Case cases[] = {
      {"ab\x83\x41", 3, "ab"}, {"ab\x83\x41", 4, "ab\x83\x41"}, {"abc\x83", 3, "abc"},
      {"\x83", 5, "\x83"},     {"", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(qm::FitText(c.text, c.capacity, Cp932Lead), c.want);
}

// The list font is stored under keys starting with L. and its packed parameters as unsigned
// decimals, so 0x80000001 must come back with its top bit. No keys were written for the tab font,
// so loading it leaves the face empty as it was.
TEST(SettingsKeys, FontFieldsRoundTripAndAMissingFaceKeepsTheFont) {
  qm::FontFields fields{-12, 700, 0x80000001u, 0x31020304u, "\x82\x6c\x82\x72 Gothic"};
  MemoryIni ini;
  qm::SaveFontFields(fields, qm::kListFont, ini);
  EXPECT_EQ(*ini.Read("Fonts", "L.FontPoint"), "-12");
  EXPECT_EQ(*ini.Read("Fonts", "L.FontParam1"), std::to_string(0x80000001u));
  qm::FontFields back;
  qm::LoadFontFields(back, qm::kListFont, ini, TestEnv());
  EXPECT_EQ(back.height, -12);
  EXPECT_EQ(back.weight, 700);
  EXPECT_EQ(back.param2, 0x31020304u);
  EXPECT_EQ(back.face, fields.face);
  qm::FontFields tab;
  qm::LoadFontFields(tab, qm::kTabFont, ini, TestEnv());
  EXPECT_EQ(tab.face, "");
}

}  // namespace
