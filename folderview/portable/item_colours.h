#pragma once
// Colours of a list cell while the control draws it: backgrounds by sort column and by groups of
// similar rows, text colours by file attributes.
#include <cstdint>

namespace qm {

// One pane's colour set (0x00BBGGRR values).
struct ListColours {
  uint32_t text = 0;
  uint32_t a = 0xFFFFFF, b = 0xEFEFEF, c = 0xC0C0C0;  // backgrounds
  // Text colours by attributes, in the order they are tried.
  enum { kProtected, kSystem, kHidden, kReadOnly, kCompressed, kEncrypted, kRows };
  uint32_t file[kRows] = {0x0000FF, 0xFF00FF, 0x808080, 0xFF8000, 0xFF0101, 0x0D9213};
};

struct ColourOptions {
  bool sort_column_colour = false;  // Flag3 0x2000000
  bool alternating = false;         // Flag6 0x1
  bool by_attributes = false;       // Flag4 0x80000000
};
ColourOptions ColourOptionsFromFlags(uint32_t flag3, uint32_t flag4, uint32_t flag6);

struct CellColours {
  bool set_text = false;  // false: the control's normal text colour stays
  uint32_t text = 0;
  bool set_background = false;
  uint32_t background = 0;
};

// `group` is the row's group number (AssignGroups); `in_sort_column` whether the cell belongs
// to the column the list is sorted by.
CellColours ItemColours(const ListColours& colours, const ColourOptions& options,
                        uint32_t attributes, int32_t group, bool in_sort_column);

}  // namespace qm
