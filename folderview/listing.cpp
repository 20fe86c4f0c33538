#include "folderview/listing.h"

#include <windows.h>

#include "folderview/portable/path_parts.h"
#include "folderview/system_code_page.h"

namespace qm {

namespace {

// Converted names: the longest name a search returns is MAX_PATH UTF-16 units, two bytes each in
// a double-byte code page.
constexpr int kNameBuffer = MAX_PATH * 2 + 2;

uint64_t Join64(DWORD high, DWORD low) { return (static_cast<uint64_t>(high) << 32) | low; }

bool Raised(const std::atomic<bool>* flag) { return flag && flag->load(std::memory_order_relaxed); }

// What a stop request means for this call.
bool Stopped(const ListingRequest& request, bool refresh, ListingStatus* status) {
  if (Raised(request.stop.abandon)) {
    *status = ListingStatus::kAbandoned;
    return true;
  }
  if (Raised(request.stop.stop)) {
    *status = (refresh && !Raised(request.stop.closing)) ? ListingStatus::kStoppedKept
                                                         : ListingStatus::kStoppedDead;
    return true;
  }
  // The close waits for the workers and then saves the tabs: a tab stopped for it must end at
  // once, and still be one of the tabs saved.
  if (Raised(request.stop.closing)) {
    *status = ListingStatus::kStoppedClosing;
    return true;
  }
  return false;
}

// UTF-16 to the system code page. False when a character has no exact equivalent: a best-fit
// replacement would give a name that names no file, or another one.
bool ToCodePage(const wchar_t* wide, char* out, int capacity) {
  BOOL lossy = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, out, capacity,
                                    nullptr, &lossy);
  return n > 0 && !lossy;
}

// The 8.3 name of an entry whose long name the code page cannot carry. The search usually
// reports it; when it does not, the file system is asked for the short form of the full path.
bool ShortNameOf(const std::wstring& folder_w, const WIN32_FIND_DATAW& found, char* out,
                 int capacity) {
  if (found.cAlternateFileName[0]) return ToCodePage(found.cAlternateFileName, out, capacity);
  std::wstring full = folder_w;
  if (!full.empty() && full.back() != L'\\') full += L'\\';
  full += found.cFileName;
  wchar_t shortened[MAX_PATH * 2];
  const DWORD n = GetShortPathNameW(full.c_str(), shortened, MAX_PATH * 2);
  if (n == 0 || n >= MAX_PATH * 2) return false;
  const wchar_t* name = shortened;
  for (const wchar_t* p = shortened; *p; ++p)
    if (*p == L'\\') name = p + 1;
  return *name && ToCodePage(name, out, capacity);
}

std::wstring Widened(const std::string& text) {
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

// Calls sink(entry) for every accepted entry in the order the file system delivers them.
template <class Sink>
ListingStatus Enumerate(const ListingRequest& request, bool refresh, Sink sink) {
  if (!IsListableFolder(request.folder)) return ListingStatus::kFolderGone;
  const EntryRule rule(SystemCodePage(), request.options, request.filter, request.gate);
  const std::string pattern = JoinPath(request.folder, "*.*");
  ListingStatus status = ListingStatus::kListed;
  FolderEntry entry;
  const WideSearchCalls& wide = request.wide_calls ? *request.wide_calls : SystemWideSearch();
  if (request.wide_search && wide.find_first && wide.find_next) {
    const std::wstring folder_w = Widened(request.folder);
    WIN32_FIND_DATAW found;
    HANDLE h = wide.find_first(Widened(pattern).c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      char name[kNameBuffer];
      do {
        if (Stopped(request, refresh, &status)) break;
        if (!ToCodePage(found.cFileName, name, sizeof name)) {
          if (!request.options.unicode || !ShortNameOf(folder_w, found, name, sizeof name))
            continue;
        }
        entry.name = name;
        if (IsDotEntry(entry.name) || !rule.Accepts(entry.name, found.dwFileAttributes)) continue;
        entry.attributes = found.dwFileAttributes;
        entry.size = Join64(found.nFileSizeHigh, found.nFileSizeLow);
        entry.modified = Join64(found.ftLastWriteTime.dwHighDateTime,
                                found.ftLastWriteTime.dwLowDateTime);
        entry.wideName =
            request.options.unicode
                ? std::u16string_view(reinterpret_cast<const char16_t*>(found.cFileName))
                : std::u16string_view();
        sink(entry);
      } while (wide.find_next(h, &found));
      FindClose(h);
      return status;
    }
    if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return status;
  }
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(pattern.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return status;
  do {
    if (Stopped(request, refresh, &status)) break;
    entry.name = found.cFileName;
    if (IsDotEntry(entry.name) || !rule.Accepts(entry.name, found.dwFileAttributes)) continue;
    entry.attributes = found.dwFileAttributes;
    entry.size = Join64(found.nFileSizeHigh, found.nFileSizeLow);
    entry.modified =
        Join64(found.ftLastWriteTime.dwHighDateTime, found.ftLastWriteTime.dwLowDateTime);
    sink(entry);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return status;
}

void Finish(ListingStatus status, ListingResult* result) { result->status = status; }

}  // namespace

const WideSearchCalls& SystemWideSearch() {
  static const WideSearchCalls calls = [] {
    WideSearchCalls found;
    if (HMODULE kernel = GetModuleHandleA("kernel32.dll")) {
      found.find_first = reinterpret_cast<decltype(found.find_first)>(
          reinterpret_cast<void*>(GetProcAddress(kernel, "FindFirstFileW")));
      found.find_next = reinterpret_cast<decltype(found.find_next)>(
          reinterpret_cast<void*>(GetProcAddress(kernel, "FindNextFileW")));
    }
    return found;
  }();
  return calls;
}

bool IsListableFolder(const std::string& folder) {
  if (folder.empty() || folder.size() > kMaxListingPath) return false;
  const DWORD a = GetFileAttributesA(folder.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadFolder(const ListingRequest& request, ItemStore& store, ListingResult* result) {
  *result = ListingResult();
  if (request.mode != kListFull) return RefreshItems(request, store, result);
  store.ClearItems();
  store.SetFolder(request.folder, "");
  result->full_listing = true;
  const ListingStatus status = Enumerate(request, false, [&](const FolderEntry& e) {
    // A row that cannot be kept is simply not shown; the listing goes on.
    if (store.AddItem(e)) ++result->added;
  });
  Finish(status, result);
  return status == ListingStatus::kListed;
}

ListingStatus CollectFolder(const ListingRequest& request, FolderListing* listing) {
  listing->Clear();
  return Enumerate(request, true, [&](const FolderEntry& e) {
    listing->Add(e.name, e.size, e.modified, e.attributes, e.wideName);
  });
}

bool RefreshItems(const ListingRequest& request, ItemStore& store, ListingResult* result) {
  *result = ListingResult();
  FolderListing listing;
  const ListingStatus status = CollectFolder(request, &listing);
  Finish(status, result);
  if (status != ListingStatus::kListed) return false;
  const MergeOutcome merged = MergeFolderListing(listing, request.filter_changed, store);
  result->added = merged.added;
  result->removed = merged.removed;
  result->changed = merged.changed;
  result->full_listing = merged.rebuilt;
  result->sort_again = merged.sort_again;
  return true;
}

}  // namespace qm
