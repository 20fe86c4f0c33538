#pragma once
// The texts of a row's five columns, produced from its FileItem only when the list first draws
// them: the listing itself never formats anything. Producing a column clears the dirty bits it
// served.
#include <cstddef>
#include <cstdint>

#include "folderview/portable/code_page.h"
#include "folderview/portable/file_info_texts.h"
#include "folderview/portable/item_store.h"
#include <functional>
#include <string>
#include <string_view>

namespace qm {

enum ListColumn : int {
  kColumnName = 0,
  kColumnSize = 1,
  kColumnType = 2,
  kColumnDate = 3,
  kColumnAttributes = 4,
  kListColumns = 5,
};

// Longest text a list row shows in one cell, without the terminating zero.
constexpr size_t kMaxCellText = 260;

// A file time (UTC) in local time; the platform supplies the conversion.

struct ColumnContext {
  const CodePage* cp = nullptr;
  FormatStyle style;             // the list view's size and date styles
  TextSource texts = nullptr;    // the string table
  LocalTimeOf local_time = nullptr;
  bool hide_shortcut_extensions = false;
  bool in_archive = false;       // the store lists archive contents
  // The type column text of a name (the type cache's); none leaves the type cell empty.
  std::function<std::string(std::string_view name, uint32_t attributes)> type_text;
};

// Writes the text of one cell of a row into out[0..capacity) (cut on a character boundary, with
// its terminating zero) and returns its length. Folders have an empty size cell. A row or column
// outside the store gives an empty text.
size_t ColumnText(ItemStore& store, size_t row, int column, const ColumnContext& context,
                  char* out, size_t capacity);

}  // namespace qm
