#pragma once
// Measurements of the listing designs over one folder: the raw enumeration loop, a list view
// that gets every row inserted, and a virtual list view that shows the rows of an ItemStore.
#include <windows.h>

#include <cstddef>
#include <string>

#include "folderview/portable/item_store.h"

namespace qm::bench {

// The double-byte rule of the ANSI code page in use.
const CodePage& SystemCodePage();

// Seconds since an arbitrary origin, from the performance counter.
double Now();

// Entries of the folder that become rows ("." and ".." left out), counted by the raw
// FindFirstFileA/FindNextFileA loop; -1 when the folder cannot be searched.
long RawEnumeration(const std::string& folder);

// Lists the folder into the store (cleared first). Returns the rows added, -1 on failure.
long ListIntoStore(const std::string& folder, ItemStore& store);

// Creates the list view child of `parent` that fills its client area: five columns in details
// view, virtual (LVS_OWNERDATA) when asked.
HWND CreateBenchList(HWND parent, bool virtual_list);

// (a) Enumerates the folder into the store and inserts one list view row per entry
// (LVM_INSERTITEMA, name text, image and sub-item texts left to the control to ask for), then
// paints. Returns the rows inserted; *paint receives the seconds of the paint alone.
long FillRealRows(HWND list, const std::string& folder, ItemStore& store, double* paint);

// (b) Enumerates into the store, sets the virtual list's count and paints.
long FillVirtualRows(HWND list, const std::string& folder, ItemStore& store, double* paint);

// (b) as the program would run it: a worker thread lists into a store of its own and posts its
// end to `window`; this thread keeps answering messages meanwhile and, at the end message, takes
// the store over, sets the count and paints. *longest_stall receives the longest time one
// message (the end message with the paint included) kept this thread from answering others.
// The message that took longest in the last FillVirtualFromWorker.
extern UINT g_stall_message;
// With `sort`, the worker also sorts its rows by name (the system's order, sort keys once per
// name) before it posts its end; *sort_seconds receives how long that took.
long FillVirtualFromWorker(HWND window, HWND list, const std::string& folder, ItemStore& store,
                           bool sort, double* paint, double* longest_stall, double* sort_seconds);

// Sorts the rows by name, ascending, in the system's order.
void SortByName(ItemStore& store);

// Answers the list's WM_NOTIFY for the rows of `store` (LVN_GETDISPINFOA) and clears the dirty
// bits of what it produced. True when handled.
bool AnswerListNotify(ItemStore& store, LPARAM lparam);
// Seconds spent in AnswerListNotify so far (producing texts, setting sub-item texts).
extern double g_text_seconds;

// Invalidates the whole list and paints it at once; returns the seconds it took.
double Paint(HWND list);

// Handles every message waiting for this thread.
void PumpMessages();

}  // namespace qm::bench
