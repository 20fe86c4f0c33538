/*
 * Holds the rows of a list as fixed-size records whose names sit in shared buffers, addressed by
 * offset. Adding and renaming append to those buffers; removing and renaming only count the old
 * bytes as dead until CompactNames copies the live ones together. Lookups go through a hash index
 * of row numbers that is built on demand, so whatever moves rows or changes a name beyond its case
 * must clear index_ready_. The total size is adjusted along with each change to the rows.
 */
#include "folderview/portable/item_store.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <random>

#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {

namespace {

// Marks a free index slot; row numbers share the array, so no row may have this number.
constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;
// Dead name bytes are squeezed out once they are both this many and half of the buffer.
constexpr size_t kCompactThreshold = 64 * 1024;

// The name index hashes with SipHash-1-3 under a key drawn once per process. Names come from
// whoever made the folder (an archive, a share); with a fixed, weak hash they can be chosen to
// share one slot, and then every refresh of the folder costs time quadratic in its rows. Without
// the key no one can choose them.
struct HashKey {
  uint64_t k0, k1;
};

// Each step can be undone, so different seeds give different results. Zero maps to zero, which is
// why the second key mixes in a constant.
uint64_t Mix64(uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  return x ^ (x >> 33);
}

HashKey MakeHashKey() {
  uint64_t seed = static_cast<uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  seed ^= reinterpret_cast<uintptr_t>(&seed);
  try {
    std::random_device device;
    seed ^= (uint64_t{device()} << 32) | device();
  } catch (...) {
    // No entropy source: the clock and the stack address still vary from run to run.
  }
  const uint64_t k0 = Mix64(seed);
  return {k0, Mix64(k0 ^ seed ^ 0x9E3779B97F4A7C15ull)};
}

// One key must serve the whole process, because stored hashes are compared with ones computed
// later. The static is initialised once even when several threads get here together.
const HashKey& ProcessHashKey() {
  static const HashKey key = MakeHashKey();
  return key;
}

// b must be 1 to 63: shifting a 64-bit value by 64 is undefined.
uint64_t Rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipState {
  uint64_t v0, v1, v2, v3;
  void Round() {
    v0 += v1; v1 = Rotl(v1, 13); v1 ^= v0; v0 = Rotl(v0, 32);
    v2 += v3; v3 = Rotl(v3, 16); v3 ^= v2;
    v0 += v3; v3 = Rotl(v3, 21); v3 ^= v0;
    v2 += v1; v1 = Rotl(v1, 17); v1 ^= v2; v2 = Rotl(v2, 32);
  }
  void Absorb(uint64_t m) {
    v3 ^= m;
    Round();
    v0 ^= m;
  }
};

// One round per 8-byte word and three at the end. The bytes are assembled by shifts, so the host's
// byte order and alignment do not matter. Callers pass the lowered name, which makes names
// differing only in case hash alike.
uint32_t NameHash(std::string_view text) {
  const HashKey& key = ProcessHashKey();
  SipState s{key.k0 ^ 0x736F6D6570736575ull, key.k1 ^ 0x646F72616E646F6Dull,
             key.k0 ^ 0x6C7967656E657261ull, key.k1 ^ 0x7465646279746573ull};
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size();
  for (; n >= 8; n -= 8, p += 8) {
    uint64_t m = 0;
    for (int i = 7; i >= 0; --i) m = (m << 8) | p[i];
    s.Absorb(m);
  }
  // The last word carries the 0 to 7 leftover bytes with the length modulo 256 on top: "abc" gives
  // 0x0300000000636261.
  uint64_t last = static_cast<uint64_t>(text.size()) << 56;
  for (size_t i = 0; i < n; ++i) last |= uint64_t{p[i]} << (8 * i);
  s.Absorb(last);
  s.v2 ^= 0xFF;
  s.Round();
  s.Round();
  s.Round();
  const uint64_t h = s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

}  // namespace

std::string_view DisplayName(const CodePage& cp, std::string_view name, uint32_t attributes,
                             bool hide_shortcut_extensions, bool in_archive) {
  if (in_archive && !name.empty() && name.back() == '/') name.remove_suffix(1);
  // Folders keep their full name, so a folder called "x.lnk" is shown whole. The result is a view
  // into the caller's text, not a copy.
  if (hide_shortcut_extensions && !(attributes & kAttrDirectory)) {
    const size_t dot = ExtensionDot(cp, name);
    if (dot != std::string_view::npos) {
      const std::string_view ext = name.substr(dot + 1);
      if (SameText(cp, ext, "lnk") == 0 || SameText(cp, ext, "url") == 0 ||
          SameText(cp, ext, "pif") == 0)
        name = name.substr(0, dot);
    }
  }
  return name;
}

size_t CopyDisplayText(const CodePage& cp, std::string_view text, char* buffer, size_t capacity) {
  if (capacity == 0) return 0;
  size_t n = 0;
  while (n < text.size()) {
    const size_t step = CharLength(cp, text.data(), text.size(), n);
    // A lead byte without its trail byte at the very end is not a character: leave it out.
    if (step == 1 && cp.is_lead_byte(static_cast<unsigned char>(text[n]))) break;
    // One byte is reserved for the zero. With capacity 4 and "ab" followed by a double-byte
    // character, n is 2 and 2 + 2 > 3, so only "ab" is copied.
    if (n + step > capacity - 1) break;
    n += step;
  }
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n;
}

void ItemStore::SetFolder(std::string folder, std::string inner_path) {
  folder_ = std::move(folder);
  inner_path_ = std::move(inner_path);
}

// Writes the name's place into the item as it goes, even if it then fails, so callers pass a local
// record and store it only on success. The views must not point into the store's own buffers,
// which may be reallocated here.
bool ItemStore::AppendName(FileItem& item, std::string_view name, std::u16string_view wide) {
  if (name.size() > kMaxItemName || wide.size() > kMaxItemName) return false;
  // Offsets are 32 bits wide, so the buffer including the new zero must stay within that range.
  if (names_.size() + name.size() + 1 > UINT32_MAX) return false;
  const size_t names_before = names_.size();
  const size_t wide_before = wide_names_.size();
  try {
    item.nameOffset = static_cast<uint32_t>(names_.size());
    names_.insert(names_.end(), name.begin(), name.end());
    names_.push_back('\0');
    item.nameLength = static_cast<uint16_t>(name.size());
    item.wideOffset = static_cast<uint32_t>(wide_names_.size());
    item.wideLength = static_cast<uint16_t>(wide.size());
    if (!wide.empty()) {
      wide_names_.insert(wide_names_.end(), wide.begin(), wide.end());
      wide_names_.push_back(u'\0');
    }
  } catch (const std::bad_alloc&) {
    // Shrinking needs no memory, so this undo cannot fail in turn; it also removes a name whose
    // wide form did not fit.
    names_.resize(names_before);
    wide_names_.resize(wide_before);
    return false;
  }
  return true;
}

bool ItemStore::AddItem(const FolderEntry& entry) {
  FileItem item;
  item.size = entry.size;
  item.modified = entry.modified;
  item.attributes = entry.attributes;
  const size_t names_before = names_.size();
  const size_t wide_before = wide_names_.size();
  if (!AppendName(item, entry.name, entry.wideName)) return false;
  try {
    items_.push_back(item);
  } catch (const std::bad_alloc&) {
    // The name is already stored at this point; without the undo its bytes would belong to no row
    // and not be counted as dead.
    names_.resize(names_before);
    wide_names_.resize(wide_before);
    return false;
  }
  total_size_ += item.size;
  if (index_ready_) {
    // Keep the index valid while it stays at most half full; otherwise rebuild it when needed.
    if (items_.size() * 2 <= index_.size())
      IndexInsert(static_cast<uint32_t>(items_.size() - 1), HashOfLowered(entry.name));
    else
      index_ready_ = false;
  }
  return true;
}

bool ItemStore::RenameItem(size_t row, std::string_view name, std::u16string_view wide_name) {
  if (row >= items_.size()) return false;
  FileItem renamed = items_[row];
  if (!AppendName(renamed, name, wide_name)) return false;
  // The old name stays in the buffer until compaction; the extra byte is its zero.
  dead_name_bytes_ += items_[row].nameLength + 1u;
  renamed.dirty |= kDirtyName;
  items_[row] = renamed;
  // The row's slot in the name index is keyed by the old name.
  index_ready_ = false;
  return true;
}

int ItemStore::RemoveItem(int row) {
  if (row < 0 || static_cast<size_t>(row) >= items_.size()) return row - 1;
  std::vector<uint8_t> doomed(items_.size());
  doomed[row] = 1;
  RemoveMarked(doomed);
  return row - 1;
}

// Needs one mark per row. Survivors slide down in order: with B marked in A, B, C, C moves to row
// 1 and the count becomes 2. Since kept never passes i, no unread row is overwritten.
void ItemStore::RemoveMarked(const std::vector<uint8_t>& doomed) {
  size_t kept = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (doomed[i]) {
      total_size_ -= items_[i].size;
      dead_name_bytes_ += items_[i].nameLength + 1u;
      continue;
    }
    items_[kept++] = items_[i];
  }
  items_.resize(kept);
  index_ready_ = false;
  if (items_.empty()) {
    ClearItems();
  } else if (dead_name_bytes_ >= kCompactThreshold && dead_name_bytes_ * 2 >= names_.size()) {
    CompactNames();
  }
}

