#include "fileops/portable/rename_rules.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Shift_JIS: 表 is 0x95 0x5C and ソ is 0x83 0x5C, both with a backslash as trail byte.
constexpr const char* kHyo = "\x95\x5C";
constexpr const char* kSo = "\x83\x5C";

TEST(RenameRules, TrailingDotsAndBlanksOfTheNewName) {
  struct Case {
    std::string typed, tidied;
  };
  const Case cases[] = {
      {"b.", "b"},
      {"c.tar.", "c.tar"},
      {"b..", "b"},
      {"name ", "name"},
      {"a.txt  ", "a.txt"},
      {"a.txt", "a.txt"},
      // Blanks go after the dots: the dot before them is part of an extension " ".
      {"b. ", "b."},
      {"...", ""},
      {std::string(kSo) + ".", kSo},
      {std::string("a") + kHyo + ". ", std::string("a") + kHyo + "."},
      {std::string(kHyo) + kSo, std::string(kHyo) + kSo},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TidyNewName(kCp932, c.typed), c.tidied) << c.typed;
  }
  // The UTF-16 form follows the same rules; units outside ASCII are never dots or blanks.
  EXPECT_EQ(TidyNewName(u"c.tar."), u"c.tar");
  EXPECT_EQ(TidyNewName(u"\u8868 "), u"\u8868");
  EXPECT_EQ(TidyNewName(u"\u8868\u3000"), u"\u8868\u3000");  // an ideographic blank stays
}

TEST(RenameRules, NamesThatCannotBeUsed) {
  struct Case {
    std::string name;
    NameProblem problem;
  };
  const Case cases[] = {
      {"a?b.txt", NameProblem::kForbidden},
      {"a.t?t", NameProblem::kForbidden},  // the extension is checked too
      {"a*", NameProblem::kForbidden},
      {"a\"b", NameProblem::kForbidden},
      {"a<b", NameProblem::kForbidden},
      {"a>b", NameProblem::kForbidden},
      {"a|b", NameProblem::kForbidden},
      {"a:b", NameProblem::kForbidden},
      {"a/b", NameProblem::kForbidden},
      {"a\\b", NameProblem::kForbidden},
      {"CON", NameProblem::kForbidden},
      {"con.txt", NameProblem::kForbidden},
      {"Nul", NameProblem::kForbidden},
      {"nul .txt", NameProblem::kForbidden},
      {"COM1", NameProblem::kForbidden},
      {"com9.log", NameProblem::kForbidden},
      {"LPT3", NameProblem::kForbidden},
      {"prn", NameProblem::kForbidden},
      {"AUX.c", NameProblem::kForbidden},
      {"clock$", NameProblem::kForbidden},
      {"", NameProblem::kEmpty},
      {"con1", NameProblem::kNone},
      {"comx", NameProblem::kNone},
      {"com0", NameProblem::kNone},
      {"console.txt", NameProblem::kNone},
      {"a.con", NameProblem::kNone},
      // A backslash as the trail byte of 表 or ソ is part of the character, not a separator.
      {std::string(kHyo) + ".txt", NameProblem::kNone},
      {std::string("x") + kSo + kHyo, NameProblem::kNone},
      // A name whose last byte starts a character that never comes.
      {"abc\x95", NameProblem::kLoneLeadByte},
      {std::string(kHyo) + "\x83", NameProblem::kLoneLeadByte},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckNewName(kCp932, c.name), c.problem) << c.name;
  }
  // In a single-byte page 0x95 is a character of its own.
  EXPECT_EQ(CheckNewName(kSingleByte, "abc\x95"), NameProblem::kNone);
}

TEST(RenameRules, UnicodeNamesAreJudgedLikeTheirAnsiForms) {
  EXPECT_EQ(CheckNewName(u"a?b"), NameProblem::kForbidden);
  EXPECT_EQ(CheckNewName(u"CoM3.txt"), NameProblem::kForbidden);
  EXPECT_EQ(CheckNewName(u"\u8868\u30BD.txt"), NameProblem::kNone);
  // Full-width letters are no device name, and no unit outside ASCII is a forbidden character
  // (U+FF1F is the full-width question mark).
  EXPECT_EQ(CheckNewName(u"\uFF23\uFF2F\uFF2E"), NameProblem::kNone);
  EXPECT_EQ(CheckNewName(u"a\uFF1F"), NameProblem::kNone);
  // A unit whose low byte is '?' (U+013F) is no '?'.
  EXPECT_EQ(CheckNewName(u"\u013F"), NameProblem::kNone);
  EXPECT_EQ(CheckNewName(u""), NameProblem::kEmpty);
}

