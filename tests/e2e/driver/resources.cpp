/*
 * Gathers the resource figures of another process and formats them as one line of text.
 * ReadResources opens the process once and passes that handle or the pid to one helper per figure.
 * Where the usual call yields 0 for GDI objects or kernel handles, it falls back to reading the
 * GDI table out of the process's memory or to filtering the system-wide handle list. Window and
 * thread counts come from walking system-wide lists and comparing the owner's pid.
 */
#include "driver/resources.h"

#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cstdio>
#include <vector>

namespace qmt {

namespace {

// Closes its handle on leaving the scope. Both failure values are skipped because the calls used
// here differ: OpenProcess returns null, CreateToolhelp32Snapshot returns INVALID_HANDLE_VALUE.
struct Handle {
  HANDLE h;
  explicit Handle(HANDLE h) : h(h) {}
  ~Handle() {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
};

// Walks the address space region by region from address 0; the query fails beyond the last region
// a program can use, which ends the loop. Mapped files, loaded images and merely reserved memory
// are left out.
SIZE_T CommittedPrivate(HANDLE process) {
  SIZE_T sum = 0;
  MEMORY_BASIC_INFORMATION mbi;
  const char* at = nullptr;
  while (VirtualQueryEx(process, at, &mbi, sizeof mbi) == sizeof mbi) {
    if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE) sum += mbi.RegionSize;
    const char* next = static_cast<const char*>(mbi.BaseAddress) + mbi.RegionSize;
    // Stops if the next address wraps round at the top of the address space; without this the walk
    // could start over and never end.
    if (next <= at) break;
    at = next;
  }
  return sum;
}

using QueryProcess = NTSTATUS(NTAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
using QuerySystem = NTSTATUS(NTAPI*)(ULONG, PVOID, ULONG, PULONG);

// ntdll is loaded in every Windows process, so its module handle is there without loading it. Null
// when the function is not exported, which both callers test.
FARPROC Ntdll(const char* name) { return GetProcAddress(GetModuleHandleA("ntdll.dll"), name); }

// Wine keeps each process's GDI handle table where Windows keeps its shared one, at
// PEB.GdiSharedHandleTable (offset 0x94 of a 32-bit PEB). Wine's entries are 24 bytes; byte 14
// holds the type of a live object and is cleared when the object is deleted (verified under
// Wine 8: brushes, fonts, DCs, bitmaps, image lists and icons come and go there one by one).
constexpr size_t kPebGdiTable = 0x94;
// Entry 2, for example, has its type at byte 2 * 24 + 14 = 62; the whole table is 65536 * 24 =
// 1572864 bytes.
constexpr size_t kGdiEntries = 0x10000, kGdiEntrySize = 24, kGdiTypeByte = 14;

// Goes from the process's PEB address to the table pointer stored there, then copies the table in
// one read. `out` is changed only after all reads succeed, so a failure leaves the earlier figures
// as they were.
bool CountGdiTable(HANDLE process, ResourceFigures* out) {
  auto query = reinterpret_cast<QueryProcess>(Ntdll("NtQueryInformationProcess"));
  PROCESS_BASIC_INFORMATION basic{};
  ULONG got = 0;
  if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, &got) != 0)
    return false;
  DWORD table = 0;
  SIZE_T read = 0;
  if (!ReadProcessMemory(process, reinterpret_cast<const char*>(basic.PebBaseAddress) + kPebGdiTable,
                         &table, sizeof table, &read) || !table)
    return false;
  std::vector<unsigned char> entries(kGdiEntries * kGdiEntrySize);
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(static_cast<UINT_PTR>(table)),
                         entries.data(), entries.size(), &read) || read != entries.size())
    return false;
  out->gdi_objects = 0;
  out->gdi_by_type.clear();
  for (size_t i = 0; i < kGdiEntries; ++i) {
    const int type = entries[i * kGdiEntrySize + kGdiTypeByte];
    if (!type) continue;
    ++out->gdi_objects;
    ++out->gdi_by_type[type];
  }
  out->gdi_counted_in_table = true;
  return true;
}

// The entries of SystemHandleInformation on a 32-bit system.
struct SystemHandle {
  // With 4-byte pointers the fields fill 4 + 1 + 1 + 2 + 4 + 4 = 16 bytes without padding; the
  // indexing in HandlesInSystemList depends on this layout.
  ULONG pid;
  BYTE type, flags;
  USHORT value;
  PVOID object;
  ACCESS_MASK access;
};
constexpr ULONG kSystemHandleInformation = 16;
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);

DWORD HandlesInSystemList(DWORD pid) {
  auto query = reinterpret_cast<QuerySystem>(Ntdll("NtQuerySystemInformation"));
  if (!query) return 0;
  std::vector<char> buffer(1 << 18);
  ULONG got = 0;
  NTSTATUS status;
  // The size of the list is not known beforehand, so the buffer doubles from 256 KB up to at most
  // 64 MB. If that is still too small, the status stays an error and the result is 0.
  while ((status = query(kSystemHandleInformation, buffer.data(), buffer.size(), &got)) ==
             kInfoLengthMismatch && buffer.size() < (64u << 20))
    buffer.resize(buffer.size() * 2);
  if (status != 0) return 0;
  const ULONG count = *reinterpret_cast<const ULONG*>(buffer.data());
  const auto* entry = reinterpret_cast<const SystemHandle*>(buffer.data() + sizeof(ULONG));
  if (sizeof(ULONG) + count * sizeof(SystemHandle) > buffer.size()) return 0;
  DWORD mine = 0;
  for (ULONG i = 0; i < count; ++i)
    if (entry[i].pid == pid) ++mine;
  return mine;
}

