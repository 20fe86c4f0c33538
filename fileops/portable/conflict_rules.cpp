/*
 * Translates settings and dialog answers into job word bits and decides from them what happens
 * when an incoming file meets an existing name. The answer functions make bits to be ORed into the
 * word; PlanConflict reads that word and returns the one to carry on with, its used-up bits
 * removed. The CD-ROM functions keep a further bit of the same word in step with the source root.
 * Facts about files and drives come in as arguments, and no state is kept here between calls.
 */
#include "fileops/portable/conflict_rules.h"

#include "fileops/portable/job_bits.h"
#include "folderview/portable/display_texts.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {

// The rename bit picks the pair and the variant bit the member of it: 0 is kNewer, 0x40000 kOlder,
// 0x20000 kRenameTarget and 0x60000 kRenameSource.
StandardCondition StandardConditionOf(uint32_t flag3) {
  const bool rename = (flag3 & kFlag3ConditionRename) != 0;
  const bool variant = (flag3 & kFlag3ConditionVariant) != 0;
  if (rename) return variant ? StandardCondition::kRenameSource : StandardCondition::kRenameTarget;
  return variant ? StandardCondition::kOlder : StandardCondition::kNewer;
}

uint32_t Flag3WithCondition(uint32_t flag3, StandardCondition condition) {
  uint32_t bits = 0;
  switch (condition) {
    case StandardCondition::kNewer: break;
    case StandardCondition::kOlder: bits = kFlag3ConditionVariant; break;
    case StandardCondition::kRenameTarget: bits = kFlag3ConditionRename; break;
    case StandardCondition::kRenameSource: bits = kFlag3ConditionBits; break;
  }
  // The old condition is cleared before the new one goes in; 0x60001 with kOlder becomes 0x40001,
  // where a plain OR would keep the rename bit.
  return (flag3 & ~kFlag3ConditionBits) | bits;
}

uint32_t QuestionAnswerBits(QuestionButton button, bool all, uint32_t flag3) {
  switch (button) {
    case QuestionButton::kYes: return all ? kJobForAll | kJobOverwrite : kJobOnce | kJobOverwrite;
    // A single "no" needs no kJobOnce, since PlanConflict removes kJobSkipThis by itself.
    case QuestionButton::kNo: return all ? kJobSkipAll | kJobForAll : kJobSkipThis;
    case QuestionButton::kCondition: {
      uint32_t bits = (flag3 & kFlag3ConditionRename) ? kJobRename : kJobDateTest;
      if (flag3 & kFlag3ConditionVariant) bits |= kJobVariant;
      return bits | (all ? kJobForAll : kJobOnce);
    }
  }
  return 0;
}

uint32_t ConditionsAnswerBits(StandardCondition chosen, bool all) {
  uint32_t bits = 0;
  switch (chosen) {
    case StandardCondition::kNewer: bits = kJobDateTest; break;
    case StandardCondition::kOlder: bits = kJobDateTest | kJobVariant; break;
    case StandardCondition::kRenameTarget: bits = kJobRename; break;
    case StandardCondition::kRenameSource: bits = kJobRename | kJobVariant; break;
  }
  return bits | (all ? kJobForAll : kJobOnce);
}

ConflictPlan PlanConflict(uint32_t word, uint32_t flag, uint32_t flag3, int source_vs_target) {
  ConflictPlan plan;
  // A cancel or a "no" for this file leaves it; the skip is used up here.
  if (word & (kJobCancel | kJobSkipThis)) {
    plan.word = word & ~kJobSkipThis;
    return plan;
  }
  plan.word = word;
  // The bit stays in the word, so later conflicts of the job end here too.
  if (word & kJobSkipAll) return plan;
  bool yes = false;
  if (!(word & kJobOverwrite)) {
    const bool variant = (flag3 & kFlag3ConditionVariant) || (word & kJobVariant);
    if ((flag3 & kFlag3ConditionRename) || (word & kJobRename)) {
      plan.rename = variant ? ConflictRename::kIncoming : ConflictRename::kExisting;
      yes = true;  // for kExisting: provided the rename of the target succeeds
    } else if ((flag & kFlagNoOverwriteQuestion) || (word & kJobDateTest)) {
      // Equal times fail both comparisons, so such a file is not transferred under either date
      // test.
      yes = variant ? source_vs_target < 0 : source_vs_target > 0;
    }
  }
  // Without kJobOverwrite, a passed condition still needs kJobForAll or kJobOnce, so a word that
  // holds no answer transfers nothing.
  plan.transfer = (word & kJobOverwrite) || ((word & (kJobForAll | kJobOnce)) && yes);
  // After a single "yes" the word loses both kJobOnce and kJobOverwrite, and the next conflict
  // starts without an answer. Words with kJobForAll but no kJobOnce keep their bits.
  if (word & kJobOnce)
    plan.word &= ~(kJobOverwrite | kJobOnce | kJobDateTest | kJobRename | kJobVariant);
  return plan;
}

uint32_t CdRomWordAtStart(uint32_t word, uint32_t flag, const RootFacts& facts) {
  if ((flag & kFlagClearCdRomReadOnly) && facts.exists && !facts.network && facts.cdrom)
    word |= kJobFromCdRom;
  return word;
}

uint32_t CdRomWordAfterTransfer(const CodePage& cp, uint32_t word, uint32_t flag,
                                const std::string& root, const RootFacts& facts,
                                std::string* remembered_root) {
  // SameText gives 0 for equal texts. An unchanged root keeps the bit as it is, and a root that
  // does not exist is not remembered.
  if (!facts.exists || SameText(cp, root, *remembered_root) == 0) return word;
  if (flag & kFlagClearCdRomReadOnly) {
    if (!facts.network && facts.cdrom)
      word |= kJobFromCdRom;
    else
      word &= ~static_cast<uint32_t>(kJobFromCdRom);
  }
  *remembered_root = root;
  return word;
}

uint32_t AttributesOffCdRom(uint32_t attributes) {
  constexpr uint32_t kReadOnly = 0x1, kArchive = 0x20;
  // Read-only with archive, 0x21, becomes 0x20, and so does read-only alone, 0x1; other attributes
  // pass through.
  return (attributes & ~kReadOnly) | kArchive;
}

std::string ProgressText(const CodePage& cp, const std::string& format, const std::string& source,
                         const std::string& target) {
  const std::string name(NamePart(cp, source));
  std::string source_folder = source, target_folder = target;
  ParentInPlace(cp, source_folder);
  ParentInPlace(cp, target_folder);
  return FormatLoaded(format, name.c_str(), source_folder.c_str(), target_folder.c_str());
}

std::string QuestionText(const std::string& format, const std::string& name,
                         const std::string& target_size, const std::string& target_date,
                         const std::string& source_size, const std::string& source_date) {
  // The format must take five strings in this order, the target's size and date before the
  // source's.
  return FormatLoaded(format, name.c_str(), target_size.c_str(), target_date.c_str(),
                      source_size.c_str(), source_date.c_str());
}

}  // namespace qm
