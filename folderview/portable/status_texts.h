#pragma once
// Texts of the status bar parts and of a row's tooltip.
#include <cstdint>
#include <string>
#include <string_view>

#include "folderview/portable/display_texts.h"
#include "folderview/portable/file_info_texts.h"

namespace qm {

enum StatusTextId : unsigned {
  kTextObjectCount = 110,    // "%d 個のオブジェクト"
  kTextSingleType = 111,     // "種類: %s"
  kTextSelectedCount = 112,  // "%d 個のオブジェクトを選択"
  kTextItemTip = 526,        // "種類: %s\nサイズ: %s"
};

// Option bits that shape the texts.
constexpr uint32_t kFlag4NoDetailDate = 0x20000;   // Flag4: no date of one item outside details
constexpr uint32_t kFlag4NoDetailAttrs = 0x40000;  // Flag4: no attributes outside details
constexpr uint32_t kFlag6SizeOptions = 0x400;      // Flag6: the selection size uses the options
constexpr uint32_t kFlag6FreeOptions = 0x800;      // Flag6: the free space uses the options
constexpr uint32_t kFlag6BothSizes = 0x200;        // Flag6: standard text, then " (exact)"

// Kinds of the first part's text.
enum StatusKind : int {
  kStatusCount = 0,     // string 110 with a number
  kStatusType = 1,      // string 111 with a text
  kStatusSelected = 2,  // string 112 with a number
  kStatusGiven = 3,     // the text as given
};

std::string CountPartText(int kind, int number, std::string_view text, TextSource texts);

// Size text of the selection (option bit kFlag6SizeOptions) or free-space part
// (kFlag6FreeOptions): the plain status style while the part's bit is clear, otherwise the exact
// style of the options, after the plain text in brackets when kFlag6BothSizes is set.
std::string StatusSizeText(uint64_t size, uint32_t part_option_bit, const OptionWords& words,
                           TextSource texts);

// The one selected item, as far as the first part needs it.
struct SingleItem {
  std::string type_column;  // the row's type text as the list shows it
  bool is_folder = false;
  bool is_archive = false;  // an archive file (opens as a compressed folder)
  std::string date_text;
  std::string attribute_text;
  // Only used while the type column shows extensions, which says nothing useful about folders
  // and archives: the shell's type name of folders ("<DIR>"), the type name of the archive file
  // a virtual folder stands for ("<VDIR>"), and the compressed-folder type of this archive kind.
  std::string folder_type_name;
  std::string archive_file_type_name;
  std::string archive_kind_type_name;
};

struct StatusView {
  OptionWords words;
  bool details_view = false;
  bool extensions_as_types = false;  // "拡張子を表示"
};

struct SelectionCounts {
  int items = 0;
  uint64_t total_size = 0;
  int selected = 0;
  uint64_t selected_size = 0;
};

struct SelectionPartTexts {
  std::string count;  // part 0
  std::string size;   // part 1
};

// Texts of parts 0 and 1. `single` is the selected item when exactly one is selected (it may be
// null otherwise and is ignored then).
SelectionPartTexts SelectionTexts(const SelectionCounts& counts, const SingleItem* single,
                                  const StatusView& view, TextSource texts);

// The type text part 0 shows for one selected item (before "種類: %s").
std::string SingleItemText(const SingleItem& item, const StatusView& view);

// Tooltip of a row: for files, string 526 with the type and size, after a line break when the
// control already has a text; folders keep the control's text as it is.
std::string ItemTip(std::string_view existing, bool is_folder, std::string_view type_text,
                    uint64_t size, const OptionWords& words, TextSource texts);

}  // namespace qm
