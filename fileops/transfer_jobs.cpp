#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "fileops/transfer.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"

namespace qm {
namespace {

// A list of full paths as the shell takes it: each one NUL-terminated, one more NUL at the end.
std::string DoubleNulList(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& p : paths) list.append(p).push_back('\0');
  list.push_back('\0');
  return list;
}

struct ShellJob {
  AppContext* app;
  int operation;
  std::string sources, targets;
  FILEOP_FLAGS flags;
};

DWORD WINAPI ShellJobThread(void* param) {
  std::unique_ptr<ShellJob> job(static_cast<ShellJob*>(param));
  SHFILEOPSTRUCTA op{};
  op.hwnd = job->app->main_window;
  op.wFunc = static_cast<UINT>(job->operation);
  op.pFrom = job->sources.c_str();
  op.pTo = job->targets.empty() ? nullptr : job->targets.c_str();
  op.fFlags = job->flags;
  ++job->app->transfers.running;
  SHFileOperationA(&op);
  --job->app->transfers.running;
  return 0;
}

}  // namespace

void StartShellJob(AppContext& app, int operation, std::vector<std::string> sources,
                   std::vector<std::string> targets, FILEOP_FLAGS extra_flags) {
  if (sources.empty() || (targets.empty() && operation != kOpDelete)) return;
  auto job = std::make_unique<ShellJob>();
  job->app = &app;
  job->operation = operation;
  job->sources = DoubleNulList(sources);
  if (!targets.empty()) job->targets = DoubleNulList(targets);
  job->flags = extra_flags | (targets.empty() ? 0 : FOF_MULTIDESTFILES);
  HANDLE thread = CreateThread(nullptr, 0, ShellJobThread, job.get(), 0, nullptr);
  if (!thread) return;
  job.release();
  CloseHandle(thread);
}

void StartTransfer(AppContext& app, HWND, const std::vector<std::string>& sources,
                   const std::vector<std::string>* targets, int request, int) {
  if (sources.empty()) return;
  if (!targets) {
    StartShellJob(app, kOpDelete, sources, {}, 0);
    return;
  }
  int operation = kOpCopy;
  switch (request) {
    case kTransferMove:
    case kTransferPasteMove: operation = kOpMove; break;
    case kTransferCopy:
    case kTransferPasteCopy: operation = kOpCopy; break;
    default: {
      const CodePage& cp = SystemCodePage();
      const bool same = SameText(cp, RootOf(cp, sources[0]), RootOf(cp, (*targets)[0])) == 0;
      const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
      operation = same ? (ctrl ? kOpCopy : kOpMove) : (shift ? kOpMove : kOpCopy);
    }
  }
  StartShellJob(app, operation, sources, *targets, 0);
}

bool SyncShellOperation(AppContext& app, HWND owner, const std::string& path,
                        const std::string* target, int operation) {
  if (!target && operation != kOpDelete) return false;
  const std::string from = DoubleNulList({path});
  const std::string to = target ? DoubleNulList({*target}) : std::string();
  SHFILEOPSTRUCTA op{};
  op.hwnd = owner;
  op.wFunc = static_cast<UINT>(operation);
  op.pFrom = from.c_str();
  op.pTo = target ? to.c_str() : nullptr;
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | (target ? FOF_MULTIDESTFILES : 0);
  ++app.transfers.running;
  const int result = SHFileOperationA(&op);
  --app.transfers.running;
  return result == 0;
}

int RunningJobCount(const AppContext& app) { return app.transfers.running.load(); }

}  // namespace qm
