/*
 * Holds the system's code page functions against the portable code page 932 ones: lead bytes,
 * lowering, case-blind comparison and mask matching. A final test checks that the string table
 * matches the texts in the shared fixture.
 */
#include "folderview/system_code_page.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "folderview/portable/filter_mask.h"
#include "folderview/portable/text_search.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "tests/portable/folderview/display_texts_fixture.h"
#include "tests/portable/folderview/sjis.h"

namespace {

using qmtest::Hex;
using qmtest::Sj;

TEST(SystemCodePage, LeadBytesAreThoseOfCodePage932) {
  ASSERT_EQ(GetACP(), 932u);
  const qm::CodePage& sys = qm::SystemCodePage();
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(sys.is_lead_byte(static_cast<unsigned char>(b)),
              qm::IsCp932LeadByte(static_cast<unsigned char>(b)))
        << b;
}

TEST(SystemCodePage, CharLowerAgreesWithTheNativeLoweringOnNamesAndMasks) {
  // ASCII capitals, kana and kanji whose trail byte is a capital letter or '\\', half-width kana.
  const std::string texts[] = {
      "ReadMe.TXT",  Sj("アイウ.TXT"),        Sj("表示ソフト\\ABC"),
      Sj("ｱｲｳ.Doc"), "C:\\WINDOWS\\System32", std::string("\x83\x41\x83\x5a\x83\x5c", 6),
  };
  // Only whole characters may be lowered: changing the trail byte 41 of 83 41 to 61 would produce
  // a different kana.
  for (const auto& t : texts)
    EXPECT_EQ(qm::Lowered(qm::SystemCodePage(), t), qm::Lowered(qm::kCp932, t)) << Hex(t);

  struct Case {
    std::string a, b;
    bool equal;
  };
  const Case cases[] = {
      {"ReadMe.TXT", "readme.txt", true},
      {Sj("表A.txt"), Sj("表a.TXT"), true},
      {"\x83\x41", "\x83\x61", false},  // ア keeps its trail byte
  };
  // SameText returns 0 for equal texts, like a comparison.
  for (const auto& c : cases)
    EXPECT_EQ(qm::SameText(qm::SystemCodePage(), c.a, c.b) == 0, c.equal) << Hex(c.a);
  EXPECT_TRUE(qm::MatchMask(qm::SystemCodePage(), Sj("表示.TXT"), "??*.txt"));
  // A question mark stands for one byte, not one character: 表 takes two bytes, so a single mark
  // fails. Above, 表示 has four bytes: two for the marks and two for the star.
  EXPECT_FALSE(qm::MatchMask(qm::SystemCodePage(), Sj("表.txt"), "?.txt"));
}

TEST(ResourceTexts, TheStringTableHoldsTheTextsTheFormattersAreTestedWith) {
  // The portable formatter tests use these fixture texts, so a changed resource string has to be
  // changed there too.
  for (const auto& t : qmtest::kFixtureTexts)
    EXPECT_EQ(qm::LoadText(t.id), t.text) << t.id << " " << Hex(qm::LoadText(t.id));
}

}  // namespace
