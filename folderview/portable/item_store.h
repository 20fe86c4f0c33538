#pragma once
// The rows of one tab's list. A virtual list view shows them: the control only knows the row
// count and asks for a row's texts when it draws it, so the store is the single owner of the
// rows. Every row is one fixed-size `FileItem` record; the names live in one shared buffer and
// the size, date, type and attribute texts are never stored but produced from the record's
// values when the row is drawn (the `dirty` bits tell what has not been produced yet).
//
// Threads: a store is used by one thread at a time. A listing worker fills a store of its own
// (or a vector of FolderEntry for a refresh) and hands it to the user-interface thread with its
// completion message; the user-interface thread swaps or merges it in.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/code_page.h"

namespace qm {

// File attribute bits as the file system reports them.
enum FileAttribute : uint32_t {
  kAttrReadOnly = 0x1,
  kAttrHidden = 0x2,
  kAttrSystem = 0x4,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrCompressed = 0x800,
  kAttrEncrypted = 0x4000,
};

// Parts of a row that still have to be produced.
enum ItemDirty : uint32_t {
  kDirtyIconNever = 0x01,   // the icon has never been produced
  kDirtyIconAgain = 0x02,   // the icon must be produced again (attributes changed)
  kDirtyName = 0x04,        // the name text must be set again
  kDirtySize = 0x08,
  kDirtyTypeLookup = 0x10,
  kDirtyDate = 0x20,
  kDirtyAttributes = 0x40,
  kDirtyTypeShow = 0x80,    // the type text is known but not yet shown
  // Everything but the name, which the row carries from the moment it is added.
  kDirtyInitial = 0xFB,
};

// Overlay state of a row.
enum ShellFlag : uint32_t {
  kShellShortcut = 0x10000,
  kShellShared = 0x20000,
  kShellGhosted = 0x80000,
};

// Marks of a row that only the program keeps (a virtual list stores no state of its own).
enum ItemMark : uint32_t {
  kItemTicked = 0x1,  // the row's check box is ticked
  kItemCut = 0x2,     // cut to the clipboard: drawn ghosted until the cut is over
};

// typeText of a row whose type has not been looked up yet.
constexpr int32_t kTypeUnknown = -1;

// One entry of a folder (or archive) listing, as the file system delivered it.
struct FolderEntry {
  std::string_view name;
  uint64_t size = 0;
  uint64_t modified = 0;  // file time: UTC, 100 ns units since 1601
  uint32_t attributes = 0;
  std::u16string_view wideName;  // only in Unicode mode
};

// One row. The name is kept in the store's name buffer (see ItemStore::Name); the folder and the
// inner path are the store's, shared by every row.
struct FileItem {
  uint32_t nameOffset = 0;
  uint32_t wideOffset = 0;
  uint16_t nameLength = 0;  // bytes, without the terminating zero
  uint16_t wideLength = 0;  // UTF-16 units; 0 outside Unicode mode
  uint32_t attributes = 0;
  uint64_t size = 0;
  uint64_t modified = 0;
  // Index of the type text (a type cache entry or one of the fixed folder texts; the type
  // cache gives the numbers) or kTypeUnknown.
  int32_t typeText = kTypeUnknown;
  int32_t iconIndex = -1;  // in the system image list; -1 while unknown
  uint32_t shellFlags = 0;
  uint32_t dirty = kDirtyInitial;
  int32_t groupIndex = 0;
  uint32_t marks = 0;  // ItemMark bits; fills what was padding, so a row costs no more
};

// Longest name a row can hold; longer entries are not shown.
constexpr size_t kMaxItemName = 0xFFFF;

// Name shown in the list: the shortcut extensions ".lnk", ".url" and ".pif" of files are cut when
// `hide_shortcut_extensions` is on; archives mark folders with a trailing "/", which is dropped.
std::string_view DisplayName(const CodePage& cp, std::string_view name, uint32_t attributes,
                             bool hide_shortcut_extensions, bool in_archive);

// Copies text into buffer[0..capacity) with a terminating zero, cut so that no double-byte
// character is split. Returns the number of bytes copied (without the zero); nothing is written
// when capacity is 0.
size_t CopyDisplayText(const CodePage& cp, std::string_view text, char* buffer, size_t capacity);

class ItemStore {
 public:
  explicit ItemStore(const CodePage& cp) : cp_(&cp) {}

  // The tab's folder and inner path, shared by every row.
  void SetFolder(std::string folder, std::string inner_path);
  const std::string& folder() const { return folder_; }
  const std::string& inner_path() const { return inner_path_; }

  // Appends a row for the entry (a zero-filled record: iconIndex -1, shellFlags 0, dirty 0xFB)
  // and adds its size to the total. False when the entry cannot be kept (its name is longer than
  // kMaxItemName or memory runs out); the entry is then simply not shown.
  bool AddItem(const FolderEntry& entry);
  // Deletes one row and subtracts its size from the total. Returns row - 1, so that a caller
  // walking the rows forward goes on at the right one. An index outside the rows changes nothing.
  // Each call moves every later row; RemoveItemsIf removes many rows in one pass.
  int RemoveItem(int row);
  // Deletes every row the predicate (const FileItem&) selects, in one pass over the rows; the
  // order of the others is kept. Returns the number removed.
  template <class Predicate>
  size_t RemoveItemsIf(Predicate remove) {
    std::vector<uint8_t> doomed(items_.size());
    size_t n = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (remove(static_cast<const FileItem&>(items_[i]))) {
        doomed[i] = 1;
        ++n;
      }
    }
    if (n) RemoveMarked(doomed);
    return n;
  }
  // Gives the row a new name (a rename on disk); its name text is marked dirty. False when the
  // name cannot be kept (too long, or memory runs out); the row then keeps its old name.
  bool RenameItem(size_t row, std::string_view name, std::u16string_view wide_name);
  // Deletes every row; count and total size become 0 and the memory is given back.
  void ClearItems();

