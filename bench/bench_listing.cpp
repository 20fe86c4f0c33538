/*
 * Times several ways to get a folder's entries into a list view: rows inserted one by one, a
 * virtual list over an ItemStore, and that virtual list filled by a worker thread. Enumerate
 * drives the raw loop and all the fills, so they visit entries by the same rules. Painting makes
 * the control send LVN_GETDISPINFOA to its parent, whose window procedure must pass it to
 * AnswerListNotify with the store being shown. Text time adds up in g_text_seconds until a caller
 * resets it.
 */
#include "bench/bench_listing.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "folderview/portable/sorting.h"
#include "folderview/sort_keys_win32.h"

namespace qm::bench {

UINT g_stall_message = 0;

namespace {

// Simple stand-ins for the size, date and attribute texts: the benchmark needs texts of the
// usual length produced per drawn row, not the configured display styles.
void SizeText(const FileItem& item, char* out, size_t n) {
  if (item.attributes & kAttrDirectory) {
    out[0] = '\0';
    return;
  }
  // Rounds up to whole KB: 1 byte gives (1 + 1023) / 1024 = 1, 1024 bytes give 1, 1025 give 2, and
  // an empty file stays at 0.
  std::snprintf(out, n, "%llu KB", static_cast<unsigned long long>((item.size + 1023) / 1024));
}

void DateText(const FileItem& item, char* out, size_t n) {
  // FILETIME keeps its low half first; the cast to DWORD drops the upper 32 bits.
  FILETIME utc{static_cast<DWORD>(item.modified), static_cast<DWORD>(item.modified >> 32)};
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) {
    out[0] = '\0';
    return;
  }
  std::snprintf(out, n, "%04u/%02u/%02u %02u:%02u", st.wYear, st.wMonth, st.wDay, st.wHour,
                st.wMinute);
}

void AttributeText(const FileItem& item, char* out, size_t n) {
  // Four letters and the terminator need five bytes.
  if (n < 5) return;
  out[0] = (item.attributes & kAttrReadOnly) ? 'R' : '-';
  out[1] = (item.attributes & kAttrHidden) ? 'H' : '-';
  out[2] = (item.attributes & kAttrSystem) ? 'S' : '-';
  out[3] = (item.attributes & kAttrArchive) ? 'A' : '-';
  out[4] = '\0';
}

void TypeText(const ItemStore& store, const FileItem& item, char* out, size_t n) {
  if (item.attributes & kAttrDirectory) {
    std::snprintf(out, n, "%s", "<DIR>");
    return;
  }
  const std::string_view name = store.Name(item);
  const size_t dot = name.rfind('.');
  // Takes what follows the last dot, so "a.tar.gz" gives "gz" and a name without a dot gives an
  // empty text. The view need not end in a zero byte, hence the explicit length in the format
  // below.
  const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  std::snprintf(out, n, "%.*s", static_cast<int>(ext.size()), ext.data());
}

// Each known column clears just its own dirty bits, so the other columns still count as not
// produced. The numbers follow the order of kColumns in CreateBenchList.
void ColumnText(ItemStore& store, FileItem& item, int column, char* out, size_t n) {
  if (n == 0) return;
  switch (column) {
    case 0:
      CopyDisplayText(SystemCodePage(),
                      DisplayName(SystemCodePage(), store.Name(item), item.attributes, true, false),
                      out, n);
      item.dirty &= ~kDirtyName;
      break;
    case 1: SizeText(item, out, n); item.dirty &= ~kDirtySize; break;
    case 2: TypeText(store, item, out, n); item.dirty &= ~(kDirtyTypeLookup | kDirtyTypeShow); break;
    case 3: DateText(item, out, n); item.dirty &= ~kDirtyDate; break;
    case 4: AttributeText(item, out, n); item.dirty &= ~kDirtyAttributes; break;
    default: out[0] = '\0';
  }
}

FolderEntry EntryOf(const WIN32_FIND_DATAA& fd) {
  FolderEntry e;
  e.name = fd.cFileName;
  // The high half must be widened before the shift, since shifting a 32-bit value by 32 is
  // undefined. High 1 and low 0 give 4294967296 bytes.
  e.size = (static_cast<uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
  e.modified = (static_cast<uint64_t>(fd.ftLastWriteTime.dwHighDateTime) << 32) |
               fd.ftLastWriteTime.dwLowDateTime;
  e.attributes = fd.dwFileAttributes;
  return e;
}

bool IsDotEntry(const char* name) {
  // Matches exactly "." and ".."; names such as ".git" or "..." remain ordinary entries.
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Calls each(fd) for every entry but "." and ".."; the count of those, or -1.
template <class Each>
long Enumerate(const std::string& folder, Each each) {
  WIN32_FIND_DATAA fd;
  const std::string pattern = folder + "\\*.*";
  HANDLE find = FindFirstFileA(pattern.c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return -1;
  long n = 0;
  do {
    // In a do-while loop, continue jumps to the condition, so FindNextFileA still moves on to the
    // next entry.
    if (IsDotEntry(fd.cFileName)) continue;
    each(fd);
    ++n;
  } while (FindNextFileA(find, &fd));
  FindClose(find);
  return n;
}

}  // namespace

double Paint(HWND list) {
  const double start = Now();
  // Only marks the area as stale; UpdateWindow then sends WM_PAINT directly instead of leaving it
  // to the queue, so the measured time covers the drawing and the text requests made during it.
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  return Now() - start;
}

const CodePage& SystemCodePage() { return GetACP() == 932 ? kCp932 : kSingleByte; }

double Now() {
  // Set up once, on the first call; the initialisation of a local static is thread-safe, which
  // matters because the listing worker calls Now too.
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

long RawEnumeration(const std::string& folder) {
  // The empty callback leaves just the find calls and the dot test in the measured loop.
  return Enumerate(folder, [](const WIN32_FIND_DATAA&) {});
}

long ListIntoStore(const std::string& folder, ItemStore& store) {
  store.ClearItems();
  store.SetFolder(folder, "");
  const long n = Enumerate(folder, [&](const WIN32_FIND_DATAA& fd) { store.AddItem(EntryOf(fd)); });
  store.Trim();
  return n;
}

HWND CreateBenchList(HWND parent, bool virtual_list) {
  RECT r;
  GetClientRect(parent, &r);
  DWORD style = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS;
  // Owner data has to be chosen at creation. The control then keeps no row texts and asks for them
  // whenever it draws.
  if (virtual_list) style |= LVS_OWNERDATA;
  HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", style, 0, 0, r.right, r.bottom,
                              parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!list) return nullptr;
  // The titles are raw bytes of code page 932, handed to the ANSI message as they are. The loop
  // below and the one in AnswerListNotify both rely on there being five columns.
  static const struct { const char* title; int width; int format; } kColumns[] = {
      {"\x96\xBC\x91\x4F", 220, LVCFMT_LEFT},              // 名前
      {"\x83\x54\x83\x43\x83\x59", 90, LVCFMT_RIGHT},      // サイズ
      {"\x8E\xED\x97\xDE", 80, LVCFMT_LEFT},               // 種類
      {"\x8D\x58\x90\x56\x93\xFA\x8E\x9E", 130, LVCFMT_LEFT},  // 更新日時
      {"\x91\xAE\x90\xAB", 60, LVCFMT_LEFT},               // 属性
  };
  for (int i = 0; i < 5; ++i) {
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    c.fmt = kColumns[i].format;
    c.cx = kColumns[i].width;
    c.pszText = const_cast<char*>(kColumns[i].title);
    c.iSubItem = i;
    SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&c));
  }
  return list;
}

long FillRealRows(HWND list, const std::string& folder, ItemStore& store, double* paint) {
  store.ClearItems();
  store.SetFolder(folder, "");
  const CodePage& cp = SystemCodePage();
  long row = 0;
  // Drawing after every insertion makes a visible list view under Wine cost tens of
  // milliseconds per row; the fair comparison fills it with drawing off.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  Enumerate(folder, [&](const WIN32_FIND_DATAA& fd) {
    // An entry the store refuses gets no list row either, because AnswerListNotify uses the list's
    // row number as the store index.
    if (!store.AddItem(EntryOf(fd))) return;
    char text[261];
    CopyDisplayText(cp, DisplayName(cp, fd.cFileName, fd.dwFileAttributes, true, false), text,
                    sizeof text);
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = row;
    item.pszText = text;
    // Makes the control ask for the image when it draws the row. That request is also what leads
    // AnswerListNotify to set the texts of the other columns.
    item.iImage = I_IMAGECALLBACK;
    item.lParam = row;
    if (SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)) >= 0) ++row;
  });
  store.Trim();
  // Drawing must be on again before Paint, or there would be nothing to measure.
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  *paint = Paint(list);
  return row;
}

