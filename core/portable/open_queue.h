#pragma once
// Folders handed over by other processes arrive one message at a time. They are collected and
// opened together once the arrivals pause for one timer tick, so a burst from one start opens
// as one batch in arrival order.
#include <string>
#include <vector>

namespace qm {

class OpenQueue {
 public:
  // Adds a folder; true when this is the first of a batch (the caller starts the timer).
  bool Add(std::string folder);
  // One timer tick; true when nothing arrived since the previous tick: the batch is complete,
  // the caller stops the timer and takes it.
  bool Tick();
  // The collected folders in arrival order; the queue is empty afterwards.
  std::vector<std::string> TakeBatch();
  bool empty() const { return folders_.empty(); }
  // The folders of the batch being collected, in arrival order.
  const std::vector<std::string>& folders() const { return folders_; }

 private:
  std::vector<std::string> folders_;
  unsigned arrivals_ = 0;        // folders received since the batch began
  unsigned arrivals_at_tick_ = 0;
};

}  // namespace qm