  // Row of the entry with this name ignoring case, or -1. A row whose name differs only in case
  // takes the new spelling (its name text is marked dirty): a file renamed in case keeps its row.
  // Among several rows equal ignoring case, one with exactly this spelling is preferred.
  int FindItemByName(std::string_view name);

  size_t count() const { return items_.size(); }
  uint64_t total_size() const { return total_size_; }
  FileItem& ItemAt(size_t row) { return items_[row]; }
  const FileItem& ItemAt(size_t row) const { return items_[row]; }
  // The name as the file system gave it; NameZ is the same text with its terminating zero.
  std::string_view Name(const FileItem& item) const {
    return {names_.data() + item.nameOffset, item.nameLength};
  }
  const char* NameZ(const FileItem& item) const { return names_.data() + item.nameOffset; }
  std::u16string_view WideName(const FileItem& item) const {
    return {wide_names_.data() + item.wideOffset, item.wideLength};
  }

  // Reorders the rows: new row i is old row order[i]. False (and nothing changes) unless order
  // is a permutation of the rows.
  bool ApplyOrder(std::span<const uint32_t> order);
  // Stable sort of the rows by less(const FileItem&, const FileItem&).
  template <class Less>
  void SortRows(Less less) {
    std::vector<uint32_t> order(items_.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    StableSortOrder(order, [&](uint32_t a, uint32_t b) { return less(items_[a], items_[b]); });
    ApplyOrder(order);
  }

  // What MergeListing did.
  struct MergeResult {
    size_t removed = 0;  // rows whose file is gone, or that the acceptance rule now refuses
    size_t changed = 0;  // rows whose size, time, attributes or spelling changed
    size_t added = 0;    // new rows, appended at the end (rows count()-added .. count()-1)
  };
  // Brings the rows up to date with a fresh listing of the same folder: rows whose name is not in
  // the listing go; a row whose attributes changed stays only if accept(entry) still takes it;
  // changed sizes, times and attributes are stored and their texts (and, for attributes, the
  // icon) marked dirty; a name that differs only in case keeps its row with the new spelling;
  // entries without a row are added when accept(entry) takes them. Rows keep their order.
  template <class Accept>
  MergeResult MergeListing(std::span<const FolderEntry> listing, Accept accept) {
    MergeResult result;
    std::vector<uint8_t> seen(items_.size());
    std::vector<uint8_t> doomed(items_.size());
    std::vector<size_t> fresh;
    for (size_t e = 0; e < listing.size(); ++e) {
      bool respelt = false;
      const int row = FindRow(listing[e].name, &respelt);
      if (row < 0 || seen[row]) {
        fresh.push_back(e);
        continue;
      }
      seen[row] = 1;
      const uint32_t changes = UpdateItem(static_cast<size_t>(row), listing[e]);
      if (changes || respelt) ++result.changed;
      if ((changes & kDirtyAttributes) && !accept(listing[e])) doomed[row] = 1;
    }
    for (size_t i = 0; i < seen.size(); ++i) {
      if (!seen[i]) doomed[i] = 1;
      result.removed += doomed[i];
    }
    if (result.removed) RemoveMarked(doomed);
    for (size_t e : fresh) {
      if (accept(listing[e]) && AddItem(listing[e])) ++result.added;
    }
    return result;
  }

  // Gives back the spare room the buffers keep for growth; called when a listing is complete.
  void Trim();

  // Bytes the store holds for its rows (records, name buffers, name index), reserve included.
  size_t MemoryUsed() const;
  // Slots of the name index visited so far (by lookups and insertions): what the
  // index costs, counted rather than timed.
  uint64_t index_probes() const { return index_probes_; }

 private:
  // Stores the entry's values in the row and marks what they change; returns the dirty bits set.
  uint32_t UpdateItem(size_t row, const FolderEntry& entry);
  void RemoveMarked(const std::vector<uint8_t>& doomed);
  void StableSortOrder(std::vector<uint32_t>& order,
                       const std::function<bool(uint32_t, uint32_t)>& less) const;
  // FindItemByName; respelt tells whether the row took a new spelling.
  int FindRow(std::string_view name, bool* respelt);
  // Replaces the row's name by a new spelling of the same name ignoring case.
  void Respell(FileItem& item, std::string_view name);
  bool AppendName(FileItem& item, std::string_view name, std::u16string_view wide);
  void CompactNames();
  uint32_t HashOfLowered(std::string_view name);
  void BuildIndex();
  void IndexInsert(uint32_t row, uint32_t hash);

  const CodePage* cp_;
  std::string folder_;
  std::string inner_path_;
  std::vector<FileItem> items_;
  std::vector<char> names_;            // every name, each followed by a zero
  std::vector<char16_t> wide_names_;   // the same in UTF-16, Unicode mode only
  size_t dead_name_bytes_ = 0;         // bytes of names whose rows are gone or respelt
  uint64_t total_size_ = 0;
  // Case-insensitive name index: open addressing over row numbers (kEmptySlot = free), built
  // when first needed and dropped whenever rows move, so a plain listing never pays for it.
  std::vector<uint32_t> index_;
  std::vector<uint32_t> index_hashes_;
  bool index_ready_ = false;
  uint64_t index_probes_ = 0;
  std::string scratch_;                // lowered copy of a name
};

}  // namespace qm
