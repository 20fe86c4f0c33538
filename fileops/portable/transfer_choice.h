#pragma once
// Which operation a transfer request means and which route does the work: the shell's own file
// operation or the program's engine. Platform-free, so the rules are tested on their own.
#include <cstdint>
#include <string_view>

#include "folderview/portable/code_page.h"

namespace qm {

// Settings that steer the transfers.
constexpr uint32_t kFlagCustomRoute = 0x40;          // Flag: the program's own engine
constexpr uint32_t kFlagNoOverwriteQuestion = 0x80;  // Flag: the standard condition decides
constexpr uint32_t kFlagCdRomClearReadOnly = 0x100;  // Flag: clear read-only after CD/DVD copies
constexpr uint32_t kFlagNoProgressWindow = 0x4000000;  // Flag: no progress window
constexpr uint32_t kFlag2NoEndSound = 0x2000000;     // Flag2: "終了音をOFFにする"
constexpr uint32_t kFlag6PriorityLow = 0x1000;       // Flag6: the worker priority, two bits
constexpr uint32_t kFlag6PriorityHigh = 0x2000;

// The requests of the callers (paste, drop, delete, archives).
constexpr int kRequestDecide = 0;
constexpr int kRequestMove = 1;
constexpr int kRequestCopy = 2;
constexpr int kRequestPasteCopy = 5120;
constexpr int kRequestPasteMove = 5121;

// The operations, numbered as the shell numbers them.
constexpr int kOperationMove = 1;
constexpr int kOperationCopy = 2;
constexpr int kOperationDelete = 3;

enum class TransferRoute { kShell, kCustom };

struct TransferChoice {
  int operation = kOperationDelete;
  TransferRoute route = TransferRoute::kShell;
};

struct TransferKeys {
  bool shift = false;
  bool ctrl = false;
};

// `has_targets` false means a delete whatever was requested. With request 0 the roots of the
// first source and the first target decide: other drive copies (Shift: moves), the same drive
// moves (Ctrl: copies). A copy or move takes the engine with Flag 0x40 or a force count of 2
// or more; a delete always goes to the shell.
TransferChoice ChooseTransfer(const CodePage& cp, bool has_targets, int request,
                              std::string_view first_source, std::string_view first_target,
                              TransferKeys keys, uint32_t flag, int force_count);

enum class WorkerPriority { kLowest, kNormal, kHighest, kTimeCritical };

// The engine worker's priority from Flag6: neither bit lowest, 0x1000 normal, both highest,
// 0x2000 alone time-critical.
WorkerPriority WorkerPriorityOf(uint32_t flag6);

}  // namespace qm