void ItemStore::ClearItems() {
  // Swapping with an empty temporary frees the memory; clear() would keep the capacity.
  std::vector<FileItem>().swap(items_);
  std::vector<char>().swap(names_);
  std::vector<char16_t>().swap(wide_names_);
  std::vector<uint32_t>().swap(index_);
  std::vector<uint32_t>().swap(index_hashes_);
  index_ready_ = false;
  dead_name_bytes_ = 0;
  total_size_ = 0;
}

// Rewrites the name buffers in row order and updates each record's offsets, so pointers and views
// obtained earlier from Name, NameZ or WideName become invalid. The index survives, as it holds
// row numbers and hashes but no offsets.
void ItemStore::CompactNames() {
  std::vector<char> names;
  std::vector<char16_t> wide;
  names.reserve(names_.size() - dead_name_bytes_);
  for (FileItem& item : items_) {
    const size_t offset = names.size();
    // The + 1 takes the terminating zero along, which NameZ relies on.
    names.insert(names.end(), names_.begin() + item.nameOffset,
                 names_.begin() + item.nameOffset + item.nameLength + 1);
    item.nameOffset = static_cast<uint32_t>(offset);
    if (item.wideLength) {
      const size_t wide_offset = wide.size();
      wide.insert(wide.end(), wide_names_.begin() + item.wideOffset,
                  wide_names_.begin() + item.wideOffset + item.wideLength + 1);
      item.wideOffset = static_cast<uint32_t>(wide_offset);
    }
  }
  names_.swap(names);
  wide_names_.swap(wide);
  dead_name_bytes_ = 0;
}

