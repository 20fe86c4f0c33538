/*
 * Checks the small rules that tie an archive kind number to its icon. Kinds 1 to 7 map to a colour
 * set, a name, an extension and file names, and numbers outside that range give -1 or empty
 * strings. ArcIconIndices stores one image index per kind under the same range rule. The last test
 * covers splitting an icon location such as "shell32.dll,-32" into file and index.
 */
#include "folderview/portable/icon_kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IconKinds, EachKindHasItsColourSetExtensionAndFileNames) {
  const struct { int kind, set; const char* name; const char* ext; const char* own; const char* shell; } cases[] = {
      {0, -1, "", "", "", ""},
      {1, 0, "LHA", "lzh", "arc1.ico", "arc1.lzh"},
      {2, 1, "ZIP", "zip", "arc2.ico", "arc2.zip"},
      {3, 2, "CAB", "cab", "arc3.ico", "arc3.cab"},
      {4, 3, "7Z", "7z", "arc4.ico", "arc4.7z"},
      {5, 4, "TAR", "tgz", "arc5.ico", "arc5.tgz"},
      {6, 4, "TAR", "tbz", "arc6.ico", "arc6.tbz"},  // no colours of its own: TAR's
      {7, 5, "RAR", "rar", "arc7.ico", "arc7.rar"},
      {8, -1, "", "", "", ""},
      {-3, -1, "", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::ArcColourSet(c.kind), c.set) << c.kind;
    EXPECT_STREQ(qm::ArchiveKindName(c.kind), c.name) << c.kind;
    EXPECT_STREQ(qm::ArchiveKindExtension(c.kind), c.ext) << c.kind;
    EXPECT_EQ(qm::ArchiveIconFileName(c.kind, false), c.own) << c.kind;
    EXPECT_EQ(qm::ArchiveIconFileName(c.kind, true), c.shell) << c.kind;
  }
}

TEST(IconKinds, ArchiversAndStatusIcons) {
  // Either 0x800 or 0x10000 is enough on its own. 0x7FF sets all the bits below that range and
  // 0x20000 the one just above it, and neither counts.
  const struct { uint32_t flag2; bool any; } flags[] = {
      {0, false}, {0x800, true}, {0x10000, true}, {0x4000000, false}, {0x7FF, false}, {0x20000, false}};
  for (const auto& f : flags) EXPECT_EQ(qm::AnyArchiverEnabled(f.flag2), f.any) << std::hex << f.flag2;
  std::string kept;
  for (int k = 0; k <= 8; ++k)
    if (qm::KeepsStatusIcon(k)) kept += std::to_string(k);
  // The digits of the kinds that returned true, in order, so 0, 6 and 8 are the ones left out.
  EXPECT_EQ(kept, "123457");
  EXPECT_EQ(qm::OwnListLockImage(true), 8);
  EXPECT_EQ(qm::OwnListLockImage(false), 1);
}

TEST(IconKinds, IndicesAreKeptPerKindAndIgnoreOtherKinds) {
  qm::ArcIconIndices idx;
  EXPECT_FALSE(idx.Any());
  for (int k = -1; k <= 9; ++k) EXPECT_EQ(idx.Get(k), -1) << k;
  // Kinds 0 and 8 lie just outside the range, so storing to them must neither fail nor make Any
  // true.
  idx.Set(0, 5);
  idx.Set(8, 5);
  EXPECT_FALSE(idx.Any());
  idx.Set(1, 10);
  idx.Set(7, 70);
  // Storing -1 is the same as having no index: kind 6 still reads as -1 below.
  idx.Set(6, -1);
  EXPECT_TRUE(idx.Any());
  const int want[] = {-1, 10, -1, -1, -1, -1, -1, 70, -1};
  for (int k = 0; k <= 8; ++k) EXPECT_EQ(idx.Get(k), want[k]) << k;
  idx.Clear();
  EXPECT_FALSE(idx.Any());
  EXPECT_EQ(idx.Get(7), -1);
}

TEST(IconKinds, IconLocationsSplitAtTheLastNumber) {
  // Text after the last comma is an index only if it is a whole number that fits 32 bits.
  // Otherwise the entire string is the file and the index is 0, which is why ",2147483648"
  // succeeds as a file name while ",3" fails with an empty one.
  const struct { const char* in; bool ok; const char* file; int index; } cases[] = {
      {"%SystemRoot%\\System32\\shell32.dll,31", true, "%SystemRoot%\\System32\\shell32.dll", 31},
      {"shell32.dll,-32", true, "shell32.dll", -32},
      {"\"C:\\Program Files\\x.dll\",2", true, "C:\\Program Files\\x.dll", 2},
      {"C:\\a,b\\x.dll", true, "C:\\a,b\\x.dll", 0},  // the comma belongs to the path
      {"C:\\a,b\\x.dll, 4", true, "C:\\a,b\\x.dll", 4},
      {"x.ico", true, "x.ico", 0},
      {"x.dll,", true, "x.dll,", 0},
      {"x.dll,99999999999", true, "x.dll,99999999999", 0},  // no overflowing index
      // The edges of a 32-bit index, and the first values past them.
      {"x.dll,2147483647", true, "x.dll", 2147483647},
      {"x.dll,-2147483648", true, "x.dll", -2147483647 - 1},
      {"x.dll,2147483648", true, "x.dll,2147483648", 0},
      {"x.dll,-2147483649", true, "x.dll,-2147483649", 0},
      {"x.dll,4294967297", true, "x.dll,4294967297", 0},
      {",2147483648", true, ",2147483648", 0},
      {"", false, "", 0},
      {",3", false, "", 3},
      {"\"\",1", false, "", 1},
  };
  for (const auto& c : cases) {
    std::string file = "unchanged";
    // A start value that no case expects shows that the index is written even when the call
    // returns false: "" gives 0 and ",3" gives 3. The file is compared only on success.
    int index = 77;
    EXPECT_EQ(qm::ParseIconLocation(c.in, &file, &index), c.ok) << c.in;
    if (c.ok) {
      EXPECT_EQ(file, c.file) << c.in;
    }
    EXPECT_EQ(index, c.index) << c.in;
  }
}

}  // namespace
