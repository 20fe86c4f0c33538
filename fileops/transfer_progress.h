#pragma once
// The progress window of a copy or move run by the program's engine: a modeless dialog without
// an owner, centred over the main window (hidden for the whole job with Flag 0x4000000), with
// the item in hand, a bar over the items and one within the file in hand, and "キャンセル".
//
// The engine reports from its worker thread. Those calls only store the values, which the window
// takes on a short timer: a worker never waits for the user-interface thread, and ten thousand
// small files cost no more window updates than one large one.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "fileops/copy_engine.h"

namespace qm {

struct AppContext;
struct TransferJob;

class TransferProgress : public EngineProgress {
 public:
  // Creates the window titled for the preparation of a copy or a move; null when it cannot be
  // made. Destroying the object destroys the window.
  static std::unique_ptr<TransferProgress> Open(AppContext& app, bool move);
  ~TransferProgress() override;

  HWND hwnd() const { return hwnd_; }
  AppContext& app() { return app_; }
  // The job's key in the job list: this window.
  uint32_t key() const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd_)); }
  TransferJob* job() const { return job_; }
  void SetJob(TransferJob* job) { job_ = job; }
  void SetThread(HANDLE thread) { thread_ = thread; }
  // The worker counted itself among the running jobs; the end counts it out again.
  void MarkCounted() { counted_ = true; }

  // EngineProgress, called on the worker.
  void SetTitle(const std::string& title) override;
  void SetRange(uint32_t items) override;
  void Step() override;
  void SetText(const std::string& text) override;
  void SetFileProgress(uint64_t done, uint64_t total) override;
  HWND Window() override { return hwnd_; }
  bool Hidden() override { return hidden_; }

  // User-interface thread: "キャンセル" or the close box: the job's word becomes kJobCancel and
  // the title "キャンセル中..."; the engine stops after the item in hand.
  void Cancel();

 private:
  explicit TransferProgress(AppContext& app) : app_(app) {}
  static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Changed();
  void ShowChanges();
  // UM_TRANSFER_ENDING: joins the worker, counts the job out, sounds the end, refreshes the
  // title and the current tab, and closes the window (the object goes with it).
  void End();

  AppContext& app_;
  HWND hwnd_ = nullptr;
  bool hidden_ = false;
  TransferJob* job_ = nullptr;  // identity only: the worker frees the record
  HANDLE thread_ = nullptr;     // owned by this window; released once, at the end
  std::atomic<bool> counted_{false};

  // Written by the worker, shown by the window.
  std::mutex lock_;
  std::string title_, text_;
  bool title_changed_ = false, text_changed_ = false, cancelled_ = false;
  std::atomic<uint32_t> range_{0}, done_{0};
  std::atomic<int> file_permille_{0};
  std::atomic<bool> changed_{false};
  uint32_t shown_range_ = 0;  // window side
};

}  // namespace qm
