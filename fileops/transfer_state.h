#pragma once
// What the transfer jobs share between the user-interface thread and their workers.
#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "fileops/copy_engine.h"
#include "fileops/portable/job_list.h"

namespace qm {

// One copy, move or delete. The list owns it; its worker takes it out and frees it at the end.
struct TransferJob {
  HANDLE thread = nullptr;  // set right after the worker is created (suspended)
  bool custom = false;      // the program's engine rather than the shell
  // The engine's job: the flags word (kJobCopy or kJobMove at creation, kJobCancel after a
  // cancel), the request's sources and targets, the expanded items and the source root. A
  // shell job keeps its sources and targets here too.
  EngineJob engine;
  int operation = 0;             // a shell job's word: FO_MOVE, FO_COPY or FO_DELETE
  std::string from, to;          // a shell job's lists, each path NUL-terminated, one more NUL
  FILEOP_FLAGS flags = 0;        // a shell job's flags
};

struct TransferState {
  // Key of an engine job: its progress window; of a shell job: the number of jobs in the list
  // when it was added.
  JobList<TransferJob> jobs;
  std::atomic<int> running{0};  // jobs in their work now (the title and the close question)
};

}  // namespace qm
