/*
 * Collects a folder search in compact form, then brings it into the rows of a store. Add packs
 * names into shared buffers and keeps offsets, Entries turns those into views, and
 * MergeFolderListing feeds the views to the store, either as a merge or as a complete refill.
 */
#include "folderview/portable/listing_merge.h"

#include <new>

#include "folderview/portable/listing_rules.h"

namespace qm {

bool FolderListing::Add(std::string_view name, uint64_t size, uint64_t modified,
                        uint32_t attributes, std::u16string_view wide_name) {
  if (name.size() > kMaxItemName || wide_name.size() > kMaxItemName) return false;
  // Offsets are taken before the append: after a first name of 5 characters, a 2-character name
  // gets offset 5 and length 2.
  Record r{static_cast<uint32_t>(names_.size()), static_cast<uint32_t>(name.size()),
           static_cast<uint32_t>(wide_names_.size()), static_cast<uint32_t>(wide_name.size()),
           size, modified, attributes};
  const size_t names_before = names_.size();
  const size_t wide_before = wide_names_.size();
  try {
    names_.append(name);
    wide_names_.append(wide_name);
    records_.push_back(r);
  } catch (const std::bad_alloc&) {
    // Either append or the push_back may have thrown, so both buffers shrink to their old lengths;
    // otherwise they would keep text that no record refers to.
    names_.resize(names_before);
    wide_names_.resize(wide_before);
    return false;
  }
  return true;
}

void FolderListing::Clear() {
  names_.clear();
  wide_names_.clear();
  records_.clear();
  views_.clear();
}

std::span<const FolderEntry> FolderListing::Entries() const {
  // Views are rebuilt on each call because an append can move the buffers, which is why records
  // hold offsets and not pointers.
  views_.resize(records_.size());
  for (size_t i = 0; i < records_.size(); ++i) {
    const Record& r = records_[i];
    FolderEntry& e = views_[i];
    e.name = std::string_view(names_).substr(r.name_offset, r.name_length);
    e.wideName = std::u16string_view(wide_names_).substr(r.wide_offset, r.wide_length);
    e.size = r.size;
    e.modified = r.modified;
    e.attributes = r.attributes;
  }
  return views_;
}

MergeOutcome MergeFolderListing(const FolderListing& listing, bool filter_changed,
                                ItemStore& store) {
  MergeOutcome outcome;
  outcome.sort_again = filter_changed;
  const std::span<const FolderEntry> entries = listing.Entries();
  if (filter_changed && store.count() >= kRebuildOnFilterChangeRows) {
    // Must be read before ClearItems, which would leave nothing to count. With 1000 rows or more
    // all of them count as removed and changed stays 0; 999 rows take the merge below.
    outcome.removed = store.count();
    outcome.rebuilt = true;
    store.ClearItems();
    for (const FolderEntry& e : entries) outcome.added += store.AddItem(e) ? 1 : 0;
    return outcome;
  }
  // The listing holds only accepted entries, so every entry that has no row is one to add.
  const ItemStore::MergeResult r = store.MergeListing(entries, [](const FolderEntry&) { return true; });
  outcome.removed = r.removed;
  outcome.changed = r.changed;
  outcome.added = r.added;
  return outcome;
}

}  // namespace qm
