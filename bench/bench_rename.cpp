// qm_bench --rename QM.EXE FOLDER: the real program renames a row of a long list. qm.exe is
// started on the folder; once every row is there, the first row gets the focus, the rename
// command opens its label edit, the new name is put into the edit and Enter ends it. Measured
// from the Enter key to the row showing the new name with nothing left to paint (and the
// user-interface thread back at its loop). Three rounds, renaming back and forth; the median.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_listing.h"

namespace qm::bench {
namespace {

constexpr DWORD kLimitMs = 120000;

bool WaitUntil(const std::function<bool()>& done, DWORD limit_ms) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > limit_ms) return false;
    Sleep(1);
  }
  return true;
}

HWND ChildOf(HWND parent, const char* cls, bool visible) {
  struct Ctx {
    const char* cls;
    bool visible;
    HWND found;
  } ctx{cls, visible, nullptr};
  EnumChildWindows(
      parent,
      [](HWND w, LPARAM lp) __attribute__((stdcall)) -> BOOL {
        auto* c = reinterpret_cast<Ctx*>(lp);
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        if (std::strcmp(name, c->cls) == 0 && (!c->visible || IsWindowVisible(w))) {
          c->found = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

HWND MainOf(DWORD pid) {
  struct Ctx {
    DWORD pid;
    HWND found;
  } ctx{pid, nullptr};
  EnumWindows(
      [](HWND w, LPARAM lp) __attribute__((stdcall)) -> BOOL {
        auto* c = reinterpret_cast<Ctx*>(lp);
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        if (owner == c->pid && std::strncmp(name, "QMClassWindow", 13) == 0 && IsWindowVisible(w)) {
          c->found = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

// A buffer in the program's memory for the list messages that carry a pointer.
class Remote {
 public:
  Remote(HANDLE process, size_t size)
      : process_(process),
        at_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
  ~Remote() {
    if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
  }
  void* at() const { return at_; }
  bool Write(const void* bytes, size_t n, size_t offset = 0) {
    return WriteProcessMemory(process_, static_cast<char*>(at_) + offset, bytes, n, nullptr);
  }
  bool Read(void* bytes, size_t n, size_t offset = 0) {
    return ReadProcessMemory(process_, static_cast<char*>(at_) + offset, bytes, n, nullptr);
  }

 private:
  HANDLE process_;
  void* at_;
};

std::string RowText(Remote& mem, HWND list, int row) {
  LVITEMA item{};
  item.iSubItem = 0;
  item.cchTextMax = 260;
  item.pszText = static_cast<char*>(mem.at()) + sizeof item;
  mem.Write(&item, sizeof item);
  SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(mem.at()));
  char text[261] = {};
  mem.Read(text, 260, sizeof item);
  return text;
}

void FocusRow(Remote& mem, HWND list, int row) {
  LVITEMA item{};
  item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
  item.state = LVIS_FOCUSED | LVIS_SELECTED;
  mem.Write(&item, sizeof item);
  SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(mem.at()));
}

void Ping(HWND window) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kLimitMs, &answer);
}

// The floor: the file system's own rename in the same folder (under Wine a name that is not
// there yet is looked for case-blind through the whole folder). A scratch file renamed back and
// forth; the median of three.
double BareMoveSeconds(const std::string& folder) {
  const std::string a = folder + "\\qm_bench_rename_a.tmp", b = folder + "\\qm_bench_rename_b.tmp";
  HANDLE h = CreateFileA(a.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  CloseHandle(h);
  std::vector<double> times;
  for (int round = 0; round < 3; ++round) {
    const std::string& from = round % 2 ? b : a;
    const std::string& to = round % 2 ? a : b;
    const double start = Now();
    MoveFileA(from.c_str(), to.c_str());
    times.push_back(Now() - start);
  }
  DeleteFileA(a.c_str());
  DeleteFileA(b.c_str());
  std::sort(times.begin(), times.end());
  return times[1];
}

}  // namespace

int RunRename(char** argv) {
  const std::string exe = argv[2], folder = argv[3];
  const long entries = RawEnumeration(folder);
  const double bare = BareMoveSeconds(folder);
  std::string command = "\"" + exe + "\" \"" + folder + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    std::printf("rename: qm.exe did not start\n");
    return 1;
  }
  HWND main = nullptr, list = nullptr;
  bool ok = WaitUntil([&] { return (main = MainOf(pi.dwProcessId)) != nullptr; }, kLimitMs) &&
            WaitUntil([&] {
              list = ChildOf(main, "SysListView32", true);
              return list && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == entries;
            }, kLimitMs);
  std::vector<double> times;
  Remote mem(pi.hProcess, 4096);
  const std::string original = ok ? RowText(mem, list, 0) : std::string();
  ok = ok && !original.empty() && mem.at();
  for (int round = 0; ok && round < 3; ++round) {
    Sleep(1500);  // the change check after the previous round has come and gone
    Ping(main);
    const std::string renamed = (round % 2 == 0) ? "renamed_" + original : original;
    FocusRow(mem, list, 0);
    PostMessageA(main, WM_COMMAND, 32798, 0);
    HWND edit = nullptr;
    ok = WaitUntil([&] { return (edit = ChildOf(list, "Edit", true)) != nullptr; }, 5000);
    if (!ok) break;
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(renamed.c_str()));
    const double start = Now();
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    ok = WaitUntil([&] { return RowText(mem, list, 0) == renamed; }, 10000) &&
         WaitUntil([&] { return !GetUpdateRect(list, nullptr, FALSE); }, 10000);
    Ping(main);
    times.push_back(Now() - start);
  }
  PostMessageA(main, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  std::sort(times.begin(), times.end());
  std::printf("\nqm.exe: rename by label in a folder of %ld entries\n", entries);
  for (double t : times) std::printf("  %9.1f ms\n", t * 1e3);
  if (!times.empty()) {
    const double median = times[times.size() / 2];
    std::printf("  median: Enter to the new name shown %.1f ms (goal 50 ms)\n", median * 1e3);
    std::printf("  a bare MoveFileA in the same folder %.1f ms (ratio %.2f)\n", bare * 1e3,
                bare > 0 ? median / bare : 0.0);
  }
  if (!ok) std::printf("  a rename did not finish\n");
  return ok ? 0 : 1;
}

}  // namespace qm::bench
