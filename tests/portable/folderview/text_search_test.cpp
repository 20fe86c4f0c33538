#include "folderview/portable/text_search.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/portable/folderview/sjis.h"

namespace {

using qm::kCp932;
using qm::kSingleByte;
using qmtest::Hex;
using qmtest::Sj;

// 表 is 0x95 0x5C and 十 is 0x8F 0x5C: their second byte equals '\\'. ソ is 0x83 0x5C.
const std::string kHyo = "\x95\x5c";

TEST(FindChar, StepsOverDoubleByteCharactersInBothCodePages) {
  struct Case {
    std::string text;
    char c;
    bool first;
    size_t cp932, single;
  };
  const Case cases[] = {
      {"C:\\" + kHyo + "\\x", '\\', false, 5, 5},
      {"C:\\" + kHyo, '\\', false, 2, 4},  // the trail byte is no separator in 932
      {kHyo + "a", '\\', true, 3, 1},      // not found gives the length
      {"a.b.c", '.', true, 1, 1},
      {"a.b.c", '.', false, 3, 3},
      {".profile", '.', false, 8, 8},  // a match at 0 is no last occurrence
      {".profile", '.', true, 0, 0},
      {"", '.', true, 0, 0},
      {"abc\x95", '\\', true, 4, 4},  // a lone lead byte at the end is one character
      {"abc\x95", '\\', false, 4, 4},
      {"\x81\x7c|", '|', true, 2, 1},  // 0x7C as a trail byte is no bar
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::FindChar(kCp932, c.text, c.c, c.first), c.cp932) << Hex(c.text);
    EXPECT_EQ(qm::FindChar(kSingleByte, c.text, c.c, c.first), c.single) << Hex(c.text);
  }
}

TEST(CountAndReplace, TouchOnlySingleByteCharacters) {
  const std::string text = "a\\" + kHyo + "\\b";  // a \ 表 \ b
  EXPECT_EQ(qm::CountChar(kCp932, text, '\\'), 2u);
  EXPECT_EQ(qm::CountChar(kSingleByte, text, '\\'), 3u);

  struct Case {
    char d;
    std::string cp932;
  };
  const Case cases[] = {{'/', "a/" + kHyo + "/b"}, {0, "a" + kHyo + "b"}};
  for (const auto& c : cases) {
    std::string t = text;
    qm::ReplaceChar(kCp932, t, '\\', c.d);
    EXPECT_EQ(t, c.cp932) << int(c.d);
  }
  std::string t = text;
  qm::ReplaceCharByText(kCp932, t, '\\', "<>");
  EXPECT_EQ(t, "a<>" + kHyo + "<>b");

  std::string names = "a\\b/c<d>e:f?g*h\"i|j" + kHyo;
  qm::BlankOutNameChars(kCp932, names);
  EXPECT_EQ(names, "a b c d e f g h i j" + kHyo);
}

TEST(ReplaceText, IgnoresCaseAndReportsTheFirstIndex) {
  struct Case {
    std::string text, s, r;
    bool find_only;
    int index;
    std::string after;
  };
  const Case cases[] = {
      {"%Path%\\x\\%PATH%", "%path%", "C:", false, 0, "C:\\x\\C:"},
      {"abcABC", "bc", "", false, 1, "aA"},
      {"abcABC", "BC", "zz", true, 1, "abcABC"},
      {"abc", "x", "y", false, -1, "abc"},
      {"abc", "", "y", false, -1, "abc"},
      // The trail byte of ソ (0x83 0x5C) plus 'x' is not the text "\x".
      {"\x83\x5cx", "\\x", "!", false, -1, "\x83\x5cx"},
      // Removing a lone lead byte must not split 表 and leave its trail byte as a backslash.
      {"a\x95\x5c", "\x95", "", false, -1, "a\x95\x5c"},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(qm::ReplaceText(kCp932, t, c.s, c.r, c.find_only), c.index) << c.text;
    EXPECT_EQ(t, c.after) << c.text;
  }
}

TEST(SameText, LowersAsciiOnlyAndKeepsDoubleByteTrailBytes) {
  // 0x83 0x41 is ア: its trail byte is 'A' and must not be lowered into 0x83 0x61, another kana.
  struct Case {
    std::string a, b;
    bool equal932, equal_single;
  };
  const Case cases[] = {
      {"ReadMe.TXT", "readme.txt", true, true},
      {"\x83\x41", "\x83\x61", false, true},
      {Sj("表A"), Sj("表a"), true, true},
      {"abc", "abd", false, false},
      {"", "", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::SameText(kCp932, c.a, c.b) == 0, c.equal932) << Hex(c.a);
    EXPECT_EQ(qm::SameText(kSingleByte, c.a, c.b) == 0, c.equal_single) << Hex(c.a);
  }
  EXPECT_LT(qm::SameExact("a", "b"), 0);
  EXPECT_GT(qm::SameExact("\x95", "a"), 0);  // bytes compare unsigned
  EXPECT_NE(qm::SameExact("A", "a"), 0);
  EXPECT_LT(qm::SameText(kCp932, "ab", "ABC"), 0);
}

TEST(StartsWithAndInList, CompareIgnoringCase) {
  std::string_view rest;
  EXPECT_TRUE(qm::StartsWith(kCp932, "C:\\Windows\\x", "c:\\windows", &rest));
  EXPECT_EQ(rest, "\\x");
  EXPECT_FALSE(qm::StartsWith(kCp932, "C:", "C:\\", &rest));
  EXPECT_FALSE(qm::StartsWith(kCp932, "abc", "", &rest));
  EXPECT_FALSE(qm::StartsWith(kCp932, "abc", "abd", &rest));

  struct Case {
    const char* list;
    const char* item;
    bool found;
  };
  const Case cases[] = {
      {"exe|com|bat", "COM", true},
      {"exe|com|bat", "bat", true},
      {"exe|com|bat", "co", false},
      {"exe||com", "com", false},  // an empty piece ends the list
      {"", "", false},
      {"exe|", "exe", true},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::InList(kCp932, c.list, c.item, '|'), c.found) << c.list;
}

TEST(TextHelpers, LongTextsAndLoneLeadBytesStayInside) {
  // 600 characters of 表 followed by a lone lead byte: every helper ends inside the text (the
  // sanitizer build would report a read past its end).
  std::string text;
  for (int i = 0; i < 600; ++i) text += kHyo;
  text += '\x95';
  EXPECT_EQ(qm::FindChar(kCp932, text, '\\', true), text.size());
  EXPECT_EQ(qm::FindChar(kCp932, text, '\\', false), text.size());
  EXPECT_EQ(qm::CountChar(kCp932, text, '\\'), 0u);
  EXPECT_EQ(qm::CountChar(kSingleByte, text, '\\'), 600u);
  std::string copy = text;
  qm::ReplaceChar(kCp932, copy, '\\', '/');
  EXPECT_EQ(copy, text);
  // Only the lone lead byte at the end is the text "\x95"; the lead bytes of 表 are not.
  EXPECT_EQ(qm::ReplaceText(kCp932, copy, "\x95", "", true), 1200);
  EXPECT_EQ(qm::SameText(kCp932, text, text), 0);
  EXPECT_FALSE(qm::InList(kCp932, text, "x", '|'));
}

}  // namespace