long FillVirtualRows(HWND list, const std::string& folder, ItemStore& store, double* paint) {
  const long n = ListIntoStore(folder, store);
  if (n < 0) return n;
  // The store is already filled, since the control may ask for rows from here on. The flag keeps
  // this message from invalidating the whole list; Paint does that inside its timing.
  SendMessageA(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(store.count()), LVSICF_NOINVALIDATEALL);
  *paint = Paint(list);
  return static_cast<long>(store.count());
}

namespace {

constexpr UINT kListingDone = WM_APP + 1;  // lParam: the WorkerListing

// Lives on the stack of FillVirtualFromWorker. The store and rows belong to the worker until it
// posts kListingDone.
struct WorkerListing {
  std::string folder;
  ItemStore store;
  HWND window;
  bool sort = false;
  long rows = -1;
  double sort_seconds = 0;
};

DWORD WINAPI ListingWorker(void* parameter) {
  auto* job = static_cast<WorkerListing*>(parameter);
  job->rows = ListIntoStore(job->folder, job->store);
  if (job->sort) {
    const double start = Now();
    SortByName(job->store);
    job->sort_seconds = Now() - start;
  }
  // Must remain the worker's last use of the job, because the receiver moves the store out once
  // this message arrives. It is posted after a failed listing too, with rows at -1.
  PostMessageA(job->window, kListingDone, 0, reinterpret_cast<LPARAM>(job));
  return 0;
}

}  // namespace

