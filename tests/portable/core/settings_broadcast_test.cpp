/*
 * Checks two decisions taken when settings change: which parts of a window must be redone for a
 * changed flag word, and whether a path lies in a given folder. The first is tested by passing the
 * old and new value of one word and comparing the complete set of requested work. The second runs
 * pairs of paths through IsAtOrUnder, including double-byte names.
 */
#include "core/portable/settings_broadcast.h"

#include <gtest/gtest.h>

namespace {

using namespace qm;

// Sets the named fields through member pointers and leaves the others at their defaults, so
// Redo({}) stands for no work. Because the whole struct is compared, work requested without need
// fails a case just like work left out.
ListRedo Redo(std::initializer_list<bool ListRedo::*> set) {
  ListRedo r;
  for (auto field : set) r.*field = true;
  return r;
}

TEST(SettingsBroadcast, EachChangedBitAsksForItsOwnWork) {
  using R = ListRedo;
  using W = BroadcastWord;
  struct Case {
    W word;
    uint32_t old_value, new_value;
    ListRedo expected;
    const char* what;
  };
  // A bit counts when it differs between the two values, whether it was switched on or off.
  // Several changed bits add up: 0x8000800 holds bits 27 and 11 and so asks for both
  // shortcut_names and hide_options.
  const Case cases[] = {
      {W::kFlag, 0, 0, Redo({}), "nothing changed"},
      {W::kFlag, 0x8000000, 0, Redo({&R::shortcut_names}), "shortcut extensions off"},
      {W::kFlag, 0, 0x8000000, Redo({&R::shortcut_names}), "shortcut extensions on"},
      {W::kFlag, 0, 0x20000000, Redo({&R::resort}), "folders on top"},
      {W::kFlag, 0, 0x800, Redo({&R::hide_options}), "hide hidden"},
      {W::kFlag, 0x1000, 0, Redo({&R::hide_options}), "hide system off"},
      {W::kFlag, 0, 0x8000800, Redo({&R::shortcut_names, &R::hide_options}),
       "renamed rows do not cover the hide options"},
      {W::kFlag, 0, 0x20000800, Redo({&R::resort, &R::hide_options}), "resort and hide"},
      {W::kFlag, 0, 0x4, Redo({&R::open_caption}), "open in the current tab: 32880 renamed"},
      {W::kFlag, 0, 0x8, Redo({}), "manual tab order: nothing to redo"},
      {W::kFlag3, 0, 0x4, Redo({}), "bit 2 of Flag3"},
      {W::kFlag3, 0, 0x1, Redo({&R::hide_options}), "hide protected"},
      {W::kFlag3, 0, 0x80000, Redo({&R::address_bar}), "address bar"},
      {W::kFlag3, 0, 0x800000, Redo({&R::list_styles}), "grid lines"},
      {W::kFlag3, 0x1000000, 0, Redo({&R::list_styles}), "full-row selection"},
      {W::kFlag3, 0, 0x800, Redo({}), "an unrelated Flag3 bit"},
      {W::kFlag4, 0, 0x400, Redo({&R::status_bar}), "drive selection icon"},
      {W::kFlag4, 0x2000, 0, Redo({&R::status_bar}), "recycle bin icon"},
      {W::kFlag4, 0, 0x10000000, Redo({&R::list_styles}), "check boxes"},
      {W::kFlag4, 0, 0x20000000, Redo({}), "topmost is applied every time anyway"},
      {W::kFlag4, 0, 0x4000, Redo({}), "bit 14 is beside the icon bits"},
      {W::kFlag5, 0, 0x10, Redo({&R::per_tab_filters}), "per-tab filters on"},
      {W::kFlag5, 0x10, 0, Redo({&R::per_tab_filters}), "per-tab filters off"},
      {W::kFlag5, 0, 0x40, Redo({}), "inheritance alone"},
      {W::kFlag6, 0, 0x400000, Redo({&R::list_styles}), "no tooltips"},
      {W::kFlag6, 0, 0x1, Redo({}), "alternating rows repaint by themselves"},
      // The same bit in another word means nothing.
      {W::kFlag6, 0, 0x800000, Redo({}), "bit 23 of Flag6"},
      {W::kFlag5, 0, 0x800000, Redo({}), "bit 23 of Flag5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RedoOfChange(c.word, c.old_value, c.new_value), c.expected) << c.what;
}

TEST(SettingsBroadcast, FolderHoldsItselfAndWhatLiesBelow) {
  struct Case {
    const char* path;
    const char* folder;
    bool held;
  };
  // A common prefix is not enough: "QM_Data2" starts with "QM_Data", but the next character is no
  // separator. Letter case and a trailing backslash on the folder make no difference, and an empty
  // folder holds nothing. In the last case the path is one name, 95 5C x, so it is a sibling of
  // the folder 95 5C and not inside it.
  const Case cases[] = {
      {"C:\\qm\\QM_Data", "C:\\qm\\QM_Data", true},
      {"c:\\QM\\qm_data", "C:\\qm\\QM_Data", true},
      {"C:\\qm\\QM_Data\\Favorites", "C:\\qm\\QM_Data", true},
      {"C:\\qm\\QM_Data\\Favorites", "C:\\qm\\QM_Data\\", true},
      {"C:\\qm\\QM_Data2", "C:\\qm\\QM_Data", false},
      {"C:\\qm", "C:\\qm\\QM_Data", false},
      {"D:\\qm\\QM_Data", "C:\\qm\\QM_Data", false},
      {"C:\\anything", "C:\\", true},
      {"C:\\", "C:\\", true},
      {"C:\\x", "", false},
      {"", "C:\\qm", false},
      // "表" (0x95 0x5C) ends in a trail byte equal to a backslash: it is no separator.
      {"C:\\\x95\\\\sub", "C:\\\x95\\", true},
      {"C:\\\x95\\x", "C:\\\x95\\", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsAtOrUnder(kCp932, c.path, c.folder), c.held) << c.path << " in " << c.folder;
}

}  // namespace
