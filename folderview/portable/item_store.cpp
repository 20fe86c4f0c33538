#include "folderview/portable/item_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {

namespace {

constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;
// Dead name bytes are squeezed out once they are both this many and half of the buffer.
constexpr size_t kCompactThreshold = 64 * 1024;

uint32_t Fnv1a(std::string_view text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

std::string_view DisplayName(const CodePage& cp, std::string_view name, uint32_t attributes,
                             bool hide_shortcut_extensions, bool in_archive) {
  if (in_archive && !name.empty() && name.back() == '/') name.remove_suffix(1);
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

bool ItemStore::AppendName(FileItem& item, std::string_view name, std::u16string_view wide) {
  if (name.size() > kMaxItemName || wide.size() > kMaxItemName) return false;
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

int ItemStore::RemoveItem(int row) {
  if (row < 0 || static_cast<size_t>(row) >= items_.size()) return row - 1;
  std::vector<uint8_t> doomed(items_.size());
  doomed[row] = 1;
  RemoveMarked(doomed);
  return row - 1;
}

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
  std::vector<FileItem>().swap(items_);
  std::vector<char>().swap(names_);
  std::vector<char16_t>().swap(wide_names_);
  std::vector<uint32_t>().swap(index_);
  std::vector<uint32_t>().swap(index_hashes_);
  index_ready_ = false;
  dead_name_bytes_ = 0;
  total_size_ = 0;
}

void ItemStore::CompactNames() {
  std::vector<char> names;
  std::vector<char16_t> wide;
  names.reserve(names_.size() - dead_name_bytes_);
  for (FileItem& item : items_) {
    const size_t offset = names.size();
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
  item.dirty |= kDirtyName;
}

uint32_t ItemStore::HashOfLowered(std::string_view name) {
  scratch_.assign(name);
  if (!scratch_.empty()) cp_->lower(scratch_.data(), scratch_.size());
  return Fnv1a(scratch_);
}

void ItemStore::IndexInsert(uint32_t row, uint32_t hash) {
  const size_t mask = index_.size() - 1;
  size_t slot = hash & mask;
  while (index_[slot] != kEmptySlot) slot = (slot + 1) & mask;
  index_[slot] = row;
  index_hashes_[slot] = hash;
}

void ItemStore::BuildIndex() {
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
    if (index_hashes_[slot] != hash) continue;
    const uint32_t row = index_[slot];
    const std::string_view stored = Name(items_[row]);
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
      item.typeText = kTypeUnknown;
      changes |= kDirtyTypeLookup | kDirtySize;
    }
    item.attributes = entry.attributes;
    changes |= kDirtyIconAgain | kDirtyAttributes;
  }
  if (item.size != entry.size) {
    total_size_ = total_size_ - item.size + entry.size;
    item.size = entry.size;
    changes |= kDirtySize;
  }
  if (item.modified != entry.modified) {
    item.modified = entry.modified;
    changes |= kDirtyDate;
  }
  item.dirty |= changes;
  return changes;
}

bool ItemStore::ApplyOrder(std::span<const uint32_t> order) {
  if (order.size() != items_.size()) return false;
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

void ItemStore::StableSortOrder(std::vector<uint32_t>& order,
                                const std::function<bool(uint32_t, uint32_t)>& less) const {
  std::stable_sort(order.begin(), order.end(), less);
}

void ItemStore::Trim() {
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
