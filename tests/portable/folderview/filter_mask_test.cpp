#include "folderview/portable/filter_mask.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "tests/portable/folderview/mask_rules.h"
#include "tests/portable/folderview/sjis.h"

namespace {

using qm::kCp932;
using qmtest::Hex;
using qmtest::Sj;

TEST(MatchMask, WildcardRulesByteByByte) {
  struct Case {
    std::string text, mask;
    bool match;
  };
  const Case cases[] = {
      {"anything", "*", true},
      {"", "*", true},
      {"", "", true},
      {"", "a", false},
      {"", "*a", false},
      {"ab", "ab*c", true},  // the text ends where the mask goes on with '*'
      {"ab", "ab?", false},
      {"abxc", "ab*c", true},
      {"abxd", "ab*c", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"abc", "abc", true},
      {"abcd", "abc", false},
      {"abc", "abcd", false},
      {"readme", "*me", true},
      {"me", "*me", true},
      {"e", "*me", false},  // the text runs out first
      {"xaybz", "*a*b?", true},
      {"xaybz", "*a*c?", false},
      {"xaybz", "*y*", true},
      {"xaybz", "*q*", false},
      {"xaybz", "*a?b*", true},
      {"aXbYc", "a*b*c", true},
      {"aXbYd", "a*b*c", false},
      {"abc", "**", true},
      {"ABC", "a*C", true},  // both sides are lowered
      {"a.b", "*.*", true},
      {Sj("表"), "?", false},  // a double-byte character is two bytes
      {Sj("表"), "??", true},
      {Sj("表A"), Sj("表a"), true},
      {Sj("ア"), "\x83\x61", false},  // the trail byte 'A' of ア is not lowered
  };
  for (const auto& c : cases)
    EXPECT_EQ(qm::MatchMask(kCp932, c.text, c.mask), c.match)
        << '"' << Hex(c.text) << "\" against \"" << Hex(c.mask) << '"';
}

struct Listing {
  bool parsed;
  std::vector<std::string> accepted;
};

Listing Apply(const std::string& text, const std::vector<std::string>& names) {
  qm::Filter filter;
  qm::FilterGate gate;
  Listing out;
  out.parsed = qm::ParseFilter(kCp932, text, filter, gate);
  for (const auto& n : names)
    if (qm::FilterAccepts(kCp932, n, filter, gate)) out.accepted.push_back(n);
  return out;
}

TEST(Filter, ParsesPiecesAndDecidesWhatIsListed) {
  const std::vector<std::string> names = {"a.txt",     "b.doc",      "c.tmp", "readme", "a.b.txt",
                                          "a.txt.bak", ".cvsignore", "!xa",   "!ya",    "x.bak",
                                          "~tmp.txt",  Sj("表.txt"), Sj("表")};
  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    bool parsed;
    V accepted;
  };
  const Case cases[] = {
      {"*.txt|*.doc", true, {"a.txt", "b.doc", "a.b.txt", "~tmp.txt", Sj("表.txt")}},
      {"*.txt||*.doc", true, {"a.txt", "a.b.txt", "~tmp.txt", Sj("表.txt")}},
      {"!*.tmp",
       true,
       {"a.txt", "b.doc", "readme", "a.b.txt", "a.txt.bak", ".cvsignore", "!xa", "!ya", "x.bak",
        "~tmp.txt", Sj("表.txt"), Sj("表")}},
      {"!!x*", true, {"!xa"}},
      {"*", true, {"readme", ".cvsignore", "!xa", "!ya", Sj("表")}},
      {"*.", true, {"readme", ".cvsignore", "!xa", "!ya", Sj("表")}},
      {"*.cvsignore", true, {}},
      // "~*" has no extension, so it excludes only names without one.
      {"*.txt|!~*", true, {"a.txt", "a.b.txt", "~tmp.txt", Sj("表.txt")}},
      {"*.txt|!~*.*", true, {"a.txt", "a.b.txt", Sj("表.txt")}},
      {"?.txt", true, {"a.txt"}},
      {"??.txt", true, {Sj("表.txt")}},
      // A lone "!" fails; the masks before it stay, the ones after it are never read.
      {"*.doc|!|*.txt", false, {"b.doc"}},
      {"!", false, {}},
      {"", true, names},  // no mask at all lists everything
      {"||*.txt", true, names},
  };
  for (const auto& c : cases) {
    const Listing got = Apply(c.text, names);
    EXPECT_EQ(got.parsed, c.parsed) << c.text;
    EXPECT_EQ(got.accepted, c.accepted) << c.text;
  }
}

TEST(Filter, EveryNameIsMatchedWholeByStarDotStar) {
  const Listing got = Apply("*.*", {".cvsignore", "a", "a.b.c", ""});
  EXPECT_EQ(got.accepted.size(), 4u);
}

