// The former path of an item in a recycle bin folder, read from a real INFO2 beside it.
#include "fileops/recycle_bin.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "tests/file_bytes.h"
#include "tests/folderview/temp_folder.h"

namespace {

using qmtest::WriteBytes;


// One INFO2 record of 800 bytes (this is an NT system): number, ANSI and UTF-16 former path.
std::string Record(uint32_t number, const std::string& ansi, const std::string& wide) {
  std::string r(800, '\0');
  std::memcpy(r.data(), ansi.data(), ansi.size());
  for (int b = 0; b < 4; ++b) r[260 + b] = static_cast<char>((number >> (8 * b)) & 0xFF);
  for (size_t i = 0; i < wide.size(); ++i) r[280 + 2 * i] = wide[i];
  return r;
}

TEST(FormerPathOfRecycled, ReadsTheRecordOfTheNumberInTheName) {
  qmtest::TempFolder bin("recycled");
  const std::string dir = bin.path();
  const std::string existing = dir + "\\exists.txt";
  WriteBytes(existing, "x");
  WriteBytes(dir + "\\INFO2", std::string(20, '\0') + Record(3, "C:\\old\\one.txt", "C:\\gone\\one.txt") +
                              Record(4, "C:\\old\\two.txt", existing));
  WriteBytes(dir + "\\desktop.ini",
        "[.ShellClassInfo]\r\nCLSID={645ff040-5081-101b-9f08-00aa002f954e}\r\n");
  ASSERT_EQ(GetVersion() & 0x80000000u, 0u) << "the records of this test are those of NT";
  struct Case {
    std::string item, former;
  } cases[] = {
      // No file at the UTF-16 path: the ANSI one counts.
      {dir + "\\Dc3.txt", "C:\\old\\one.txt"},
      {dir + "\\Dc4.txt", existing},
      {dir + "\\Dc5.txt", dir + "\\Dc5.txt"},  // beyond the file
      {dir + "\\Dc.txt", dir + "\\Dc.txt"},    // no number
  };
  for (const Case& c : cases) EXPECT_EQ(qm::FormerPathOfRecycled(c.item), c.former) << c.item;

  // Without the recycle bin's CLSID the folder is an ordinary one.
  WriteBytes(dir + "\\desktop.ini", "[.ShellClassInfo]\r\nCLSID={00000000-0000-0000-0000-000000000000}\r\n");
  EXPECT_EQ(qm::FormerPathOfRecycled(dir + "\\Dc3.txt"), dir + "\\Dc3.txt");
  DeleteFileA((dir + "\\desktop.ini").c_str());
  EXPECT_EQ(qm::FormerPathOfRecycled(dir + "\\Dc3.txt"), dir + "\\Dc3.txt");
}

}  // namespace
