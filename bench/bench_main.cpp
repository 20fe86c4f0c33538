// qm_bench: measures the listing designs over folders of many entries and reports each as a ratio
// to the raw enumeration loop over the same folder, measured in the same run.
//
//   qm_bench FOLDER...                 timings (median of the rounds) and memory per row
//   qm_bench --program QM.EXE START FOLDER...   the real program listing the folders
//   qm_bench --tabs QM.EXE START ENTRIES COUNTS FOLDER...   the real program opening many tabs
//   qm_bench --starts QM.EXE START ENTRIES COUNTS FOLDER... the same, one start per folder
//   qm_bench --first QM.EXE ENTRIES COUNT FOLDER...  the real program started on many folders
//   qm_bench --restored QM.EXE ENTRIES COUNT     the real program restoring COUNT saved tabs
//   qm_bench --views QM.EXE START FOLDER         the real program switching view modes
//   qm_bench --transfer KIND MODE SOURCE TARGET  one copy or move (bench_transfer.cpp)
//   qm_bench --rename QM.EXE FOLDER    the real program renaming a row (bench_rename.cpp)
//   qm_bench --memory KIND FOLDER      one memory measurement in a fresh process (used by the
//                                      above): KIND is store, rows or virtual
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_export.h"
#include "bench/bench_listing.h"
#include "bench/bench_names.h"
#include "bench/bench_program.h"

namespace qm::bench {
namespace {

constexpr int kRounds = 3;
constexpr char kWindowClass[] = "QmBenchWindow";

ItemStore* g_shown = nullptr;  // the rows the bench list shows

LRESULT CALLBACK BenchWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NOTIFY:
      if (g_shown && AnswerListNotify(*g_shown, lparam)) return 0;
      break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

HWND CreateBenchWindow() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);
  WNDCLASSA wc{};
  wc.lpfnWndProc = BenchWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kWindowClass;
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, kWindowClass, "qm_bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                0, 800, 600, nullptr, nullptr, wc.hInstance, nullptr);
  if (window) UpdateWindow(window);
  PumpMessages();
  return window;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Memory {
  double working_set;  // bytes
  double private_bytes;
};

Memory MemoryNow() {
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
  return {static_cast<double>(pmc.WorkingSetSize), static_cast<double>(pmc.PagefileUsage)};
}

// The child side: one design filled once in a fresh process, growth printed per row.
int MeasureMemory(const std::string& kind, const std::string& folder) {
  HWND window = CreateBenchWindow();
  if (!window) return 2;
  ItemStore store(SystemCodePage());
  HWND list = nullptr;
  if (kind != "store") list = CreateBenchList(window, kind == "virtual");
  g_shown = &store;
  PumpMessages();
  const Memory before = MemoryNow();
  long rows = -1;
  double paint = 0;
  if (kind == "store") rows = ListIntoStore(folder, store);
  if (kind == "rows") rows = FillRealRows(list, folder, store, &paint);
  if (kind == "virtual") rows = FillVirtualRows(list, folder, store, &paint);
  PumpMessages();
  const Memory after = MemoryNow();
  if (rows <= 0) return 1;
  size_t name_bytes = 0;
  for (size_t i = 0; i < store.count(); ++i) name_bytes += store.ItemAt(i).nameLength + 1u;
  std::printf("%.1f %.1f %.1f %.1f\n", (after.working_set - before.working_set) / rows,
              (after.private_bytes - before.private_bytes) / rows,
              static_cast<double>(store.MemoryUsed()) / rows,
              static_cast<double>(name_bytes) / rows);
  std::fflush(stdout);
  return 0;
}

// Runs this program again with --memory and reads the one line it prints.
bool RunMemoryChild(const std::string& kind, const std::string& folder, double out[4]) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command = "\"" + std::string(self) + "\" --memory " + kind + " \"" + folder + "\"";
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE read_end, write_end;
  if (!CreatePipe(&read_end, &write_end, &sa, 0)) return false;
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = write_end;
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi{};
  const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &si, &pi);
  CloseHandle(write_end);
  std::string text;
  if (started) {
    char buffer[256];
    DWORD got;
    while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got) text.append(buffer, got);
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  CloseHandle(read_end);
  return started && std::sscanf(text.c_str(), "%lf %lf %lf %lf", &out[0], &out[1], &out[2],
                                &out[3]) == 4;
}