void SortByName(ItemStore& store) {
  SortOptions options;
  options.is_lead_byte = SystemCodePage().is_lead_byte;
  const SortOrder order{kSortByName, kSortAscending};
  // Sorting works on row numbers and on records read through the callback; the store keeps its old
  // order until ApplyOrder.
  const std::vector<uint32_t> rows = SortItems(
      static_cast<uint32_t>(store.count()),
      [&](uint32_t row) {
        const FileItem& item = store.ItemAt(row);
        SortRecord r;
        r.name = store.Name(item);
        r.size = item.size;
        r.modified = item.modified;
        r.attributes = item.attributes;
        return r;
      },
      order, options, SystemCollation());
  store.ApplyOrder(rows);
}

long FillVirtualFromWorker(HWND window, HWND list, const std::string& folder, ItemStore& store,
                           bool sort, double* paint, double* longest_stall, double* sort_seconds) {
  // The worker fills a store of its own, so this thread can go on answering the list from `store`
  // without sharing it.
  WorkerListing job{folder, ItemStore(SystemCodePage()), window, sort};
  HANDLE thread = CreateThread(nullptr, 0, ListingWorker, &job, 0, nullptr);
  if (!thread) return -1;
  *longest_stall = 0;
  bool done = false;
  MSG msg;
  while (!done && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // Taken after GetMessageA returns, so idle waiting does not count as a stall.
    const double start = Now();
    if (msg.message == kListingDone && msg.hwnd == window) {
      // The thread may still be returning after its post; waiting ensures it has ended before its
      // data is taken and the job goes out of scope.
      WaitForSingleObject(thread, INFINITE);
      // Has to come before the count is set, so that requests for the new rows find them in
      // `store`.
      store = std::move(job.store);
      SendMessageA(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(store.count()),
                   LVSICF_NOINVALIDATEALL);
      *paint = Paint(list);
      done = true;
    } else {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    const double took = Now() - start;
    if (took > *longest_stall) {
      *longest_stall = took;
      g_stall_message = msg.message;
    }
  }
  CloseHandle(thread);
  *sort_seconds = job.sort_seconds;
  return done ? job.rows : -1;
}

double g_text_seconds = 0;

bool AnswerListNotify(ItemStore& store, LPARAM lparam) {
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lparam);
  if (hdr->code != LVN_GETDISPINFOA) return false;
  // The destructor adds the elapsed time on every return below, the early one for a row out of
  // range included.
  struct Clock {
    double start = Now();
    ~Clock() { g_text_seconds += Now() - start; }
  } clock;
  NMLVDISPINFOA* info = reinterpret_cast<NMLVDISPINFOA*>(lparam);
  LVITEMA& want = info->item;
  if (want.iItem < 0 || static_cast<size_t>(want.iItem) >= store.count()) return true;
  FileItem& item = store.ItemAt(static_cast<size_t>(want.iItem));
  const bool is_virtual = (GetWindowLongA(hdr->hwndFrom, GWL_STYLE) & LVS_OWNERDATA) != 0;
  if (want.mask & LVIF_IMAGE) {
    want.iImage = 0;
    // The bit is cleared below, so a row's texts are set on its first image request and not again.
    // A virtual list is left out because it stores no texts.
    if (!is_virtual && (item.dirty & kDirtyIconNever)) {
      // A real row gets its sub-item texts set once, when it is first drawn.
      for (int column = 1; column < 5; ++column) {
        char text[80];
        ColumnText(store, item, column, text, sizeof text);
        LVITEMA sub{};
        sub.iSubItem = column;
        sub.pszText = text;
        SendMessageA(hdr->hwndFrom, LVM_SETITEMTEXTA, want.iItem, reinterpret_cast<LPARAM>(&sub));
      }
    }
    item.dirty &= ~(kDirtyIconNever | kDirtyIconAgain);
  }
  // The control supplies the buffer and its size. In a virtual list this is how every column gets
  // its text.
  if ((want.mask & LVIF_TEXT) && want.pszText && want.cchTextMax > 0)
    ColumnText(store, item, want.iSubItem, want.pszText, static_cast<size_t>(want.cchTextMax));
  return true;
}

void PumpMessages() {
  MSG msg;
  // PeekMessageA returns at once when the queue is empty, so this loop ends where GetMessageA
  // would block.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace qm::bench
