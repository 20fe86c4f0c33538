#include "fileops/portable/transfer_choice.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct OperationCase {
  bool has_targets;
  int request;
  const char* source;
  const char* target;
  bool shift, ctrl;
  int expected;
};

TEST(TransferChoice, OperationByRequestDrivesAndKeys) {
  const OperationCase cases[] = {
      // Without targets it is a delete, whatever was asked.
      {false, kRequestCopy, "C:\\a\\x.txt", "", false, false, kOperationDelete},
      {false, kRequestPasteMove, "C:\\a\\x.txt", "", false, false, kOperationDelete},
      {false, kRequestDecide, "C:\\a\\x.txt", "", true, true, kOperationDelete},
      // Another drive copies; Shift makes it a move; Ctrl alone changes nothing.
      {true, kRequestDecide, "C:\\a\\x.txt", "D:\\b\\x.txt", false, false, kOperationCopy},
      {true, kRequestDecide, "C:\\a\\x.txt", "D:\\b\\x.txt", true, false, kOperationMove},
      {true, kRequestDecide, "C:\\a\\x.txt", "D:\\b\\x.txt", false, true, kOperationCopy},
      // The same drive (in any letter case) moves; Ctrl makes it a copy; Shift alone nothing.
      {true, kRequestDecide, "C:\\a\\x.txt", "c:\\b\\x.txt", false, false, kOperationMove},
      {true, kRequestDecide, "C:\\a\\x.txt", "C:\\b\\x.txt", false, true, kOperationCopy},
      {true, kRequestDecide, "C:\\a\\x.txt", "C:\\b\\x.txt", true, false, kOperationMove},
      // Network roots are server and share: one share is one drive, two shares are two.
      {true, kRequestDecide, "\\\\srv\\pub\\a", "\\\\SRV\\Pub\\b\\a", false, false, kOperationMove},
      {true, kRequestDecide, "\\\\srv\\one\\a", "\\\\srv\\two\\a", false, false, kOperationCopy},
      {true, kRequestDecide, "\\\\srv\\pub\\a", "C:\\a", false, false, kOperationCopy},
      // Paste and explicit requests ignore drives and keys.
      {true, kRequestPasteMove, "C:\\a\\x.txt", "D:\\b\\x.txt", false, true, kOperationMove},
      {true, kRequestPasteCopy, "C:\\a\\x.txt", "C:\\b\\x.txt", true, false, kOperationCopy},
      {true, kRequestMove, "C:\\a\\x.txt", "D:\\b\\x.txt", false, true, kOperationMove},
      {true, kRequestCopy, "C:\\a\\x.txt", "C:\\b\\x.txt", true, false, kOperationCopy},
  };
  for (const OperationCase& c : cases) {
    const TransferChoice choice = ChooseTransfer(kCp932, c.has_targets, c.request, c.source,
                                                 c.target, {c.shift, c.ctrl}, 0, 0);
    EXPECT_EQ(choice.operation, c.expected)
        << c.request << " " << c.source << " -> " << c.target << " shift " << c.shift
        << " ctrl " << c.ctrl;
  }
}

TEST(TransferChoice, RouteByFlagAndForceCount) {
  struct Case {
    bool has_targets;
    int request;
    uint32_t flag;
    int force;
    TransferRoute expected;
  };
  const Case cases[] = {
      {true, kRequestCopy, 0, 0, TransferRoute::kShell},
      {true, kRequestMove, 0, 1, TransferRoute::kShell},  // Windows 95's ordinary count
      {true, kRequestCopy, kFlagCustomRoute, 0, TransferRoute::kCustom},
      {true, kRequestPasteMove, kFlagCustomRoute, 0, TransferRoute::kCustom},
      {true, kRequestPasteCopy, 0, 2, TransferRoute::kCustom},  // a copy name in the same folder
      {true, kRequestDecide, 0, 3, TransferRoute::kCustom},
      // Other bits of Flag do not choose the engine.
      {true, kRequestCopy, ~kFlagCustomRoute, 0, TransferRoute::kShell},
      // A delete always goes to the shell.
      {false, kRequestDecide, kFlagCustomRoute, 2, TransferRoute::kShell},
  };
  for (const Case& c : cases) {
    const TransferChoice choice = ChooseTransfer(kCp932, c.has_targets, c.request, "C:\\a",
                                                 "D:\\b", {}, c.flag, c.force);
    EXPECT_EQ(choice.route, c.expected) << c.request << " flag " << c.flag << " force " << c.force;
  }
}

TEST(TransferChoice, WorkerPriorityFromFlag6) {
  EXPECT_EQ(WorkerPriorityOf(0), WorkerPriority::kLowest);
  EXPECT_EQ(WorkerPriorityOf(0x1000), WorkerPriority::kNormal);
  EXPECT_EQ(WorkerPriorityOf(0x3000), WorkerPriority::kHighest);
  EXPECT_EQ(WorkerPriorityOf(0x2000), WorkerPriority::kTimeCritical);
  // Only the two bits count.
  EXPECT_EQ(WorkerPriorityOf(~0x3000u), WorkerPriority::kLowest);
  EXPECT_EQ(WorkerPriorityOf(0xFFFFFFFFu), WorkerPriority::kHighest);
}

}  // namespace
}  // namespace qm
