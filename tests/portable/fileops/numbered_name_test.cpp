#include "fileops/portable/numbered_name.h"

#include <gtest/gtest.h>

#include <set>

namespace qm {
namespace {

struct Case {
  const char* path;
  std::set<std::string> taken;
  uint32_t start;
  int digits;
  bool number_first;
  bool force;
  const char* expected_path;
  uint32_t expected_next;
};

TEST(NumberedName, TakesTheFirstFreeNumber) {
  const Case cases[] = {
      // a.txt becomes a1.txt, or a2.txt when a1.txt exists too.
      {"C:\\d\\a.txt", {"C:\\d\\a.txt"}, 1, 0, false, false, "C:\\d\\a1.txt", 2},
      {"C:\\d\\a.txt", {"C:\\d\\a.txt", "C:\\d\\a1.txt"}, 1, 0, false, false, "C:\\d\\a2.txt", 3},
      // Without force a free path stays and the start comes back.
      {"C:\\d\\a.txt", {}, 1, 0, false, false, "C:\\d\\a.txt", 1},
      // Force numbers a free path too (a new series starts at its first number).
      {"C:\\d\\a.txt", {}, 1, 0, false, true, "C:\\d\\a1.txt", 2},
      {"C:\\d\\a.txt", {"C:\\d\\a01.txt"}, 1, 2, false, true, "C:\\d\\a02.txt", 3},
      // Padding and number first.
      {"C:\\d\\a.txt", {"C:\\d\\a.txt"}, 7, 3, false, false, "C:\\d\\a007.txt", 8},
      {"C:\\d\\a.txt", {"C:\\d\\a.txt"}, 1, 2, true, false, "C:\\d\\01a.txt", 2},
      // A name that begins with a dot is all extension; a name without one has none.
      {"C:\\d\\.profile", {"C:\\d\\.profile"}, 1, 0, false, false, "C:\\d\\1.profile", 2},
      {"C:\\d\\readme", {"C:\\d\\readme"}, 1, 0, false, false, "C:\\d\\readme1", 2},
      // Only the last dot of the name counts, and a dot in a folder name does not.
      {"C:\\d.x\\a.tar.gz", {"C:\\d.x\\a.tar.gz"}, 1, 0, false, false, "C:\\d.x\\a.tar1.gz", 2},
      {"C:\\d.x\\noext", {"C:\\d.x\\noext"}, 1, 0, false, false, "C:\\d.x\\noext1", 2},
      // A folder name of the copy kind.
      {"C:\\d\\\x83\x52\x83\x73\x81\x5B", {"C:\\d\\\x83\x52\x83\x73\x81\x5B"}, 1, 0, false, false,
       "C:\\d\\\x83\x52\x83\x73\x81\x5B" "1", 2},
  };
  for (const Case& c : cases) {
    std::string path = c.path;
    const uint32_t next = MakeNumberedName(kCp932, path, c.start, c.digits, c.number_first,
                                           c.force, [&](const std::string& p) {
                                             return c.taken.count(p) != 0;
                                           });
    EXPECT_EQ(path, c.expected_path) << c.path;
    EXPECT_EQ(next, c.expected_next) << c.path;
  }
}

// 表 (0x95 0x5C) ends in a backslash byte: the name is not split inside it.
TEST(NumberedName, TrailByteBackslashStaysInTheName) {
  std::string path = "C:\\d\\\x95\x5C.txt";
  MakeNumberedName(kCp932, path, 1, 0, false, false,
                   [](const std::string& p) { return p == "C:\\d\\\x95\x5C.txt"; });
  EXPECT_EQ(path, "C:\\d\\\x95\x5C" "1.txt");
}

}  // namespace
}  // namespace qm
