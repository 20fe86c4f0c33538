#include "folderview/portable/file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/portable/folderview/sjis.h"

namespace {

using qm::kCp932;
using qmtest::Hex;

TEST(ValidFileName, ForbiddenCharactersAndReservedNamesWithTheirRepair) {
  struct Case {
    std::string name;
    bool valid;
    std::string repaired;
  };
  const Case cases[] = {
      {"CON.txt", false, "___.txt"},
      {"com3", false, "____"},
      {"clock$", false, "______"},
      {"a<b", false, "a_b"},
      {"con1", true, "con1"},
      {"comx", true, "comx"},
      {"com0", true, "com0"},
      {"nul ", false, "___ "},               // trailing blanks do not hide the device name
      {"LPT9.tar.gz", true, "LPT9.tar.gz"},  // only the last extension is removed
      {"lpt9.gz", false, "____.gz"},
      {"a.t?t", false, "a.t_t"},  // a forbidden character in the extension is one too
      {"x\"y*z/w:v|u\\t>", false, "x_y_z_w_v_u_t_"},
      {"\x95\x5c.txt", true, "\x95\x5c.txt"},  // 表.txt: the trail byte is no backslash
      {"", true, ""},
      {".con", true, ".con"},  // a leading dot starts no extension
      // A forbidden character after the dot: once repaired, the dot starts an extension and the
      // stem is a device name, which must not survive the repair.
      {"nul.\\", false, "___._"},
      {"NUL .\\", false, "___ ._"},
      {"com1.a\\b", false, "____.a_b"},
      {"con:", false, "con_"},
  };
  for (const auto& c : cases) {
    std::string repaired;
    EXPECT_EQ(qm::ValidFileName(kCp932, c.name, &repaired), c.valid) << Hex(c.name);
    EXPECT_EQ(repaired, c.repaired) << Hex(c.name);
    EXPECT_TRUE(qm::ValidFileName(kCp932, repaired)) << Hex(repaired);
  }
}

TEST(ValidFileName, LongNamesAndLoneLeadBytes) {
  std::string name(600, 'a');
  name += '\x95';
  EXPECT_TRUE(qm::ValidFileName(kCp932, name));
  name = std::string(599, '?') + "\x95";
  std::string repaired;
  EXPECT_FALSE(qm::ValidFileName(kCp932, name, &repaired));
  EXPECT_EQ(repaired, std::string(599, '_') + "\x95");
}

}  // namespace