void ItemStore::Respell(FileItem& item, std::string_view name) {
  // Lowering works in place, so two names equal ignoring case have the same length and the new
  // spelling fits where the old one was.
  std::memcpy(names_.data() + item.nameOffset, name.data(), item.nameLength);
  // The lowered form is unchanged, so the row's hash and index slot remain right and no rebuild is
  // needed.
  item.dirty |= kDirtyName;
}

uint32_t ItemStore::HashOfLowered(std::string_view name) {
  scratch_.assign(name);
  if (!scratch_.empty()) cp_->lower(scratch_.data(), scratch_.size());
  return NameHash(scratch_);
}

// Walks on from the home slot, wrapping by the mask, so the table size must be a power of two. The
// loop ends only because a free slot exists, which the half-full limit in AddItem and BuildIndex
// guarantees.
void ItemStore::IndexInsert(uint32_t row, uint32_t hash) {
  const size_t mask = index_.size() - 1;
  size_t slot = hash & mask;
  ++index_probes_;
  while (index_[slot] != kEmptySlot) {
    slot = (slot + 1) & mask;
    ++index_probes_;
  }
  index_[slot] = row;
  index_hashes_[slot] = hash;
}

void ItemStore::BuildIndex() {
  // 100 rows need 202 slots and get 256; AddItem can then go up to 128 rows before the index is
  // dropped.
  size_t capacity = 16;
  while (capacity < items_.size() * 2 + 2) capacity *= 2;
  index_.assign(capacity, kEmptySlot);
  index_hashes_.assign(capacity, 0);
  for (size_t row = 0; row < items_.size(); ++row)
    IndexInsert(static_cast<uint32_t>(row), HashOfLowered(Name(items_[row])));
  index_ready_ = true;
}

