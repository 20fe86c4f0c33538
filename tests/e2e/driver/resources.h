#pragma once
// What a process holds, read from outside: memory, GDI objects, windows, kernel handles and
// threads. Wine 8 answers GetGuiResources with 0 and leaves PrivateUsage and the handle count at
// 0, so each figure says where it came from and takes a substitute that Wine does give.
#include <windows.h>

#include <map>
#include <string>

namespace qmt {

struct ResourceFigures {
  // Committed private memory: the sum of the process's MEM_COMMIT | MEM_PRIVATE regions
  // (VirtualQueryEx). Heap blocks the process frees but its heap keeps stay counted.
  SIZE_T private_bytes = 0;
  // GetProcessMemoryInfo's PagefileUsage (under Wine: the private pages actually touched).
  SIZE_T pagefile_bytes = 0;
  // GDI objects: GetGuiResources when it answers, else the live entries of the process's GDI
  // handle table, counted per object type (an icon shows as its bitmaps there).
  DWORD gdi_objects = 0;
  bool gdi_counted_in_table = false;
  std::map<int, DWORD> gdi_by_type;  // only from the table
  // USER objects: GetGuiResources (0 under Wine), and the windows the process owns: top-level,
  // child and message-only windows, whatever their parent.
  DWORD user_objects = 0;
  DWORD windows = 0;
  // Kernel handles: GetProcessHandleCount, else the process's entries of the system handle list.
  DWORD handles = 0;
  DWORD threads = 0;
};

// False when the process cannot be opened for reading.
bool ReadResources(DWORD pid, ResourceFigures* out);

// "private 12.3 MB, pagefile ..., GDI 45 (brush 3, font 2, ...), windows 20, ..." for test output.
std::string DescribeResources(const ResourceFigures& f);

}  // namespace qmt
