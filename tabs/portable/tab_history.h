#pragma once
// The two kinds of folder history: the address bar list shared by the instance (most recent
// first) and the back/forward list of one tab (visiting order).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tabs/portable/path_ops.h"

namespace qm {

// Address bar list. The selected entry is the position of the instance-wide back/forward walk.
class AddressHistory {
 public:
  static constexpr size_t kMaxEntries = 256;
  static constexpr int kMaxSaved = 32;

  // Adds a visited folder at the top and selects it; entries newer than the selection are dropped
  // first. With only_if_new, a path already listed leaves everything as it is.
  void Add(const std::string& path, bool only_if_new, const PathOps& ops);
  // Removes an entry that could not be opened; the selection stays on the same folder when it
  // survives, else on the entry that took the removed one's place.
  void Remove(const std::string& path, const PathOps& ops);

  // Back: the next older entry (below the selection); forward: the next newer one. The selection
  // moves and the folder to open is returned; nothing with fewer than two entries or at the end.
  std::optional<std::string> Back();
  std::optional<std::string> Forward();

  // The entries written at exit: at most HistMax of them, and never more than 32.
  std::vector<std::string> EntriesToSave(int hist_max) const;
  // Fills the list from the saved entries (most recent first); nothing is selected.
  void Load(const std::vector<std::string>& saved, const PathOps& ops);

  const std::vector<std::string>& entries() const { return entries_; }
  int selected() const { return selected_; }  // -1 when nothing is selected
  void Select(int index) { selected_ = index; }

 private:
  std::vector<std::string> entries_;
  int selected_ = -1;
};

// Back/forward list of one tab. No size limit; lives and dies with the tab.
class TabHistory {
 public:
  // Records the folder the tab now shows: the first entry of an empty history, nothing when it is
  // the current entry already, else it replaces every entry after the current one.
  void Record(const std::string& path, const PathOps& ops);

  // The folder one step back or forward (the current entry moves), or nothing at either end.
  std::optional<std::string> Back();
  std::optional<std::string> Forward();

  // Keeps only the entries that are still folders or browsable archives, in order; the current
  // entry becomes the one equal to the tab's path, else the last.
  template <typename StillThere>
  void Prune(StillThere still_there, const std::string& tab_path, const PathOps& ops);

  const std::vector<std::string>& entries() const { return entries_; }
  int current() const { return current_; }  // -1 for an empty history
  bool empty() const { return entries_.empty(); }

 private:
  void PruneWith(const std::vector<bool>& keep, const std::string& tab_path, const PathOps& ops);
  std::vector<std::string> entries_;
  int current_ = -1;
};

template <typename StillThere>
void TabHistory::Prune(StillThere still_there, const std::string& tab_path, const PathOps& ops) {
  std::vector<bool> keep;
  keep.reserve(entries_.size());
  for (const auto& e : entries_) keep.push_back(still_there(e));
  PruneWith(keep, tab_path, ops);
}

}  // namespace qm
