#pragma once
// The rules of the date and attribute changes that need no system: the correction of a typed
// date, and what the open lists make of items whose attributes or times were just changed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "folderview/portable/code_page.h"
#include "folderview/portable/item_store.h"
#include "folderview/portable/listing_rules.h"

namespace qm {

// Option bits of the two dialogs (Flag), which are also the switches of a time change.
constexpr uint32_t kFlagSetCreationTime = 0x200000;  // "作成日時(&M)"
constexpr uint32_t kFlagSetWriteTime = 0x400000;     // "更新日時(&U)": last write and last access
constexpr uint32_t kFlagAttributesBelow = 0x2000000;  // "サブフォルダ内のファイル・フォルダにも適用(&V)"
constexpr uint32_t kTimeSwitches = kFlagSetCreationTime | kFlagSetWriteTime;

// The four attributes the attribute dialog sets.
constexpr uint32_t kClassicAttributes = kAttrArchive | kAttrReadOnly | kAttrHidden | kAttrSystem;

// A local date and time as the dialog's fields hold it.
struct DateFields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool operator==(const DateFields&) const = default;
};

// Years up to 1600 become 1601; a month below 1 becomes 1 and above 12 becomes 12; a day below
// 1 becomes 1 and one past the month's end the month's last day; an hour outside 0-23 and a
// minute or second outside 0-59 become 0. Years above the last one the system can represent are
// left as they are: converting them fails, and the dialog says so.
DateFields CorrectDate(const DateFields& typed);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The check boxes of the date dialog as switches: with neither box on the write time is set.
uint32_t TimeSwitchesOf(bool creation, bool write);

// Items whose attributes or times were changed.
struct StampChange {
  std::vector<std::string> paths;       // full paths of the changed items
  bool below = false;                   // every entry under the folders among them changed too
  std::optional<uint32_t> attributes;   // the classic attributes they carry now
  std::optional<uint64_t> modified;     // their last-write time now (UTC file time)
};

struct StampRows {
  size_t changed = 0;  // rows that took the new values
  size_t removed = 0;  // rows that the hide options now leave out
};

// Brings the rows of one folder's store in line with a change: the rows of changed items take
// the new attributes (the directory bit and the other bits kept) and time, and are marked for
// new texts and icons; rows whose entry the hide options now leave out go. Rows of archive
// listings are never the file system's items and stay as they are.
StampRows ApplyStampChange(const CodePage& cp, ItemStore& store, const StampChange& change,
                           const ListingOptions& options);

}  // namespace qm
