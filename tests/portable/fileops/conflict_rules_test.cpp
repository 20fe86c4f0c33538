#include "fileops/portable/conflict_rules.h"

#include <gtest/gtest.h>

#include "fileops/portable/job_bits.h"

namespace qm {
namespace {

TEST(ConflictRules, StandardConditionRowsAndTheirBits) {
  struct Row {
    uint32_t flag3_bits;
    StandardCondition condition;
    uint32_t condition_button_once, condition_button_all;
  };
  // Flag3 0x20000 / 0x40000 -> the condition; the question's condition button gives 0x200 with
  // 0x20000 else 0x100, plus 0x400 with 0x40000, plus 0x040 once or 0x008 for all.
  const Row rows[] = {
      {0x00000, StandardCondition::kNewer, 0x140, 0x108},
      {0x40000, StandardCondition::kOlder, 0x540, 0x508},
      {0x20000, StandardCondition::kRenameTarget, 0x240, 0x208},
      {0x60000, StandardCondition::kRenameSource, 0x640, 0x608},
  };
  for (const Row& r : rows) {
    const uint32_t flag3 = 0x2000008 | r.flag3_bits;  // unrelated bits must not matter
    EXPECT_EQ(StandardConditionOf(flag3), r.condition) << std::hex << flag3;
    EXPECT_EQ(QuestionAnswerBits(QuestionButton::kCondition, false, flag3), r.condition_button_once);
    EXPECT_EQ(QuestionAnswerBits(QuestionButton::kCondition, true, flag3), r.condition_button_all);
    // Setting a row as the standard touches only the two bits.
    EXPECT_EQ(Flag3WithCondition(0x2060008, r.condition), 0x2000008 | r.flag3_bits);
    EXPECT_EQ(Flag3WithCondition(0x2000008, r.condition), 0x2000008 | r.flag3_bits);
  }
}

TEST(ConflictRules, AnswerBitsOfTheQuestionAndTheConditionsDialog) {
  EXPECT_EQ(QuestionAnswerBits(QuestionButton::kYes, true, 0), 0x018u);
  EXPECT_EQ(QuestionAnswerBits(QuestionButton::kYes, false, 0x60000), 0x050u);
  EXPECT_EQ(QuestionAnswerBits(QuestionButton::kNo, true, 0), 0x808u);
  EXPECT_EQ(QuestionAnswerBits(QuestionButton::kNo, false, 0), 0x080u);
  // Conditions dialog: newer 0x100, older 0x500, target 0x200, source 0x600; +0x008 / +0x040.
  const std::pair<StandardCondition, uint32_t> rows[] = {
      {StandardCondition::kNewer, 0x100},
      {StandardCondition::kOlder, 0x500},
      {StandardCondition::kRenameTarget, 0x200},
      {StandardCondition::kRenameSource, 0x600},
  };
  for (const auto& [condition, bits] : rows) {
    EXPECT_EQ(ConditionsAnswerBits(condition, true), bits | 0x008);
    EXPECT_EQ(ConditionsAnswerBits(condition, false), bits | 0x040);
  }
}

TEST(ConflictRules, DecisionTable) {
  using R = ConflictRename;
  struct Case {
    const char* what;
    uint32_t word, flag, flag3;
    int time;  // incoming vs existing: <0 older, 0 equal, >0 newer
    R rename;
    bool transfer;
    uint32_t word_after;
  };
  const uint32_t copy = kJobCopy;
  const Case cases[] = {
      // Step 7: cancel or skip-this leaves the file; the skip is used up.
      {"no, once", copy | 0x080, 0, 0, 1, R::kNone, false, copy},
      {"cancel", 0x001, 0, 0, 1, R::kNone, false, 0x001},
      // Step 8: no with for-all leaves this and every later one, and stays.
      {"no, all", copy | 0x808, 0, 0, 1, R::kNone, false, copy | 0x808},
      // Overwrite once / for all.
      {"yes, once", copy | 0x050, 0, 0, -1, R::kNone, true, copy},
      {"yes, all", copy | 0x018, 0, 0, -1, R::kNone, true, copy | 0x018},
      // No question (Flag 0x80 sets 0x008) and the default condition: the date test, newer wins.
      {"flag80 newer", copy | 0x008, 0x80, 0, 1, R::kNone, true, copy | 0x008},
      {"flag80 equal", copy | 0x008, 0x80, 0, 0, R::kNone, false, copy | 0x008},
      {"flag80 older", copy | 0x008, 0x80, 0, -1, R::kNone, false, copy | 0x008},
      // Standard condition "older": the variant turns the test round.
      {"flag80 std older, older", copy | 0x008, 0x80, 0x40000, -1, R::kNone, true, copy | 0x008},
      {"flag80 std older, newer", copy | 0x008, 0x80, 0x40000, 1, R::kNone, false, copy | 0x008},
      {"flag80 std older, equal", copy | 0x008, 0x80, 0x40000, 0, R::kNone, false, copy | 0x008},
      // A one-time date test is used up whatever its outcome.
      {"date once, not newer", copy | 0x140, 0, 0, 0, R::kNone, false, copy},
      {"date once, newer", copy | 0x140, 0, 0, 1, R::kNone, true, copy},
      {"date older once", copy | 0x540, 0, 0, -1, R::kNone, true, copy},
      // A date test for all stays for the later conflicts.
      {"date all", copy | 0x108, 0, 0, 0, R::kNone, false, copy | 0x108},
      // Rename: by the job's bit or by the standard condition; the variant renames the incoming.
      {"rename target once", copy | 0x240, 0, 0, 0, R::kExisting, true, copy},
      {"rename source all", copy | 0x608, 0, 0, 0, R::kIncoming, true, copy | 0x608},
      {"std rename target", copy | 0x008, 0x80, 0x20000, 1, R::kExisting, true, copy | 0x008},
      {"std rename source", copy | 0x008, 0x80, 0x60000, -1, R::kIncoming, true, copy | 0x008},
      // Rename comes before the date test.
      {"rename wins over date", copy | 0x308, 0, 0, 1, R::kExisting, true, copy | 0x308},
      // Without a question, a date test or for-all nothing decides yes.
      {"nothing set", copy, 0, 0, 1, R::kNone, false, copy},
      // Overwrite set: no decision is made, the file goes.
      {"overwrite with rename bit", copy | 0x218, 0, 0x20000, 0, R::kNone, true, copy | 0x218},
  };
  for (const Case& c : cases) {
    const ConflictPlan plan = PlanConflict(c.word, c.flag, c.flag3, c.time);
    EXPECT_EQ(plan.rename, c.rename) << c.what;
    EXPECT_EQ(plan.transfer, c.transfer) << c.what;
    EXPECT_EQ(plan.word, c.word_after) << c.what << std::hex << " got 0x" << plan.word;
  }
}

TEST(ConflictRules, CdRomRule) {
  const RootFacts cdrom{true, false, true}, disk{true, false, false}, gone{false, false, true},
      share{true, true, true};
  // At the start: only with Flag 0x100, an existing local CD-ROM root.
  EXPECT_EQ(CdRomWordAtStart(kJobCopy, 0x100, cdrom), kJobCopy | kJobFromCdRom);
  EXPECT_EQ(CdRomWordAtStart(kJobCopy, 0x000, cdrom), kJobCopy);
  EXPECT_EQ(CdRomWordAtStart(kJobCopy, 0x100, disk), kJobCopy);
  EXPECT_EQ(CdRomWordAtStart(kJobCopy, 0x100, gone), kJobCopy);
  EXPECT_EQ(CdRomWordAtStart(kJobCopy, 0x100, share), kJobCopy);

  // After a transfer: a new root is looked at and remembered; the same root in another case is
  // not new.
  std::string remembered = "C:\\";
  uint32_t w = CdRomWordAfterTransfer(kCp932, kJobCopy, 0x100, "D:\\", cdrom, &remembered);
  EXPECT_EQ(w, kJobCopy | kJobFromCdRom);
  EXPECT_EQ(remembered, "D:\\");
  w = CdRomWordAfterTransfer(kCp932, w, 0x100, "d:\\", disk, &remembered);
  EXPECT_EQ(w, kJobCopy | kJobFromCdRom);
  EXPECT_EQ(remembered, "D:\\");
  w = CdRomWordAfterTransfer(kCp932, w, 0x100, "E:\\", disk, &remembered);
  EXPECT_EQ(w, kJobCopy);
  EXPECT_EQ(remembered, "E:\\");
  // A root that does not exist changes nothing.
  w = CdRomWordAfterTransfer(kCp932, w, 0x100, "F:\\", gone, &remembered);
  EXPECT_EQ(w, kJobCopy);
  EXPECT_EQ(remembered, "E:\\");
  // With the option off the bit is left as it is, the root still remembered.
  w = CdRomWordAfterTransfer(kCp932, kJobCopy | kJobFromCdRom, 0, "G:\\", disk, &remembered);
  EXPECT_EQ(w, kJobCopy | kJobFromCdRom);
  EXPECT_EQ(remembered, "G:\\");
  // A share is never a CD-ROM.
  w = CdRomWordAfterTransfer(kCp932, w, 0x100, "\\\\srv\\cd\\", share, &remembered);
  EXPECT_EQ(w, kJobCopy);

  EXPECT_EQ(AttributesOffCdRom(0x01), 0x20u);          // read-only off, archive on
  EXPECT_EQ(AttributesOffCdRom(0x01 | 0x02), 0x22u);   // hidden kept
}

TEST(ConflictRules, Texts) {
  // "\x95\x5c" is a double-byte character whose second byte is a backslash: not a separator.
  const std::string source = "C:\\src\\\x95\x5c\\a.txt";
  EXPECT_EQ(ProgressText(kCp932, "%s\n\n%s / %s", source, "D:\\dst\\a.txt"),
            "a.txt\n\nC:\\src\\\x95\x5c / D:\\dst");
  EXPECT_EQ(ProgressText(kCp932, "%s|%s|%s", "C:\\a.txt", "D:\\a.txt"), "a.txt|C:\\|D:\\");
  EXPECT_EQ(QuestionText("'%s' [%s %s] [%s %s]", "a.txt", "1 KB", "t-date", "2 KB", "s-date"),
            "'a.txt' [1 KB t-date] [2 KB s-date]");
}

}  // namespace
}  // namespace qm
