#pragma once
// A refresh in two halves: the listing worker reads the folder into a FolderListing (entries the
// acceptance rule refuses are already left out), and the thread that owns the rows merges it
// into the store. Rows whose entry is missing from the listing go (deleted, or now hidden or
// filtered out), changed values are stored and their texts marked dirty, a name that changed only
// in case keeps its row with the new spelling, and entries without a row are appended.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/item_store.h"

namespace qm {

// The entries of one folder search, with their names in two shared buffers.
class FolderListing {
 public:
  // False (and nothing kept) for names longer than a row can hold.
  bool Add(std::string_view name, uint64_t size, uint64_t modified, uint32_t attributes,
           std::u16string_view wide_name = {});
  void Clear();
  size_t size() const { return records_.size(); }
  // Views into the listing's buffers, valid until the next Add or Clear.
  std::span<const FolderEntry> Entries() const;

 private:
  struct Record {
    uint32_t name_offset, name_length, wide_offset, wide_length;
    uint64_t size, modified;
    uint32_t attributes;
  };
  std::string names_;
  std::u16string wide_names_;
  std::vector<Record> records_;
  mutable std::vector<FolderEntry> views_;
};

struct MergeOutcome {
  size_t removed = 0;
  size_t changed = 0;
  size_t added = 0;         // appended rows: count() - added .. count() - 1
  bool rebuilt = false;     // the filter changed under a large list: read again from scratch
  bool sort_again = false;  // the filter changed: the list must be sorted again
};

// Merges a fresh listing of the store's folder into its rows. With filter_changed and at least
// kRebuildOnFilterChangeRows rows the store is emptied and filled from the listing instead, as a
// full listing would.
MergeOutcome MergeFolderListing(const FolderListing& listing, bool filter_changed,
                                ItemStore& store);

}  // namespace qm
