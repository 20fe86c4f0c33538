/*
 * Works out the background and text colour of one list cell from the option switches, the row's
 * group and its file attributes. ColourOptionsFromFlags turns the flag words into switches, and
 * ItemColours applies them. No state is kept between calls; background and text are decided
 * independently.
 */
#include "folderview/portable/item_colours.h"

#include "folderview/portable/item_store.h"
#include "folderview/portable/view_style.h"

namespace qm {

namespace {

// Index into ListColours::file, or -1 for the normal colour.
int AttributeRow(uint32_t attributes) {
  // The pair must be tested before either bit alone, or kProtected could never be chosen.
  const bool hidden = attributes & kAttrHidden, system = attributes & kAttrSystem;
  if (hidden && system) return ListColours::kProtected;
  if (system) return ListColours::kSystem;
  if (hidden) return ListColours::kHidden;
  if (attributes & kAttrReadOnly) return ListColours::kReadOnly;
  if (attributes & kAttrCompressed) return ListColours::kCompressed;
  if (attributes & kAttrEncrypted) return ListColours::kEncrypted;
  return -1;
}

}  // namespace

ColourOptions ColourOptionsFromFlags(uint32_t flag3, uint32_t flag4, uint32_t flag6) {
  ColourOptions o;
  o.sort_column_colour = (flag3 & kFlag3SortColumnColour) != 0;
  o.alternating = (flag6 & kFlag6AlternatingRows) != 0;
  o.by_attributes = (flag4 & kFlag4AttributeColours) != 0;
  return o;
}

CellColours ItemColours(const ListColours& colours, const ColourOptions& options,
                        uint32_t attributes, int32_t group, bool in_sort_column) {
  CellColours cell;
  if (options.sort_column_colour || options.alternating) {
    // Without alternation every group counts as even. With both options on, group 3 gets c in the
    // sort column and b elsewhere; group 2 gets b and a.
    const bool even = !options.alternating || group % 2 == 0;
    cell.set_background = true;
    if (options.sort_column_colour && in_sort_column) {
      cell.background = even ? colours.b : colours.c;
    } else {
      cell.background = even ? colours.a : colours.b;
    }
  }
  if (options.by_attributes) {
    const int row = AttributeRow(attributes);
    if (row >= 0 && colours.file[row] != colours.text) {
      cell.set_text = true;
      cell.text = colours.file[row];
    }
  }
  return cell;
}

}  // namespace qm