int ItemStore::FindItemByName(std::string_view name) {
  bool respelt = false;
  return FindRow(name, &respelt);
}

int ItemStore::FindRow(std::string_view name, bool* respelt) {
  *respelt = false;
  if (items_.empty()) return -1;
  if (!index_ready_) BuildIndex();
  const uint32_t hash = HashOfLowered(name);
  const size_t mask = index_.size() - 1;
  int found = -1;
  for (size_t slot = hash & mask; index_[slot] != kEmptySlot; slot = (slot + 1) & mask) {
    ++index_probes_;
    // Comparing the stored hashes first spares most text comparisons; equal hashes still need the
    // names checked.
    if (index_hashes_[slot] != hash) continue;
    const uint32_t row = index_[slot];
    const std::string_view stored = Name(items_[row]);
    // An exact spelling wins at once. A match differing in case is only remembered, as the exact
    // one may come later in the run: with "Readme" and "README" stored, looking for "README"
    // leaves "Readme" untouched.
    if (stored == name) return static_cast<int>(row);
    if (found < 0 && SameText(*cp_, stored, name) == 0) found = static_cast<int>(row);
  }
  if (found >= 0) {
    Respell(items_[found], name);
    *respelt = true;
  }
  return found;
}

uint32_t ItemStore::UpdateItem(size_t row, const FolderEntry& entry) {
  FileItem& item = items_[row];
  uint32_t changes = 0;
  if (item.attributes != entry.attributes) {
    // A file replaced by a folder of the same name (or the reverse) needs its type again.
    if ((item.attributes ^ entry.attributes) & kAttrDirectory) {
      // The type text found for a file does not apply to a folder, so it is forgotten and a new
      // lookup requested.
      item.typeText = kTypeUnknown;
      changes |= kDirtyTypeLookup | kDirtySize;
    }
    item.attributes = entry.attributes;
    changes |= kDirtyIconAgain | kDirtyAttributes;
  }
  if (item.size != entry.size) {
    // Swaps the old share for the new: a total of 100 with a size going from 30 to 50 becomes 120.
    total_size_ = total_size_ - item.size + entry.size;
    item.size = entry.size;
    changes |= kDirtySize;
  }
  if (item.modified != entry.modified) {
    item.modified = entry.modified;
    changes |= kDirtyDate;
  }
  // The row gathers marks over several updates, while the return value tells only what this entry
  // changed; MergeListing uses it to count and to ask accept again.
  item.dirty |= changes;
  return changes;
}

bool ItemStore::ApplyOrder(std::span<const uint32_t> order) {
  if (order.size() != items_.size()) return false;
  // Equal length, no number out of range and none repeated together prove a permutation: {2,0,1}
  // passes, {0,0,1} stops at the second 0. Everything is checked before any row moves.
  std::vector<uint8_t> used(items_.size());
  for (uint32_t old_row : order) {
    if (old_row >= items_.size() || used[old_row]) return false;
    used[old_row] = 1;
  }
  std::vector<FileItem> sorted;
  sorted.reserve(items_.size());
  for (uint32_t old_row : order) sorted.push_back(items_[old_row]);
  items_.swap(sorted);
  index_ready_ = false;
  return true;
}

// Sorts row numbers rather than records. SortRows starts from 0, 1, 2 and so on, so rows that
// compare equal keep their present order.
void ItemStore::StableSortOrder(std::vector<uint32_t>& order,
                                const std::function<bool(uint32_t, uint32_t)>& less) const {
  std::stable_sort(order.begin(), order.end(), less);
}

void ItemStore::Trim() {
  // Compacting comes first, since shrinking alone would keep the dead bytes.
  if (dead_name_bytes_) CompactNames();
  items_.shrink_to_fit();
  names_.shrink_to_fit();
  wide_names_.shrink_to_fit();
}

size_t ItemStore::MemoryUsed() const {
  return items_.capacity() * sizeof(FileItem) + names_.capacity() +
         wide_names_.capacity() * sizeof(char16_t) +
         (index_.capacity() + index_hashes_.capacity()) * sizeof(uint32_t);
}

}  // namespace qm
