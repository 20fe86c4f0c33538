#include "folderview/portable/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "folderview/portable/code_page.h"

namespace {

using qm::CompareNames;
using qm::kFoldedByteCollation;

int Sign(int v) { return (v > 0) - (v < 0); }

// Full-width digits in code page 932.
#define FW1 "\x82\x50"
#define FW0 "\x82\x4F"
#define FW9 "\x82\x58"

TEST(CompareNames, NumericRunsBlanksAndPunctuation) {
  struct Case { const char* a; const char* b; bool numeric; int want; };
  const Case cases[] = {
      {"img9", "img10", true, -1},   {"img10", "img100", true, -1}, {"img9", "img100", true, -1},
      {"img10", "img9", false, -1},  {"img100", "img9", false, -1}, {"img10", "img100", false, -1},
      {"file2", "file10", true, -1}, {"a2", "a10", true, -1},       {"a10", "a2", true, 1},
      // A blank or punctuation counts as a value below every digit run.
      {"a b", "a1", true, -1},       {"x-1", "x1", true, -1},       {"x.1", "x-1", true, 1},
      // Leading zeros do not change the value: the rest decides, and here it is equal.
      {"a01", "a1", true, 0},        {"a001b", "a1a", true, 1},     {"a007", "a7", true, 0},
      // The text before the first token decides first, case included.
      {"A2", "a10", true, -1},       {"b1", "a2", true, 1},         {"abc", "abd", true, -1},
      // After equal tokens the comparison goes on with what is left.
      {"v1.2", "v1.10", true, -1},   {"v1.2", "v1.2", true, 0},     {"v2.1", "v1.10", true, 1},
      // One side without token: the whole texts decide.
      {"abc", "abc.txt", true, -1},  {"abc.txt", "abc", true, 1},   {"", "a", true, -1},
      {"", "", true, 0},             {"7", "", true, 1},
      // A run that starts in the first ten characters stops at the tenth: 123456789 < 999999999.
      {"a1234567890", "a999999999", true, -1},
      // A later run takes at most eleven digits: 12345678901 (then 234) < 12345678902.
      {"abcdefghij12345678901234", "abcdefghij12345678902", true, -1},
      // Ten digits from the start exceed 32 bits and still compare by value.
      {"9999999999", "4294967296", true, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CompareNames(c.a, c.b, c.numeric, kFoldedByteCollation, qm::IsCp932LeadByte)),
              c.want)
        << c.a << " vs " << c.b << " numeric=" << c.numeric;
  }
}

TEST(CompareNames, DoubleByteTextsAndLoneLeadBytes) {
  // A lone lead byte at the end stands alone and is read no further (the sanitizer build
  // checks the reads); double-byte characters sort as their bytes in this collation.
  struct Case { const char* a; const char* b; int want; };
  const Case cases[] = {
      {"x\x82", "x1", 1},               {"\x82", "\x82", 0},
      {"\x83\x41" "2", "\x83\x41" "10", -1},  // ア2 < ア10
      {"\x95\x5C" "9", "\x95\x5C" "10", -1},  // 表 has a trail byte of '\\'
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CompareNames(c.a, c.b, true, kFoldedByteCollation, qm::IsCp932LeadByte)),
              c.want)
        << c.a << " vs " << c.b;
  }
}

// A collation that counts the characters it is handed, to see how often a name is read.
size_t g_compared = 0;
int CountedCompare(std::string_view a, std::string_view b) {
  g_compared += a.size() + b.size();
  return kFoldedByteCollation.compare(a, b);
}
int CountedCompareWide(std::u16string_view a, std::u16string_view b) {
  g_compared += a.size() + b.size();
  return kFoldedByteCollation.compare_wide(a, b);
}
const qm::Collation kCountedCollation{CountedCompare, kFoldedByteCollation.append_key,
                                      CountedCompareWide, kFoldedByteCollation.append_key_wide};

std::string Repeated(std::string_view unit, size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += unit;
  return text;
}