TEST(Filter, ABarThatIsATrailByteDoesNotSplit) {
  // 0x81 0x7C is the minus sign, its trail byte is '|'.
  const std::string minus = "\x81\x7c";
  const Listing got = Apply(minus + "*|*.doc", {minus + "x", "b.doc", "c"});
  EXPECT_EQ(got.accepted, (std::vector<std::string>{minus + "x", "b.doc"}));
}

TEST(Filter, TextWithoutMasksBecomesStarDotStar) {
  struct Case {
    const char* text;
    const char* after;
  };
  const Case cases[] = {{"", "*.*"}, {"||x", "*.*"}, {"!*.tmp", "!*.tmp"}, {"*.txt", "*.txt"}};
  for (const auto& c : cases) {
    qm::Filter filter;
    filter.text = c.text;
    qm::FilterGate gate;
    qm::ParseFilter(kCp932, c.text, filter, gate);
    EXPECT_EQ(filter.text, c.after) << c.text;
  }
}

TEST(Filter, EverythingIsListedWhileAFilterIsBeingParsed) {
  qm::Filter filter;
  qm::FilterGate gate;
  ASSERT_TRUE(qm::ParseFilter(kCp932, "*.txt", filter, gate));
  EXPECT_FALSE(qm::FilterAccepts(kCp932, "a.doc", filter, gate));
  gate.parsing = 1;  // another thread is parsing at this moment
  EXPECT_TRUE(qm::FilterAccepts(kCp932, "a.doc", filter, gate));
  gate.parsing = 0;
  // The gate is lowered again after a failed parse too.
  EXPECT_FALSE(qm::ParseFilter(kCp932, "!", filter, gate));
  EXPECT_EQ(gate.parsing.load(), 0);
}

TEST(Filter, ANewTextIsTakenOnlyWhenItDiffersIgnoringCase) {
  qm::Filter filter;
  qm::FilterGate gate;
  ASSERT_TRUE(qm::TakeFilterText(kCp932, "*.txt", filter.text, filter, gate));
  EXPECT_EQ(filter.text, "*.txt");
  EXPECT_FALSE(qm::FilterAccepts(kCp932, "a.doc", filter, gate));
  EXPECT_FALSE(qm::TakeFilterText(kCp932, "*.TXT", filter.text, filter, gate));
  EXPECT_EQ(filter.text, "*.txt");
  // The status bar box compares with the application-wide text, not the tab's own.
  EXPECT_TRUE(qm::TakeFilterText(kCp932, "*.txt", "*.*", filter, gate));
  EXPECT_EQ(qm::DialogFilterText(""), "*.*");
  EXPECT_EQ(qm::DialogFilterText("*.c"), "*.c");
}

TEST(Filter, EmptyAndOverlongMasks) {
  // A 600-character mask: "*" + 598 bytes + "*" and a 600-byte exact mask ending in a lone
  // lead byte. Defined answers, and no read past either end under the sanitizers.
  const std::string middle(598, 'a');
  std::string name = "x" + middle + "y";
  EXPECT_TRUE(qm::MatchMask(kCp932, name, "*" + middle + "*"));
  EXPECT_FALSE(qm::MatchMask(kCp932, middle, "*" + middle + "b*"));
  const std::string exact = std::string(599, 'a') + "\x95";
  EXPECT_TRUE(qm::MatchMask(kCp932, exact, exact));
  EXPECT_FALSE(qm::MatchMask(kCp932, exact.substr(0, 599), exact));
  EXPECT_FALSE(qm::MatchMask(kCp932, "abc", ""));
  std::string stars(600, '*');
  EXPECT_TRUE(qm::MatchMask(kCp932, name, stars));
  std::string alternating;
  for (int i = 0; i < 300; ++i) alternating += "*a";
  EXPECT_FALSE(qm::MatchMask(kCp932, middle, alternating + "b"));

  const Listing got =
      Apply(std::string(600, '?') + "|!" + std::string(600, 'z'), {"a", std::string(600, 'q')});
  EXPECT_TRUE(got.parsed);
  EXPECT_EQ(got.accepted, std::vector<std::string>{std::string(600, 'q')});
}

TEST(MatchMask, EveryShortMaskAndTextAsTheRulesSay) {
  // Every mask of up to 5 bytes over "ab?*" against every text of up to 5 bytes over "ab".
  auto all = [](const std::string& alphabet, size_t longest) {
    std::vector<std::string> out{""};
    for (size_t from = 0; out.back().size() < longest;) {
      const size_t to = out.size();
      for (size_t k = from; k < to; ++k)
        for (char c : alphabet) out.push_back(out[k] + c);
      from = to;
    }
    return out;
  };
  const auto masks = all("ab?*", 5);
  const auto texts = all("ab", 5);
  for (const auto& mask : masks)
    for (const auto& text : texts)
      ASSERT_EQ(qm::MatchLowered(text, mask), qmtest::RuleMatch(text, mask))
          << '"' << text << "\" against \"" << mask << '"';
}

