/*
 * Feeds qm::ParseNumber short texts and one overlong digit run, and fixes that characters other
 * than digits are skipped while a minus before, between or after the digits negates the result.
 */
#include "folderview/portable/parse_number.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParseNumber, ReadsDigitsAnywhereAndNegatesOnAnyMinus) {
  struct Case { const char* text; int32_t want; };
  const Case cases[] = {
      {"", 0},         {"0", 0},          {"42", 42},       {"1,234", 1234},
      {"12a3", 123},   {"3-2", -32},      {"-5", -5},       {"5-", -5},
      {"--7", -7},     {"abc", 0},        {" 2 0 ", 20},    {"4294967295", -1},
      {"2147483647", 2147483647},         {"0x1E", 1},      {"\x81\x40" "9", 9},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::ParseNumber(c.text), c.want) << '"' << c.text << '"';
}

TEST(ParseNumber, OverlongDigitRunsWrapInsteadOfFaulting) {
  // 600 digits: the value wraps as a 32-bit word; the sanitizer build proves there is no UB.
  const std::string nines(600, '9');
  // Unsigned arithmetic wraps modulo 2^32 by definition, so this loop yields the reference value
  // without signed overflow of its own.
  uint32_t expect = 0;
  for (int i = 0; i < 600; ++i) expect = expect * 10u + 9u;
  EXPECT_EQ(static_cast<uint32_t>(qm::ParseNumber(nines)), expect);
}

}  // namespace
