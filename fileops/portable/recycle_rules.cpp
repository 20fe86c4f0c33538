/*
 * Settles recycle bin questions from values the caller has already read. Registry data is turned
 * into a yes or no by SystemRecycles, and that answer is one of the inputs RecycleStateOf ranks
 * into 0, 1 or 2. For restoring, RecordNumberOf takes a number out of a recycled item's name and
 * FindInfo2Record uses such a number to locate the former paths in the raw INFO2 bytes. The
 * functions share no state, and unusable input yields an empty optional or a fixed answer.
 */
#include "fileops/portable/recycle_rules.h"


#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {
namespace {

constexpr size_t kInfo2Header = 20;
constexpr size_t kPathBytes = 260;
constexpr size_t kNumberOffset = 260;
// The wide path starts where a 280-byte record ends, so only the 800-byte form has it: 280 + 2 *
// 260 = 800.
constexpr size_t kWideOffset = 280;

// The caller must make sure four bytes exist at this offset. Going through unsigned char keeps
// bytes from 0x80 up from spreading their sign into the higher bits.
uint32_t ReadLe32(std::string_view s, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

// Only the first "%s" is replaced, and the inserted value is not scanned again, so a file name
// that itself contains "%s" comes through unchanged.
std::string Replaced(std::string_view format, const std::string& value) {
  std::string out(format);
  const size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

}  // namespace

std::string NukeOnDeleteKey(std::string_view bitbucket_key, uint32_t use_global, char drive) {
  std::string key(bitbucket_key);
  if (use_global == 0) key.append("\\").push_back(drive);
  return key;
}

bool SystemRecycles(const BitBucketValues& v) {
  if (v.new_system) {
    // This tests whether the value could be read, not whether it is zero; a stored 0 goes on to
    // the next line.
    if (!v.use_global) return false;
    return v.nuke_on_delete && *v.nuke_on_delete == 0;
  }
  // PurgeInfo: byte 4 bit 0 says the global settings hold, bit 3 of byte 67 deletes at once.
  if (!v.purge_info || v.purge_info->size() < 72) return true;
  // The size test above makes the reads of bytes 4 and 67 valid.
  const std::vector<uint8_t>& p = *v.purge_info;
  if ((p[4] & 0x01) == 0) return true;
  return (p[67] & 0x08) == 0;
}

int RecycleStateOf(bool direct_delete, bool hard_disk, bool system_recycles,
                   bool bin_has_contents, TrashFolder trash) {
  if (direct_delete) return 0;
  if (hard_disk) return system_recycles ? (bin_has_contents ? 2 : 1) : 0;
  switch (trash) {
    case TrashFolder::kCannotMake: return 0;
    case TrashFolder::kEmpty: return 1;
    case TrashFolder::kHoldsScript: return 2;
  }
  // Reached only by a value that is none of the enumerators.
  return 0;
}

DeleteQuestionTexts DeleteQuestion(const DeleteQuestionFormats& f, DeleteSubject subject,
                                   std::string_view name, int count, bool to_bin) {
  std::string subject_text;
  DeleteQuestionTexts q;
  switch (subject) {
    case DeleteSubject::kOneFolder:
      subject_text = Replaced(f.subject_folder, std::string(name));
      q.title = f.title_folder;
      break;
    case DeleteSubject::kOneFile:
      subject_text = Replaced(f.subject_file, std::string(name));
      q.title = f.title_file;
      break;
    case DeleteSubject::kMany: {
      subject_text = f.subject_many;
      const size_t at = subject_text.find("%d");
      if (at != std::string::npos) subject_text.replace(at, 2, std::to_string(count));
      q.title = f.title_many;
      break;
    }
  }
  q.text = Replaced(to_bin ? f.text_to_bin : f.text_permanent, subject_text);
  return q;
}

bool CaptionContains(const CodePage& cp, std::string_view shell_caption,
                     std::string_view own_caption) {
  std::string shell(shell_caption), own(own_caption);
  ReplaceChar(cp, shell, '&', 0);
  ReplaceChar(cp, own, '&', 0);
  // An own caption with nothing left matches nothing, instead of being searched for as an empty
  // text.
  if (own.empty()) return false;
  return ReplaceText(cp, shell, own, {}, true) >= 0;
}

std::optional<uint32_t> RecordNumberOf(const CodePage& cp, std::string_view path) {
  const std::string_view name = NamePart(cp, path);
  size_t i = 0;
  while (i < name.size() && !(name[i] >= '0' && name[i] <= '9')) {
    // Steps by whole characters, so the second byte of a double-byte character is not mistaken for
    // a digit.
    i += CharLength(cp, name.data(), name.size(), i);
  }
  if (i >= name.size()) return std::nullopt;
  uint64_t number = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    number = number * 10 + static_cast<uint64_t>(name[i] - '0');
    // Checked after each digit, so the 64-bit value cannot overflow first; 4294967295 is accepted
    // and 4294967296 gives nothing.
    if (number > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<uint32_t>(number);
}

std::optional<Info2Record> FindInfo2Record(std::string_view info2, uint32_t number, bool nt) {
  const size_t size = nt ? 800 : 280;
  // The first record must be complete, because its number is the base for finding all the others.
  if (info2.size() < kInfo2Header + size) return std::nullopt;
  // Of the first record's number only the low 16 bits count, as a signed value.
  const int64_t first =
      static_cast<int16_t>(static_cast<uint16_t>(ReadLe32(info2, kInfo2Header + kNumberOffset)));
  // With a first number of 3, record 5 on NT has index 2 and offset 20 + 2 * 800 = 1620, so the
  // data must hold at least 2420 bytes. Signed arithmetic lets a number below the first show up as
  // negative.
  const int64_t index = static_cast<int64_t>(number) - first;
  if (index < 0) return std::nullopt;
  const uint64_t offset = kInfo2Header + static_cast<uint64_t>(index) * size;
  if (offset + size > info2.size()) return std::nullopt;
  const std::string_view record = info2.substr(static_cast<size_t>(offset), size);
  Info2Record r;
  const std::string_view ansi = record.substr(0, kPathBytes);
  // Without a terminating zero, find gives npos and all 260 bytes are taken.
  r.ansi_path = std::string(ansi.substr(0, ansi.find('\0')));
  if (nt) {
    for (size_t k = 0; k < kPathBytes; ++k) {
      const size_t at = kWideOffset + 2 * k;
      const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(record[at]) |
                                               static_cast<unsigned char>(record[at + 1]) << 8);
      if (c == 0) break;
      r.wide_path.push_back(c);
    }
  }
  return r;
}

}  // namespace qm

namespace qm {

// The minor limit is inclusive: 4.70 still counts as old, 4.71 does not.
bool IsOldShell(bool windows95_or_nt4, unsigned shell_major, unsigned shell_minor) {
  return windows95_or_nt4 && shell_major < 5 && shell_minor <= 70;
}

}  // namespace qm
