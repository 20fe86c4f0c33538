/*
 * Checks the texts a file list shows for dates, sizes and attributes, and the buffer class that
 * keeps a copy of a text. Times are given as local time and turned into UTC first, so the expected
 * texts hold in every time zone. The entry test writes a real file with a known size, time and
 * attributes and reads it back through FileInfoTexts.
 */
#include "folderview/file_info.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "folderview/owned_text.h"
#include "tests/folderview/temp_folder.h"
#include "tests/portable/folderview/sjis.h"

namespace {

using qmtest::Sj;

// The inverse of the conversion under test: local calendar fields go in, a UTC FILETIME comes out.
// Fields left at zero, such as the weekday, are ignored by SystemTimeToFileTime.
FILETIME UtcOfLocal(int y, int mo, int d, int h, int mi, int s) {
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(y), st.wMonth = static_cast<WORD>(mo),
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(h), st.wMinute = static_cast<WORD>(mi),
  st.wSecond = static_cast<WORD>(s);
  FILETIME local, utc;
  SystemTimeToFileTime(&st, &local);
  LocalFileTimeToFileTime(&local, &utc);
  return utc;
}

TEST(FileTimes, ConvertToLocalTimeWithWeekday) {
  qm::LocalTime t;
  ASSERT_TRUE(qm::ToLocalTime(UtcOfLocal(2006, 5, 3, 22, 5, 3), &t));
  EXPECT_EQ(t.year, 2006);
  EXPECT_EQ(t.month, 5);
  EXPECT_EQ(t.day, 3);
  // Counted from Sunday as 0, so this Wednesday is 3.
  EXPECT_EQ(t.weekday, 3);
  EXPECT_EQ(t.hour, 22);
  EXPECT_EQ(t.minute, 5);
  EXPECT_EQ(t.second, 3);
  qm::DateStyle style;
  style.japanese = style.weekday = true;
  EXPECT_EQ(qm::FormatDate(UtcOfLocal(2006, 5, 3, 22, 5, 3), style),
            Sj("2006年05月03日(水) 22時05分03秒"));
  style = {};
  style.era = true;
  // The last day of the Showa era: 1989 - 1925 = 64. One day later the era and its year number
  // change.
  EXPECT_EQ(qm::FormatDate(UtcOfLocal(1989, 1, 7, 23, 59, 59), style), "S64/01/07 23:59:59");
}

TEST(FileInfoTexts, ReadsTheEntryOfARealFile) {
  qmtest::TempFolder dir("fileinfo");
  // The second byte of this character in Shift-JIS is 0x5C, the backslash, so code that splits
  // paths byte by byte would cut the name in two.
  const std::string path = dir.path() + "\\" + Sj("表.txt");
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  const std::string bytes(1536, 'x');
  DWORD written = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  const FILETIME when = UtcOfLocal(2006, 5, 3, 22, 5, 3);
  // Set after the write, which would otherwise stamp the file with the current time.
  SetFileTime(h, nullptr, nullptr, &when);
  CloseHandle(h);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);

  qm::OptionWords words;
  words.flag2 = 0x80000000;  // below-1KB style in the list
  qm::FileInfo info;
  ASSERT_TRUE(qm::FileInfoTexts(path, qm::ListColumnStyle(words), &info));
  EXPECT_EQ(info.size, 1536u);
  // 1536 / 1024 = 1.5.
  EXPECT_EQ(info.size_text, "1.5 KB");
  EXPECT_EQ(info.date_text, "2006/05/03 22:05:03");
  EXPECT_EQ(info.attribute_text, "RA");
  // Windows refuses to delete a read-only file, so the attribute is dropped once it has been
  // checked.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);

  ASSERT_TRUE(qm::FileInfoTexts(dir.path(), qm::ListColumnStyle(words), &info));
  EXPECT_EQ(info.size_text, "");  // folders have no size text
  EXPECT_FALSE(qm::FileInfoTexts(dir.path() + "\\missing", qm::ListColumnStyle(words), &info));
  EXPECT_EQ(qm::FormatSize(500, qm::SizeStyle{false, true, false}), Sj("500 バイト"));
}

TEST(OwnedText, CopiesExactlyAndReplacesThePreviousCopy) {
  qm::OwnedText t;
  EXPECT_STREQ(t.c_str(), "");
  t.Set(Sj("表示"));
  // Two characters of two bytes each: the size counts bytes, not characters.
  EXPECT_EQ(t.size(), 4u);
  EXPECT_EQ(std::string(t.c_str()), Sj("表示"));
  t.Set(std::string(600, 'a'));
  EXPECT_EQ(t.size(), 600u);
  // The terminator lies just behind the 600 bytes and is not part of the size.
  EXPECT_EQ(t.c_str()[600], '\0');
  t.SetWide(L"abc");
  EXPECT_STREQ(t.c_str(), "abc");
  t.Clear();
  EXPECT_TRUE(t.empty());
}

}  // namespace
