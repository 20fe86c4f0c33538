#pragma once
// What the transfer jobs share between the user-interface thread and their workers.
#include <atomic>

namespace qm {

struct TransferState {
  std::atomic<int> running{0};  // jobs in their work now
};

}  // namespace qm
