/*
 * Turns a transfer request into an operation and a route, and two priority bits into a worker
 * priority, using nothing but the arguments it is given.
 */
#include "fileops/portable/transfer_choice.h"

#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {

TransferChoice ChooseTransfer(const CodePage& cp, bool has_targets, int request,
                              std::string_view first_source, std::string_view first_target,
                              TransferKeys keys, uint32_t flag, int force_count) {
  TransferChoice choice;
  if (!has_targets) return choice;  // a delete, through the shell
  switch (request) {
    case kRequestMove:
    case kRequestPasteMove: choice.operation = kOperationMove; break;
    case kRequestCopy:
    case kRequestPasteCopy: choice.operation = kOperationCopy; break;
    default: {
      // From C:\a to C:\b only Ctrl matters and Shift changes nothing; from C:\a to D:\b it is the
      // other way round.
      const bool same_root =
          SameText(cp, RootOf(cp, first_source), RootOf(cp, first_target)) == 0;
      if (same_root)
        choice.operation = keys.ctrl ? kOperationCopy : kOperationMove;
      else
        choice.operation = keys.shift ? kOperationMove : kOperationCopy;
    }
  }
  // A delete has already returned above, so neither the flag nor the count can send one to the
  // engine.
  if ((flag & kFlagCustomRoute) || force_count >= 2) choice.route = TransferRoute::kCustom;
  return choice;
}

WorkerPriority WorkerPriorityOf(uint32_t flag6) {
  const bool low = (flag6 & kFlag6PriorityLow) != 0, high = (flag6 & kFlag6PriorityHigh) != 0;
  if (low && high) return WorkerPriority::kHighest;
  if (low) return WorkerPriority::kNormal;
  if (high) return WorkerPriority::kTimeCritical;
  return WorkerPriority::kLowest;
}

}  // namespace qm
