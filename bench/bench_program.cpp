// The real program: qm.exe started on a small folder, then the folder typed into its address bar
// (the user's way to OpenFolder in the current tab). Measured from the Enter key to a list whose
// rows are all there and which has nothing left to paint; meanwhile a probe thread sends a message
// to the main window every 10 ms and keeps the longest wait for its answer. Memory per row is the
// growth of qm.exe's working set over the rows.
#include "bench/bench_program.h"

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_listing.h"

namespace qm::bench {
namespace {

// Bounds both the polling loops and each probe message; waiting for tabs uses a longer limit of
// its own.
constexpr DWORD kLimitMs = 60000;

// Travels through the LPARAM of EnumWindows, because a lambda used as a plain callback can't
// capture anything.
struct FindCtx {
  DWORD pid;
  HWND found;
  bool visible_only;
};

// Returns the first matching top-level window of the process, or null when there is none yet, so
// callers poll it. Passing false for visible_only also finds the window while it is still hidden.
HWND MainWindowOf(DWORD pid, bool visible_only = true) {
  FindCtx ctx{pid, nullptr, visible_only};
  EnumWindows(
      [](HWND window, LPARAM lparam) __attribute__((stdcall)) -> BOOL {
        auto* c = reinterpret_cast<FindCtx*>(lparam);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        // With start position 0, rfind is a prefix test: "QMClassWindow2" matches,
        // "MyQMClassWindow" does not.
        if (owner == c->pid && std::string(name).rfind("QMClassWindow", 0) == 0 &&
            (!c->visible_only || IsWindowVisible(window))) {
          c->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

// EnumChildWindows descends into grandchildren too, so controls nested at any depth are found. The
// class name must match exactly, unlike the prefix test for the main window.
std::vector<HWND> ChildrenOfClass(HWND parent, const char* wanted) {
  struct Ctx {
    const char* wanted;
    std::vector<HWND> found;
  } ctx{wanted, {}};
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM lparam) __attribute__((stdcall)) -> BOOL {
        auto* c = reinterpret_cast<Ctx*>(lparam);
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::string(name) == c->wanted) c->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

// With visible_only set, this picks the list that is on screen when several tabs each own one;
// otherwise the first in enumeration order wins.
HWND ChildOfClass(HWND parent, const char* wanted, bool visible_only) {
  for (HWND child : ChildrenOfClass(parent, wanted))
    if (!visible_only || IsWindowVisible(child)) return child;
  return nullptr;
}

// The condition is tested before the clock, so one that already holds returns true without
// sleeping. The limit is checked only between calls and can't interrupt a condition that blocks.
bool WaitFor(const std::function<bool()>& done, DWORD limit_ms) {
  const DWORD start = GetTickCount();
  while (!done()) {
    // Unsigned subtraction survives the wrap of the tick counter: a start of 0xFFFFFFF0 and a
    // current value of 0x10 give 32 ms.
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
  // Joining before longest_ is read is what makes the plain double readable here. It can take the
  // rest of a 10 ms sleep plus a pending answer, so callers read their own clock first. The
  // joinable test lets the destructor call this again after an explicit stop.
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
      // A message that times out still counts, with the whole time waited, so a hung window shows
      // up as a long stall.
      SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, kLimitMs, &answer);
      const double waited = Now() - start;
      if (waited > longest_) longest_ = waited;
      Sleep(10);
    }
  }
  HWND window_;
  std::atomic<bool> running_{true};
  double longest_ = 0;
  // Must stay the last member: members are initialised in declaration order, and the thread uses
  // window_, running_ and longest_ as soon as it starts.
  std::thread thread_;
};

struct Started {
  PROCESS_INFORMATION pi{};
  HWND main = nullptr;
};

// CreateProcessA takes a writable command line, hence the local copy. With no application name
// given, the program is the first token, so callers quote its path. On success the caller owns
// both handles in pi.
bool Start(const std::string& command_line, PROCESS_INFORMATION* pi) {
  std::string command = command_line;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  return CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, pi) != 0;
}

bool StartProgram(const std::string& exe, const std::string& start_folder, Started* out) {
  if (!Start("\"" + exe + "\" \"" + start_folder + "\"", &out->pi)) return false;
  return WaitFor([&] { return (out->main = MainWindowOf(out->pi.dwProcessId)) != nullptr; },
                 kLimitMs);
}

// Needs a process that was started, since it waits on and closes its handles. The close request is
// posted so that a busy window can't block here; after 20 seconds the process is terminated.
void EndProgram(Started& p) {
  if (p.main) PostMessageA(p.main, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(p.pi.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(p.pi.hProcess, 1);
  CloseHandle(p.pi.hThread);
  CloseHandle(p.pi.hProcess);
}

// Answered only once the user-interface thread is back at its message loop.
void Ping(HWND window) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kLimitMs, &answer);
}

}  // namespace

// Waits until the row holds `tabs` tabs and `lists` lists hold `entries` rows each. Lists once
// complete stay complete, so each one is asked until it is.
bool WaitListedTabs(HWND main, HWND row, int tabs, int lists, long entries) {
  constexpr DWORD kTabLimitMs = 300000;
  std::vector<HWND> done;
  return WaitFor(
      [&] {
        // The tab count is checked first, which spares the walk through all child windows while
        // tabs are still missing.
        if (SendMessageA(row, TCM_GETITEMCOUNT, 0, 0) < tabs) return false;
        // The lists are enumerated again on every pass because new ones appear as tabs open; those
        // already complete are skipped without another message.
        for (HWND list : ChildrenOfClass(main, "SysListView32")) {
          if (std::find(done.begin(), done.end(), list) != done.end()) continue;
          if (SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == entries) done.push_back(list);
        }
        return static_cast<int>(done.size()) >= lists;
      },
      kTabLimitMs);
}

namespace {

// From the start to `count` listed tabs in the shown window.
bool MeasureStart(const std::string& command, long entries, int count, TabFigures* out) {
  Started p;
  // Taken before the process is created, so process creation and program initialisation are part
  // of the figure.
  const double start = Now();
  if (!Start(command, &p.pi)) return false;
  // The window exists, hidden, while the start folders open; it shows after the first listing.
  bool ok = WaitFor([&] { return (p.main = MainWindowOf(p.pi.dwProcessId, false)) != nullptr; },
                    kLimitMs);
  HWND row = nullptr;
  ok = ok && WaitFor([&] { return (row = ChildOfClass(p.main, "SysTabControl32", false)); },
                     kLimitMs);
  {
    StallProbe probe(p.main);
    // Every tab comes from the start itself, so the tab count and the list count are equal here.
    // The window must also be visible by the time the last list is complete, or the measurement
    // fails.
    ok = ok && WaitListedTabs(p.main, row, count, count, entries) && IsWindowVisible(p.main);
    out->seconds = Now() - start;
    out->stall = probe.Stop();
  }
  out->tabs = count;
  EndProgram(p);
  return ok;
}

}  // namespace

bool MeasureFirstStart(const std::string& exe, const std::vector<std::string>& folders,
                       long entries, int count, TabFigures* out) {
  // Refused before anything is started, because the loop below indexes the first count folders.
  if (count > static_cast<int>(folders.size())) return false;
  std::string command = "\"" + exe + "\"";
  for (int i = 0; i < count; ++i) command += " \"" + folders[static_cast<size_t>(i)] + "\"";
  return MeasureStart(command, entries, count, out);
}

bool MeasureRestoredStart(const std::string& exe, long entries, int count, TabFigures* out) {
  return MeasureStart("\"" + exe + "\"", entries, count, out);
}

// Figures are appended only for counts that finished. On false, out keeps those of the earlier
// counts.
bool MeasureTabOpening(const std::string& exe, const std::string& start_folder,
                       const std::vector<std::string>& folders, long entries,
                       const std::vector<int>& counts, bool start_each,
                       std::vector<TabFigures>* out) {
  for (int count : counts) {
    if (count > static_cast<int>(folders.size())) return false;
    Started p;
    if (!StartProgram(exe, start_folder, &p)) return false;
    HWND row = ChildOfClass(p.main, "SysTabControl32", false);
    bool ok = row != nullptr;
    Sleep(500);  // the start folder's listing and the first paint are behind it
    std::vector<std::string> commands;
    for (int i = 0; i < count; ++i) {
      const std::string folder = " \"" + folders[static_cast<size_t>(i)] + "\"";
      // For three folders, start_each gives three commands with one folder each; otherwise the
      // first pass creates one command and all three folders are appended to it.
      if (start_each || commands.empty()) commands.push_back("\"" + exe + "\"");
      commands.back() += folder;
    }
    TabFigures f;
    f.tabs = count;
    {
      StallProbe probe(p.main);
      const double start = Now();
      // Zero-initialised, so entries whose start failed or was never tried have a null process
      // handle and the cleanup loop skips them.
      std::vector<PROCESS_INFORMATION> handing(commands.size());
      for (size_t i = 0; ok && i < commands.size(); ++i) ok = Start(commands[i], &handing[i]);
      // The start folder already has a tab: handing over 10 folders means waiting for 11 tabs but
      // only 10 newly completed lists.
      ok = ok && WaitListedTabs(p.main, row, count + 1, count, entries);
      f.seconds = Now() - start;
      f.stall = probe.Stop();
      for (PROCESS_INFORMATION& h : handing) {
        if (!h.hProcess) continue;
        // The handing processes are waited for after the time was taken, so their exit is not
        // measured.
        WaitForSingleObject(h.hProcess, 20000);
        CloseHandle(h.hThread);
        CloseHandle(h.hProcess);
      }
    }
    EndProgram(p);
    if (!ok) return false;
    out->push_back(f);
  }
  return true;
}

bool MeasureViewSwitch(const std::string& exe, const std::string& start_folder,
                       const std::string& folder, ViewSwitchFigures* out) {
  Started p;
  if (!StartProgram(exe, start_folder, &p)) return false;
  HWND combo = ChildOfClass(p.main, "ComboBox", false);
  // Searched inside the combo box rather than the main window, so that an edit control elsewhere
  // isn't taken for the address bar.
  HWND edit = combo ? ChildOfClass(combo, "Edit", false) : nullptr;
  const long entries = RawEnumeration(folder);
  // An empty folder is rejected: a list with no rows yet would already match a count of zero.
  bool ok = edit != nullptr && entries > 0;
  HWND list = nullptr;
  if (ok) {
    Sleep(300);
    // The system carries the text of WM_SETTEXT across processes, so a local pointer works. Being
    // sent, it has been handled before Enter is posted.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    const double start = Now();
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    ok = WaitFor(
        [&] {
          list = ChildOfClass(p.main, "SysListView32", true);
          if (!list || SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) != entries) return false;
          return !GetUpdateRect(list, nullptr, FALSE);
        },
        kLimitMs);
    Ping(p.main);
    out->listed = Now() - start;
    out->rows = list ? static_cast<long>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
  }
  // Each view differs from the one before it, so the style left by the previous switch can't
  // satisfy the next wait.
  struct Switch {
    unsigned command;
    DWORD view;
    double* seconds;
  } switches[] = {{32772, LVS_ICON, &out->large},
                  {32773, LVS_SMALLICON, &out->small},
                  {32775, LVS_REPORT, &out->details}};
  // One probe spans all three switches, so the stall is the longest across them and leaves out the
  // listing above.
  StallProbe probe(p.main);
  for (const Switch& s : switches) {
    if (!ok) break;
    Sleep(300);
    const double start = Now();
    PostMessageA(p.main, WM_COMMAND, s.command, 0);
    // The style changes inside the command; the first answer comes after it, the second after
    // the paint that follows it.
    ok = WaitFor(
        [&] {
          list = ChildOfClass(p.main, "SysListView32", true);
          // The view is a value within the mask, not a separate bit, and LVS_ICON is 0, so only an
          // equality test can recognise it.
          return list && (GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK) == s.view;
        },
        kLimitMs);
    Ping(p.main);
    ok = ok && WaitFor([&] { return !GetUpdateRect(list, nullptr, FALSE); }, kLimitMs);
    Ping(p.main);
    *s.seconds = Now() - start;
  }
  out->stall = probe.Stop();
  EndProgram(p);
  return ok;
}

// One process serves all folders in turn. A folder that isn't listed in time still gets its
// figures appended, with the rows reached so far; the loop then ends and the result is false.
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
    // Only this second enumeration is timed, so the reference and the program both read a folder
    // whose entries were just visited.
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
      // Read before the probe is stopped, since joining its thread would add to the time.
      f.seconds = Now() - start;
      f.stall = probe.Stop();
      f.rows = list ? static_cast<long>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
    }
    Sleep(300);
    const double after = WorkingSetOf(pi.hProcess);
    // Growth of 4,000,000 bytes over 20,000 rows gives 200 bytes per row. With no rows the default
    // of 0 stays, which avoids dividing by zero.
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
