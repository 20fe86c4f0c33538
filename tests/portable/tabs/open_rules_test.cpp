#include <gtest/gtest.h>

#include <iterator>

#include "tabs/portable/navigation.h"
#include "tabs/portable/tab_state.h"
#include "folderview/portable/code_page.h"
#include "tabs/portable/path_ops_cp.h"

namespace qm {
namespace {

const PathOps kOps = PathOpsFor(kCp932);
using D = OpenDecision;

TEST(OpenFolder, WhereTheFolderGoes) {
  constexpr uint32_t same_tab = kFlagOpenInCurrentTab, no_dups = 1u << 30;
  struct Case {
    int mode; uint32_t flag, flag3; bool locked; int existing; bool ctrl;
    D::Action action; int final_mode;
  };
  const Case cases[] = {
      {kOpenDefault, 0, 0, false, -1, false, D::kNewTab, kOpenDefault},
      {kOpenDefault, same_tab, 0, false, -1, false, D::kSameTab, kOpenDefault},
      {kOpenDefault, same_tab, 0, false, -1, true, D::kNewTab, kOpenDefault},  // Ctrl inverts
      {kOpenCurrentTab, 0, 0, false, 3, false, D::kSameTab, kOpenCurrentTab},
      {kOpenNewTab, same_tab, 0, false, -1, false, D::kNewTab, kOpenNewTab},
      // A locked current tab never has its folder replaced.
      {kOpenCurrentTab, same_tab, 0, true, -1, false, D::kNewTab, kOpenFromLocked},
      {kOpenDefault, same_tab, 0, true, -1, false, D::kNewTab, kOpenFromLocked},
      // Never the same folder twice: its tab is selected, even in same-tab mode.
      {kOpenDefault, same_tab, no_dups, false, 2, false, D::kActivateExisting, kOpenDefault},
      {kOpenDefault, 0, no_dups, false, 2, false, D::kActivateExisting, kOpenDefault},
      {kOpenAlwaysNew, 0, no_dups, false, 2, false, D::kNewTab, kOpenAlwaysNew},
      {kOpenDefault, 0, 0, false, 2, false, D::kNewTab, kOpenDefault},  // duplicates allowed
  };
  for (const auto& c : cases) {
    OpenRequest r;
    r.mode = c.mode;
    r.flag = c.flag;
    r.flag3 = c.flag3;
    r.current_tab_locked = c.locked;
    r.existing = c.existing;
    r.tab_count = 4;
    r.ctrl_and_left_button = c.ctrl;
    const OpenDecision d = DecideOpen(r);
    EXPECT_EQ(d.action, c.action) << c.mode << " " << c.flag << " " << c.flag3 << c.locked;
    EXPECT_EQ(d.mode, c.final_mode);
    EXPECT_EQ(d.from_locked, c.locked);
  }
}

TEST(OpenFolder, DuplicatesWhileTheWindowIsCreatedGoToTheExistingTab) {
  OpenRequest r;
  r.existing = 0;
  r.tab_count = 1;
  r.creating_window = true;
  EXPECT_EQ(DecideOpen(r).action, D::kActivateExisting);
  r.flag = kFlagOpenInCurrentTab;  // same tab wished: the tab navigates
  EXPECT_EQ(DecideOpen(r).action, D::kSameTab);
}

TEST(OpenFolder, OtherPaneModeSwitchesFirstOnlyWhenSplit) {
  OpenRequest r;
  r.mode = kOpenOtherPane;
  r.tab_count = 2;
  EXPECT_FALSE(DecideOpen(r).switch_panes_first);
  r.flag = kFlagSplit;
  EXPECT_TRUE(DecideOpen(r).switch_panes_first);
  r.tab_count = 1;
  EXPECT_FALSE(DecideOpen(r).switch_panes_first);
}

TEST(OpenFolder, NewTabActivation) {
  constexpr uint32_t b3 = 1u << 3, b4 = 1u << 4, b6 = 1u << 6;
  constexpr uint32_t locked_rule = 1u << 13, locked_quiet = 1u << 14, other_pane = 1u << 21;
  struct Case {
    bool only, creating; uint32_t flag4; bool caps; bool from_locked; uint32_t flag5, flag6;
    bool activate, switch_panes;
  };
  const Case cases[] = {
      {true, true, b3, false, false, 0, 0, true, false},     // the only tab always
      {false, true, 0, false, false, 0, 0, false, false},    // not while creating
      {false, false, 0, false, false, 0, 0, true, false},
      {false, false, b3, false, false, 0, 0, false, false},
      {false, false, b3 | b4 | b6, true, false, 0, 0, true, false},
      {false, false, b3 | b4, true, false, 0, 0, false, false},
      {false, false, b3, false, true, locked_rule, 0, true, false},
      {false, false, 0, false, true, locked_rule | locked_quiet, 0, false, false},
      {false, false, b3, false, true, locked_rule, other_pane, true, true},
      {false, false, b3, false, true, 0, other_pane, false, false},  // rule off: Flag4 decides
  };
  for (const auto& c : cases) {
    const NewTabActivation a = DecideNewTabActivation(c.only, c.creating, c.flag4, c.caps, false,
                                                      c.from_locked, c.flag5, c.flag6);
    EXPECT_EQ(a.activate, c.activate) << c.flag4 << " " << c.flag5;
    EXPECT_EQ(a.switch_panes, c.switch_panes) << c.flag4 << " " << c.flag5;
  }
}

TEST(SavedTabs, SaveAndRestorePanes) {
  TabSet set;
  for (const char* p : {"C:\\a", "C:\\b", "C:\\c", "C:\\b"}) set.Append(p);
  set.at(2).flags |= kTabLocked;
  set.Activate(2, {});
  set.SetOther(3);
  set.SetActivePane(1);
  const SavedTabSet saved = SaveTabSet(set);
  ASSERT_EQ(saved.tabs.size(), 4u);
  EXPECT_TRUE(saved.tabs[2].locked);
  EXPECT_EQ(saved.main_tab, "C:\\c");
  EXPECT_EQ(saved.sub_tab, "C:\\b");
  EXPECT_EQ(saved.act_win, 1);

  TabSet restored;
  for (const auto& t : saved.tabs) restored.Append(t.path);
  ApplyLockMarks(restored, {"c:\\C"}, kOps);
  EXPECT_TRUE(restored.at(2).locked());
  EXPECT_FALSE(restored.at(1).locked());
  ASSERT_TRUE(ApplyRestoredPanes(restored, saved, true, kOps));
  EXPECT_EQ(restored.current_position(), 2);
  EXPECT_EQ(restored.other_position(), 3);  // the first "C:\b" after the current tab
  EXPECT_EQ(restored.active_pane(), 1);

  SavedTabSet self = saved;
  self.sub_tab = "C:\\c";  // the current tab itself: its successor
  ASSERT_TRUE(ApplyRestoredPanes(restored, self, true, kOps));
  EXPECT_EQ(restored.other_position(), 3);
  SavedTabSet gone = saved;
  gone.main_tab = "C:\\x";
  EXPECT_FALSE(ApplyRestoredPanes(restored, gone, true, kOps));
  gone.main_tab = saved.main_tab;
  gone.act_win = 7;
  EXPECT_FALSE(ApplyRestoredPanes(restored, gone, true, kOps));
}

// With filters per tab a new tab starts from the filter it was saved with, else from the
// application-wide filter when new tabs inherit it, else from the standard filter for tabs.
TEST(SavedTabs, TheFilterANewTabStartsWith) {
  struct Case { uint32_t flag5; const char* saved; const char* tab_default; const char* want; };
  const Case cases[] = {
      {0x10, "", "*.txt", "*.txt"},        // the standard filter for tabs
      {0x50, "", "*.txt", "*.bmp"},        // inherited from the application
      {0x10, "*.doc", "*.txt", "*.doc"},   // its own from the previous run wins over both
      {0x50, "*.doc", "*.txt", "*.doc"},
      {0x10, "", "", "*.*"},               // an empty standard filter lists everything
  };
  for (const Case& c : cases)
    EXPECT_EQ(NewTabFilter(c.flag5, c.saved, "*.bmp", c.tab_default), c.want)
        << std::hex << c.flag5 << " saved [" << c.saved << "] standard [" << c.tab_default << "]";
}

TEST(SavedTabs, EachSavedFilterGoesToOneTabOfItsFolder) {
  std::vector<SavedTab> saved = {{"C:\\a", "*.doc", false},
                                 {"C:\\b", "", true},
                                 {"C:\\a", "*.txt", false}};
  EXPECT_EQ(TakeSavedFilter(saved, "c:\\A", kOps), "*.doc");
  EXPECT_EQ(TakeSavedFilter(saved, "C:\\a", kOps), "*.txt");
  EXPECT_EQ(TakeSavedFilter(saved, "C:\\a", kOps), "");
  EXPECT_EQ(TakeSavedFilter(saved, "C:\\b", kOps), "");
  EXPECT_EQ(TakeSavedFilter(saved, "C:\\x", kOps), "");
  EXPECT_TRUE(saved[1].locked) << "the other saved values stay";
}

// Closed while the restored set opens: the open tabs (b already took its filter, its lock mark
// not put on yet) and the ones still waiting come back as they were saved, and the saved panes
// stay until they were applied.
TEST(SavedTabs, AClosedEarlyRestoreKeepsWhatHadNotOpenedYet) {
  TabSet set;
  for (const char* p : {"C:\\a", "C:\\b"}) set.Append(p);
  set.at(1).filter_mask = "*.doc";
  const std::vector<SavedTab> restored = {{"C:\\a", "", false}, {"C:\\b", "", true},
                                          {"C:\\c", "*.txt", true}, {"C:\\d", "", false},
                                          {"C:\\c", "*.bmp", false}};
  SavedTabSet panes;
  panes.main_tab = "C:\\d";
  panes.sub_tab = "C:\\b";
  panes.has_sub_tab = true;
  panes.act_win = 1;
  const std::vector<std::string> marks = {"c:\\B", "C:\\c"};

  SavedTabSet saved = SaveTabSet(set);
  KeepUnopenedTabs(saved, {"C:\\c", "C:\\d", "C:\\c"}, restored, marks, &panes, kOps);
  struct Want { const char* path; const char* filter; bool locked; };
  const Want want[] = {{"C:\\a", "", false}, {"C:\\b", "*.doc", true}, {"C:\\c", "*.txt", true},
                       {"C:\\d", "", false}, {"C:\\c", "*.bmp", true}};
  ASSERT_EQ(saved.tabs.size(), std::size(want));
  for (size_t i = 0; i < saved.tabs.size(); ++i) {
    EXPECT_EQ(saved.tabs[i].path, want[i].path) << i;
    EXPECT_EQ(saved.tabs[i].filter, want[i].filter) << i;
    EXPECT_EQ(saved.tabs[i].locked, want[i].locked) << i;
  }
  EXPECT_EQ(saved.main_tab, "C:\\d");
  EXPECT_EQ(saved.sub_tab, "C:\\b");
  EXPECT_EQ(saved.act_win, 1);

  // Panes already applied: the window's own current tab and pane are saved.
  set.Activate(1, {});
  const SavedTabSet own = SaveTabSet(set);
  SavedTabSet applied = own;
  KeepUnopenedTabs(applied, {}, restored, {}, nullptr, kOps);
  EXPECT_EQ(applied.tabs.size(), 2u);
  EXPECT_EQ(applied.main_tab, "C:\\b");
  EXPECT_EQ(applied.act_win, own.act_win);
}

}  // namespace
}  // namespace qm
