/*
 * Turns option words into formatter styles, and an entry's values into its texts. Each style
 * function picks its own bits, and EntryTexts then applies the chosen style.
 */
#include "folderview/portable/file_info_texts.h"

namespace qm {

std::string FormatAttributes(uint32_t attributes) {
  struct Letter {
    uint32_t bit;
    char letter;
  };
  static constexpr Letter kLetters[] = {{0x1, 'R'},  {0x2, 'H'},   {0x4, 'S'},
                                        {0x20, 'A'}, {0x800, 'C'}, {0x4000, 'E'}};
  std::string out;
  // The table order fixes the letter order: 0x21 gives "RA".
  for (const auto& l : kLetters)
    if (attributes & l.bit) out += l.letter;
  return out;
}

namespace {

bool Bit(uint32_t word, uint32_t mask) {
  return (word & mask) != 0;
}

// The seven date options sit in one word in ascending bits from `first`.
DateStyle DateOptions(uint32_t word, uint32_t first) {
  DateStyle d;
  d.japanese = Bit(word, first);
  d.era = Bit(word, first << 1);
  d.short_year = Bit(word, first << 2);
  d.month_names = Bit(word, first << 3);
  d.twelve_hour = Bit(word, first << 4);
  d.no_seconds = Bit(word, first << 5);
  // From first = 0x8 this tests 0x200; from 0x2000000 it tests 0x80000000, the top bit, so a run
  // cannot start any higher.
  d.weekday = Bit(word, first << 6);
  return d;
}

}  // namespace

FormatStyle ListColumnStyle(const OptionWords& s) {
  FormatStyle f;
  // The values fill SizeStyle by position, so their order matters.
  f.size = {Bit(s.flag2, 0x40000000), Bit(s.flag2, 0x80000000), Bit(s.flag4, 0x800000)};
  f.date = DateOptions(s.flag3, 0x8);
  return f;
}

FormatStyle ExportBytesStyle(const OptionWords& s) {
  // The dates stay those of the list columns; only the size style is replaced.
  FormatStyle f = ListColumnStyle(s);
  f.size = {true, false, Bit(s.flag4, 0x1000000)};
  return f;
}

FormatStyle OverwriteStyle(const OptionWords& s) {
  FormatStyle f;
  f.size = {Bit(s.flag5, 0x400000), Bit(s.flag5, 0x800000), Bit(s.flag5, 0x1000000)};
  // The date run begins at the bit right after the three size switches.
  f.date = DateOptions(s.flag5, 0x2000000);
  return f;
}

FormatStyle TooltipStyle(const OptionWords& s) {
  FormatStyle f;
  f.size = {Bit(s.flag6, 0x80), false, Bit(s.flag6, 0x100)};
  f.dates = false;
  return f;
}

FormatStyle StatusBarStyle() {
  FormatStyle f;
  f.size = {false, true, false};
  f.dates = false;
  return f;
}

FileEntryTexts EntryTexts(uint64_t size, const LocalTime& written, uint32_t attributes,
                          const FormatStyle& style, TextSource texts) {
  FileEntryTexts out;
  if (!(attributes & kAttributeDirectory)) out.size = FormatSize(size, style.size, texts);
  // Where the style shows no dates, the date text stays empty and the time is not used.
  if (style.dates) out.date = FormatDate(written, style.date, texts);
  out.attributes = FormatAttributes(attributes);
  return out;
}

}  // namespace qm
