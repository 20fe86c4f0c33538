/*
 * Produces one cell's text on demand and writes it to the caller's buffer. ColumnText fetches the
 * row from the store, clears the dirty bits of the requested column in place, then formats the
 * value through the helpers and callbacks in the context. The bits go even when the text ends up
 * empty, so such a cell does not stay marked.
 */
#include "folderview/portable/listing_columns.h"

#include <string>

#include "folderview/portable/format_date.h"
#include "folderview/portable/format_size.h"

namespace qm {

size_t ColumnText(ItemStore& store, size_t row, int column, const ColumnContext& context,
                  char* out, size_t capacity) {
  if (capacity == 0) return 0;
  // Set first so that each later early return leaves a valid empty string.
  out[0] = '\0';
  if (row >= store.count()) return 0;
  FileItem& item = store.ItemAt(row);
  const CodePage& cp = *context.cp;
  const bool folder = (item.attributes & kAttrDirectory) != 0;
  std::string text;
  switch (column) {
    case kColumnName:
      item.dirty &= ~kDirtyName;
      // Capped at 261 bytes with the terminator: a buffer of 1000 is used up to 261, one of 100 up
      // to 100.
      return CopyDisplayText(cp,
                             DisplayName(cp, store.Name(item), item.attributes,
                                         context.hide_shortcut_extensions, context.in_archive),
                             out, capacity < kMaxCellText + 1 ? capacity : kMaxCellText + 1);
    case kColumnSize:
      item.dirty &= ~kDirtySize;
      if (!folder) text = FormatSize(item.size, context.style.size, context.texts);
      break;
    case kColumnType:
      // The cache answers from memory after the first file of a type, so the lookup and the
      // showing happen in one go.
      item.dirty &= ~(kDirtyTypeLookup | kDirtyTypeShow);
      if (context.type_text) text = context.type_text(store.Name(item), item.attributes);
      break;
    case kColumnDate: {
      item.dirty &= ~kDirtyDate;
      LocalTime local;
      // A missing converter or a failed conversion leaves the cell empty.
      if (context.local_time && context.local_time(item.modified, &local))
        text = FormatDate(local, context.style.date, context.texts);
      break;
    }
    case kColumnAttributes:
      item.dirty &= ~kDirtyAttributes;
      text = FormatAttributes(item.attributes);
      break;
    default:
      return 0;
  }
  return CopyDisplayText(cp, text, out, capacity);
}

}  // namespace qm
