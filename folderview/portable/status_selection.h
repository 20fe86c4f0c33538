#pragma once
// The selection summary of a tab: the selected (and, with check boxes, ticked) rows as entries
// with their full paths, their count and the sum of their sizes. Every operation on the selection
// works from this list, so it is rebuilt whenever the selection changes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "folderview/portable/item_store.h"

namespace qm {

struct SelectionEntry {
  std::string path;  // full path of the item
  int row = 0;       // its row index in the list
};

struct SelectionSummary {
  std::vector<SelectionEntry> entries;
  int count = 0;
  uint64_t size = 0;  // sum of the entries' sizes
};

// The marks of the rows as the list control holds them. Row numbers may come in any order and
// may repeat; numbers outside the store's rows are ignored (the control can lag behind a store
// that has just shrunk).
struct SelectionMarks {
  std::span<const int> selected;
  std::span<const int> ticked;
  bool checkboxes = false;  // ticked rows count only with check boxes shown
};

// Full path of a row: its name joined to the inner path when there is one, else to the folder.
std::string ItemFullPath(const ItemStore& items, const FileItem& item);

// Rebuilds the summary: with check boxes, every ticked row in row order, then every selected
// row in row order that is not ticked; without, only the selected rows. While `busy` is set (a
// selection-changing operation is under way) the summary is left alone and its last count
// returned; otherwise `busy` is held for the duration. If memory runs out the summary becomes
// empty rather than partial, so no operation works on half a selection. Returns the count.
int CollectSelection(const ItemStore& items, const SelectionMarks& marks, bool* busy,
                     SelectionSummary* summary);

// The selection commands over one row. With check boxes a ticked row counts as chosen like a
// selected one, so the commands move both marks together; without, the ticks are left alone.
enum class SelectionCommand {
  kSelectAll,  // every row selected (and ticked)
  kInvert,     // chosen rows become unchosen, the others chosen
  kClear,      // nothing selected (nor ticked)
};
struct RowChoice {
  bool selected = false;
  bool ticked = false;
  bool operator==(const RowChoice&) const = default;
};
RowChoice ApplySelectionCommand(SelectionCommand command, RowChoice now, bool checkboxes);

}  // namespace qm
