#pragma once
// Attribute letters, the style sets that feed the formatters in each place, and the three texts
// of one folder entry.
#include <cstdint>
#include <string>

#include "folderview/portable/format_date.h"
#include "folderview/portable/format_size.h"

namespace qm {

// "R" read-only, "H" hidden, "S" system, "A" archive, "C" compressed, "E" encrypted.
std::string FormatAttributes(uint32_t attributes);

struct FormatStyle {
  SizeStyle size;
  DateStyle date;
  bool dates = true;  // false where only sizes are shown
};

// The option words Flag2 to Flag6 of the settings, which hold the switches of every style set.
struct OptionWords {
  uint32_t flag2 = 0, flag3 = 0, flag4 = 0, flag5 = 0, flag6 = 0;
};

FormatStyle ListColumnStyle(const OptionWords& w);   // list columns, exports without byte option
FormatStyle ExportBytesStyle(const OptionWords& w);  // exports with "バイト単位で出力"
FormatStyle OverwriteStyle(const OptionWords& w);    // the overwrite question
FormatStyle TooltipStyle(const OptionWords& w);      // tooltips, archive properties, status options
FormatStyle StatusBarStyle();                        // the status bar otherwise

struct FileEntryTexts {
  std::string size;  // empty for folders
  std::string date;
  std::string attributes;
};

constexpr uint32_t kAttributeDirectory = 0x10;

FileEntryTexts EntryTexts(uint64_t size, const LocalTime& written, uint32_t attributes,
                          const FormatStyle& style, TextSource texts);

}  // namespace qm
