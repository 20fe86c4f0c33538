/*
 * Checks the decisions around deleting to the recycle bin, with all system state passed in as
 * plain values. Registry values say whether the hard disk recycles, and that answer joins the kind
 * of drive and the contents of bin or trash folder in one state number. Further tests build the
 * confirmation texts, compare menu captions and tell old shells from newer ones. The INFO2 tests
 * go from a recycled file's name to its record number and from there to the original path, using
 * index files built in memory.
 */
#include "fileops/portable/recycle_rules.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qm {
namespace {

constexpr const char* kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket";

// Only bytes 4 and 67 vary, the rest is zero. Delete at once needs both bit 0 of byte 4 and bit
// 0x08 of byte 67: 0x01 with 0xF7 still recycles, as does 0xFE with 0x08.
std::vector<uint8_t> Purge(uint8_t global_byte, uint8_t byte67) {
  std::vector<uint8_t> p(72, 0);
  p[4] = global_byte;
  p[67] = byte67;
  return p;
}

TEST(RecycleState, RegistryValuesOfBothFamiliesDecideForTheHardDisk) {
  // The fields are the system family, UseGlobalSettings, NukeOnDelete and PurgeInfo, with nullopt
  // for a value that could not be read. An unreadable value means no recycling in the new family
  // but recycling in the old one.
  struct Case {
    const char* what;
    BitBucketValues v;
    bool recycles;
  } cases[] = {
      {"2000+: UseGlobalSettings unreadable", {true, std::nullopt, 0u, std::nullopt}, false},
      {"2000+: NukeOnDelete 0", {true, 1u, 0u, std::nullopt}, true},
      {"2000+: NukeOnDelete 1", {true, 1u, 1u, std::nullopt}, false},
      {"2000+: NukeOnDelete unreadable", {true, 0u, std::nullopt, std::nullopt}, false},
      {"old: PurgeInfo unreadable", {false, std::nullopt, std::nullopt, std::nullopt}, true},
      {"old: per-drive settings", {false, std::nullopt, std::nullopt, Purge(0x00, 0x08)}, true},
      {"old: global, delete at once clear", {false, std::nullopt, std::nullopt, Purge(0x01, 0xF7)},
       true},
      {"old: global, delete at once", {false, std::nullopt, std::nullopt, Purge(0x01, 0x08)}, false},
      {"old: other bits of byte 4 do not count", {false, std::nullopt, std::nullopt, Purge(0xFE, 0x08)},
       true},
      // The old family's value is not looked at on a new system, nor the new one's on old ones.
      {"2000+ ignores PurgeInfo", {true, 1u, 1u, Purge(0x00, 0x00)}, false},
      {"old ignores NukeOnDelete", {false, 1u, 0u, Purge(0x01, 0x08)}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemRecycles(c.v), c.recycles) << c.what;

  // With UseGlobalSettings 0 the drive's own key decides.
  EXPECT_EQ(NukeOnDeleteKey(kKey, 1, 'E'), kKey);
  // The drive letter becomes a subkey; with the global setting on it is left out.
  EXPECT_EQ(NukeOnDeleteKey(kKey, 0, 'E'), std::string(kKey) + "\\E");
}

TEST(RecycleState, NumberFromDriveBinAndTrash) {
  using T = TrashFolder;
  // State 0 deletes for good, 1 recycles with nothing there yet, 2 recycles with something already
  // there. For the hard disk, recycles and contents decide; for other drives the trash folder
  // alone does, and one that cannot be made gives 0.
  struct Case {
    bool direct, hard_disk, recycles, contents;
    T trash;
    int state;
  } cases[] = {
      {true, true, true, true, T::kHoldsScript, 0},    // direct delete: always permanent
      {true, false, false, false, T::kHoldsScript, 0},
      {false, true, true, true, T::kHoldsScript, 2},
      {false, true, true, false, T::kHoldsScript, 1},  // the hard disk never looks at the trash
      {false, true, false, true, T::kEmpty, 0},
      {false, false, true, true, T::kCannotMake, 0},   // other drives never look at the bin
      {false, false, false, false, T::kEmpty, 1},
      {false, false, false, false, T::kHoldsScript, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RecycleStateOf(c.direct, c.hard_disk, c.recycles, c.contents, c.trash), c.state)
        << c.direct << c.hard_disk << c.recycles << c.contents << static_cast<int>(c.trash);
}

TEST(DeleteQuestion, SubjectTitleAndTextByKindAndRecycling) {
  // The text is built in two steps: name or count goes into the subject, then the subject goes
  // into the question. The blank after the quotes in subject_file is what separates the name from
  // the text that follows.
  DeleteQuestionFormats f;
  f.subject_folder = "フォルダ '%s' とフォルダ内すべてのファイル";
  f.subject_file = "'%s' ";
  f.subject_many = "これら %d 個のファイル";
  f.title_folder = "フォルダの削除の確認";
  f.title_file = "ファイルの削除の確認";
  f.title_many = "複数ファイルの削除の確認";
  f.text_to_bin = "%sをごみ箱に移動してもよろしいですか？";
  f.text_permanent = "%sを削除してもよろしいですか？";
  struct Case {
    DeleteSubject subject;
    const char* name;
    int count;
    bool to_bin;
    const char* title;
    const char* text;
  } cases[] = {
      {DeleteSubject::kOneFolder, "d", 1, true, "フォルダの削除の確認",
       "フォルダ 'd' とフォルダ内すべてのファイルをごみ箱に移動してもよろしいですか？"},
      {DeleteSubject::kOneFolder, "d", 1, false, "フォルダの削除の確認",
       "フォルダ 'd' とフォルダ内すべてのファイルを削除してもよろしいですか？"},
      // One file: the name in quotes and one blank, the text right after it.
      {DeleteSubject::kOneFile, "a.txt", 1, true, "ファイルの削除の確認",
       "'a.txt' をごみ箱に移動してもよろしいですか？"},
      {DeleteSubject::kOneFile, "a.txt", 1, false, "ファイルの削除の確認",
       "'a.txt' を削除してもよろしいですか？"},
      {DeleteSubject::kMany, "a.txt", 3, true, "複数ファイルの削除の確認",
       "これら 3 個のファイルをごみ箱に移動してもよろしいですか？"},
      {DeleteSubject::kMany, "a.txt", 12, false, "複数ファイルの削除の確認",
       "これら 12 個のファイルを削除してもよろしいですか？"},
      // A name that looks like a format is shown as it is.
      {DeleteSubject::kOneFile, "50%s%d.txt", 1, false, "ファイルの削除の確認",
       "'50%s%d.txt' を削除してもよろしいですか？"},
  };
  for (const Case& c : cases) {
    // A name such as "50%s%d.txt" passes through both steps, so the inserted text must never be
    // read as a format again.
    const DeleteQuestionTexts q = DeleteQuestion(f, c.subject, c.name, c.count, c.to_bin);
    EXPECT_EQ(q.title, c.title) << c.text;
    EXPECT_EQ(q.text, c.text);
  }
}

TEST(BinMenu, CaptionsMatchWithoutAcceleratorsAndLetterCase) {
  // An ampersand is dropped on both sides before comparing, so "(&B)" equals "(B)". An empty own
  // caption matches nothing, although an empty string is contained in every other. Letter case may
  // be ignored for single bytes only, not for trail bytes.
  struct Case {
    const char* shell;
    const char* own;
    bool match;
  } cases[] = {
      {"ごみ箱を空にする(&B)", "ごみ箱を空にする(&B)", true},
      {"ごみ箱を空にする(B)", "ごみ箱を空にする(&B)", true},
      {"Empty Recycle &Bin", "empty recycle bin", true},
      {"&Open", "open", true},
      {"開く(&O)", "ごみ箱を空にする(&B)", false},
      {"Explore", "", false},
      // ア (83 41) and ャ (83 61) differ only in a trail byte that looks like a letter.
      {"\x83\x61", "\x83\x41", false},
      {"\x83\x41", "\x83\x41", true},
  };
  for (const Case& c : cases) EXPECT_EQ(CaptionContains(kCp932, c.shell, c.own), c.match) << c.shell;
}

TEST(Info2, RecordNumberIsTheFirstDigitsOfTheName) {
  // Digits in the folder part do not count, or the result here would be 1 from "S-1-5-21" instead
  // of 12.
  EXPECT_EQ(RecordNumberOf(kCp932, "C:\\RECYCLER\\S-1-5-21\\Dc12.txt"), 12u);
  EXPECT_EQ(RecordNumberOf(kCp932, "C:\\RECYCLER\\S-1-5-21\\Dc7"), 7u);
  // The number ends at the first character that is no digit, so 45 is left out.
  EXPECT_EQ(RecordNumberOf(kCp932, "C:\\RECYCLER\\S-1-5-21\\Dd3x45.doc"), 3u);
  EXPECT_EQ(RecordNumberOf(kCp932, "C:\\RECYCLED\\Dc.txt"), std::nullopt);
}

// INFO2 with a header of 20 bytes and records of `size` bytes numbered from `first`.
std::string Info2(size_t size, uint32_t first, const std::vector<std::string>& paths) {
  std::string f(20, '\x05');
  for (size_t k = 0; k < paths.size(); ++k) {
    std::string r(size, '\0');
    // The ANSI path starts the record and is ended by the zero fill, so it has to stay shorter
    // than the 260 bytes before the number.
    std::memcpy(r.data(), paths[k].data(), paths[k].size());
    const uint32_t n = first + static_cast<uint32_t>(k);
    // The record number is stored low byte first at offset 260.
    for (int b = 0; b < 4; ++b) r[260 + b] = static_cast<char>((n >> (8 * b)) & 0xFF);
    // The larger record also holds the path as UTF-16 from offset 280. Only the low bytes are
    // written; the high bytes are zero from the fill.
    if (size == 800)
      for (size_t i = 0; i < paths[k].size(); ++i) r[280 + 2 * i] = paths[k][i];  // ASCII only
    f += r;
  }
  return f;
}

TEST(Info2, FindsTheRecordOfBothSizes) {
  const std::vector<std::string> paths = {"C:\\a\\one.txt", "C:\\b\\two.txt", "C:\\c\\three.txt"};
  for (bool nt : {false, true}) {
    const std::string info2 = Info2(nt ? 800 : 280, 5, paths);
    for (uint32_t k = 0; k < 3; ++k) {
      // Numbers start at 5, so record 5 + k lies at 20 + k * size: record 6 is at 300 with the
      // small size and at 820 with the large one.
      const auto r = FindInfo2Record(info2, 5 + k, nt);
      ASSERT_TRUE(r) << nt << k;
      EXPECT_EQ(r->ansi_path, paths[k]);
      EXPECT_EQ(r->wide_path, nt ? std::u16string(paths[k].begin(), paths[k].end()) : u"");
    }
    EXPECT_FALSE(FindInfo2Record(info2, 8, nt)) << "beyond the file";
    EXPECT_FALSE(FindInfo2Record(info2, 4, nt)) << "before the first record";
    // One missing byte makes the last record, number 7, incomplete, and an incomplete record is
    // not returned.
    EXPECT_FALSE(FindInfo2Record(info2.substr(0, info2.size() - 1), 7, nt)) << "cut short";
    EXPECT_FALSE(FindInfo2Record(info2.substr(0, 10), 5, nt)) << "header only";
  }
  // Records of 280 bytes read as 800-byte ones land elsewhere.
  const std::string nine = Info2(280, 0, std::vector<std::string>(9, "C:\\x"));
  EXPECT_EQ(FindInfo2Record(nine, 1, false)->ansi_path, "C:\\x");
  // Nine small records make 2540 bytes, enough for a third large one, which runs from 1620 to
  // 2420. Offset 1620 lies 200 bytes into small record 5, in its zero fill, so the path comes out
  // empty and not as an error.
  EXPECT_EQ(FindInfo2Record(nine, 2, true)->ansi_path, "");
}

TEST(Info2, FirstRecordNumberCountsOnlyItsLow16BitsSigned) {
  const std::vector<std::string> paths = {"C:\\p0", "C:\\p1", "C:\\p2"};
  // 0x00010005 counts as 5, 0x0000FFFF as -1.
  EXPECT_EQ(FindInfo2Record(Info2(280, 0x00010005, paths), 5, false)->ansi_path, "C:\\p0");
  // With -1 as the first number, record 1 has the index 1 - (-1) = 2, the third path.
  EXPECT_EQ(FindInfo2Record(Info2(280, 0x0000FFFF, paths), 1, false)->ansi_path, "C:\\p2");
}

// The minor number counts only under major version 4: 4.70 is old and 4.71 is not, and 5.0 is not
// old although its minor number is below 71. With the first argument false, even 4.0 is not old.
TEST(OldShell, OnlyWindows95AndNt4WithShellBelow471) {
  EXPECT_TRUE(IsOldShell(true, 4, 0));
  EXPECT_TRUE(IsOldShell(true, 4, 70));
  EXPECT_FALSE(IsOldShell(true, 4, 71));
  EXPECT_FALSE(IsOldShell(true, 5, 0));
  EXPECT_FALSE(IsOldShell(false, 4, 0));
}

}  // namespace
}  // namespace qm
