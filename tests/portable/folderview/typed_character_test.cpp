#include "folderview/portable/typed_character.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/portable/folderview/sjis.h"

namespace {

using qmtest::Sj;

struct Typed {
  uint32_t code;
  bool from_input_method;
};

// What the field ends up with: a character put in whole is bracketed, a message passed on to the
// field adds its byte as the field would; a held byte adds nothing.
std::string Feed(const qm::CodePage& cp, const std::vector<Typed>& typed) {
  std::string field;
  unsigned char lead = 0;
  for (const Typed& t : typed) {
    const qm::TypedCharacter c = qm::JoinTypedCharacter(cp, t.code, t.from_input_method, lead);
    if (c.action == qm::TypedCharacter::kInsert) field += "[" + std::string(c.bytes) + "]";
    if (c.action == qm::TypedCharacter::kPass) field += static_cast<char>(t.code & 0xFF);
  }
  return field;
}

std::vector<Typed> Keys(const std::string& bytes) {
  std::vector<Typed> keys;
  for (unsigned char b : bytes) keys.push_back({b, false});
  return keys;
}

TEST(JoinTypedCharacter, KeyboardBytesOfADoubleByteCharacterGoInAsOne) {
  struct Case {
    const char* typed;     // UTF-8, sent byte by byte in code page 932
    const char* expected;  // UTF-8 with whole characters bracketed
  };
  const Case cases[] = {
      {"予定表", "[予][定][表]"},  // trail bytes 0x5C among them
      {"a表b", "a[表]b"},
      {"ｱ*.txt", "ｱ*.txt"},  // single-byte kana is no lead byte
      {"ソ\\x", "[ソ]\\x"},   // a real backslash after a 0x5C trail byte stays a backslash
  };
  for (const Case& c : cases)
    EXPECT_EQ(Feed(qm::kCp932, Keys(Sj(c.typed))), Sj(c.expected)) << c.typed;
}

TEST(JoinTypedCharacter, InputMethodCharactersComeWholeAndDropAHeldByte) {
  const std::string hyou = Sj("表"), ji = Sj("示");
  auto pair = [](const std::string& two) {
    return Typed{(static_cast<uint32_t>(static_cast<unsigned char>(two[0])) << 8) |
                     static_cast<unsigned char>(two[1]),
                 true};
  };
  EXPECT_EQ(Feed(qm::kCp932, {pair(hyou), pair(ji), {0xB1, true}}), Sj("[表][示]ｱ"));
  // A lead byte from the keyboard left waiting does not pair with what the input method sends,
  // nor with the keyboard byte after that.
  EXPECT_EQ(Feed(qm::kCp932, {{0x95, false}, pair(ji), {'a', false}}), Sj("[示]a"));
}

TEST(JoinTypedCharacter, ASingleBytePageTakesEveryByteAsItIs) {
  const std::string bytes = "\x95\x5C\x83\x41";
  EXPECT_EQ(Feed(qm::kSingleByte, Keys(bytes)), bytes);
}

}  // namespace
