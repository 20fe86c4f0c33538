#pragma once
// The program's own copy and move engine: expands the request into items, creates the target
// folders, copies or moves each file, settles name conflicts, and after a move removes the
// emptied source folders. It runs on the worker thread of its job.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "fileops/portable/job_bits.h"

namespace qm {

struct AppContext;

// One copy or move as the engine runs it.
struct EngineJob {
  std::atomic<uint32_t> word{0};       // kJobMove or kJobCopy at creation
  std::vector<std::string> sources;    // the request: full paths
  std::vector<std::string> targets;    // parallel to sources: the full path each one gets
  std::vector<std::string> source_items, target_items;  // filled by the expansion
  std::string source_root;             // the root of the source last transferred
};

// What the engine reports to its progress window (which may be hidden). Called on the worker.
class EngineProgress {
 public:
  virtual ~EngineProgress() = default;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetRange(uint32_t items) = 0;       // the bar: 0 to items, one step per item
  virtual void Step() = 0;
  virtual void SetText(const std::string& text) = 0;  // the item in hand
  // Within one file, so that a large file does not look hung: done of total bytes.
  virtual void SetFileProgress(uint64_t done, uint64_t total) = 0;
  // The owner of the engine's dialogs; they are shown hidden/shown around by the engine.
  virtual HWND Window() = 0;
  virtual bool Hidden() = 0;  // the progress window is configured hidden
};

// Runs the whole job: returns after the last item or after a cancel.
void RunCopyEngine(AppContext& app, EngineJob& job, EngineProgress& progress);

}  // namespace qm