TEST(CompareNames, LongNamesAreReadAFewTimesOnly) {
  // Thousands of equal tokens: each round used to compare again everything before it, so a name
  // of 70,000 bytes took billions of steps. The results are those of the rule's rounds.
  const std::string x = Repeated("x", 35000), bangs = Repeated("!", 35000);
  const std::string a1 = Repeated("a1", 70000), dbcs = Repeated("\x83\x41" "7", 4200);
  struct Case { std::string a, b; int want; };
  const Case cases[] = {
      {x + bangs, x + bangs + "1", -1},  // the end of the tokens: the whole rests decide
      {x + bangs + "1", x + bangs, 1},
      {a1, a1, 0},
      {a1 + "a2", a1 + "a10", -1},       // the last tokens' values decide
      {a1 + "b", a1 + "a", 1},           // the text after the last token decides
      {a1.substr(0, 601) + "0", a1.substr(0, 601) + "1", -1},
      {dbcs + "2", dbcs + "10", -1},
      {dbcs + "\x83\x42", dbcs + "\x83\x41", 1},
  };
  for (const Case& c : cases) {
    g_compared = 0;
    EXPECT_EQ(Sign(CompareNames(c.a, c.b, true, kCountedCollation, qm::IsCp932LeadByte)), c.want)
        << c.a.size() << " bytes";
    // Every character goes to a piece once and to the last comparison of the whole rests once.
    EXPECT_LE(g_compared, 2 * (c.a.size() + c.b.size())) << c.a.size() << " bytes";
  }
  const std::u16string wide_a(35000, u'a'), wide_bangs(35000, u'!');
  g_compared = 0;
  EXPECT_EQ(Sign(qm::CompareNamesWide(wide_a + wide_bangs + u"2", wide_a + wide_bangs + u"10",
                                      true, kCountedCollation)),
            -1);
  EXPECT_LE(g_compared, 2 * (2 * wide_a.size() + 2 * wide_bangs.size() + 3));
}

TEST(NarrowFullWidthDigits, OnlyWholeFullWidthDigitsChange) {
  struct Case { const char* in; bool cp932; const char* want; };
  const Case cases[] = {
      {"img" FW1 FW0, true, "img10"},
      {FW9 "x" FW0, true, "9x0"},
      {"\x82\x59", true, "\x82\x59"},       // the character after full-width 9
      {"\x81\x82\x4F", true, "\x81\x82\x4F"},  // 0x82 is a trail byte here, 0x4F a plain 'O'
      {"ab\x82", true, "ab\x82"},           // lone lead byte at the end
      {"img" FW1, false, "img" FW1},        // single-byte code page: no double-byte digits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qm::NarrowFullWidthDigits(c.in, c.cp932 ? qm::IsCp932LeadByte : qm::NoLeadByte),
              c.want)
        << c.in;
  }
  EXPECT_EQ(qm::NarrowFullWidthDigits(std::u16string(u"img\uFF11\uFF10\uFF1A")), u"img10\uFF1A");
}

// Rows for the column and direction table: two folders and three files.
struct Row {
  std::string name;
  uint32_t attributes;
  uint64_t size;
  std::string type;
  uint64_t modified;
};
const std::vector<Row> kRows = {
    {"beta", 0x10, 0, "Folder", 300},    {"Alpha", 0x10, 0, "Folder", 100},
    {"c.txt", 0x20, 10, "Text", 200},    {"a.txt", 0x21, 10, "Text", 200},
    {"b.bin", 0x20, 5, "Binary", 400},
};

qm::SortRecord RecordOf(const Row& r) {
  qm::SortRecord s;
  s.name = r.name;
  s.type_text = r.type;
  s.size = r.size;
  s.modified = r.modified;
  s.attributes = r.attributes;
  return s;
}

std::vector<std::string> SortedNames(const std::vector<Row>& rows, const qm::SortOrder& order,
                                     const qm::SortOptions& options) {
  const auto sorted = qm::SortItems(
      static_cast<uint32_t>(rows.size()), [&](uint32_t i) { return RecordOf(rows[i]); }, order,
      options, kFoldedByteCollation);
  std::vector<std::string> names;
  for (uint32_t i : sorted) names.push_back(rows[i].name);
  return names;
}

std::vector<std::string> ComparedNames(const std::vector<Row>& rows, const qm::SortOrder& order,
                                       const qm::SortOptions& options) {
  std::vector<Row> copy = rows;
  std::stable_sort(copy.begin(), copy.end(), [&](const Row& a, const Row& b) {
    return qm::CompareItems(RecordOf(a), RecordOf(b), order, options, kFoldedByteCollation) < 0;
  });
  std::vector<std::string> names;
  for (const Row& r : copy) names.push_back(r.name);
  return names;
}