// One design's figures over the rounds. Each run of a design is paired with a raw loop run just
// before it, and its ratio is taken to that loop, so a change of the machine's load during the
// run touches both sides of a ratio alike.
struct Figures {
  std::vector<double> seconds, ratio, paint, texts, stall, sort, repaint;
  UINT worst_stall_message = 0;
};

enum Design { kStoreAlone, kRealRows, kVirtualList, kVirtualWorker, kVirtualSorted, kDesigns };

// Runs one design once; false when it did not list every entry.
bool RunDesign(HWND window, Design design, const std::string& folder, long entries,
               Figures& f) {
  ItemStore store(SystemCodePage());
  HWND list = nullptr;
  if (design != kStoreAlone) {
    list = CreateBenchList(window, design != kRealRows);
    if (!list) return false;
  }
  g_shown = &store;
  PumpMessages();
  g_text_seconds = 0;
  double paint = 0, stall = 0, sort = 0;
  const double start = Now();
  long n = -1;
  switch (design) {
    case kStoreAlone: n = ListIntoStore(folder, store); break;
    case kRealRows: n = FillRealRows(list, folder, store, &paint); break;
    case kVirtualList: n = FillVirtualRows(list, folder, store, &paint); break;
    case kVirtualWorker:
    case kVirtualSorted:
      n = FillVirtualFromWorker(window, list, folder, store, design == kVirtualSorted, &paint,
                                &stall, &sort);
      break;
    default: break;
  }
  f.seconds.push_back(Now() - start);
  f.paint.push_back(paint);
  f.texts.push_back(g_text_seconds);
  if (f.stall.empty() || stall > *std::max_element(f.stall.begin(), f.stall.end()))
    f.worst_stall_message = g_stall_message;
  f.stall.push_back(stall);
  f.sort.push_back(sort);
  PumpMessages();
  if (list) f.repaint.push_back(Paint(list));  // the same rows once more: no first-time costs
  if (list) DestroyWindow(list);
  g_shown = nullptr;
  PumpMessages();
  if (n != entries) std::fprintf(stderr, "design %d lists %ld of %ld entries\n", design, n, entries);
  return n == entries;
}

bool MeasureTimes(HWND window, const std::string& folder, long& entries, Figures& raw,
                  Figures (&designs)[kDesigns]) {
  entries = RawEnumeration(folder);  // warms the caches; not counted
  if (entries < 0) return false;
  for (int round = 0; round < kRounds; ++round) {
    for (int d = 0; d < kDesigns; ++d) {
      const double start = Now();
      if (RawEnumeration(folder) != entries) return false;
      const double loop = Now() - start;
      raw.seconds.push_back(loop);
      if (!RunDesign(window, static_cast<Design>(d), folder, entries, designs[d])) return false;
      designs[d].ratio.push_back(designs[d].seconds.back() / loop);
    }
  }
  return true;
}

void PrintTiming(const char* label, const Figures& f, bool painted, bool stalls = false,
                 bool sorted = false) {
  std::printf("  %-44s %9.1f ms  %5.2f", label, Median(f.seconds) * 1e3, Median(f.ratio));
  if (painted)
    std::printf("  (paint %.1f ms, texts %.1f ms; repaint %.1f ms)", Median(f.paint) * 1e3,
                Median(f.texts) * 1e3, Median(f.repaint) * 1e3);
  if (stalls)
    std::printf("\n  %-44s longest stall %.1f ms (worst of the rounds, message 0x%04X)", "",
                *std::max_element(f.stall.begin(), f.stall.end()) * 1e3, f.worst_stall_message);
  if (sorted) std::printf(", sort %.1f ms", Median(f.sort) * 1e3);
  std::printf("\n");
}

