/*
 * Builds the texts for the first two status bar parts and for a row's tooltip. SelectionTexts
 * chooses between one item, several items and no selection, then gets its wording from
 * CountPartText and its size from StatusSizeText. Format strings come from the caller's text
 * source by id, and option bits decide the size style and the added details.
 */
#include "folderview/portable/status_texts.h"

namespace qm {

std::string CountPartText(int kind, int number, std::string_view text, TextSource texts) {
  switch (kind) {
    case kStatusCount:
      return FormatLoaded(texts(kTextObjectCount), number);
    case kStatusSelected:
      return FormatLoaded(texts(kTextSelectedCount), number);
    case kStatusType:
      // The view needn't be zero-terminated, which %s requires; the temporary string lives until
      // the call has returned.
      return FormatLoaded(texts(kTextSingleType), std::string(text).c_str());
    default:
      return std::string(text);
  }
}

std::string StatusSizeText(uint64_t size, uint32_t part_option_bit, const OptionWords& words,
                           TextSource texts) {
  const SizeStyle plain = StatusBarStyle().size;
  // Tested first, so kFlag6BothSizes has no effect while the part's own bit is clear.
  if (!(words.flag6 & part_option_bit)) return FormatSize(size, plain, texts);
  const std::string exact = FormatSize(size, TooltipStyle(words).size, texts);
  if (!(words.flag6 & kFlag6BothSizes)) return exact;
  return FormatSize(size, plain, texts) + " (" + exact + ")";
}

std::string SingleItemText(const SingleItem& item, const StatusView& view) {
  std::string text = item.type_column;
  if (view.extensions_as_types) {
    // The two folder markers are tested before is_archive, so a row showing either takes its
    // folder wording even if it is flagged as an archive.
    if (text == "<DIR>")
      text = item.folder_type_name;
    else if (text == "<VDIR>")
      text = item.archive_file_type_name;
    else if (item.is_archive)
      text = item.archive_kind_type_name;
  }
  if (!view.details_view) {
    // A set bit suppresses the detail. The blank is added even when the date text is empty.
    if (!(view.words.flag4 & kFlag4NoDetailDate)) text += " " + item.date_text;
    if (!(view.words.flag4 & kFlag4NoDetailAttrs)) text += " " + item.attribute_text;
  }
  return text;
}

SelectionPartTexts SelectionTexts(const SelectionCounts& counts, const SingleItem* single,
                                  const StatusView& view, TextSource texts) {
  SelectionPartTexts out;
  // One selected row without its item data falls through to the next branch and is shown as a
  // count of 1.
  if (counts.selected == 1 && single) {
    out.count = CountPartText(kStatusType, 0, SingleItemText(*single, view), texts);
    // A folder leaves the size text empty rather than showing a zero.
    if (!single->is_folder)
      out.size = StatusSizeText(counts.selected_size, kFlag6SizeOptions, view.words, texts);
  } else if (counts.selected >= 1) {
    out.count = CountPartText(kStatusSelected, counts.selected, {}, texts);
    out.size = StatusSizeText(counts.selected_size, kFlag6SizeOptions, view.words, texts);
  } else {
    out.count = CountPartText(kStatusCount, counts.items, {}, texts);
    out.size = StatusSizeText(counts.total_size, kFlag6SizeOptions, view.words, texts);
  }
  return out;
}

std::string ItemTip(std::string_view existing, bool is_folder, std::string_view type_text,
                    uint64_t size, const OptionWords& words, TextSource texts) {
  std::string tip(existing);
  if (is_folder) return tip;
  const std::string size_text = FormatSize(size, TooltipStyle(words).size, texts);
  // The break only separates the two texts, so a tip that starts out empty has no blank first
  // line.
  if (!tip.empty()) tip += '\n';
  tip += FormatLoaded(texts(kTextItemTip), std::string(type_text).c_str(), size_text.c_str());
  return tip;
}

}  // namespace qm
