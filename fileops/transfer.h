#pragma once
// Copies, moves and deletes of files as other subsystems ask for them. Every request runs as a
// job on a worker thread of its own, so the windows stay usable while it runs.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace qm {

struct AppContext;

// What a caller of StartTransfer asks for.
enum TransferRequest : int {
  kTransferDecide = 0,  // by the drives of the first source and target and the Shift/Ctrl keys
  kTransferMove = 1,
  kTransferCopy = 2,
  kTransferPasteCopy = 5120,
  kTransferPasteMove = 5121,
};

// The shell's operation codes (FO_MOVE, FO_COPY, FO_DELETE), also a shell job's word.
enum TransferOperation : int { kOpMove = FO_MOVE, kOpCopy = FO_COPY, kOpDelete = FO_DELETE };

// Starts a copy or move of sources[i] to targets[i] (full paths, parallel lists). Without
// targets the request is a delete. force_count 2 or more forces the program's own engine.
void StartTransfer(AppContext& app, HWND owner, const std::vector<std::string>& sources,
                   const std::vector<std::string>* targets, int request, int force_count);

// Runs one shell operation as a job (the delete commands use it, with their own flags added to
// the job's): operation kOpMove, kOpCopy or kOpDelete; targets empty only for a delete.
void StartShellJob(AppContext& app, int operation, std::vector<std::string> sources,
                   std::vector<std::string> targets, FILEOP_FLAGS extra_flags);

// One silent shell operation on the calling thread, for the program's own bookkeeping (trash,
// restore, emptying): target null only for a delete. Nothing goes to the recycle bin.
bool SyncShellOperation(AppContext& app, HWND owner, const std::string& path,
                        const std::string* target, int operation);

// The jobs that run now (the close question and the title read it).
int RunningJobCount(const AppContext& app);

// The main window's UM_TRANSFER_ENDING (a shell job's worker ends; lParam its thread): posts
// UM_TRANSFER_ENDED with the same handle and answers 1.
LRESULT OnTransferEnding(AppContext& app, LPARAM thread);
// The main window's UM_TRANSFER_ENDED: waits for the worker, releases its handle, refreshes the
// current tab (selecting what arrived) and ends the forced refresh.
void OnTransferEnded(AppContext& app, LPARAM thread);

}  // namespace qm
