/*
 * Checks the rules behind creating new files and folders, from the proposed name to the stored
 * settings. A name is split into two fields and joined again, a typed name is accepted or refused,
 * and a request becomes a list of full paths plus the next free number. The folders that lie
 * between the base and a new item are listed, and the dialog's choices are written back to the
 * settings. Existing paths come from a callback over a set, so no disk is touched.
 */
#include "fileops/portable/new_item_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace qm {
namespace {

// 新しいフォルダ and 新規ファイル in Shift_JIS.
const std::string kNewFolder = "\x90\x56\x82\xb5\x82\xa2\x83\x74\x83\x48\x83\x8b\x83\x5f";
// The Shift_JIS bytes are spelled out, so the strings do not depend on the encoding of the source.
const std::string kNewFile = "\x90\x56\x8b\x4b\x83\x74\x83\x40\x83\x43\x83\x8b";

TEST(NewItemRules, ProposedNamesFillTheNameAndExtensionFields) {
  struct Case {
    std::string proposed, name, extension;
  };
  const Case cases[] = {
      {kNewFile + ".txt", kNewFile, "txt"},
      {kNewFolder, kNewFolder, ""},
      {"a.tar.gz", "a.tar", "gz"},
      {".profile", "", "profile"},  // a leading dot: all of it is extension
      {"\x95\x5c.txt", "\x95\x5c", "txt"},  // 表 ends in a backslash byte
  };
  for (const Case& c : cases) {
    const NewItemFields f = SplitProposedName(kCp932, c.proposed);
    EXPECT_EQ(f.name, c.name) << c.proposed;
    EXPECT_EQ(f.extension, c.extension) << c.proposed;
    // Joining must give back the proposed name exactly: an empty extension adds no dot, while an
    // empty name still gets one, as in ".profile".
    EXPECT_EQ(JoinNewItemName(f.name, f.extension), c.proposed);
  }
}

TEST(NewItemRules, NumberedPathsOfSingleItemsAndSeries) {
  struct Case {
    const char* what;
    std::string name;
    bool series;
    uint32_t count;
    bool number_first;
    std::set<std::string> taken;
    std::vector<std::string> paths;
    uint32_t next;
  };
  // The request's folder has no backslash at its end, the planned paths do have one after it.
  const std::string d = "C:\\d\\";
  const Case cases[] = {
      {"a free name is kept", kNewFolder, false, 1, false, {}, {d + kNewFolder}, 1},
      {"taken: the number 01", kNewFolder, false, 1, false, {d + kNewFolder},
       {d + kNewFolder + "01"}, 2},
      {"number first", kNewFolder, false, 1, true, {d + kNewFolder}, {d + "01" + kNewFolder}, 2},
      {"series of 3 with an empty name", "", true, 3, false, {}, {d + "01", d + "02", d + "03"}, 4},
      {"a single empty name is numbered", "", false, 1, false, {}, {d + "01"}, 2},
      {"a named series is numbered from the start", "x.txt", true, 2, false, {d + "x01.txt"},
       {d + "x02.txt", d + "x03.txt"}, 4},
      {"a count of 0 makes one", "y", true, 0, false, {}, {d + "y01"}, 2},
      {"the count only counts for a series", "z", false, 5, false, {}, {d + "z"}, 1},
  };
  for (const Case& c : cases) {
    NewItemRequest r;
    r.folder = "C:\\d";
    r.name = c.name;
    r.series = c.series;
    r.count = c.count;
    r.number_first = c.number_first;
    // The folder path itself counts as taken. An empty name gives just "C:\d\" as its first
    // candidate, which is therefore refused and becomes "C:\d\01". The start and the width stay at
    // the request's defaults, which give 01 first. For the series "x.txt" with x01.txt taken, the
    // plan is x02.txt and x03.txt, and next is 4.
    const NewItemPlan plan = PlanNewItems(
        kCp932, r, [&](const std::string& p) { return c.taken.count(p) != 0 || p == d; });
    EXPECT_EQ(plan.paths, c.paths) << c.what;
    EXPECT_EQ(plan.next, c.next) << c.what;
  }
}

TEST(NewItemRules, TypedNamesThatWouldTurnIntoSomethingElseAreRefused) {
  struct Case {
    std::string name;
    bool allowed;
  };
  // Backslashes may lead into subfolders, but each part has to stand on its own: a device name is
  // refused even with an extension or in the middle, and so is an empty part or one that ends in a
  // dot or a blank.
  const Case cases[] = {
      {"", true},
      {kNewFolder, true},
      {"a\\b\\c.txt", true},
      {"\x95\x5c\\\x83\x5c", true},  // 表\ソ: trail bytes 5C are no separators
      {std::string(255, 'a'), true},  // the length is the system's to refuse
      {"CON", false}, {"nul.txt", false}, {"a\\com1\\b", false}, {"lpt9", false},
      {"a?b", false}, {"a:b", false}, {"a*", false}, {"a\"b", false},
      {"abc.", false}, {"abc ", false}, {"a.\\b", false},
      {"a\\\\b", false}, {"\\a", false}, {"a\\", false}, {"..\\a", false}, {".", false},
      {"x\x83", false},  // a lone lead byte at the end
  };
  for (const Case& c : cases)
    EXPECT_EQ(NewItemNameAllowed(kCp932, c.name), c.allowed) << c.name;
}

TEST(NewItemRules, FoldersOnTheWayOuterFirst) {
  // Neither the base folder nor the last part of the path is in the result. Outer folders come
  // first, so creating them in this order always finds the parent in place.
  EXPECT_EQ(FoldersOnTheWay(kCp932, "C:\\d", "C:\\d\\a\\b\\c.txt"),
            (std::vector<std::string>{"C:\\d\\a", "C:\\d\\a\\b"}));
  // A root already ends in a backslash, and the trail byte 5C in the folder name must not cut it
  // in two.
  EXPECT_EQ(FoldersOnTheWay(kCp932, "C:\\", "C:\\\x95\x5c\\x"),
            (std::vector<std::string>{"C:\\\x95\x5c"}));
  EXPECT_TRUE(FoldersOnTheWay(kCp932, "C:\\d", "C:\\d\\plain").empty());
}

TEST(NewItemRules, DialogChoicesStoredInTheSettings) {
  SettingsValues v;
  v.new_folder = kNewFolder;
  v.new_file = kNewFile + ".txt";
  v.flag3 = 0;
  // Keeping the typed folder name: NewFolder takes it, Flag3 gets both bits.
  NewItemChoices c;
  c.kind = NewItemKind::kFolder;
  c.name = "work";
  c.keep_name = true;
  c.start = 5;
  c.width = 3;
  c.count = 4;
  c.number_first = true;
  // The last two arguments are the default names, which matter once the keep box is off. The
  // result tells which groups of settings differ from before.
  NewItemSettingsChange ch = ApplyNewItemChoices(v, c, kNewFolder, kNewFile + ".txt");
  EXPECT_TRUE(ch.flag3);
  EXPECT_TRUE(ch.new_items);
  EXPECT_EQ(v.flag3, kFlag3NumberFirst | kFlag3KeepNewNames);
  EXPECT_EQ(v.new_folder, "work");
  // Only the name of the kind being created is kept; the file name stays as it was.
  EXPECT_EQ(v.new_file, kNewFile + ".txt");
  EXPECT_EQ(v.make_new_start, 5);
  EXPECT_EQ(v.make_new_length, 3);
  EXPECT_EQ(v.make_new_num, 4);
  // The same once more changes nothing.
  ch = ApplyNewItemChoices(v, c, kNewFolder, kNewFile + ".txt");
  EXPECT_FALSE(ch.flag3);
  EXPECT_FALSE(ch.new_items);
  // A template leaves the names and the keep bit alone.
  c.kind = NewItemKind::kTemplate;
  c.keep_name = false;
  c.name = "tmpl.doc";
  // The keep box is off here too, yet for a template that must not bring back the defaults.
  ch = ApplyNewItemChoices(v, c, kNewFolder, kNewFile + ".txt");
  EXPECT_FALSE(ch.flag3);
  EXPECT_EQ(v.new_folder, "work");
  // Turning the keep box off for a file restores both defaults.
  c.kind = NewItemKind::kFile;
  c.name = "memo.txt";
  c.count = 0;
  ch = ApplyNewItemChoices(v, c, kNewFolder, kNewFile + ".txt");
  EXPECT_TRUE(ch.flag3);
  // The number-first choice is still on, so only the keep bit goes.
  EXPECT_EQ(v.flag3, kFlag3NumberFirst);
  EXPECT_EQ(v.new_folder, kNewFolder);
  // The typed "memo.txt" is not stored, since the keep box is off.
  EXPECT_EQ(v.new_file, kNewFile + ".txt");
  EXPECT_EQ(v.make_new_num, 1);  // at least one
}

}  // namespace
}  // namespace qm
