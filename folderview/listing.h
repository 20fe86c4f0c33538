#pragma once
// Reading a folder into the rows of a list: the full listing, and the refresh that brings the
// rows up to date and adds the entries that are not rows yet. Plain functions over a folder path,
// the options and a row store; they never touch a window, so a tab's listing worker can run them
// on its own thread.
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "folderview/portable/filter_mask.h"
#include "folderview/portable/item_store.h"
#include "folderview/portable/listing_merge.h"
#include "folderview/portable/listing_rules.h"

namespace qm {

// Longest folder path a listing accepts (the program's path buffers).
constexpr size_t kMaxListingPath = 520;

// Stop requests, written by the user-interface thread and read before every entry.
struct ListingStop {
  const std::atomic<bool>* abandon = nullptr;   // the user navigated away from this folder
  const std::atomic<bool>* stop = nullptr;      // another listing was asked for meanwhile
  const std::atomic<bool>* closing = nullptr;   // the program is closing
};

// The UTF-16 folder search. The Windows 9x family exports these calls only as stubs that answer
// ERROR_CALL_NOT_IMPLEMENTED, and older systems may not export them at all; either way a folder
// is then searched through the ANSI calls.
struct WideSearchCalls {
  HANDLE(WINAPI* find_first)(LPCWSTR pattern, WIN32_FIND_DATAW* found) = nullptr;
  BOOL(WINAPI* find_next)(HANDLE search, WIN32_FIND_DATAW* found) = nullptr;
};
// The system's own, looked up once in kernel32.
const WideSearchCalls& SystemWideSearch();

enum class ListingStatus {
  kListed,
  kFolderGone,   // not an existing folder: the tab is dead
  kAbandoned,    // stopped by abandon: leave the tab as it is
  kStoppedKept,  // a refresh stopped while not closing: the rows are as they were
  kStoppedClosing,  // the program closes: the tab keeps its folder, so it is saved with the rest
  kStoppedDead,  // any other stop: the tab is dead
};

enum ListingMode : int {
  kListFull = 0,        // into an empty store
  kListAddNew = 1,      // bring the rows up to date and add entries that are not rows yet
  kListAddSelect = 2,   // the same; the caller selects the added rows
};

struct ListingRequest {
  std::string folder;
  int mode = kListFull;
  ListingOptions options;
  const Filter* filter = nullptr;  // the tab's own or the application-wide masks
  const FilterGate* gate = nullptr;
  bool filter_changed = false;     // the masks changed since the rows were read
  // Read through the UTF-16 search calls (NT-family systems). The names are converted without
  // best-fit guesses, so a name the code page cannot carry is recognised without asking the file
  // system again: in Unicode mode it is listed under its short name, otherwise left out.
  bool wide_search = true;
  const WideSearchCalls* wide_calls = nullptr;  // none: SystemWideSearch()
  ListingStop stop;
};

struct ListingResult {
  ListingStatus status = ListingStatus::kListed;
  size_t added = 0;    // rows appended: count() - added .. count() - 1 (mode 2 selects them)
  size_t removed = 0;
  size_t changed = 0;
  bool full_listing = false;  // the store was filled from scratch
  bool sort_again = false;    // the filter changed under the list
  bool dead() const {
    return status == ListingStatus::kFolderGone || status == ListingStatus::kStoppedDead;
  }
};

// Mode 0 empties the store and lists the folder into it; modes 1 and 2 run RefreshItems. True
// when the folder was listed to its end.
bool ReadFolder(const ListingRequest& request, ItemStore& store, ListingResult* result);

// Brings the rows up to date in one folder search: rows whose file is gone or is now refused go,
// changed sizes, times and attributes are stored, case-only renames keep their row, and entries
// without a row are added. On a stop the rows are left as they were.
bool RefreshItems(const ListingRequest& request, ItemStore& store, ListingResult* result);

// The worker's half of RefreshItems: the accepted entries of the folder. The merge
// (MergeFolderListing) can then run on the thread that owns the rows.
ListingStatus CollectFolder(const ListingRequest& request, FolderListing* listing);

// True for an existing folder of at most kMaxListingPath characters.
bool IsListableFolder(const std::string& folder);

}  // namespace qm
