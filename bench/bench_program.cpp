// The real program: qm.exe started on a small folder, then the folder typed into its address bar
// (the user's way to OpenFolder in the current tab). Measured from the Enter key to a list whose
// rows are all there and which has nothing left to paint; meanwhile a probe thread sends a message
// to the main window every 10 ms and keeps the longest wait for its answer. Memory per row is the
// growth of qm.exe's working set over the rows.
#include "bench/bench_program.h"

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_listing.h"

namespace qm::bench {
namespace {

constexpr DWORD kLimitMs = 60000;

struct FindCtx {
  DWORD pid;
  HWND found;
};

HWND MainWindowOf(DWORD pid) {
  FindCtx ctx{pid, nullptr};
  EnumWindows(
      [](HWND window, LPARAM lparam) __attribute__((stdcall)) -> BOOL {
        auto* c = reinterpret_cast<FindCtx*>(lparam);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        if (owner == c->pid && std::string(name).rfind("QMClassWindow", 0) == 0 &&
            IsWindowVisible(window)) {
          c->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

HWND ChildOfClass(HWND parent, const char* wanted, bool visible_only) {
  struct Ctx {
    const char* wanted;
    bool visible_only;
    HWND found;
  } ctx{wanted, visible_only, nullptr};
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM lparam) __attribute__((stdcall)) -> BOOL {
        auto* c = reinterpret_cast<Ctx*>(lparam);
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::string(name) == c->wanted && (!c->visible_only || IsWindowVisible(window))) {
          c->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

bool WaitFor(const std::function<bool()>& done, DWORD limit_ms) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > limit_ms) return false;
    Sleep(1);
  }
  return true;
}

double WorkingSetOf(HANDLE process) {
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  if (!GetProcessMemoryInfo(process, &pmc, sizeof pmc)) return 0;
  return static_cast<double>(pmc.WorkingSetSize);
}

// Sends WM_NULL every 10 ms and keeps the longest time an answer took.
class StallProbe {
 public:
  explicit StallProbe(HWND window) : window_(window), thread_([this] { Run(); }) {}
  ~StallProbe() { Stop(); }
  double Stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
    return longest_;
  }

 private:
  void Run() {
    while (running_) {
      const double start = Now();
      DWORD_PTR answer = 0;
      SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
      const double waited = Now() - start;
      if (waited > longest_) longest_ = waited;
      Sleep(10);
    }
  }
  HWND window_;
  std::atomic<bool> running_{true};
  double longest_ = 0;
  std::thread thread_;
};

}  // namespace

bool MeasureProgram(const std::string& exe, const std::string& start_folder,
                    const std::vector<std::string>& folders, std::vector<ProgramFigures>* out) {
  std::string command = "\"" + exe + "\" \"" + start_folder + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi))
    return false;
  HWND main = nullptr;
  bool ok = WaitFor([&] { return (main = MainWindowOf(pi.dwProcessId)) != nullptr; }, kLimitMs);
  HWND combo = ok ? ChildOfClass(main, "ComboBox", false) : nullptr;
  HWND edit = combo ? ChildOfClass(combo, "Edit", false) : nullptr;
  ok = ok && edit;
  for (const std::string& folder : folders) {
    if (!ok) break;
    ProgramFigures f;
    const long entries = RawEnumeration(folder);  // warms the caches
    double start = Now();
    RawEnumeration(folder);
    f.raw_seconds = Now() - start;
    Sleep(300);  // let the program settle after the previous folder
    const double before = WorkingSetOf(pi.hProcess);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    {
      StallProbe probe(main);
      start = Now();
      PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
      HWND list = nullptr;
      ok = WaitFor(
          [&] {
            list = ChildOfClass(main, "SysListView32", true);
            if (!list || SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) != entries) return false;
            return !GetUpdateRect(list, nullptr, FALSE);
          },
          kLimitMs);
      f.seconds = Now() - start;
      f.stall = probe.Stop();
      f.rows = list ? static_cast<long>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
    }
    Sleep(300);
    const double after = WorkingSetOf(pi.hProcess);
    if (f.rows > 0) f.bytes_per_row = (after - before) / f.rows;
    f.folder = folder;
    out->push_back(f);
  }
  if (main) PostMessageA(main, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return ok;
}

}  // namespace qm::bench
