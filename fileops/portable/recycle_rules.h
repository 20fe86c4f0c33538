#pragma once
// Decisions about the recycle bin and the delete question that need no system calls: whether
// the system recycles on a hard disk from its registry values, the recycle state, the texts of
// the delete question, menu captions of the bin's own menu, and the records of INFO2.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/code_page.h"

namespace qm {

// What the registry answered about the recycle bin of a hard disk. An empty optional is a
// value that could not be read.
struct BitBucketValues {
  bool new_system = true;                      // Windows 2000 or later
  std::optional<uint32_t> use_global;          // UseGlobalSettings of the BitBucket key
  std::optional<uint32_t> nuke_on_delete;      // NukeOnDelete of the key UseGlobal chose
  std::optional<std::vector<uint8_t>> purge_info;  // PurgeInfo (older systems), whole value
};

// The key that holds NukeOnDelete: the BitBucket key itself with global settings, else its
// subkey of the drive letter.
std::string NukeOnDeleteKey(std::string_view bitbucket_key, uint32_t use_global, char drive);

// True when deletions on the hard disk go to the system recycle bin.
bool SystemRecycles(const BitBucketValues& v);

// The recycle state: 0 deletions are permanent, 1 they can be brought back and nothing waits,
// 2 something waits in the bin or the trash.
enum class TrashFolder { kCannotMake, kEmpty, kHoldsScript };
int RecycleStateOf(bool direct_delete, bool hard_disk, bool system_recycles,
                   bool bin_has_contents, TrashFolder trash);

// The delete question: which texts (resource strings), and the subject's argument.
enum class DeleteSubject { kOneFolder, kOneFile, kMany };
struct DeleteQuestionTexts {
  std::string title;
  std::string text;
};
// Formats the question from its format strings: the subject ("%s" with the name for one item,
// "%d" with the count for several) goes into the text's "%s".
struct DeleteQuestionFormats {
  std::string subject_folder, subject_file, subject_many;
  std::string title_folder, title_file, title_many;
  std::string text_to_bin, text_permanent;
};
DeleteQuestionTexts DeleteQuestion(const DeleteQuestionFormats& f, DeleteSubject subject,
                                   std::string_view name, int count, bool to_bin);

// True when a menu caption of the shell contains the program's caption, both without their
// accelerator marks and compared without letter case.
bool CaptionContains(const CodePage& cp, std::string_view shell_caption,
                     std::string_view own_caption);

// The record number in a recycled item's name: the first run of decimal digits of its base name
// ("Dc12.txt" gives 12); none without digits.
std::optional<uint32_t> RecordNumberOf(const CodePage& cp, std::string_view path);

// The former paths in a record of INFO2 for record `number`: the record offset is 20 plus the
// difference to the first record's number times the record size (800 on NT, else 280).
struct Info2Record {
  std::string ansi_path;
  std::u16string wide_path;  // only in 800-byte records
};
std::optional<Info2Record> FindInfo2Record(std::string_view info2, uint32_t number, bool nt);

// The CLSID that marks a recycle bin folder in its desktop.ini.
inline constexpr const char* kRecycleBinClsid = "{645FF040-5081-101B-9F08-00AA002F954E}";

}  // namespace qm

namespace qm {

// The shell of Windows 95 and NT 4 before version 4.71 has no SHEmptyRecycleBin: the bin is
// emptied through its own menu, and the program asks its own questions instead.
bool IsOldShell(bool windows95_or_nt4, unsigned shell_major, unsigned shell_minor);

}  // namespace qm
