/*
 * Checks the order that the system collation gives to file names, along with the sort keys and the
 * item sort built on it. One list of awkward names is paired with itself, and each pair is judged
 * by the sign of the result: first against lstrcmpA, then sort keys against direct comparison, in
 * narrow and wide form. The last test sorts whole records and expects the same index order as a
 * stable sort that uses CompareItems. All but the first test run with numeric ordering both off
 * and on.
 */
#include "folderview/sort_keys_win32.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "folderview/portable/code_page.h"
#include "folderview/portable/sorting.h"

namespace {

// Comparers may agree on the order and still return different magnitudes, so results are reduced
// to -1, 0 or 1 before they are compared.
int Sign(int v) { return (v > 0) - (v < 0); }

// Names that the system order treats in its own ways: case, hyphens and apostrophes (word sort),
// punctuation, digits, full-width and half-width forms, hiragana and katakana, kanji, and
// double-byte characters whose trail byte is '\\' or an ASCII letter.
std::vector<std::string> TrickyNames() {
  // Double-byte names are spelled as byte escapes, so they don't depend on the encoding of the
  // source. The empty name is in the list to cover the shortest input.
  return {"abc", "ABC", "Abc", "abC", "abc.txt", "abc-1", "ab-c", "abc1", "abc10", "abc2",
          "co-op", "coop", "co'op", "a b", "a_b", "_x", "~x", "x", "1", "10", "2", "01",
          "\x82\x50",            // full-width 1
          "\x82\x50\x82\x4F",    // full-width 10
          "\x82\x81", "\x82\x60",  // full-width a, A
          "\x83\x41", "\x83\x61",  // katakana a, tsu
          "\x82\xA0",             // hiragana a
          "\xB1",                 // half-width katakana a
          "\x8A\xBF\x8E\x9A",     // kanji
          "\x95\x5C", "\x83\x5C",  // trail byte '\\'
          "img9", "img10", "img100", "IMG10", "img" "\x82\x50\x82\x4F", "", "a", "A", "b", "B"};
}

TEST(SystemCollation, AgreesWithLstrcmpA) {
  const auto names = TrickyNames();
  const qm::Collation& c = qm::SystemCollation();
  for (const auto& a : names) {
    for (const auto& b : names) {
      EXPECT_EQ(Sign(c.compare(a, b)), Sign(lstrcmpA(a.c_str(), b.c_str())))
          << '"' << a << "\" vs \"" << b << '"';
    }
  }
}

TEST(SystemCollation, KeyOrderEqualsComparisonOrder) {
  // The names are code page 932 bytes and the keys are built with IsCp932LeadByte, so under
  // another system code page the two sides would split characters differently.
  ASSERT_EQ(GetACP(), 932u) << "the tests run in the Japanese locale";
  const auto names = TrickyNames();
  const qm::Collation& c = qm::SystemCollation();
  for (bool numeric : {false, true}) {
    std::vector<std::string> keys;
    for (const auto& n : names) keys.push_back(qm::NameSortKey(n, numeric, c, qm::IsCp932LeadByte));
    for (size_t i = 0; i < names.size(); ++i) {
      for (size_t j = 0; j < names.size(); ++j) {
        // string::compare orders keys as unsigned bytes, with a prefix before the longer key. A
        // key therefore has to carry the whole order in its bytes alone.
        EXPECT_EQ(Sign(keys[i].compare(keys[j])),
                  Sign(qm::CompareNames(names[i], names[j], numeric, c, qm::IsCp932LeadByte)))
            << '"' << names[i] << "\" vs \"" << names[j] << "\" numeric=" << numeric;
      }
    }
  }
}

std::u16string Wide(const std::string& s) {
  // MultiByteToWideChar fails on a source length of zero, so the empty name is answered here.
  if (s.empty()) return {};
  // One unit per byte is enough room, as a double-byte character shrinks: 82 50 82 4F is four
  // bytes and becomes two units.
  std::wstring w(s.size(), L'\0');
  const int n = MultiByteToWideChar(932, 0, s.data(), static_cast<int>(s.size()), w.data(),
                                    static_cast<int>(w.size()));
  // The length is passed explicitly, so n counts no terminator. A failed conversion returns 0 and
  // yields an empty string.
  w.resize(n > 0 ? n : 0);
  return std::u16string(w.begin(), w.end());
}

TEST(SystemCollation, WideKeysAndComparisonAgree) {
  const qm::Collation& c = qm::SystemCollation();
  std::vector<std::u16string> names;
  for (const auto& n : TrickyNames()) names.push_back(Wide(n));
  for (bool numeric : {false, true}) {
    for (const auto& a : names) {
      const std::string ka = qm::NameSortKeyWide(a, numeric, c);
      for (const auto& b : names) {
        EXPECT_EQ(Sign(ka.compare(qm::NameSortKeyWide(b, numeric, c))),
                  Sign(qm::CompareNamesWide(a, b, numeric, c)))
            << "numeric=" << numeric;
      }
    }
  }
  // The wide order is the system's too.
  const std::u16string lower = u"abc", upper = u"ABC";
  // CompareStringW returns 1, 2 or 3 for less, equal or greater. Subtracting CSTR_EQUAL, which is
  // 2, turns that into -1, 0 or 1.
  EXPECT_EQ(Sign(c.compare_wide(lower, upper)),
            Sign(CompareStringW(LOCALE_USER_DEFAULT, 0, L"abc", 3, L"ABC", 3) - CSTR_EQUAL));
}

TEST(SystemCollation, SortItemsGivesTheOrderOfCompareItems) {
  const auto names = TrickyNames();
  std::vector<std::string> narrowed;
  std::vector<qm::SortRecord> records;
  for (size_t i = 0; i < names.size(); ++i) {
    qm::SortRecord r;
    r.name = names[i];
    // Attributes and sizes repeat over the records (sizes run 0, 1, 2, 0 and so on), so the sort
    // meets many equal values.
    r.attributes = (i % 7 == 0) ? 0x10 : 0x20;
    r.size = i % 3;
    records.push_back(r);
  }
  const qm::Collation& c = qm::SystemCollation();
  for (int column : {0, 1}) {
    for (uint32_t direction : {1u, 2u}) {
      for (bool numeric : {false, true}) {
        qm::SortOptions options;
        options.numeric_names = numeric;
        options.full_width_digits = numeric;
        options.is_lead_byte = qm::IsCp932LeadByte;
        const qm::SortOrder order{column, direction};
        const auto sorted = qm::SortItems(
            static_cast<uint32_t>(records.size()), [&](uint32_t i) { return records[i]; }, order,
            options, c);
        std::vector<uint32_t> want(records.size());
        for (uint32_t i = 0; i < want.size(); ++i) want[i] = i;
        // Records that compare equal keep their ascending index here, in both directions.
        // SortItems must break ties the same way, because the index lists are compared element by
        // element.
        std::stable_sort(want.begin(), want.end(), [&](uint32_t a, uint32_t b) {
          return qm::CompareItems(records[a], records[b], order, options, c) < 0;
        });
        EXPECT_EQ(sorted, want) << "column " << column << " direction " << direction
                                << " numeric " << numeric;
      }
    }
  }
}

}  // namespace