int RunAll(int argc, char** argv) {
  HWND window = CreateBenchWindow();
  if (!window) {
    std::fprintf(stderr, "no window: %lu\n", GetLastError());
    return 2;
  }
  std::printf("listing benchmark: code page %u, sizeof(FileItem) %u; times are medians of %d\n"
              "rounds, ratios medians of each run over the raw loop run just before it\n",
              GetACP(), static_cast<unsigned>(sizeof(FileItem)), kRounds);
  ReportNameIndex();
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string folder = argv[i];
    long entries = 0;
    Figures raw, designs[kDesigns];
    if (!MeasureTimes(window, folder, entries, raw, designs)) {
      std::fprintf(stderr, "cannot measure %s\n", folder.c_str());
      status = 1;
      continue;
    }
    std::printf("\n%ld entries (%s)\n", entries, folder.c_str());
    std::printf("  %-44s %9.1f ms  %5.2f\n", "raw FindFirstFileA/FindNextFileA loop",
                Median(raw.seconds) * 1e3, 1.0);
    PrintTiming("    enumeration into the item store alone", designs[kStoreAlone], false);
    PrintTiming("(a) list view, rows inserted one by one", designs[kRealRows], true);
    PrintTiming("(b) virtual list over the item store", designs[kVirtualList], true);
    PrintTiming("    (b) with the listing on a worker thread", designs[kVirtualWorker], true, true);
    PrintTiming("    (b) on a worker, sorted by name there", designs[kVirtualSorted], true, true,
                true);
    static const struct { const char* kind; const char* label; } kMemory[] = {
        {"store", "(c) item store alone"},
        {"rows", "    design (a): item store + list view rows"},
        {"virtual", "    design (b): item store + virtual list"},
    };
    for (const auto& m : kMemory) {
      double v[4];
      if (!RunMemoryChild(m.kind, folder, v)) {
        std::printf("  %-44s memory not measured\n", m.label);
        status = 1;
        continue;
      }
      std::printf("  %-44s %7.1f B/row working set, %7.1f B/row private", m.label, v[0], v[1]);
      if (std::strcmp(m.kind, "store") == 0)
        std::printf(" (store's own count %.1f B/row, of which names %.1f)", v[2], v[3]);
      std::printf("\n");
    }
    // The real program's measurements (OpenFolder to a sorted, painted list in qm.exe, and the
    // longest time its user-interface thread does not answer) belong here once qm.exe lists
    // folders; they are reported against the same raw loop.
    std::fflush(stdout);
  }
  return status;
}

}  // namespace
}  // namespace qm::bench