TEST(RenameRules, DialogFieldsAndTheirButtons) {
  struct Case {
    std::string item;
    bool folder, ignore_folder_ext;
    std::string name, extension;
  };
  const Case cases[] = {
      {"report.txt", false, false, "report", "txt"},
      {"x.tar.gz", false, false, "x.tar", "gz"},
      {".profile", false, false, ".profile", ""},
      {"noext", false, false, "noext", ""},
      {"dir.d", true, false, "dir", "d"},
      {"dir.d", true, true, "dir.d", ""},
      {"inner.d/", true, false, "inner", "d"},  // a folder entry inside an archive
      {std::string(kHyo) + "." + kSo, false, false, kHyo, kSo},
  };
  for (const Case& c : cases) {
    const DialogFields f = SplitForDialog(kCp932, c.item, c.folder, c.ignore_folder_ext);
    EXPECT_EQ(f.name, c.name) << c.item;
    EXPECT_EQ(f.extension, c.extension) << c.item;
    EXPECT_EQ(JoinDialogFields(f), c.item.back() == '/' ? c.item.substr(0, c.item.size() - 1)
                                                        : c.item);
  }
  EXPECT_TRUE(CanMoveLeft("gz"));
  EXPECT_FALSE(CanMoveLeft(""));
  EXPECT_TRUE(CanMoveRight(kCp932, "x.tar"));
  EXPECT_FALSE(CanMoveRight(kCp932, "x"));
  EXPECT_FALSE(CanMoveRight(kCp932, ".profile"));  // a leading dot starts no extension
}

TEST(RenameRules, MovingDotPartsBetweenTheFields) {
  DialogFields f{"a", "tar.gz"};
  MoveLeft(kCp932, f);  // the extension's part before its last dot
  EXPECT_EQ(f.name, "a.tar");
  EXPECT_EQ(f.extension, "gz");
  MoveLeft(kCp932, f);  // no dot left: the whole extension
  EXPECT_EQ(f.name, "a.tar.gz");
  EXPECT_EQ(f.extension, "");
  MoveRight(kCp932, f);
  EXPECT_EQ(f.name, "a.tar");
  EXPECT_EQ(f.extension, "gz");
  MoveRight(kCp932, f);
  EXPECT_EQ(f.name, "a");
  EXPECT_EQ(f.extension, "tar.gz");
  MoveRight(kCp932, f);  // nothing to move
  EXPECT_EQ(f.name, "a");
  EXPECT_EQ(f.extension, "tar.gz");
  // Double-byte characters stay whole on either side of the moved dot.
  DialogFields j{std::string(kHyo) + "." + kSo, "txt"};
  MoveRight(kCp932, j);
  EXPECT_EQ(j.name, kHyo);
  EXPECT_EQ(j.extension, std::string(kSo) + ".txt");
}

TEST(RenameRules, LabelGetsItsHiddenExtensionBack) {
  // The list shows "memo" for memo.lnk while shortcut extensions are hidden.
  EXPECT_EQ(NameFromLabel(kCp932, "notes", "memo.lnk", "memo"), "notes.lnk");
  EXPECT_EQ(NameFromLabel(kCp932, "notes.txt", "memo.txt", "memo.txt"), "notes.txt");
  EXPECT_EQ(NameFromLabel(kCp932, "", "memo.lnk", "memo"), "");
  EXPECT_EQ(NameFromLabel(u"\u8868", u"memo.url", u"memo"), u"\u8868.url");
}

TEST(RenameRules, TabsInsideARenamedFolderFollowIt) {
  struct Case {
    std::string tab, old_folder, new_folder;
    std::optional<std::string> result;
  };
  const Case cases[] = {
      {"C:\\a", "C:\\a", "C:\\b", "C:\\b"},
      {"C:\\a\\sub\\x", "C:\\a", "C:\\b", "C:\\b\\sub\\x"},
      {"c:\\A\\Sub", "C:\\a", "C:\\Neu", "C:\\Neu\\Sub"},  // found ignoring case
      {"C:\\ab", "C:\\a", "C:\\b", std::nullopt},           // a sibling with a longer name
      {"C:\\other", "C:\\a", "C:\\b", std::nullopt},
      // 表 ends in 0x5C: "C:\表" does not hold "C:\表x" although the bytes look like "C:\?\x".
      {std::string("C:\\") + kHyo + "x", std::string("C:\\") + kHyo, "C:\\n", std::nullopt},
      {std::string("C:\\") + kHyo + "\\x", std::string("C:\\") + kHyo, "C:\\n", "C:\\n\\x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RepointedPath(kCp932, c.tab, c.old_folder, c.new_folder), c.result) << c.tab;
  }
}

TEST(RenameRules, DialogFieldsGrowInSteps) {
  EXPECT_EQ(GrownFieldWidth(100, 50, 8), 100);   // never narrower than at the start
  EXPECT_EQ(GrownFieldWidth(100, 92, 8), 100);   // fits exactly
  EXPECT_EQ(GrownFieldWidth(100, 93, 8), 108);
  EXPECT_EQ(GrownFieldWidth(100, 200, 8), 212);  // the first step of 8 that leaves 200 inside
}

}  // namespace
}  // namespace qm