TEST(MatchMask, MasksOfManyThousandStarsNeedNoStack) {
  // Pasted into the status bar's filter box, which has no length limit: each '*' used to cost
  // a call frame, and a few ten thousand of them ran off the end of the stack.
  const std::string stars(200000, '*');
  std::string starred_a;  // "*a*a...*a": an inner '*' at every other byte
  for (int i = 0; i < 100000; ++i) starred_a += "*a";
  const struct { std::string text, mask; bool match; } cases[] = {
      {"readme.txt", stars, true},
      {"readme.txt", stars + "txt", true},
      {"readme.txt", stars + "doc", false},
      {"readme.txt", "r" + stars + "e" + stars + ".t?t", true},
      {"readme.txt", "r" + stars + "e" + stars + ".", false},
      {std::string(100000, 'a'), starred_a, true},
      {std::string(99999, 'a'), starred_a, false},
      {std::string(100000, 'a'), starred_a + "*", true},
      {std::string(100000, 'a'), starred_a + "b", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qm::MatchMask(kCp932, c.text, c.mask), c.match)
        << c.text.size() << "-byte text, " << c.mask.size() << "-byte mask";

  qm::Filter filter;
  qm::FilterGate gate;
  ASSERT_TRUE(qm::ParseFilter(kCp932, stars + "|!" + stars + ".bak", filter, gate));
  EXPECT_TRUE(qm::FilterAccepts(kCp932, "readme", filter, gate));
  EXPECT_FALSE(qm::FilterAccepts(kCp932, "old.bak", filter, gate));
}

TEST(MatchMask, LongPiecesBetweenStarsAreFoundWithoutRetrying) {
  // Each start used to compare the whole piece again, so a 30,000-byte piece that almost
  // matches everywhere in a 40,000-byte name took more than a billion steps.
  const std::string a30k(30000, 'a'), a40k(40000, 'a');
  std::string half_q = std::string(15000, 'a') + "?" + std::string(14999, 'a');
  std::string ab(10000, 'a');
  for (size_t i = 1; i < ab.size(); i += 2) ab[i] = 'b';
  const struct { std::string text, mask; bool match; } cases[] = {
      {a40k, "*" + a30k + "b*", false},
      {a40k + "b" + "aaaa", "*" + a30k + "b*", true},
      {a40k + "b", "*" + half_q + "b*", true},
      {a40k, "*" + half_q + "b*", false},
      {ab + std::string(19999, 'c'), "*" + ab + "*" + std::string(20000, 'c') + "*", false},
      {ab + std::string(20000, 'c'), "*" + ab + "*" + std::string(20000, 'c') + "*", true},
      {a40k + "b", "*" + a30k + "*b", true},
  };
  auto run = [&] {
    for (const auto& c : cases)
      EXPECT_EQ(qm::MatchLowered(c.text, c.mask), c.match)
          << c.text.size() << "-byte text, " << c.mask.size() << "-byte mask";
  };
  auto done = std::async(std::launch::async, run);
  EXPECT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready)
      << "did not finish within 20 s";
}

TEST(MatchMask, PiecesOfEveryLengthAsTheRulesSay) {
  // Pieces shorter and longer than 64 bytes, across word boundaries, with '?' in them, against
  // texts of two letters where near matches abound.
  std::mt19937 random(11);
  auto letters = [&](size_t n, bool with_any) {
    std::string t;
    for (size_t i = 0; i < n; ++i) {
      const unsigned r = random() % 16;
      t += (with_any && r == 0) ? '?' : (r < 9 ? 'a' : 'b');
    }
    return t;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string text = letters(random() % 400, false);
    std::string mask = "*";
    const int pieces = 1 + random() % 3;
    for (int p = 0; p < pieces; ++p) {
      const size_t length = random() % 4 == 0 ? random() % 8 : 50 + random() % 150;
      // Half the pieces are cut from the text, so that matches happen.
      std::string piece = letters(length, true);
      if (random() % 2 && text.size() > length) {
        piece = text.substr(random() % (text.size() - length), length);
        if (length > 0) piece[random() % length] = '?';
      }
      mask += piece + ((random() % 3 == 0 && p + 1 == pieces) ? "" : "*");
    }
    ASSERT_EQ(qm::MatchLowered(text, mask), qmtest::RuleMatch(text, mask))
        << '"' << text << "\" against \"" << mask << '"';
  }
}

}  // namespace
