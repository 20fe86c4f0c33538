/*
 * Collects folders until one tick finds the arrival count unchanged: after a single Add, the first
 * Tick records 1 and returns false, the second clears both counts and returns true.
 */
#include "core/portable/open_queue.h"

#include <utility>

namespace qm {

bool OpenQueue::Add(std::string folder) {
  const bool first = arrivals_ == 0;
  folders_.push_back(std::move(folder));
  ++arrivals_;
  return first;
}

bool OpenQueue::Tick() {
  if (arrivals_ != arrivals_at_tick_) {
    arrivals_at_tick_ = arrivals_;
    return false;
  }
  arrivals_ = arrivals_at_tick_ = 0;
  return true;
}

std::vector<std::string> OpenQueue::TakeBatch() {
  std::vector<std::string> batch;
  batch.swap(folders_);
  return batch;
}

}  // namespace qm
