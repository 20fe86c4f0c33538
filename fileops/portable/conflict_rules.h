#pragma once
// The rules of the copy and move engine that need no file system: the standard condition, the
// answer bits of the overwrite question and of the conditions dialog, the decision taken on a
// name conflict, the read-only rule for copies from a CD-ROM, and the texts the engine shows.
#include <cstdint>
#include <string>

#include "folderview/portable/code_page.h"

namespace qm {

// Bits of the settings that the engine reads.
constexpr uint32_t kFlagCustomRoute = 0x40;
constexpr uint32_t kFlagNoOverwriteQuestion = 0x80;
constexpr uint32_t kFlagClearCdRomReadOnly = 0x100;
constexpr uint32_t kFlag3ConditionRename = 0x20000;
constexpr uint32_t kFlag3ConditionVariant = 0x40000;
constexpr uint32_t kFlag3ConditionBits = kFlag3ConditionRename | kFlag3ConditionVariant;

// The four standard conditions, in the order of the conditions dialog's radio buttons.
enum class StandardCondition : int {
  kNewer = 0,         // date test, overwrite when the incoming file is newer (the default)
  kOlder = 1,         // date test, overwrite when the incoming file is older
  kRenameTarget = 2,  // rename the existing target out of the way
  kRenameSource = 3,  // give the incoming copy the new name
};

StandardCondition StandardConditionOf(uint32_t flag3);
// flag3 with its two condition bits set to `condition`, the other bits untouched.
uint32_t Flag3WithCondition(uint32_t flag3, StandardCondition condition);

// The buttons of the overwrite question that give an answer (cancel replaces the whole word).
enum class QuestionButton { kYes, kNo, kCondition };
// The bits ORed into the job word; `all` is the state of "以降すべて(&A)".
uint32_t QuestionAnswerBits(QuestionButton button, bool all, uint32_t flag3);
// The bits of the conditions dialog's OK for the chosen radio button.
uint32_t ConditionsAnswerBits(StandardCondition chosen, bool all);

// How a conflict is settled once the question (if any) has been answered.
enum class ConflictRename {
  kNone,
  kIncoming,  // the incoming file goes to the numbered free name
  kExisting,  // the existing target is renamed to the numbered free name first
};
struct ConflictPlan {
  ConflictRename rename = ConflictRename::kNone;
  // The file is transferred (to the free name with kIncoming; with kExisting only when the
  // existing target could be renamed).
  bool transfer = false;
  uint32_t word = 0;  // the job word after the conflict (skip and one-time bits used up)
};
// `word` is the job word after the question; `source_vs_target` the comparison of the
// last-write times of the incoming file and the target (<0 earlier, 0 equal, >0 later).
ConflictPlan PlanConflict(uint32_t word, uint32_t flag, uint32_t flag3, int source_vs_target);

// The CD-ROM rule after a transfer: when the root of the source differs (case-insensitively)
// from the remembered one and is an existing folder, it is remembered, and while the option is on
// the from-CD-ROM bit follows the new root's drive type. Returns the new job word.
struct RootFacts {
  bool exists = false;   // the root is an existing folder
  bool network = false;  // a server and share rather than a drive letter
  bool cdrom = false;    // its drive type is a CD-ROM drive
};
uint32_t CdRomWordAfterTransfer(const CodePage& cp, uint32_t word, uint32_t flag,
                                const std::string& root, const RootFacts& facts,
                                std::string* remembered_root);
// The same at the start of a run, for the root of the first source.
uint32_t CdRomWordAtStart(uint32_t word, uint32_t flag, const RootFacts& facts);

// Attributes of a copy from a CD-ROM: read-only cleared, archive set.
uint32_t AttributesOffCdRom(uint32_t attributes);

// The progress text from its format ("%s\n\n%s から %s へ"): the name of the source, the folder
// of the source and the folder of the target.
std::string ProgressText(const CodePage& cp, const std::string& format, const std::string& source,
                         const std::string& target);
// The overwrite question's text from its format: the name of the incoming file, then size and
// date of the existing target, then size and date of the incoming file.
std::string QuestionText(const std::string& format, const std::string& name,
                         const std::string& target_size, const std::string& target_date,
                         const std::string& source_size, const std::string& source_date);

}  // namespace qm