namespace qm::bench {
namespace {

// qm_bench --program QM.EXE START FOLDER...: the real program over the folders.
int RunProgram(int argc, char** argv) {
  std::vector<std::string> folders(argv + 4, argv + argc);
  std::vector<ProgramFigures> figures;
  const bool ok = MeasureProgram(argv[2], argv[3], folders, &figures);
  std::printf("\nqm.exe: folder typed into the address bar, to all rows there and painted\n");
  for (const ProgramFigures& f : figures) {
    std::printf("  %7ld rows  %9.1f ms  %5.2f of the raw loop (%.1f ms)  longest stall %.1f ms  "
                "%.0f B/row working set\n",
                f.rows, f.seconds * 1e3, f.seconds / f.raw_seconds, f.raw_seconds * 1e3,
                f.stall * 1e3, f.bytes_per_row);
  }
  if (!ok) std::printf("  not every folder was listed in full\n");
  return ok ? 0 : 1;
}

// qm_bench --tabs QM.EXE START ENTRIES COUNTS FOLDER...: the first n of the folders (for each n
// of the comma-separated COUNTS) handed over by one start, each to a listed tab of ENTRIES rows;
// --starts: by one start per folder, all started at once.
int RunTabs(int argc, char** argv) {
  std::vector<std::string> folders(argv + 6, argv + argc);
  const long entries = std::atol(argv[4]);
  std::vector<int> counts;
  for (const char* p = argv[5]; *p;) {
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    if (end == p) break;
    if (n > 0) counts.push_back(static_cast<int>(n));
    p = *end ? end + 1 : end;
  }
  const bool start_each = std::strcmp(argv[1], "--starts") == 0;
  std::vector<TabFigures> figures;
  const bool ok =
      MeasureTabOpening(argv[2], argv[3], folders, entries, counts, start_each, &figures);
  std::printf(start_each ? "\nqm.exe: folders handed over by one start each, all at once, to "
                           "every one a listed tab\n"
                         : "\nqm.exe: folders handed over by one start, to every one a listed "
                           "tab\n");
  for (const TabFigures& f : figures)
    std::printf("  %4d tabs  %9.1f ms  %6.2f ms a tab  longest stall %.1f ms\n", f.tabs,
                f.seconds * 1e3, f.seconds * 1e3 / f.tabs, f.stall * 1e3);
  if (figures.size() >= 2) {
    const TabFigures& few = figures.front();
    const TabFigures& many = figures.back();
    std::printf("  cost a tab at %d over the cost a tab at %d: %.2f\n", many.tabs, few.tabs,
                (many.seconds / many.tabs) / (few.seconds / few.tabs));
  }
  if (!ok) std::printf("  not every count opened in full\n");
  return ok ? 0 : 1;
}

void PrintStart(const char* what, const TabFigures& f) {
  std::printf("\nqm.exe: %s, to every one a listed tab\n  %4d tabs  %9.1f ms  %6.2f ms a tab  "
              "longest stall %.1f ms\n",
              what, f.tabs, f.seconds * 1e3, f.tabs ? f.seconds * 1e3 / f.tabs : 0.0,
              f.stall * 1e3);
}

// qm_bench --first QM.EXE ENTRIES COUNT FOLDER...: a start with the first COUNT folders on its
// command line.
int RunFirstStart(int argc, char** argv) {
  std::vector<std::string> folders(argv + 5, argv + argc);
  TabFigures f;
  const bool ok = MeasureFirstStart(argv[2], folders, std::atol(argv[3]), std::atoi(argv[4]), &f);
  PrintStart("started with the folders on its command line", f);
  if (!ok) std::printf("  not every folder opened in full\n");
  return ok ? 0 : 1;
}

// qm_bench --restored QM.EXE ENTRIES COUNT: a start that restores COUNT saved tabs.
int RunRestoredStart(char** argv) {
  TabFigures f;
  const bool ok = MeasureRestoredStart(argv[2], std::atol(argv[3]), std::atoi(argv[4]), &f);
  PrintStart("started on a saved session", f);
  if (!ok) std::printf("  not every saved tab opened in full\n");
  return ok ? 0 : 1;
}

// qm_bench --views QM.EXE START FOLDER: the view commands on a long list.
int RunViews(char** argv) {
  ViewSwitchFigures f;
  const bool ok = MeasureViewSwitch(argv[2], argv[3], argv[4], &f);
  std::printf("\nqm.exe: view mode switches of a list of %ld rows (ratios to listing it, %.1f ms)\n",
              f.rows, f.listed * 1e3);
  const struct { const char* label; double seconds; } rows[] = {
      {"details to large icons", f.large},
      {"large to small icons", f.small},
      {"small icons to details", f.details}};
  for (const auto& r : rows)
    std::printf("  %-24s %9.1f ms  %5.2f\n", r.label, r.seconds * 1e3,
                f.listed > 0 ? r.seconds / f.listed : 0.0);
  std::printf("  longest stall during the switches %.1f ms\n", f.stall * 1e3);
  if (!ok) std::printf("  a switch did not finish\n");
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace qm::bench

namespace qm::bench {
int RunTransfer(int argc, char** argv);  // bench_transfer.cpp
int RunRename(char** argv);               // bench_rename.cpp
}

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--transfer") == 0) return qm::bench::RunTransfer(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--export") == 0) return qm::bench::RunExport(argv);
  if (argc >= 7 && (std::strcmp(argv[1], "--tabs") == 0 || std::strcmp(argv[1], "--starts") == 0))
    return qm::bench::RunTabs(argc, argv);
  if (argc == 5 && std::strcmp(argv[1], "--views") == 0) return qm::bench::RunViews(argv);
  if (argc == 4 && std::strcmp(argv[1], "--rename") == 0) return qm::bench::RunRename(argv);
  if (argc >= 6 && std::strcmp(argv[1], "--first") == 0) return qm::bench::RunFirstStart(argc, argv);
  if (argc == 5 && std::strcmp(argv[1], "--restored") == 0) return qm::bench::RunRestoredStart(argv);
  if (argc >= 5 && std::strcmp(argv[1], "--program") == 0)
    return qm::bench::RunProgram(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--memory") == 0)
    return qm::bench::MeasureMemory(argv[2], argv[3]);
  if (argc < 2) {
    std::fprintf(stderr, "usage: qm_bench FOLDER...\n");
    return 2;
  }
  return qm::bench::RunAll(argc, argv);
}
