/*
 * Covers the texts shown for tabs and for the window title. TabText shortens a path to a label,
 * and MakeTabLabel adds lock marks, image and highlight according to the option bits. For the
 * title, ParseTitleFormat reads the user's format once and ExpandTitle fills it from a table of
 * values, while WithFilter and StatusMarks produce pieces of the kind that table holds. The
 * functions take key states and flags as plain arguments, so the tests need neither a window nor a
 * keyboard.
 */
#include <gtest/gtest.h>

#include "tabs/portable/tab_text.h"
#include "tabs/portable/title_format.h"
#include "folderview/portable/code_page.h"
#include "tabs/portable/path_ops_cp.h"

namespace qm {
namespace {

const PathOps kOps = PathOpsFor(kCp932);

TEST(TabText, TextRule) {
  struct Case { const char* path; bool add_drive; const char* want; };
  // For a network path the server name takes the place of the drive. An ampersand is doubled
  // wherever it occurs, so two become four.
  const Case cases[] = {
      {"Z:\\", false, "Z:\\"},
      {"Z:\\", true, "Z:\\"},                        // roots get no drive
      {"C:\\Windows\\System", false, "System"},
      {"C:\\Windows\\System", true, "System (C:)"},
      {"\\\\srv\\share", false, "share"},
      {"\\\\srv\\share", true, "share"},             // a share is a root
      {"\\\\srv\\share\\docs", true, "docs (srv)"},
      {"\\\\srv\\share\\", false, "\\\\srv\\share\\"},  // empty last component
      {"C:\\R&D", false, "R&&D"},
      {"C:\\a&&b", false, "a&&&&b"},
      {"C:\\\x95\x5C", false, "\x95\x5C"},           // 表: its trail byte is no separator
  };
  for (const auto& c : cases) EXPECT_EQ(TabText(c.path, c.add_drive, kOps), c.want) << c.path;
}

TEST(TabText, LockMarksImagesAndHighlight) {
  // The first two are bits of flag2 and the third is a bit of flag5. Without the icons bit the
  // image stays -1.
  constexpr uint32_t icons = 1u << 27, zip = 1u << 12, marks = 1u << 15;
  struct Case {
    uint32_t tab_flags, flag2, flag5; int archive;
    const char* text; int image; bool highlight;
  };
  // With marks on, a tab lock shows as brackets and a folder lock as a star; icons replace the
  // brackets with an image but keep the star. With marks off, a tab lock highlights the tab, and a
  // folder lock shows as image 1 if icons are on and as a star if not. The zip bit changes image 1
  // to 8.
  const Case cases[] = {
      {0, 0, 0, 0, "dir", -1, false},
      {kTabLocked, 0, 0, 0, "dir", -1, true},
      {kTabLocked, 0, marks, 0, "[dir]", -1, false},
      {kTabLocked | kTabFolderLocked, 0, marks, 0, "[dir]*", -1, false},
      {kTabFolderLocked, 0, 0, 0, "dir*", -1, false},
      {0, icons, 0, 3, "dir", 3, false},
      {kTabLocked, icons, marks, 0, "dir", 1, false},
      {kTabLocked, icons | zip, marks, 0, "dir", 8, false},
      {kTabLocked | kTabFolderLocked, icons, marks, 0, "dir*", 1, false},
      {kTabFolderLocked, icons, marks, 0, "dir*", 0, false},
      {kTabFolderLocked, icons, 0, 0, "dir", 1, false},
      {kTabLocked, icons, 0, 0, "dir", 0, true},
      {kTabFolderLocked, icons | zip, 0, 0, "dir", 8, false},
      // Both locks without marks: highlighted, the folder image, no "*".
      {kTabLocked | kTabFolderLocked, icons, 0, 0, "dir", 0, true},
  };
  for (const auto& c : cases) {
    Tab tab;
    tab.path = "C:\\dir";
    tab.flags = c.tab_flags;
    tab.archive_kind = c.archive;
    const TabLabel label = MakeTabLabel(tab, {false, c.flag2, c.flag5}, kOps);
    EXPECT_EQ(label.text, c.text) << c.tab_flags << " " << c.flag2 << " " << c.flag5;
    EXPECT_EQ(label.image, c.image) << c.tab_flags << " " << c.flag2 << " " << c.flag5;
    EXPECT_EQ(label.highlight, c.highlight) << c.tab_flags << " " << c.flag5;
  }
}

TEST(TabText, VanishedFolderKeepsItsOldText) {
  // No path is given here, so the label must be dead and repeat the text the tab already had.
  Tab tab;
  tab.text = "old";
  const TabLabel label = MakeTabLabel(tab, {}, kOps);
  EXPECT_TRUE(label.dead);
  EXPECT_EQ(label.text, "old");
}

TitleValues Values() {
  // The seven texts all differ, so a token that picks up the wrong slot shows in the result.
  TitleValues v;
  v[int(TitleToken::kProduct)] = "Quillmark";
  v[int(TitleToken::kDrive)] = "C:";
  v[int(TitleToken::kFullPath)] = "C:\\dir";
  v[int(TitleToken::kFullPathFilter)] = "C:\\dir\\*.txt";
  v[int(TitleToken::kFolder)] = "dir";
  v[int(TitleToken::kFolderFilter)] = "dir\\*.txt";
  v[int(TitleToken::kStatus)] = "[V]";
  return v;
}

TEST(TitleFormat, ExpandsEveryTokenIgnoringCase) {
  struct Case { const char* format; const char* want; };
  // A format takes five distinct tokens, so in the long row $cf and $st, the sixth and seventh,
  // stay as text. Repeats do not count: six times $ff and one $tt are only two.
  const Case cases[] = {
      {"$ff $st [$tt]", "C:\\dir\\*.txt [V] [Quillmark]"},
      {"$TT - $Fp", "Quillmark - C:\\dir"},
      {"$dv|$cp|$cf", "C:|dir|dir\\*.txt"},
      {"$cp $cp", "dir dir"},                   // every occurrence gets its own token's value
      {"100% $fp %s %d", "100% C:\\dir %s %d"},   // '%' stays text
      {"no tokens", "no tokens"},
      {"", ""},
      {"$x $ $t", "$x $ $t"},
      {"$tt$dv$fp$ff$cp$cf$st", "QuillmarkC:C:\\dirC:\\dir\\*.txtdir$cf$st"},  // five distinct
      {"$ff$ff$ff$ff$ff$ff$tt", "C:\\dir\\*.txtC:\\dir\\*.txtC:\\dir\\*.txtC:\\dir\\*.txt"
                                "C:\\dir\\*.txtC:\\dir\\*.txtQuillmark"},
      {"\x83\x24tt $tt", "\x83\x24tt Quillmark"},  // a trail byte 0x24 is no '$'
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpandTitle(ParseTitleFormat(c.format, kCp932), Values()), c.want)
        << c.format;
}

TEST(TitleFormat, KeepsAt127CharactersWithoutSplittingACharacter) {
  // The limit is 127 bytes. The two-byte character would fill bytes 127 and 128, so it is dropped
  // whole, together with the token behind it, and 126 letters remain.
  std::string format(126, 'a');
  format += "\x83\x41$tt";  // the double-byte character would end at 128
  const std::string got = ExpandTitle(ParseTitleFormat(format, kCp932), Values());
  EXPECT_EQ(got, std::string(126, 'a'));
  std::string lone(200, 'b');
  lone.back() = '\x83';  // a lone lead byte at the end
  EXPECT_EQ(ExpandTitle(ParseTitleFormat(lone, kCp932), Values()).size(), 127u);
}

TEST(TitleFormat, PathWithFilter) {
  // A root already ends in a separator and gets no second one. An empty filter adds nothing, not
  // even the separator.
  EXPECT_EQ(WithFilter("C:\\", "*.txt"), "C:\\*.txt");
  EXPECT_EQ(WithFilter("C:\\dir", "*.txt"), "C:\\dir\\*.txt");
  EXPECT_EQ(WithFilter("\\\\srv\\s", "*"), "\\\\srv\\s\\*");
  EXPECT_EQ(WithFilter("C:\\dir", ""), "C:\\dir");
}

TEST(TitleFormat, StatusMarks) {
  constexpr uint32_t b1 = 1u << 1, b2 = 1u << 2, b3 = 1u << 3, b4 = 1u << 4, b5 = 1u << 5,
                     b6 = 1u << 6;
  struct Case { bool viewer; uint32_t flag4; bool caps, num; const char* want; };
  // Bit 3 enables the A mark, bits 4 and 5 choose Caps Lock or Num Lock, and bit 6 asks for that
  // key to be on instead of off. Bits 1 and 2 rule the S mark as a pair, so both together mean Num
  // Lock off rather than either key. The marks share one bracket in the order V, A, S, and with
  // none the text is empty.
  const Case cases[] = {
      {false, 0, false, false, ""},
      {true, 0, true, true, "[V]"},
      {false, b3 | b4 | b6, true, false, "[A]"},   // activate when Caps Lock is on
      {false, b3 | b4 | b6, false, false, ""},
      {false, b3 | b4, false, false, "[A]"},       // when Caps Lock is off
      {false, b3 | b5 | b6, false, true, "[A]"},
      {false, b3, true, true, ""},                 // never activate: no key rule
      {false, b1, true, false, "[S]"},
      {false, b1, false, true, ""},
      {false, b2, false, true, "[S]"},
      {false, b1 | b2, true, false, "[S]"},        // both bits: with Num Lock off
      {false, b1 | b2, false, true, ""},
      {true, b1 | b3 | b4 | b6, true, false, "[VAS]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StatusMarks(c.viewer, c.flag4, c.caps, c.num), c.want) << c.flag4;
}

}  // namespace
}  // namespace qm
