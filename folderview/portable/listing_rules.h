#pragma once
// Which folder entries become rows: the hide options, the protected-file rule and the filter, as
// plain functions over an entry's name and attributes, plus the reactions of lists that are
// already filled to a change of those options.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "folderview/portable/code_page.h"
#include "folderview/portable/filter_mask.h"
#include "folderview/portable/item_store.h"

namespace qm {

// Option bits read by the listing.
constexpr uint32_t kFlagHideHidden = 0x800;            // Flag
constexpr uint32_t kFlagHideSystem = 0x1000;           // Flag
constexpr uint32_t kFlagHideShortcutExt = 0x8000000;   // Flag
constexpr uint32_t kFlag3HideProtected = 0x1;          // Flag3
constexpr uint32_t kFlag3FilterFolders = 0x4000;       // Flag3
constexpr uint32_t kFlag5Unicode = 0x1;                // Flag5
constexpr uint32_t kFlag5PerTabFilter = 0x10;          // Flag5
constexpr uint32_t kFlag5ExtensionAsType = 0x800;      // Flag5

// A list that has this many rows or more when its filter changes is read again from scratch
// rather than thinned row by row.
constexpr size_t kRebuildOnFilterChangeRows = 1000;

struct ListingOptions {
  bool hide_hidden = false;
  bool hide_system = false;
  bool hide_protected = false;
  bool hide_shortcut_extensions = false;
  bool filter_folders = false;
  bool unicode = false;
  bool per_tab_filter = false;

  static ListingOptions FromWords(uint32_t flag, uint32_t flag3, uint32_t flag5);
};

// True when the hide options leave an entry with these attributes out. With hide protected on,
// an entry that is both hidden and system is never shown, whatever the other two options say.
bool HiddenByOptions(uint32_t attributes, const ListingOptions& options);

// False when the filter takes every file without looking: exactly one include mask "*.*"
// (any case) and no exclusion.
bool FilterTestsFiles(const CodePage& cp, const Filter& filter);

// The whole acceptance rule for one entry that is not "." or "..": the filter (for folders only
// with filter folders on; for files only when test_files), then the hide options.
struct EntryRule {
  const CodePage* cp = nullptr;
  ListingOptions options;
  const Filter* filter = nullptr;  // none: no filtering at all
  const FilterGate* gate = nullptr;
  bool test_files = false;         // FilterTestsFiles of the filter

  EntryRule(const CodePage& code_page, const ListingOptions& o, const Filter* f,
            const FilterGate* g);
  bool Accepts(std::string_view name, uint32_t attributes) const;
  bool Accepts(const FolderEntry& entry) const { return Accepts(entry.name, entry.attributes); }
};

// "." and "..", which a folder search returns but which are never rows.
inline bool IsDotEntry(std::string_view name) { return name == "." || name == ".."; }

// Brings the tab's filter and the application-wide one together before a refresh. Without
// per-tab filters the tab takes the application-wide text; with them, the current tab of the
// pane hands its text to the application-wide filter. True when the tab's masks changed, that
// is when rows may have to go or come.
bool ReconcileFilters(const CodePage& cp, bool per_tab_filter, bool is_current_tab,
                      Filter& application, Filter& tab, FilterGate& gate);

// The reaction of the open lists to a change of the hide options.
struct HideChange {
  size_t removed = 0;          // rows removed over all stores
  bool read_again = false;     // an option went off: every list must be read again (refresh)
};
enum class HideWord { kFlag, kFlag3 };
// For each option that went from off to on, removes the rows it now hides from every store;
// `lost_rows[i]` (when given, one per store) tells which stores lost rows, so that they recount
// their selection.
HideChange ApplyHideOptions(uint32_t old_word, uint32_t new_word, HideWord which,
                            std::span<ItemStore* const> stores, std::span<bool> lost_rows = {});

// Marks the name text of every shortcut row of every store for production again (the shortcut
// extensions option changed). Returns the number of rows marked.
size_t RenameShortcutRows(std::span<ItemStore* const> stores);

}  // namespace qm
