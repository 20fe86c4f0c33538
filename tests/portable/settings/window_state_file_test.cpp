/*
 * Exercises the reading and writing of a window's saved state (placement, flag, history, masks and
 * tabs) against an ini store kept in memory. A typical test puts raw values into the store or lets
 * WriteWindowStateFile fill it, then calls ReadWindowStateFile and compares the state and the flag
 * word, which goes in with the caller's bits and comes out merged with the file's. Env() supplies
 * the surroundings as plain values and callbacks, so the folders named here need not exist on the
 * machine. The last two tests turn to the names of settings files and the folders that hold them.
 */
#include "settings/portable/window_state_file.h"

#include <gtest/gtest.h>

#include "settings/portable/settings_paths.h"
#include "settings/portable/settings_values.h"
#include "tests/portable/settings/memory_ini.h"

namespace {

using qmtest::MemoryIni;

// The gap from 0xA0 to 0xDF matters: 0xA1 to 0xDF are half-width katakana, one byte each, so 0xB1
// stands alone while 0x83 takes the next byte with it.
bool Cp932Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Builds the surroundings of a window on drive E:. Passing false stands for a window that has no
// settings file yet; tests change single fields afterwards.
qm::WindowStateReadEnv Env(bool exists = true) {
  qm::WindowStateReadEnv env;
  env.file_exists = exists;
  env.drive_root = "E:\\";
  env.is_lead_byte = Cp932Lead;
  // rfind with position 0 can match only at the start, so this is a prefix test: "E:\gone" and
  // whatever begins with it are missing, and other paths count as present.
  env.folder_exists = [](const std::string& p) { return p.rfind("E:\\gone", 0) != 0; };
  return env;
}

// Without a file the reader must replace what the caller left in the state: the preset 3 becomes
// 10, and the mask list is the lone "*.*" despite the preset "*.c". The drive type decides one
// flag bit: 0x8 stays 0x8 on a fixed drive and becomes 0x208, with 0x200 added, on a removable
// one.
TEST(WindowStateFile, NewWindowGetsDefaultsAndRemovableDrivesDeleteDirectly) {
  struct Case { bool fixed; uint32_t want_flag; };
  for (const Case& c : {Case{true, 0x8u}, Case{false, 0x208u}}) {
    MemoryIni ini;
    qm::WindowStateReadEnv env = Env(false);
    env.fixed_drive = c.fixed;
    uint32_t flag = 0x8;
    qm::WindowState state;
    state.hist_max = 3;
    state.filter_mask = "*.c";
    EXPECT_EQ(qm::ReadWindowStateFile(ini, {}, env, &flag, &state), qm::kWinModeNormal);
    EXPECT_EQ(flag, c.want_flag);
    EXPECT_EQ(state.hist_max, 10);
    EXPECT_EQ(state.mask_save_max, 10);
    EXPECT_EQ(state.masks, std::vector<std::string>{"*.*"});
  }
}

// The upper limits are 32 history entries and 64 masks. A count of -1 ends at the upper limit
// rather than at zero, a stored 0 is kept for the history, and an absent key gives 10.
TEST(WindowStateFile, CountsAreClampedAndPlacementIsRead) {
  struct Case { const char* hist; const char* masks; int want_hist, want_masks; };
  const Case cases[] = {{"100", "100", 32, 64}, {"-1", "-1", 32, 64}, {"0", "64", 0, 64},
                        {"32", "7", 32, 7},     {nullptr, nullptr, 10, 10}};
  for (const Case& c : cases) {
    MemoryIni ini;
    if (c.hist) ini.Write("Config", "HistMax", c.hist);
    if (c.masks) ini.Write("Config", "MaskSaveMax", c.masks);
    // Left is the one edge stored, so -20 must come from the file, sign included, while top 2 and
    // height 400 must come from the placement defaults.
    ini.Write("Config", "Left", "-20");
    ini.Write("Config", "WinMode", "3");
    // This is 0xFFFFFFFF, so the file claims every bit. The result may take over just
    // kFlagWindowBits from it, and the caller's 0x6000 has to survive the merge.
    ini.Write("Config", "Flag", "4294967295");
    const qm::WindowRect defaults{1, 2, 300, 400};
    qm::WindowStateReadEnv env = Env();
    // The environment holds a pointer here, so the rectangle has to outlive the call that reads
    // through it.
    env.placement = &defaults;
    uint32_t flag = 0x6000;
    qm::WindowState state;
    EXPECT_EQ(qm::ReadWindowStateFile(ini, {}, env, &flag, &state), qm::kWinModeMaximized);
    EXPECT_EQ(state.hist_max, c.want_hist) << (c.hist ? c.hist : "(none)");
    EXPECT_EQ(state.mask_save_max, c.want_masks);
    EXPECT_EQ(state.rect.left, -20);
    EXPECT_EQ(state.rect.top, 2);
    EXPECT_EQ(state.rect.height, 400);
    EXPECT_EQ(flag, 0x6000u | qm::kFlagWindowBits);
  }
}

// "Path%d" values: the path, "%s|%s" with the filter when per-tab filters are on, and ">" after a
// tab-locked tab. The split is the first '|' that is a character of its own, never a trail byte.
TEST(WindowStateFile, TabPathValuesRoundTrip) {
  // Here filters is the setting under which the value is written. With it on, the bar is written
  // even for an empty filter, as in "C:\a|"; with it off there is no bar at all.
  struct Case {
    qm::TabEntry tab;
    bool filters;
    const char* value;
  };
  const Case cases[] = {
      {{"C:\\a", "", false}, false, "C:\\a"},
      {{"C:\\a", "", true}, false, "C:\\a>"},
      {{"C:\\a", "*.txt", true}, true, "C:\\a|*.txt>"},
      {{"C:\\a", "", false}, true, "C:\\a|"},
      // ポ ends in 0x7C, the code of '|': it is part of the path.
      {{"Z:\\\x83\x7C", "*.c", false}, true, "Z:\\\x83\x7C|*.c"},
      {{"Z:\\\x83\x7C", "", true}, false, "Z:\\\x83\x7C>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::FormatTabPath(c.tab, c.filters), c.value);
    // The parser is not told whether filters were on. It goes by the bar alone, so "C:\a" and
    // "C:\a|" both come back with an empty filter.
    const qm::TabEntry back = qm::ParseTabPath(c.value, Cp932Lead);
    EXPECT_EQ(back.folder, c.tab.folder) << c.value;
    EXPECT_EQ(back.filter, c.tab.filter) << c.value;
    EXPECT_EQ(back.locked, c.tab.locked) << c.value;
  }
  // '>' is never a trail byte: after a lone lead byte it is still the lock mark.
  const qm::TabEntry broken = qm::ParseTabPath("C:\\a\x83>", Cp932Lead);
  EXPECT_TRUE(broken.locked);
  // The unpaired 0x83 stays part of the folder; only the mark after it is taken off.
  EXPECT_EQ(broken.folder, "C:\\a\x83");
}

// Five stored values give four tabs without a start folder: the missing "E:\gone" and the empty
// Path3 together leave a single tab at the drive root. With a start folder given they leave none,
// and three tabs remain. Locks and filters have to stay with their own folders when entries
// between them drop out.
TEST(WindowStateFile, TabsComeBackWithLocksFiltersAndFallbacks) {
  MemoryIni ini;
  ini.Write("Tab", "PathCount", "5");
  ini.Write("Tab", "Path0", "E:\\a>");
  ini.Write("Tab", "Path1", "E:\\b|*.txt");
  ini.Write("Tab", "Path2", "E:\\gone");
  ini.Write("Tab", "Path3", "");
  ini.Write("Tab", "Path4", "E:\\\x83\x7c|*.c>");  // trail byte 0x7C is not the bar
  ini.Write("Config", "Flag", std::to_string(0x40000));  // per-window bits come from this file
  for (bool given : {false, true}) {
    qm::WindowStateReadEnv env = Env();
    env.start_folder_given = given;
    uint32_t flag = 0;
    qm::WindowState state;
    qm::ReadWindowStateFile(ini, {}, env, &flag, &state);
    std::vector<std::string> folders;
    for (const auto& t : state.tabs) folders.push_back(t.folder);
    const std::vector<std::string> want =
        given ? std::vector<std::string>{"E:\\a", "E:\\b", "E:\\\x83\x7c"}
              : std::vector<std::string>{"E:\\a", "E:\\b", "E:\\", "E:\\\x83\x7c"};
    EXPECT_EQ(folders, want) << (given ? "with" : "without") << " a start folder";
    // Stops here if tabs are missing, since the lines below index into the vector.
    ASSERT_GE(state.tabs.size(), 3u);
    EXPECT_TRUE(state.tabs[0].locked);
    EXPECT_EQ(state.tabs[1].filter, "*.txt");
    // The last tab sits at index 3 or 2 depending on the start folder, hence back() instead of a
    // fixed index.
    EXPECT_TRUE(state.tabs.back().locked);
    EXPECT_EQ(state.tabs.back().filter, "*.c");
  }
}

// Bit 0x20000 restores no tabs. A start folder suppresses them too, unless 0x40000 is set. Where
// the questions are wired up, a refused restore gives no tabs, and an accepted one still lets
// single tabs be declined.
TEST(WindowStateFile, TabsAreSkippedByTheirOptionsAndByTheRestoreQuestions) {
  MemoryIni ini;
  ini.Write("Tab", "PathCount", "2");
  ini.Write("Tab", "Path0", "E:\\a");
  ini.Write("Tab", "Path1", "E:\\b");
  struct Case { uint32_t flag; bool given; int restore; const char* skip; size_t want; };
  const Case cases[] = {
      {0, false, -1, nullptr, 2},        {0x20000, false, -1, nullptr, 0},
      {0, true, -1, nullptr, 0},         {0x40000, true, -1, nullptr, 2},
      {0, false, 0, nullptr, 0},         {0, false, 1, "E:\\a", 1},
  };
  for (const Case& c : cases) {
    qm::WindowStateReadEnv env = Env();
    env.start_folder_given = c.given;
    int asked_tabs = 0;
    // With -1 the callbacks stay unset, and the tabs are then restored or skipped by the flag
    // alone, without a question.
    if (c.restore >= 0) {
      env.ask_restore = [&] { return c.restore == 1; };
      // The refused restore has a null skip, and comparing a string with null is undefined. The
      // case therefore relies on ask_tab not being called once ask_restore has said no.
      env.ask_tab = [&](const std::string& p) { ++asked_tabs; return p != c.skip; };
    }
    ini.Write("Config", "Flag", std::to_string(c.flag));
    uint32_t flag = 0;
    qm::WindowState state;
    qm::ReadWindowStateFile(ini, {}, env, &flag, &state);
    EXPECT_EQ(state.tabs.size(), c.want) << "flag " << c.flag << " restore " << c.restore;
    if (c.restore == 1) {
      // Declining "E:\a" must not end the questions: both tabs are asked about and one is kept.
      EXPECT_EQ(asked_tabs, 2);
    }
  }
}

// The panes' current tabs come back as they were written, in the network sections too; a
// window that keeps no tabs (Flag 0x20000) or a new window gets none.
TEST(WindowStateFile, TheCurrentTabsOfBothPanesComeBack) {
  struct Case { const char* what; bool network; bool exists; uint32_t flag; bool given;
                const char* main; const char* sub; int act_win; };
  const Case cases[] = {
      {"kept", false, true, 0, false, "E:\\b", "E:\\a", 1},
      {"network window", true, true, 0, false, "E:\\b", "E:\\a", 1},
      {"start folder given: the tabs stay, the panes are still read", false, true, 0, true,
       "E:\\b", "E:\\a", 1},
      {"tabs not kept", false, true, 0x20000, false, "", "", 0},
      {"new window", false, false, 0, false, "", "", 0},
  };
  for (const Case& c : cases) {
    const qm::WindowStateSections sections = qm::SectionsFor(c.network, "srv");
    MemoryIni ini;
    qm::WindowState written;
    written.tabs = {{"E:\\a", "", false}, {"E:\\b", "", false}};
    written.main_tab = "E:\\b";
    written.sub_tab = "E:\\a";
    written.act_win = 1;
    // This call stores a Flag of its own, so the case's value has to be written after it or it
    // would be overwritten.
    qm::WriteWindowStateFile(ini, sections, {}, written);
    ini.Write(sections.config, "Flag", std::to_string(c.flag));
    qm::WindowStateReadEnv env = Env(c.exists);
    env.start_folder_given = c.given;
    uint32_t flag = 0;
    qm::WindowState state;
    // The state starts with leftovers, so a reader that merely skipped the keys would be caught:
    // the last two cases expect empty names and pane 0, not "stale" and 7.
    state.main_tab = "stale";
    state.act_win = 7;
    qm::ReadWindowStateFile(ini, sections, env, &flag, &state);
    EXPECT_EQ(state.main_tab, c.main) << c.what;
    EXPECT_EQ(state.sub_tab, c.sub) << c.what;
    EXPECT_EQ(state.act_win, c.act_win) << c.what;
  }
}

// A damaged file can hold values of any length; the history entries and the current tabs are
// text fields of 519 bytes, cut without leaving half a double-byte character behind.
TEST(WindowStateFile, OverlongTextsAreCutToTheirFields) {
  // The length is beyond 65535 as well as beyond the field; held in 16 bits it would wrap to 4464.
  const std::string long_ascii(70000, 'h');
  const std::string cut_in_character = std::string(518, 'm') + "\x93\xfa" + "tail";  // 日 at 518
  MemoryIni ini;
  ini.Write("Config", "HistCount", "2");
  ini.Write("Config", "Hist0", long_ascii);
  ini.Write("Config", "Hist1", cut_in_character);
  ini.Write("Tab", "MainTab", cut_in_character);
  ini.Write("Tab", "SubTab", long_ascii);
  uint32_t flag = 0;
  qm::WindowState state;
  qm::ReadWindowStateFile(ini, {}, Env(), &flag, &state);
  ASSERT_EQ(state.history.size(), 2u);
  EXPECT_EQ(state.history[0], std::string(519, 'h'));
  // A plain cut at 519 bytes would keep 0x93 without its 0xFA, so the text ends one byte earlier,
  // at 518. The ASCII entry has no pair to protect and fills all 519 bytes.
  EXPECT_EQ(state.history[1], std::string(518, 'm'));
  EXPECT_EQ(state.main_tab, std::string(518, 'm'));
  EXPECT_EQ(state.sub_tab, std::string(519, 'h'));
}

// The bool tells whether the list already holds something to keep. With false the restored folders
// replace the list; with true they follow what is there, so "D:\cmd" stays first. With no restored
// tabs the list must be left alone, or the window would start with nothing to show. Only folders
// are carried over, as the list has no place for locks or filters.
TEST(WindowStateFile, RestoredTabsJoinTheStartList) {
  std::vector<qm::TabEntry> tabs = {{"E:\\a", "", false}, {"E:\\b", "", true}};
  std::vector<std::string> list = {"E:\\"};
  qm::MergeRestoredTabs(tabs, false, &list);
  EXPECT_EQ(list, (std::vector<std::string>{"E:\\a", "E:\\b"}));
  list = {"D:\\cmd"};
  qm::MergeRestoredTabs(tabs, true, &list);
  EXPECT_EQ(list, (std::vector<std::string>{"D:\\cmd", "E:\\a", "E:\\b"}));
  list = {"E:\\"};
  qm::MergeRestoredTabs({}, false, &list);
  EXPECT_EQ(list, std::vector<std::string>{"E:\\"});
}

// The store begins with longer lists than the state holds, so a writer that only overwrote its own
// entries would leave "old" values behind. Tabs and history are numbered from 0, masks from 1.
TEST(WindowStateFile, WritingReplacesListsAndDropsStaleKeys) {
  MemoryIni ini;
  ini.Write("Tab", "PathCount", "4");
  for (int i = 0; i < 4; ++i) ini.Write("Tab", "Path" + std::to_string(i), "old");
  ini.Write("Config", "HistCount", "5");
  for (int i = 0; i < 5; ++i) ini.Write("Config", "Hist" + std::to_string(i), "old");
  ini.Write("Config", "MaskCount", "3");
  for (int i = 1; i <= 3; ++i) ini.Write("Config", "Mask" + std::to_string(i), "old");

  qm::WindowState state;
  state.rect = {10, 20, 640, 480};
  state.win_mode = qm::kWinModeNormal;
  state.hist_max = 2;
  state.history = {"E:\\h0", "E:\\h1", "E:\\h2"};
  state.filter_mask = "*.c";
  state.masks = {"*.c", "*.h", "*.txt"};
  state.tabs = {{"E:\\a", "*.c", true}, {"E:\\b", "", false}};
  state.main_tab = "E:\\a";
  state.sub_tab = "E:\\b";
  qm::WindowStateWriteEnv env;
  env.flag = 0xFFFFFFFF;
  // With this bit set, the read at the end of the test would restore no tabs.
  env.flag &= ~0x20000u;
  env.flag5 = 0x10;
  qm::WriteWindowStateFile(ini, {}, env, state);

  // Of the many bits passed in, just the per-window ones reach the file, in decimal.
  EXPECT_EQ(*ini.Read("Config", "Flag"), std::to_string(qm::kFlagWindowBits & ~0x20000u));
  EXPECT_EQ(*ini.Read("Config", "Height"), "480");
  // The count is the length of the list, 3, while hist_max 2 limits the stored entries to Hist0
  // and Hist1. A reader must therefore accept numbers below the count that have no key.
  EXPECT_EQ(*ini.Read("Config", "HistCount"), "3");
  EXPECT_TRUE(ini.Has("Config", "Hist1"));
  for (const char* k : {"Hist2", "Hist3", "Hist4", "Mask3"}) EXPECT_FALSE(ini.Has("Config", k)) << k;
  // Three masks give a count of 2: the first, which is also the current filter mask, is not among
  // the numbered keys, so Mask1 is the second one. All three still return in the read below.
  EXPECT_EQ(*ini.Read("Config", "MaskCount"), "2");
  EXPECT_EQ(*ini.Read("Config", "Mask1"), "*.h");
  EXPECT_EQ(*ini.Read("Tab", "Path0"), "E:\\a|*.c>");
  // Filters are on in this write, so a tab without one ends in a bare bar.
  EXPECT_EQ(*ini.Read("Tab", "Path1"), "E:\\b|");
  EXPECT_FALSE(ini.Has("Tab", "Path2"));
  EXPECT_FALSE(ini.Has("Tab", "Path3"));
  EXPECT_EQ(*ini.Read("Tab", "SubTab"), "E:\\b");

  // Read back: the lock and the filter survive.
  qm::WindowStateReadEnv renv = Env();
  uint32_t flag = 0;
  qm::WindowState back;
  qm::ReadWindowStateFile(ini, {}, renv, &flag, &back);
  ASSERT_EQ(back.tabs.size(), 2u);
  EXPECT_TRUE(back.tabs[0].locked);
  EXPECT_EQ(back.tabs[0].filter, "*.c");
  EXPECT_EQ(back.masks, (std::vector<std::string>{"*.c", "*.h", "*.txt"}));
}

// A damaged count (junk digits after it, a flipped bit) must not turn into a read per number at
// start and a removal per number at exit: on a large file each of those calls costs
// milliseconds. The lists come back the same whether or not the store can list its keys.
TEST(WindowStateFile, DamagedCountsCostOnlyTheKeysThatExist) {
  for (const bool can_list : {true, false}) {
    // This store also counts reads and removals, and can be told not to list its keys. The results
    // must agree in both modes; the limits on the number of calls are checked only when listing
    // works.
    qmtest::CountingIni ini;
    ini.can_list = can_list;
    ini.Write("Tab", "PathCount", "29999999");
    ini.Write("Tab", "Path0", "E:\\a");
    ini.Write("Tab", "Path7", "E:\\b");
    // Its number equals that of Path7 but the spelling differs. Matching by number alone would
    // yield a third tab.
    ini.Write("Tab", "Path07", "E:\\not-written-by-the-program");
    ini.Write("Config", "HistCount", "19999999");
    ini.Write("Config", "Hist0", "E:\\h0");
    ini.Write("Config", "hist3", "E:\\h3");  // key names ignore case
    ini.Write("Config", "MaskCount", "99999999");
    // There is no Mask1, so the gap has to be passed over; "*.*" then stands first because no
    // current mask is stored.
    ini.Write("Config", "Mask2", "*.txt");
    uint32_t flag = 0;
    qm::WindowState state;
    qm::ReadWindowStateFile(ini, {}, Env(), &flag, &state);
    ASSERT_EQ(state.tabs.size(), 2u) << can_list;
    EXPECT_EQ(state.tabs[0].folder, "E:\\a");
    EXPECT_EQ(state.tabs[1].folder, "E:\\b");
    EXPECT_EQ(state.history, (std::vector<std::string>{"E:\\h0", "E:\\h3"})) << can_list;
    EXPECT_EQ(state.masks, (std::vector<std::string>{"*.*", "*.txt"})) << can_list;
    if (can_list) {
      EXPECT_LT(ini.reads, 60) << "reads follow the keys, not the counts";
    }

    // Cutting the lists to one entry makes Path7, Hist3 and Mask2 stale, each lying past a gap in
    // the numbering.
    state.tabs.resize(1);
    state.history.resize(1);
    state.masks.resize(1);
    // The counter restarts here so that the limit below measures this one write.
    ini.removals = 0;
    qm::WriteWindowStateFile(ini, {}, {}, state);
    for (const char* k : {"Hist3", "Mask2"}) EXPECT_FALSE(ini.Has("Config", k)) << k;
    EXPECT_FALSE(ini.Has("Tab", "Path7"));
    if (can_list) {
      EXPECT_LT(ini.removals, 10) << "only stale keys that exist are removed";
    }
    // The state is reused on purpose: reading replaces its lists, so one tab comes back, not two.
    qm::ReadWindowStateFile(ini, {}, Env(), &flag, &state);
    EXPECT_EQ(state.tabs.size(), 1u);
    EXPECT_EQ(state.history, std::vector<std::string>{"E:\\h0"});
  }
}

// A maximised or minimised window stores neither edge nor size, because its current rectangle is
// not the one to return to. A rolled-up window still stands at its own position, so Left is
// stored, but its height is not its normal one and is left out.
TEST(WindowStateFile, MaximisedAndRolledUpWindowsKeepTheirNormalRectangle) {
  struct Case { int mode; bool left, height; };
  for (const Case& c : {Case{qm::kWinModeMaximized, false, false},
                        Case{qm::kWinModeMinimized, false, false},
                        Case{qm::kWinModeRolledUp, true, false},
                        Case{qm::kWinModeNormal, true, true}}) {
    MemoryIni ini;
    qm::WindowState state;
    state.win_mode = c.mode;
    state.rect = {5, 6, 7, 8};
    qm::WriteWindowStateFile(ini, {}, {}, state);
    EXPECT_EQ(ini.Has("Config", "Left"), c.left) << c.mode;
    EXPECT_EQ(ini.Has("Config", "Height"), c.height) << c.mode;
    EXPECT_EQ(*ini.Read("Config", "WinMode"), std::to_string(c.mode));
  }
}

// The location name goes in front of the bracketed section name, which keeps a network window's
// tabs apart from those in the plain "Tab" section.
TEST(WindowStateFile, NetworkWindowsUseTheirLocationSections) {
  const qm::WindowStateSections s = qm::SectionsFor(true, "srv");
  EXPECT_EQ(s.config, "srv<Config>");
  EXPECT_EQ(s.tab, "srv<Tab>");
  MemoryIni ini;
  qm::WindowState state;
  state.tabs = {{"\\\\srv\\share", "", false}};
  qm::WriteWindowStateFile(ini, s, {}, state);
  EXPECT_TRUE(ini.Has("srv<Tab>", "Path0"));
  EXPECT_FALSE(ini.Has("Tab", "Path0"));
}

// Page 0 gives the plain qm.ini. From page 1 on, the owner picks the name: UN wins over NET, and
// otherwise the drive letter is used in the case it was given. The number appended is the page
// less one, left out for page 1, so page 2 on "d:\" gives qmd1.ini and page 12 gives qmUN11.ini.
TEST(SettingsPaths, FileNamesFollowTheOwnerOfTheWindow) {
  struct Case { bool un, net; const char* drive; int page; const char* want; };
  const Case cases[] = {
      {false, false, "C:\\x", 0, "S\\qm.ini"}, {true, true, "C:\\", 1, "S\\qmUN.ini"},
      {false, true, "\\\\s\\", 1, "S\\qmNET.ini"}, {false, false, "Z:\\", 1, "S\\qmZ.ini"},
      {false, false, "d:\\", 2, "S\\qmd1.ini"},  {true, false, "", 12, "S\\qmUN11.ini"},
  };
  for (const Case& c : cases) {
    qm::WindowFileOwner owner{c.un, c.net, c.drive};
    EXPECT_EQ(qm::SettingsFileNameFor("S", c.page, owner), c.want);
  }
  // A drive root already ends in a backslash, and a second one must not be added.
  EXPECT_EQ(qm::JoinPath("C:\\", "qm.ini"), "C:\\qm.ini");
  EXPECT_EQ(qm::JoinPath("C:\\qm", "qm.ini"), "C:\\qm\\qm.ini");
}

// The bits in 0x6000 select the folder as one field: none set, 0x2000, 0x4000 and both set are
// four different places. Other bits have no say, as 0x6000 | 0x8 shows. In the documents folder
// the user name and an "s" go before the data folder's name, giving "bobsQM_Data".
TEST(SettingsPaths, PlacementsNameTheirFolders) {
  qm::PlacementSources s{"C:\\prog", "bob", "C:\\app", "C:\\docs", "QM_Data"};
  struct Case { uint32_t place; const char* want; };
  const Case cases[] = {{0, "C:\\prog\\bob"},          {0x6000, "C:\\prog\\QM_Data"},
                        {0x2000, "C:\\app\\QM_Data"},  {0x4000, "C:\\docs\\bobsQM_Data"},
                        {0x6000 | 0x8, "C:\\prog\\QM_Data"}};
  for (const Case& c : cases) EXPECT_EQ(qm::PlacementFolder(c.place, s), c.want) << c.place;
}

}  // namespace
