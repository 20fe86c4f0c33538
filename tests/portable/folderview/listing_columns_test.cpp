/*
 * Checks the text that ColumnText writes for one cell of an ItemStore row, and the dirty bits it
 * clears on the way. Add puts a row with a fixed time into the store, Context supplies the style
 * and the callbacks for time and type, and Cell makes the call and checks the terminator. Drawing
 * works cell by cell: only the bits of the column asked for are cleared, and a refused request
 * leaves the row as it was.
 */
#include "folderview/portable/listing_columns.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/portable/folderview/display_texts_fixture.h"
#include "tests/portable/folderview/sjis.h"

namespace {

using qmtest::Sj;

// Local time is UTC plus nine hours, so that the test sees the conversion being used.
bool NineHoursAhead(uint64_t utc, qm::LocalTime* t) {
  // File times count steps of 100 ns, so dividing by 10,000,000 gives seconds; nine hours add
  // 32,400.
  uint64_t seconds = utc / 10000000ull + 9 * 3600;
  // 2006-05-03 00:00:00 is 13,108,867,200 s after 1601-01-01.
  constexpr uint64_t kDay0 = 13108867200ull;
  // Only one local day is accepted. The check must come before the subtraction, which would wrap
  // around for an earlier time because the values are unsigned.
  if (seconds < kDay0 || seconds >= kDay0 + 86400) return false;
  seconds -= kDay0;
  t->year = 2006, t->month = 5, t->day = 3, t->weekday = 3;
  t->hour = static_cast<int>(seconds / 3600);
  t->minute = static_cast<int>(seconds / 60 % 60);
  t->second = static_cast<int>(seconds % 60);
  return true;
}

// 13:05:03 UTC becomes 22:05:03 on the same local day, so it stays inside the one day
// NineHoursAhead accepts.
constexpr uint64_t kAt1305Utc = (13108867200ull + 13 * 3600 + 5 * 60 + 3) * 10000000ull;

qm::ColumnContext Context() {
  qm::ColumnContext c;
  c.cp = &qm::kCp932;
  c.style.date.japanese = true;
  c.texts = qmtest::FixtureText;
  c.local_time = NineHoursAhead;
  // The name is echoed back so that a test can see which name ColumnText passed on: the full one,
  // even where the name column hides the extension.
  c.type_text = [](std::string_view name, uint32_t attributes) {
    return (attributes & qm::kAttrDirectory) ? std::string("<DIR>")
                                             : "type of " + std::string(name);
  };
  return c;
}

std::string Cell(qm::ItemStore& store, size_t row, int column, const qm::ColumnContext& c,
                 size_t capacity = 300) {
  // The filler byte is not zero, so a terminator that was never written shows up. The capacity
  // must be at least 1, because buffer[n] is read after the call.
  std::string buffer(capacity, '\x7f');
  const size_t n = qm::ColumnText(store, row, column, c, buffer.data(), capacity);
  EXPECT_LT(n, capacity);
  EXPECT_EQ(buffer[n], '\0');
  return buffer.substr(0, n);
}

// ASSERT_TRUE returns from the function without a value, so this helper has to be void.
void Add(qm::ItemStore& store, std::string_view name, uint64_t size, uint32_t attributes) {
  qm::FolderEntry e;
  e.name = name;
  e.size = size;
  e.attributes = attributes;
  e.modified = kAt1305Utc;
  ASSERT_TRUE(store.AddItem(e));
}

TEST(ColumnText, EachColumnFromTheRecordAndItsDirtyBitsCleared) {
  qm::ItemStore store(qm::kCp932);
  Add(store, "report.lnk", 1536, 0x21);
  Add(store, "docs", 0, qm::kAttrDirectory | qm::kAttrHidden);
  qm::ColumnContext context = Context();
  context.hide_shortcut_extensions = true;
  struct Case { size_t row; int column; std::string text; uint32_t cleared; };
  const std::string date = Sj("2006年05月03日 22時05分03秒");
  // 1536 bytes are 1.5 KB and show as "2 KB". 0x21 is read-only plus archive, hence "RA". The
  // folder has an empty size, and its directory bit adds no letter to "H".
  const Case cases[] = {
      {0, qm::kColumnName, "report", qm::kDirtyName},
      {0, qm::kColumnSize, "2 KB", qm::kDirtySize},
      {0, qm::kColumnType, "type of report.lnk", qm::kDirtyTypeLookup | qm::kDirtyTypeShow},
      {0, qm::kColumnDate, date, qm::kDirtyDate},
      {0, qm::kColumnAttributes, "RA", qm::kDirtyAttributes},
      {1, qm::kColumnName, "docs", qm::kDirtyName},
      {1, qm::kColumnSize, "", qm::kDirtySize},
      {1, qm::kColumnType, "<DIR>", qm::kDirtyTypeLookup | qm::kDirtyTypeShow},
      {1, qm::kColumnDate, date, qm::kDirtyDate},
      {1, qm::kColumnAttributes, "H", qm::kDirtyAttributes},
  };
  for (const auto& c : cases) {
    qm::FileItem& item = store.ItemAt(c.row);
    // Set again for each case, since the case before has cleared bits of the same row. Starting
    // from all eight bits shows both a bit left standing and one cleared by mistake.
    item.dirty = 0xFF;
    EXPECT_EQ(Cell(store, c.row, c.column, context), c.text) << c.row << "/" << c.column;
    EXPECT_EQ(item.dirty, 0xFFu & ~c.cleared) << c.row << "/" << c.column;
  }
}

TEST(ColumnText, ARowNeverDrawnKeepsEverythingUnproduced) {
  qm::ItemStore store(qm::kCp932);
  Add(store, "a.txt", 10, 0x20);
  Add(store, "b.txt", 10, 0x20);
  const qm::ColumnContext context = Context();
  Cell(store, 0, qm::kColumnSize, context);
  EXPECT_EQ(store.ItemAt(1).dirty, qm::kDirtyInitial);
  EXPECT_EQ(store.ItemAt(1).iconIndex, -1);
  // Even in the drawn row only the size bit goes; the other columns still have to be produced.
  EXPECT_EQ(store.ItemAt(0).dirty, qm::kDirtyInitial & ~qm::kDirtySize);
}

TEST(ColumnText, NamesFollowTheDisplayRules) {
  struct Case { const char* name; uint32_t attributes; bool hide_ext, in_archive; const char* shown; };
  // Shortcut extensions are cut whatever their case, but only from files: the folder "dir.lnk"
  // keeps its name. The closing slash goes only inside an archive.
  const Case cases[] = {
      {"a.lnk", 0x20, true, false, "a"},
      {"a.LNK", 0x20, true, false, "a"},
      {"a.url", 0x20, true, false, "a"},
      {"a.pif", 0x20, true, false, "a"},
      {"a.lnk", 0x20, false, false, "a.lnk"},
      {"a.txt", 0x20, true, false, "a.txt"},
      {"dir.lnk", qm::kAttrDirectory, true, false, "dir.lnk"},
      {"dir/", qm::kAttrDirectory, false, true, "dir"},
      {"dir/", qm::kAttrDirectory, false, false, "dir/"},
  };
  for (const auto& c : cases) {
    qm::ItemStore store(qm::kCp932);
    Add(store, c.name, 1, c.attributes);
    qm::ColumnContext context = Context();
    context.hide_shortcut_extensions = c.hide_ext;
    context.in_archive = c.in_archive;
    EXPECT_EQ(Cell(store, 0, qm::kColumnName, context), c.shown) << c.name;
    // The row keeps the name as the file system gave it.
    EXPECT_EQ(store.Name(store.ItemAt(0)), c.name);
  }
}

TEST(ColumnText, CutsLongTextsOnACharacterBoundaryAndRefusesBadRequests) {
  qm::ItemStore store(qm::kCp932);
  std::string name;
  for (int i = 0; i < 200; ++i) name += Sj("表");  // 400 bytes, trail byte 0x5C
  Add(store, name, 1, 0x20);
  const qm::ColumnContext context = Context();
  const std::string full = Cell(store, 0, qm::kColumnName, context, 1000);
  EXPECT_EQ(full.size(), 260u);  // a cell holds at most 260 bytes
  EXPECT_EQ(full, name.substr(0, 260));
  // Of 6 bytes one is for the terminator, and the fifth would be half a character, so 4 remain.
  // With a capacity of 2 the single free byte cannot hold a character and the text is empty.
  EXPECT_EQ(Cell(store, 0, qm::kColumnName, context, 6), name.substr(0, 4));
  EXPECT_EQ(Cell(store, 0, qm::kColumnName, context, 2), "");
  // Rows and columns outside the store give empty texts and change nothing.
  EXPECT_EQ(Cell(store, 1, qm::kColumnName, context), "");
  store.ItemAt(0).dirty = 0xFF;
  EXPECT_EQ(Cell(store, 0, 5, context), "");
  EXPECT_EQ(Cell(store, 0, -1, context), "");
  EXPECT_EQ(store.ItemAt(0).dirty, 0xFFu);
  // With no capacity there is not even room for the terminator, so nothing may be written. Cell
  // cannot test this because it reads the buffer afterwards.
  char none = 'x';
  EXPECT_EQ(qm::ColumnText(store, 0, qm::kColumnName, context, &none, 0), 0u);
  EXPECT_EQ(none, 'x');
}

TEST(ColumnText, MissingSeamsLeaveTheirCellsEmpty) {
  qm::ItemStore store(qm::kCp932);
  Add(store, "a.txt", 10, 0x20);
  qm::ColumnContext context = Context();
  context.type_text = nullptr;
  context.local_time = nullptr;
  EXPECT_EQ(Cell(store, 0, qm::kColumnType, context), "");
  EXPECT_EQ(Cell(store, 0, qm::kColumnDate, context), "");
  // A time the conversion refuses also gives an empty date.
  context.local_time = NineHoursAhead;
  // Zero plus nine hours is 32,400 s, far before the one day NineHoursAhead knows, so it returns
  // false.
  store.ItemAt(0).modified = 0;
  EXPECT_EQ(Cell(store, 0, qm::kColumnDate, context), "");
}

}  // namespace