DWORD ThreadsOf(DWORD pid) {
  // A thread snapshot covers the whole system whatever pid is passed, hence the comparison of
  // owners below.
  Handle snap(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (snap.h == INVALID_HANDLE_VALUE) return 0;
  THREADENTRY32 t{};
  // Thread32First fails unless the size is set beforehand.
  t.dwSize = sizeof t;
  DWORD n = 0;
  if (Thread32First(snap.h, &t)) {
    do {
      if (t.th32OwnerProcessID == pid) ++n;
    } while (Thread32Next(snap.h, &t));
  }
  return n;
}

struct WindowCount {
  DWORD pid;
  DWORD n = 0;
};

DWORD OwnerOf(HWND w) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  return pid;
}

// EnumChildWindows already visits descendants at every depth, so no recursion is needed here.
BOOL CALLBACK CountChild(HWND w, LPARAM lp) {
  auto* c = reinterpret_cast<WindowCount*>(lp);
  if (OwnerOf(w) == c->pid) ++c->n;  // a driver's carrier window under the program's is not its
  return TRUE;
}

void CountTree(HWND top, WindowCount* c) {
  // A tree whose top window belongs to another process is skipped whole.
  if (OwnerOf(top) != c->pid) return;
  ++c->n;
  EnumChildWindows(top, CountChild, reinterpret_cast<LPARAM>(c));
}

BOOL CALLBACK CountTop(HWND w, LPARAM lp) {
  CountTree(w, reinterpret_cast<WindowCount*>(lp));
  return TRUE;
}

DWORD WindowsOf(DWORD pid) {
  WindowCount c{pid};
  EnumWindows(CountTop, reinterpret_cast<LPARAM>(&c));
  // EnumWindows does not report message-only windows, so they are walked separately, each one
  // found being the starting point for the next search.
  for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
       w = FindWindowExA(HWND_MESSAGE, w, nullptr, nullptr))
    CountTree(w, &c);
  return c.n;
}

// The type numbers seen for the objects a program makes most.
const char* GdiTypeName(int type) {
  switch (type) {
    case 0x01: return "DC";
    case 0x09: return "bitmap";
    case 0x0a: return "font";
    case 0x10: return "brush";
    default: return nullptr;
  }
}

}  // namespace

// Only a failed open returns false. Later steps that fail leave their figure at 0, so a 0 may also
// mean that it could not be read.
bool ReadResources(DWORD pid, ResourceFigures* out) {
  *out = ResourceFigures();
  Handle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
  if (!process.h) return false;
  out->private_bytes = CommittedPrivate(process.h);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process.h, &memory, sizeof memory))
    out->pagefile_bytes = memory.PagefileUsage;
  out->gdi_objects = GetGuiResources(process.h, GR_GDIOBJECTS);
  // A process that really has no GDI objects takes this path too. If the table cannot be read, the
  // count stays 0 and `gdi_counted_in_table` false.
  if (!out->gdi_objects) CountGdiTable(process.h, out);
  out->user_objects = GetGuiResources(process.h, GR_USEROBJECTS);
  out->windows = WindowsOf(pid);
  // The fallback serves both a failed call and one that succeeds with 0.
  if (!GetProcessHandleCount(process.h, &out->handles) || !out->handles)
    out->handles = HandlesInSystemList(pid);
  out->threads = ThreadsOf(pid);
  return true;
}

// A megabyte is 1048576 bytes here: 3145728 bytes print as "3.00 MB".
std::string DescribeResources(const ResourceFigures& f) {
  char text[400];
  std::snprintf(text, sizeof text,
                "private %.2f MB, pagefile %.2f MB, GDI %lu%s, USER %lu, windows %lu, "
                "handles %lu, threads %lu",
                f.private_bytes / 1048576.0, f.pagefile_bytes / 1048576.0,
                static_cast<unsigned long>(f.gdi_objects),
                f.gdi_counted_in_table ? " (handle table)" : " (GetGuiResources)",
                static_cast<unsigned long>(f.user_objects), static_cast<unsigned long>(f.windows),
                static_cast<unsigned long>(f.handles), static_cast<unsigned long>(f.threads));
  std::string out = text;
  if (!f.gdi_by_type.empty()) {
    out += " [";
    bool first = true;
    // The map yields types in ascending number: two of 0x01 and three of 0x10 give " [DC 2, brush
    // 3]". A type without a name is shown by its number, as in "type 0x05 1".
    for (const auto& [type, n] : f.gdi_by_type) {
      char part[40];
      const char* name = GdiTypeName(type);
      if (name)
        std::snprintf(part, sizeof part, "%s%s %lu", first ? "" : ", ", name,
                      static_cast<unsigned long>(n));
      else
        std::snprintf(part, sizeof part, "%stype 0x%02x %lu", first ? "" : ", ", type,
                      static_cast<unsigned long>(n));
      out += part;
      first = false;
    }
    out += "]";
  }
  return out;
}

}  // namespace qmt
