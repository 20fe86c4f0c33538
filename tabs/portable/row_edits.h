#pragma once
// Controls that hold a row of items (the tab row, the address bar's list) measure and place
// their items again on every insert or change, so rewriting a row of n items whole costs n
// times n. A row is therefore brought up to date with the fewest item edits that turn what it
// shows into what it should show: one insert for an added item, one delete for a removed one,
// nothing when nothing changed. What is alike at both ends stays; the part between is edited.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace qm {

struct RowEdit {
  enum Kind { kInsert, kSet, kDelete };
  Kind kind;
  int pos;        // the item's position when the edit is applied, edits applied in order
  size_t wanted;  // inserts and sets: the index of the item's value in `wanted`
};

// Items that moved by a few places (one added at the top, the last one dropped) are found
// within this distance and kept.
inline constexpr size_t kRowEditLookAhead = 8;

template <class T, class Same>
std::vector<RowEdit> RowEdits(const std::vector<T>& shown, const std::vector<T>& wanted,
                              Same same) {
  const size_t shorter = std::min(shown.size(), wanted.size());
  size_t head = 0;
  while (head < shorter && same(shown[head], wanted[head])) ++head;
  size_t tail = 0;
  while (tail < shorter - head &&
         same(shown[shown.size() - 1 - tail], wanted[wanted.size() - 1 - tail]))
    ++tail;
  const size_t shown_end = shown.size() - tail;
  const size_t wanted_end = wanted.size() - tail;

  // Walks both rows between the alike ends: i in `shown`, j in `wanted`, pos in the row as
  // edited so far.
  std::vector<RowEdit> edits;
  size_t i = head, j = head;
  int pos = static_cast<int>(head);
  auto insert = [&] { edits.push_back({RowEdit::kInsert, pos++, j++}); };
  auto erase = [&] { edits.push_back({RowEdit::kDelete, pos, 0}); ++i; };
  while (i < shown_end || j < wanted_end) {
    if (i == shown_end) { insert(); continue; }
    if (j == wanted_end) { erase(); continue; }
    if (same(shown[i], wanted[j])) { ++i, ++j, ++pos; continue; }
    size_t inserts = 0, deletes = 0;
    for (size_t d = 1; d <= kRowEditLookAhead && !inserts && j + d < wanted_end; ++d)
      if (same(shown[i], wanted[j + d])) inserts = d;
    for (size_t d = 1; d <= kRowEditLookAhead && !deletes && i + d < shown_end; ++d)
      if (same(shown[i + d], wanted[j])) deletes = d;
    if (inserts && (!deletes || inserts <= deletes)) {
      while (inserts--) insert();
    } else if (deletes) {
      while (deletes--) erase();
    } else {
      edits.push_back({RowEdit::kSet, pos++, j++});
      ++i;
    }
  }
  return edits;
}

}  // namespace qm
