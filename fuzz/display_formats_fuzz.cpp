// The display formats of sizes, dates and attributes, with every style, over any values: sizes
// and file times of 64 bits, local times,
// attribute words, and digit texts for the grouping.
#include "folderview/portable/file_info_texts.h"
#include "folderview/portable/format_date.h"
#include "folderview/portable/format_size.h"
#include "fuzz/fuzz_input.h"
#include "tests/portable/folderview/display_texts_fixture.h"

namespace {

int Field(qmfuzz::FuzzInput& in) { return static_cast<int32_t>(in.Word()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const uint8_t size_bits = in.Byte();
  const uint8_t date_bits = in.Byte();
  qm::SizeStyle size_style{(size_bits & 1) != 0, (size_bits & 2) != 0, (size_bits & 4) != 0};
  qm::DateStyle date_style;
  date_style.japanese = date_bits & 1;
  date_style.era = date_bits & 2;
  date_style.short_year = date_bits & 4;
  date_style.month_names = date_bits & 8;
  date_style.twelve_hour = date_bits & 16;
  date_style.no_seconds = date_bits & 32;
  date_style.weekday = date_bits & 64;

  const uint64_t bytes = in.Wide();
  const std::string size_text = qm::FormatSize(bytes, size_style, qmtest::FixtureText);
  QM_FUZZ_CHECK(size_text.size() < 1024);
  (void)qm::Hundredths(in.Word());

  // Local times come only from the platform's conversion of a file time, so every field is in
  // its range (the day not checked against the month).
  qm::LocalTime t;
  t.year = 1601 + in.Word() % 30827;
  t.month = 1 + in.Byte() % 12;
  t.day = 1 + in.Byte() % 31;
  t.weekday = in.Byte() % 7;
  t.hour = in.Byte() % 24;
  t.minute = in.Byte() % 60;
  t.second = in.Byte() % 60;
  const std::string date_text = qm::FormatDate(t, date_style, qmtest::FixtureText);
  QM_FUZZ_CHECK(date_text.size() < 1024);
  std::string era;
  int year = 0;
  (void)qm::EraTableYear(t, &era, &year);
  (void)qm::KanjiNumber(Field(in), in.Byte() % 4);

  const uint32_t attributes = in.Word();
  QM_FUZZ_CHECK(qm::FormatAttributes(attributes).size() < 64);
  qm::OptionWords words{in.Word(), in.Word(), in.Word(), in.Word(), in.Word()};
  for (const qm::FormatStyle& style : {qm::ListColumnStyle(words), qm::ExportBytesStyle(words),
                                       qm::OverwriteStyle(words), qm::TooltipStyle(words),
                                       qm::StatusBarStyle()})
    (void)qm::EntryTexts(bytes, t, attributes, style, qmtest::FixtureText);

  std::string digits(in.Rest());
  qm::InsertCommas(digits);
  return 0;
}
