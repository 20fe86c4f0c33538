/*
 * Corrects typed dates and carries attribute or time changes into the rows of an open list without
 * reading the disk again. ApplyStampChange first decides which rows are affected, either all of
 * them or those whose lowered names were collected from the changed paths. It then updates and
 * marks these rows, and last drops rows the hide options exclude. Folder and name comparisons
 * depend on both sides being trimmed and lowered the same way.
 */
#include "fileops/portable/stamp_rules.h"

#include <string_view>
#include <unordered_set>

#include "core/portable/settings_broadcast.h"
#include "folderview/portable/path_parts.h"

namespace qm {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  switch (month) {
    case 2: return IsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    // Also answers 31 for a month outside 1 to 12, so the month has to be corrected before it is
    // passed in.
    default: return 31;
  }
}

DateFields CorrectDate(const DateFields& typed) {
  DateFields d = typed;
  if (d.year <= 1600) d.year = 1601;
  if (d.month < 1) d.month = 1;
  if (d.month > 12) d.month = 12;
  if (d.day < 1) d.day = 1;
  // Every month has 28 days, so only later days need the lookup. It relies on the year and month
  // already corrected above: day 31 of month 2 becomes 29 in 2024 and 28 in 2023.
  if (d.day > 28) {
    const int last = DaysInMonth(d.year, d.month);
    if (d.day > last) d.day = last;
  }
  // Time fields fall back to 0 instead of the nearest limit, so hour 25 gives 0, not 23.
  if (d.hour < 0 || d.hour > 23) d.hour = 0;
  if (d.minute < 0 || d.minute > 59) d.minute = 0;
  if (d.second < 0 || d.second > 59) d.second = 0;
  return d;
}

uint32_t TimeSwitchesOf(bool creation, bool write) {
  uint32_t switches = (creation ? kFlagSetCreationTime : 0) | (write ? kFlagSetWriteTime : 0);
  return switches ? switches : kFlagSetWriteTime;
}

namespace {

std::string LoweredText(const CodePage& cp, std::string_view text) {
  std::string s(text);
  cp.lower(s.data(), s.size());
  return s;
}

// The parent folder of a path without its trailing backslash (a drive root keeps its own).
std::string FolderOf(const CodePage& cp, const std::string& path) {
  std::string folder = path;
  // Trimmed before the parent is taken, so that a trailing backslash does not count as an empty
  // last component.
  TrimTrailingBackslashes(cp, folder);
  ParentInPlace(cp, folder);
  TrimTrailingBackslashes(cp, folder);
  return folder;
}

}  // namespace

StampRows ApplyStampChange(const CodePage& cp, ItemStore& store, const StampChange& change,
                           const ListingOptions& options) {
  StampRows out;
  if (!store.inner_path().empty() || store.folder().empty()) return out;
  std::string folder = store.folder();
  TrimTrailingBackslashes(cp, folder);
  const std::string folder_lowered = LoweredText(cp, folder);

  // Every row changed when the store shows a changed folder (or one below it) and the change
  // went below; otherwise the rows named by the paths in this folder.
  bool every_row = false;
  std::unordered_set<std::string> names;
  for (const std::string& path : change.paths) {
    // The store's folder is tested against the changed path, not the reverse: a change below
    // "C:\a" touches every row of a list showing "C:\a\b".
    if (change.below && IsAtOrUnder(cp, folder, path)) {
      every_row = true;
      break;
    }
    if (LoweredText(cp, FolderOf(cp, path)) == folder_lowered) {
      std::string name = path;
      TrimTrailingBackslashes(cp, name);
      names.insert(LoweredText(cp, NamePart(cp, name)));
    }
  }
  if (!every_row && names.empty()) return out;

  std::string lowered;
  for (size_t row = 0; row < store.count(); ++row) {
    FileItem& item = store.ItemAt(row);
    if (!every_row) {
      lowered.assign(store.Name(item));
      cp.lower(lowered.data(), lowered.size());
      if (!names.count(lowered)) continue;
    }
    if (change.attributes) {
      // Only the four classic bits come from the change; all others, such as the directory bit,
      // stay the row's own.
      const uint32_t attributes = (item.attributes & ~kClassicAttributes) |
                                  (*change.attributes & kClassicAttributes);
      if (attributes != item.attributes) {
        item.attributes = attributes;
        item.dirty |= kDirtyAttributes | kDirtyIconAgain;
      }
    }
    if (change.modified && item.modified != *change.modified) {
      item.modified = *change.modified;
      item.dirty |= kDirtyDate;
    }
    // Counts each matched row, even one that already had the new values and was not marked.
    ++out.changed;
  }
  // Runs after the loop, since removing rows during it would shift the indexes. The test covers
  // all rows of the store, and removed rows remain in the changed count.
  if (change.attributes && (*change.attributes & (kAttrHidden | kAttrSystem)))
    out.removed = store.RemoveItemsIf(
        [&](const FileItem& item) { return HiddenByOptions(item.attributes, options); });
  return out;
}

}  // namespace qm
