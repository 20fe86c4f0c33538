/*
 * Checks the texts of the status bar and of the item tip, from counts, sizes and the details of a
 * single item. Expected strings are written here in UTF-8 and pass through Sj before the
 * comparison, because the functions return Shift_JIS bytes; failure messages add the result in hex
 * for the same reason. Texts acts as the string table that the functions under test ask for their
 * wording. SelectionTexts chooses between a count and a single item's type, while the size and tip
 * tests cover how option bits change the way a number is written.
 */
#include "folderview/portable/status_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/portable/folderview/display_texts_fixture.h"
#include "tests/portable/folderview/sjis.h"

namespace {

using qmtest::Hex;
using qmtest::Sj;

// The tip template is supplied here and other ids go to the shared fixture. Its two placeholders
// take the type first and the size second.
std::string Texts(unsigned id) {
  if (id == qm::kTextItemTip) return Sj("種類: %s\nサイズ: %s");
  return qmtest::FixtureText(id);
}

qm::OptionWords Flag6(uint32_t flag6) {
  qm::OptionWords w;
  w.flag6 = flag6;
  return w;
}

// The number is used by the count and selected kinds alone; the given text comes back as it is,
// although 7 is passed with it. The row with 100%s proves that the type is inserted as data, so a
// percent sign in it stays literal.
TEST(CountPartText, EveryKindOfTheFirstPart) {
  struct Case { int kind; int number; const char* text; const char* want; };
  const Case cases[] = {
      {qm::kStatusCount, 12, "", "12 個のオブジェクト"},
      {qm::kStatusSelected, 3, "", "3 個のオブジェクトを選択"},
      {qm::kStatusType, 0, "テキスト文書", "種類: テキスト文書"},
      {qm::kStatusType, 0, "100%s", "種類: 100%s"},  // a type text is never a format
      {qm::kStatusGiven, 7, "展開中", "展開中"},
  };
  for (const auto& c : cases) {
    const std::string got = qm::CountPartText(c.kind, c.number, Sj(c.text), Texts);
    EXPECT_EQ(got, Sj(c.want)) << c.kind << " " << Hex(got);
  }
}

// The bits 0x80, 0x100 and 0x200 take effect only when the option bit of the part is on. Then 0x80
// asks for exact bytes, 0x100 adds the thousands separators and 0x200 puts the plain text first
// with the option's text in parentheses. For 6 bytes with 0x200 that gives the plain byte text and
// then 1 KB, as the option style rounds 6 bytes up.
TEST(StatusSizeText, PlainStyleUnlessThePartsOptionIsOn) {
  const uint32_t part = qm::kFlag6SizeOptions;
  struct Case { uint64_t size; uint32_t flag6; const char* want; };
  const Case cases[] = {
      // Option off: bytes below 1 KB, units above, whatever the other bits say.
      {0, 0, "0 バイト"},
      {6, 0, "6 バイト"},
      {1536, 0, "1.5 KB"},
      {1234567, 0, "1.18 MB"},
      {6, 0x80 | 0x100 | 0x200, "6 バイト"},
      {6, qm::kFlag6FreeOptions | 0x80, "6 バイト"},  // the other part's option
      // Option on: no byte texts below 1 KB, exact counts with "すべてバイト表示".
      {0, part, "0 KB"},
      {6, part, "1 KB"},
      {1234567, part, "1.18 MB"},
      {1234567, part | 0x80, "1234567"},
      {1234567, part | 0x80 | 0x100, "1,234,567"},
      {6, part | 0x80 | 0x100, "6"},
      // Both texts.
      {1234567, part | 0x80 | 0x100 | 0x200, "1.18 MB (1,234,567)"},
      {6, part | 0x200, "6 バイト (1 KB)"},
  };
  for (const auto& c : cases) {
    const std::string got = qm::StatusSizeText(c.size, part, Flag6(c.flag6), Texts);
    EXPECT_EQ(got, Sj(c.want)) << c.size << " flag6 " << std::hex << c.flag6 << " " << Hex(got);
  }
}

// One set of words serves both parts, and the second argument decides which option bit is looked
// at. The free space option is on, so 2048000 is written in full for that part, while the size
// part falls back to 2048000 / 1048576 = 1.95 MB.
TEST(StatusSizeText, FreeSpaceFollowsItsOwnOption) {
  const qm::OptionWords w = Flag6(qm::kFlag6FreeOptions | 0x80 | 0x100);
  EXPECT_EQ(qm::StatusSizeText(2048000, qm::kFlag6FreeOptions, w, Texts), "2,048,000");
  EXPECT_EQ(qm::StatusSizeText(2048000, qm::kFlag6SizeOptions, w, Texts), Sj("1.95 MB"));
}

// The three type names differ from each other, so a test can tell which one was picked.
qm::SingleItem File(const char* type, bool folder = false) {
  qm::SingleItem s;
  s.type_column = Sj(type);
  s.is_folder = folder;
  s.date_text = "2024/01/02 03:04";
  s.attribute_text = "RA";
  s.folder_type_name = Sj("ファイル フォルダ");
  s.archive_file_type_name = Sj("ZIP 圧縮ファイル");
  s.archive_kind_type_name = Sj("圧縮フォルダ(ZIP)");
  return s;
}

// The counts are the number and size of the items in the folder, then the number and size of those
// selected. With nothing selected the first pair is shown, otherwise the second. A single folder
// gets an empty size text instead of 0 bytes.
TEST(SelectionTexts, NoneManyOrOneSelected) {
  qm::StatusView details;
  // The details view keeps the date and the attributes out of the text for one item.
  details.details_view = true;
  struct Case {
    const char* label;
    qm::SelectionCounts counts;
    bool folder;
    const char* count;
    const char* size;
  };
  const Case cases[] = {
      {"nothing selected", {5, 1536, 0, 0}, false, "5 個のオブジェクト", "1.5 KB"},
      {"empty folder", {0, 0, 0, 0}, false, "0 個のオブジェクト", "0 バイト"},
      {"three files of 1, 2 and 3 bytes", {5, 1536, 3, 6}, false, "3 個のオブジェクトを選択",
       "6 バイト"},
      {"one file", {5, 1536, 1, 700}, false, "種類: テキスト文書", "700 バイト"},
      {"one folder", {5, 1536, 1, 0}, true, "種類: ファイル フォルダ", ""},
  };
  for (const auto& c : cases) {
    const qm::SingleItem one =
        c.folder ? File("ファイル フォルダ", true) : File("テキスト文書");
    // The item is passed in each case, also with none or three selected, where it must not
    // influence the texts.
    const qm::SelectionPartTexts t = qm::SelectionTexts(c.counts, &one, details, Texts);
    EXPECT_EQ(t.count, Sj(c.count)) << c.label << " " << Hex(t.count);
    EXPECT_EQ(t.size, Sj(c.size)) << c.label << " " << Hex(t.size);
  }
}

// A count of 1 does not guarantee an item, so a null pointer has to give the ordinary selected
// text and the size from the counts.
TEST(SelectionTexts, OneSelectedWithoutItsItemFallsBackToTheCount) {
  const qm::SelectionPartTexts t = qm::SelectionTexts({4, 0, 1, 9}, nullptr, {}, Texts);
  EXPECT_EQ(t.count, Sj("1 個のオブジェクトを選択"));
  EXPECT_EQ(t.size, Sj("9 バイト"));
}

// When the column holds extensions, the markers <DIR> and <VDIR> and the archive flag are swapped
// for type names, and a plain extension such as TXT stays. In flag4, 0x20000 drops the date and
// 0x40000 drops the attributes, so 0x60000 leaves the type alone.
TEST(SingleItemText, ExtensionTypesAndTheDetailsOutsideTheDetailsView) {
  struct Case {
    const char* type;
    bool archive;
    bool extensions;
    bool details;
    uint32_t flag4;
    const char* want;
  };
  const Case cases[] = {
      {"<DIR>", false, true, true, 0, "ファイル フォルダ"},
      {"<VDIR>", false, true, true, 0, "ZIP 圧縮ファイル"},
      {"ZIP", true, true, true, 0, "圧縮フォルダ(ZIP)"},
      {"TXT", false, true, true, 0, "TXT"},
      // Without extensions the column already holds the type name.
      {"<DIR>", false, false, true, 0, "<DIR>"},
      {"圧縮フォルダ(ZIP)", true, false, true, 0, "圧縮フォルダ(ZIP)"},
      // Outside the details view, the date and the attributes follow unless switched off.
      {"テキスト文書", false, false, false, 0, "テキスト文書 2024/01/02 03:04 RA"},
      {"テキスト文書", false, false, false, 0x20000, "テキスト文書 RA"},
      {"テキスト文書", false, false, false, 0x40000, "テキスト文書 2024/01/02 03:04"},
      {"テキスト文書", false, false, false, 0x60000, "テキスト文書"},
      {"TXT", false, true, false, 0x40000, "TXT 2024/01/02 03:04"},
  };
  for (const auto& c : cases) {
    // is_folder stays false even for the <DIR> rows, so the marker in the column is what selects
    // the folder's type name.
    qm::SingleItem item = File(c.type);
    item.is_archive = c.archive;
    qm::StatusView view;
    view.extensions_as_types = c.extensions;
    view.details_view = c.details;
    view.words.flag4 = c.flag4;
    const std::string got = qm::SingleItemText(item, view);
    EXPECT_EQ(got, Sj(c.want)) << c.type << " " << Hex(got);
  }
}

// A folder returns the existing text unchanged, and a file appends its lines after a line break
// only if there was text before. Unlike in the status bar, 0x80 and 0x100 work here without a part
// option, and 6 bytes read 1 KB even when flag6 is 0.
TEST(ItemTip, FilesGetTypeAndSizeAfterTheControlsText) {
  struct Case {
    const char* existing;
    bool folder;
    uint64_t size;
    uint32_t flag6;
    const char* want;
  };
  const Case cases[] = {
      {"", false, 1234567, 0, "種類: テキスト文書\nサイズ: 1.18 MB"},
      {"", false, 1234567, 0x80, "種類: テキスト文書\nサイズ: 1234567"},
      {"", false, 1234567, 0x180, "種類: テキスト文書\nサイズ: 1,234,567"},
      {"", false, 6, 0, "種類: テキスト文書\nサイズ: 1 KB"},
      {"長い名前.txt", false, 6, 0, "長い名前.txt\n種類: テキスト文書\nサイズ: 1 KB"},
      {"", true, 6, 0, ""},
      {"フォルダ", true, 6, 0, "フォルダ"},
  };
  for (const auto& c : cases) {
    const std::string got = qm::ItemTip(Sj(c.existing), c.folder, Sj("テキスト文書"), c.size,
                                        Flag6(c.flag6), Texts);
    EXPECT_EQ(got, Sj(c.want)) << c.existing << " " << Hex(got);
  }
}

}  // namespace
