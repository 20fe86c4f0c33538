/*
 * Turns the row marks of a list into a summary of paths, row numbers, count and total size, and
 * works out how a selection command changes one row. CollectSelection first folds the marks into
 * one byte per row, then walks those bytes in row order and fills a local summary that replaces
 * the caller's at the end.
 */
#include "folderview/portable/status_selection.h"

#include <new>

#include "folderview/portable/path_parts.h"

namespace qm {

std::string ItemFullPath(const ItemStore& items, const FileItem& item) {
  const std::string& base = items.inner_path().empty() ? items.folder() : items.inner_path();
  return JoinPath(base, items.Name(item));
}

namespace {

// Separate bits, so one row can be selected and ticked at once.
enum RowMark : uint8_t { kMarkSelected = 1, kMarkTicked = 2 };

void MarkRows(std::span<const int> rows, uint8_t mark, std::vector<uint8_t>& marks) {
  // Setting a bit twice changes nothing, so a repeated row number still gives one entry.
  for (int row : rows)
    if (row >= 0 && static_cast<size_t>(row) < marks.size()) marks[row] |= mark;
}

// Appends every row carrying `mark` (and not `skip`) in row order.
void AddMarked(const ItemStore& items, const std::vector<uint8_t>& marks, uint8_t mark,
               uint8_t skip, SelectionSummary& out) {
  for (size_t row = 0; row < marks.size(); ++row) {
    if (!(marks[row] & mark) || (marks[row] & skip)) continue;
    const FileItem& item = items.ItemAt(row);
    out.entries.push_back({ItemFullPath(items, item), static_cast<int>(row)});
    out.size += item.size;
  }
}

// Releases the busy flag on every way out.
struct BusyGuard {
  bool* flag;
  ~BusyGuard() { *flag = false; }
};

}  // namespace

int CollectSelection(const ItemStore& items, const SelectionMarks& marks, bool* busy,
                     SelectionSummary* summary) {
  // Returns before the guard exists, so a nested call can't clear the flag the outer call holds.
  if (*busy) return summary->count;
  *busy = true;
  BusyGuard guard{busy};
  SelectionSummary fresh;
  try {
    std::vector<uint8_t> row_marks(items.count());
    MarkRows(marks.selected, kMarkSelected, row_marks);
    if (marks.checkboxes) {
      MarkRows(marks.ticked, kMarkTicked, row_marks);
      AddMarked(items, row_marks, kMarkTicked, 0, fresh);
      // Selected {4, 1} and ticked {4, 2} give rows 2, 4, 1: the ticked pass takes 2 and 4, and
      // this one skips 4 so its size isn't added twice.
      AddMarked(items, row_marks, kMarkSelected, kMarkTicked, fresh);
    } else {
      AddMarked(items, row_marks, kMarkSelected, 0, fresh);
    }
  } catch (const std::bad_alloc&) {
    // Drops the entries and the size added before memory ran out. Other exceptions leave the
    // caller's summary as it was, and the guard still clears the flag.
    fresh = SelectionSummary();
  }
  fresh.count = static_cast<int>(fresh.entries.size());
  *summary = std::move(fresh);
  return summary->count;
}

RowChoice ApplySelectionCommand(SelectionCommand command, RowChoice now, bool checkboxes) {
  RowChoice next = now;
  switch (command) {
    case SelectionCommand::kSelectAll:
      next.selected = true;
      if (checkboxes) next.ticked = true;
      break;
    case SelectionCommand::kInvert:
      if (checkboxes) {
        const bool chosen = now.selected || now.ticked;
        // Both marks get the same value: a row that is selected but not ticked loses both.
        // Flipping each mark alone would leave it chosen through the tick.
        next.selected = next.ticked = !chosen;
      } else {
        next.selected = !now.selected;
      }
      break;
    case SelectionCommand::kClear:
      next.selected = false;
      if (checkboxes) next.ticked = false;
      break;
  }
  return next;
}

}  // namespace qm