TEST(SortItems, EveryColumnBothDirectionsWithFolderRules) {
  using V = std::vector<std::string>;
  struct Case { int column; uint32_t direction; bool on_top; bool mixed; V want; };
  const Case cases[] = {
      {0, 1, false, false, {"Alpha", "beta", "a.txt", "b.bin", "c.txt"}},
      {0, 0, false, false, {"Alpha", "beta", "a.txt", "b.bin", "c.txt"}},  // none = ascending
      {0, 3, false, false, {"Alpha", "beta", "a.txt", "b.bin", "c.txt"}},
      {0, 2, false, false, {"c.txt", "b.bin", "a.txt", "beta", "Alpha"}},  // folders trail
      {0, 1, true, false, {"Alpha", "beta", "a.txt", "b.bin", "c.txt"}},
      {0, 2, true, false, {"beta", "Alpha", "c.txt", "b.bin", "a.txt"}},   // folders stay first
      {0, 1, false, true, {"a.txt", "Alpha", "b.bin", "beta", "c.txt"}},
      {0, 2, true, true, {"c.txt", "beta", "b.bin", "Alpha", "a.txt"}},    // mixed wins
      // Equal sizes fall back to the name, reversed with the direction.
      {1, 1, false, false, {"Alpha", "beta", "b.bin", "a.txt", "c.txt"}},
      {1, 2, false, false, {"c.txt", "a.txt", "b.bin", "beta", "Alpha"}},
      {1, 2, true, false, {"beta", "Alpha", "c.txt", "a.txt", "b.bin"}},
      {1, 1, false, true, {"Alpha", "beta", "b.bin", "a.txt", "c.txt"}},
      {2, 1, false, false, {"Alpha", "beta", "b.bin", "a.txt", "c.txt"}},
      {2, 2, false, false, {"c.txt", "a.txt", "b.bin", "beta", "Alpha"}},
      {2, 1, false, true, {"b.bin", "Alpha", "beta", "a.txt", "c.txt"}},
      {3, 1, false, false, {"Alpha", "beta", "a.txt", "c.txt", "b.bin"}},
      {3, 2, false, false, {"b.bin", "c.txt", "a.txt", "beta", "Alpha"}},
      {3, 2, true, false, {"beta", "Alpha", "b.bin", "c.txt", "a.txt"}},
      {3, 1, false, true, {"Alpha", "a.txt", "c.txt", "beta", "b.bin"}},
      {4, 1, false, false, {"Alpha", "beta", "b.bin", "c.txt", "a.txt"}},
      {4, 2, false, false, {"a.txt", "c.txt", "b.bin", "beta", "Alpha"}},
      {4, 1, false, true, {"Alpha", "beta", "b.bin", "c.txt", "a.txt"}},
      {4, 2, true, true, {"a.txt", "c.txt", "b.bin", "beta", "Alpha"}},
  };
  for (const Case& c : cases) {
    qm::SortOptions options;
    options.folders_on_top = c.on_top;
    options.mixed_folders = c.mixed;
    const qm::SortOrder order{c.column, c.direction};
    const std::string label = "column " + std::to_string(c.column) + " direction " +
                              std::to_string(c.direction) + " on_top " +
                              std::to_string(c.on_top) + " mixed " + std::to_string(c.mixed);
    EXPECT_EQ(SortedNames(kRows, order, options), c.want) << label;
    EXPECT_EQ(ComparedNames(kRows, order, options), c.want) << label;
  }
}

