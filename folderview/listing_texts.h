#pragma once
// The column texts of a list as the program shows them: the list view's size and date styles
// from the option words, the string table and the platform's local time.
#include "folderview/portable/listing_columns.h"
#include "settings/portable/settings_values.h"

namespace qm {

// The context ColumnText needs for a list of plain folder rows (in_archive false) or archive
// contents. The type column stays empty until the caller installs the type cache's lookup.
ColumnContext ListColumnContext(const SettingsValues& settings, bool in_archive);

// The string table as the formatters' text source.
std::string ProgramTextOf(unsigned id);

// A file time in UTC to local time with the platform's current rules.
bool LocalTimeOfFileTime(uint64_t utc_file_time, LocalTime* local);

}  // namespace qm