TEST(SortItems, SizesAndTimesCompareAsSixtyFourBits) {
  const std::vector<Row> rows = {
      {"four-gb", 0x20, uint64_t{1} << 32, "", 5},
      {"just-under", 0x20, 0xFFFFFFFFu, "", (uint64_t{1} << 40) + 1},
      {"one", 0x20, 1, "", uint64_t{1} << 40},
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(SortedNames(rows, {1, 1}, {}), (V{"one", "just-under", "four-gb"}));
  EXPECT_EQ(SortedNames(rows, {3, 1}, {}), (V{"four-gb", "one", "just-under"}));
  EXPECT_EQ(ComparedNames(rows, {1, 1}, {}), (V{"one", "just-under", "four-gb"}));
  EXPECT_EQ(ComparedNames(rows, {3, 1}, {}), (V{"four-gb", "one", "just-under"}));
}

TEST(SortItems, NumericNamesAndFullWidthDigits) {
  const std::vector<Row> rows = {
      {"img100", 0x20, 0, "", 0}, {"img" FW1 FW0, 0x20, 0, "", 0}, {"img9", 0x20, 0, "", 0},
      {"img11", 0x20, 0, "", 0},
  };
  using V = std::vector<std::string>;
  qm::SortOptions numeric;
  numeric.numeric_names = true;
  numeric.is_lead_byte = qm::IsCp932LeadByte;
  // Without the code page rule the full-width digits are just characters after the ASCII ones.
  EXPECT_EQ(SortedNames(rows, {0, 1}, numeric), (V{"img9", "img11", "img100", "img" FW1 FW0}));
  numeric.full_width_digits = true;
  EXPECT_EQ(SortedNames(rows, {0, 1}, numeric), (V{"img9", "img" FW1 FW0, "img11", "img100"}));
  EXPECT_EQ(ComparedNames(rows, {0, 1}, numeric), (V{"img9", "img" FW1 FW0, "img11", "img100"}));
  qm::SortOptions plain;
  EXPECT_EQ(SortedNames(rows, {0, 1}, plain), (V{"img100", "img11", "img9", "img" FW1 FW0}));
  // The type column compares its texts numerically too.
  const std::vector<Row> typed = {{"a", 0x20, 0, "Type10", 0}, {"b", 0x20, 0, "Type9", 0}};
  EXPECT_EQ(SortedNames(typed, {2, 1}, numeric), (V{"b", "a"}));
  EXPECT_EQ(SortedNames(typed, {2, 1}, plain), (V{"a", "b"}));
}

TEST(SortItems, WideNamesInUnicodeMode) {
  // The multibyte names would sort the other way: the wide spelling is what counts.
  const std::u16string w1 = u"file10", w2 = u"file9";
  std::vector<qm::SortRecord> records(2);
  records[0].name = "a";
  records[0].wide_name = w1;
  records[1].name = "b";
  records[1].wide_name = w2;
  qm::SortOptions options;
  options.wide_names = true;
  options.numeric_names = true;
  auto at = [&](uint32_t i) { return records[i]; };
  EXPECT_EQ(qm::SortItems(2, at, {0, 1}, options, kFoldedByteCollation),
            (std::vector<uint32_t>{1, 0}));
  EXPECT_GT(qm::CompareItems(records[0], records[1], {0, 1}, options, kFoldedByteCollation), 0);
  options.wide_names = false;
  EXPECT_EQ(qm::SortItems(2, at, {0, 1}, options, kFoldedByteCollation),
            (std::vector<uint32_t>{0, 1}));
}

TEST(NameSortKey, KeyOrderIsTheComparisonOrder) {
  const std::vector<std::string> names = {
      "", "a", "A", "a1", "a01", "a10", "a2", "a b", "a-b", "a.b", "a.", "a..", "abc", "abc.txt",
      "abc1", "ABC1", "x-1", "x1", "x", "1", "01", "10", "-", ".", "v1.2", "v1.10", "v1.2.3",
      "img" FW1, "\x83\x41" "1", "\x83\x41", "a1234567890", "a999999999", "z\x01", "z\x01\x02",
      "abcdefghij12345678901234", "abcdefghij12345678902", "q\x82",
      // Many tokens: after equal ones the texts before the next tokens decide.
      "a1a1a1", "a1a1a2", "a1a1b1", "a1a1", "a1b1a1", "a1a-a", "a1a a", "ab1", "a1b", "a-b-c",
      "a.b.c1", "a.b.c01", "ab-c", "a-bc", "x1y2z3", "x1y2z3.txt", "x1y10z3", "1a2b3c4d5e6f7g8",
      "1a2b3c4d5e6f7g9", "\x83\x41" "1\x83\x41" "2", "\x83\x41" "1\x83\x42" "1",
      // Digit runs past the tenth character of the text being split, after earlier tokens.
      "a1b2c3d4e5123456789012345", "a1b2c3d4e5123456789019", "abcdefgh1i99999999999",
      "abcdefgh1i9999999999", "abcdefgh1i12345678901x", "abcdefgh1i12345678901",
  };
  for (bool numeric : {false, true}) {
    for (const auto& a : names) {
      const std::string ka = qm::NameSortKey(a, numeric, kFoldedByteCollation, qm::IsCp932LeadByte);
      for (const auto& b : names) {
        const std::string kb =
            qm::NameSortKey(b, numeric, kFoldedByteCollation, qm::IsCp932LeadByte);
        EXPECT_EQ(Sign(ka.compare(kb)),
                  Sign(CompareNames(a, b, numeric, kFoldedByteCollation, qm::IsCp932LeadByte)))
            << '"' << a << "\" vs \"" << b << "\" numeric=" << numeric;
      }
    }
  }
  const std::vector<std::u16string> wide = {u"a", u"a1", u"a10", u"a2", u"A2", u"a b", u"b"};
  for (const auto& a : wide) {
    for (const auto& b : wide) {
      EXPECT_EQ(Sign(qm::NameSortKeyWide(a, true, kFoldedByteCollation)
                         .compare(qm::NameSortKeyWide(b, true, kFoldedByteCollation))),
                Sign(qm::CompareNamesWide(a, b, true, kFoldedByteCollation)));
    }
  }
}

TEST(NameSortKey, KeyGrowsLinearlyWithTheName) {
  // "a1" repeated: every token used to key again everything before it, so 4 KB of name gave a
  // key of megabytes, and a folder of such names could take the whole address space.
  for (const char* unit : {"a1", "a-", "\x83\x41" "1", "ab12"}) {
    for (size_t bytes : {size_t{600}, size_t{4096}, size_t{20000}}) {
      std::string name;
      while (name.size() < bytes) name += unit;
      const std::string key =
          qm::NameSortKey(name, true, kFoldedByteCollation, qm::IsCp932LeadByte);
      // Per byte of name at most a token's marker and value (9 bytes) and a piece's escaped key
      // with its end (the folded collation keys a byte twice).
      EXPECT_LE(key.size(), 16 * name.size()) << unit << " x " << name.size() / 2;
    }
  }
  std::u16string wide;
  while (wide.size() < 4096) wide += u"a1";
  EXPECT_LE(qm::NameSortKeyWide(wide, true, kFoldedByteCollation).size(), 32 * wide.size());
}

TEST(SortItems, AgreesWithCompareItemsOnShuffledRows) {
  // Many rows with clashing names, sizes and times: the key sort must give exactly the stable
  // order of the pairwise comparison, for every column, direction and option.
  std::mt19937 random(7);
  const char* stems[] = {"img", "IMG", "a", "a-", "a.", "x ", "doc", "\x83\x41"};
  std::vector<Row> rows;
  for (int i = 0; i < 400; ++i) {
    Row r;
    r.name = std::string(stems[random() % 8]) + std::to_string(random() % 30);
    if (random() % 3 == 0) r.name += (random() % 2) ? ".txt" : FW1;
    r.attributes = (random() % 5 == 0) ? 0x10 : (0x20 | (random() % 2));
    r.size = (r.attributes & 0x10) ? 0 : uint64_t(random() % 4) << (random() % 40);
    r.type = (r.attributes & 0x10) ? "Folder" : ((random() % 2) ? "Text" : "Type10");
    r.modified = random() % 5;
    rows.push_back(r);
  }
  for (int column = 0; column < 5; ++column) {
    for (uint32_t direction : {1u, 2u}) {
      for (int bits = 0; bits < 16; ++bits) {
        qm::SortOptions options;
        options.folders_on_top = bits & 1;
        options.mixed_folders = bits & 2;
        options.numeric_names = bits & 4;
        options.full_width_digits = bits & 8;
        options.is_lead_byte = qm::IsCp932LeadByte;
        ASSERT_EQ(SortedNames(rows, {column, direction}, options),
                  ComparedNames(rows, {column, direction}, options))
            << "column " << column << " direction " << direction << " options " << bits;
      }
    }
  }
}

TEST(SortItems, EmptyList) {
  EXPECT_TRUE(qm::SortItems(0, [](uint32_t) { return qm::SortRecord{}; }, {}, {},
                            kFoldedByteCollation)
                  .empty());
}

TEST(ClickColumn, SameColumnFlipsOtherColumnStartsAscending) {
  struct Case {
    qm::SortOrder current; int column; bool split; bool inactive;
    bool want_switch; int want_column; uint32_t want_direction; bool want_remove;
  };
  const Case cases[] = {
      {{0, 1}, 0, false, false, false, 0, 2, false},
      {{0, 2}, 0, false, false, false, 0, 1, false},
      {{0, 0}, 0, false, false, false, 0, 1, false},  // never sorted: ascending
      {{0, 2}, 1, false, false, false, 1, 1, true},
      {{3, 1}, 4, false, false, false, 4, 1, true},
      {{1, 2}, 1, true, false, false, 1, 1, false},   // split, but over the active pane
      {{1, 2}, 3, true, true, true, 1, 2, false},     // inactive pane: switch, no sort change
      {{1, 2}, 9, false, false, false, 1, 2, false},  // no such column
      {{1, 2}, -1, false, false, false, 1, 2, false},
  };
  for (const Case& c : cases) {
    const qm::ColumnClick click = qm::ClickColumn(c.current, c.column, c.split, c.inactive);
    EXPECT_EQ(click.switch_pane, c.want_switch) << c.column;
    EXPECT_EQ(click.order.column, c.want_column) << c.column;
    EXPECT_EQ(click.order.direction, c.want_direction) << c.column;
    EXPECT_EQ(click.remove_old_arrow, c.want_remove) << c.column;
  }
  // Clicking the name twice sorts descending; then the size header sorts ascending by size.
  qm::SortOrder order{0, 0};
  order = qm::ClickColumn(order, 0, false, false).order;
  order = qm::ClickColumn(order, 0, false, false).order;
  EXPECT_EQ(order.direction, qm::kSortDescending);
  order = qm::ClickColumn(order, 1, false, false).order;
  EXPECT_EQ(order.column, qm::kSortBySize);
  EXPECT_EQ(order.direction, qm::kSortAscending);
}

TEST(SortCommands, EachCommandNamesItsColumn) {
  struct Case { int command; int column; };
  const Case cases[] = {{CMD_SORT_BY_NAME, 0}, {CMD_SORT_BY_SIZE, 1}, {CMD_SORT_BY_TYPE, 2},
                        {CMD_SORT_BY_DATE, 3}, {CMD_SORT_BY_ATTRIBUTES, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(qm::SortColumnOfCommand(c.command), c.column);
    EXPECT_EQ(qm::SortCommandOfColumn(c.column), c.command);
  }
  EXPECT_EQ(qm::SortColumnOfCommand(CMD_VIEW_DETAILS), -1);
  EXPECT_EQ(qm::SortCommandOfColumn(5), 0);
}

TEST(SetSortMessage, CarriesColumnAndDescendingOnly) {
  struct Case { qm::SortOrder order; uintptr_t wparam; intptr_t lparam; };
  const Case cases[] = {
      {{0, 1}, 0, 0}, {{3, 2}, 2, 3}, {{4, 0}, 0, 4}, {{1, 3}, 0, 1}, {{9, 2}, 2, 0}};
  for (const Case& c : cases) {
    const qm::SetSortMessage m = qm::SetSortMessageOf(c.order);
    EXPECT_EQ(m.wparam, c.wparam) << c.order.column;
    EXPECT_EQ(m.lparam, c.lparam) << c.order.column;
  }
  struct Back { uintptr_t wparam; intptr_t lparam; int column; uint32_t direction; };
  const Back backs[] = {{2, 3, 3, 2}, {0, 4, 4, 0}, {1, 2, 2, 0}, {2, -1, 0, 2}, {2, 5, 0, 2}};
  for (const Back& b : backs) {
    const qm::SortOrder o = qm::SortOrderOfSetSort(b.wparam, b.lparam);
    EXPECT_EQ(o.column, b.column) << b.lparam;
    EXPECT_EQ(o.direction, b.direction) << b.wparam;
  }
}

TEST(SortOptions, FromOptionWords) {
  struct Case { uint32_t flag, flag6; bool on_top, mixed, numeric; };
  const Case cases[] = {
      {0, 0, false, false, false},
      {0x20000000, 0, true, false, false},
      {0, 0x40000, false, true, false},
      {0, 0x20000, false, false, true},
      {0xDFFFFFFF, 0xFFF9FFFF, false, false, false},  // every other bit set
  };
  for (const Case& c : cases) {
    const qm::SortOptions o = qm::SortOptionsFromFlags(c.flag, c.flag6);
    EXPECT_EQ(o.folders_on_top, c.on_top);
    EXPECT_EQ(o.mixed_folders, c.mixed);
    EXPECT_EQ(o.numeric_names, c.numeric);
  }
}

}  // namespace

TEST(RowsAfterOrder, FollowsEveryRowToItsNewPlace) {
  struct Case {
    const char* label;
    std::vector<uint32_t> order;
    std::vector<int> old_rows;
    std::vector<int> expected;
  } cases[] = {
      {"reversed", {3, 2, 1, 0}, {0, 2}, {1, 3}},
      {"unchanged", {0, 1, 2}, {2, 0}, {0, 2}},
      {"rotated", {1, 2, 0}, {0}, {2}},
      {"rows beyond the order are dropped", {1, 0}, {-1, 1, 5}, {0}},
      {"nothing selected", {1, 0}, {}, {}},
      {"empty order", {}, {0}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qm::RowsAfterOrder(c.order, c.old_rows), c.expected) << c.label;
}

