/*
 * Decides which entries are shown and how filled lists follow an option change. ListingOptions
 * unpacks the option words, and EntryRule combines them with the filter to judge entries one at a
 * time. ReconcileFilters settles which filter text applies before a refresh. ApplyHideOptions and
 * RenameShortcutRows work on existing stores, removing rows or marking their names.
 */
#include "folderview/portable/listing_rules.h"

#include "folderview/portable/text_search.h"

namespace qm {

// Each word has its own bit layout, so the argument order matters: flag 0x1800 sets both
// hide_hidden and hide_system, while bit 0x1 means one thing in flag3 and another in flag5.
ListingOptions ListingOptions::FromWords(uint32_t flag, uint32_t flag3, uint32_t flag5) {
  ListingOptions o;
  o.hide_hidden = (flag & kFlagHideHidden) != 0;
  o.hide_system = (flag & kFlagHideSystem) != 0;
  o.hide_shortcut_extensions = (flag & kFlagHideShortcutExt) != 0;
  o.hide_protected = (flag3 & kFlag3HideProtected) != 0;
  o.filter_folders = (flag3 & kFlag3FilterFolders) != 0;
  o.unicode = (flag5 & kFlag5Unicode) != 0;
  o.per_tab_filter = (flag5 & kFlag5PerTabFilter) != 0;
  return o;
}

bool HiddenByOptions(uint32_t attributes, const ListingOptions& o) {
  const bool hidden = (attributes & kAttrHidden) != 0;
  const bool system = (attributes & kAttrSystem) != 0;
  if (o.hide_protected) {
    // An entry with both attributes is hidden at once; one with a single attribute still depends
    // on its own option.
    if (hidden) return system || o.hide_hidden;
    return system && o.hide_system;
  }
  return (hidden && o.hide_hidden) || (system && o.hide_system);
}

bool FilterTestsFiles(const CodePage& cp, const Filter& filter) {
  // SameText gives 0 for equal texts. A second include mask or one exclusion is enough to make
  // files be tested.
  return !(filter.include.size() == 1 && filter.exclude.empty() &&
           SameText(cp, filter.include[0].text, "*.*") == 0);
}

// Keeps pointers to the code page, filter and gate, so these must outlive the rule. test_files is
// worked out once here; if the filter's masks change, a new rule is needed.
EntryRule::EntryRule(const CodePage& code_page, const ListingOptions& o, const Filter* f,
                     const FilterGate* g)
    : cp(&code_page), options(o), filter(f), gate(g),
      test_files(f != nullptr && FilterTestsFiles(code_page, *f)) {}

bool EntryRule::Accepts(std::string_view name, uint32_t attributes) const {
  const bool folder = (attributes & kAttrDirectory) != 0;
  // The "*.*" shortcut covers files only: with filter_folders on, folders are matched even against
  // that mask.
  const bool filtered = filter != nullptr && (folder ? options.filter_folders : test_files);
  if (filtered) {
    static const FilterGate kNoParse;
    if (!FilterAccepts(*cp, name, *filter, gate ? *gate : kNoParse)) return false;
  }
  return !HiddenByOptions(attributes, options);
}

bool ReconcileFilters(const CodePage& cp, bool per_tab_filter, bool is_current_tab,
                      Filter& application, Filter& tab, FilterGate& gate) {
  if (SameText(cp, application.text, tab.text) == 0) return false;
  if (!per_tab_filter) return TakeFilterText(cp, application.text, tab.text, tab, gate);
  // The tab keeps its own masks; the current tab's text becomes the shared one, and the tab's
  // own rows stay valid.
  if (is_current_tab) TakeFilterText(cp, tab.text, application.text, application, gate);
  return false;
}

namespace {

// The rows an option newly switched on hides.
size_t RemoveHidden(std::span<ItemStore* const> stores, std::span<bool> lost_rows,
                    uint32_t attribute_mask) {
  size_t removed = 0;
  for (size_t i = 0; i < stores.size(); ++i) {
    // Skipping by index keeps lost_rows[i] in step with stores[i].
    if (!stores[i]) continue;
    const size_t n = stores[i]->RemoveItemsIf([&](const FileItem& item) {
      // All bits of the mask must be present. For the protected mask, a test for any bit would
      // also remove rows that are merely hidden or merely system.
      return (item.attributes & attribute_mask) == attribute_mask;
    });
    removed += n;
    // Marks are only ever set, so two passes in one call add up and the caller must pass the flags
    // in as false.
    if (n && i < lost_rows.size()) lost_rows[i] = true;
  }
  return removed;
}

bool SwitchedOn(uint32_t old_word, uint32_t new_word, uint32_t bit) {
  return !(old_word & bit) && (new_word & bit);
}
bool SwitchedOff(uint32_t old_word, uint32_t new_word, uint32_t bit) {
  return (old_word & bit) && !(new_word & bit);
}

}  // namespace

// Switching on can be served from the rows at hand, but switching off needs entries the stores do
// not hold, hence read_again. Both can happen in one call: kFlag going from 0x800 to 0x1000
// removes system rows and also asks for a new read.
HideChange ApplyHideOptions(uint32_t old_word, uint32_t new_word, HideWord which,
                            std::span<ItemStore* const> stores, std::span<bool> lost_rows) {
  HideChange change;
  if (which == HideWord::kFlag) {
    if (SwitchedOn(old_word, new_word, kFlagHideHidden))
      change.removed += RemoveHidden(stores, lost_rows, kAttrHidden);
    // Runs after the hidden pass, so a row with both attributes is already gone and is counted
    // once.
    if (SwitchedOn(old_word, new_word, kFlagHideSystem))
      change.removed += RemoveHidden(stores, lost_rows, kAttrSystem);
    change.read_again = SwitchedOff(old_word, new_word, kFlagHideHidden) ||
                        SwitchedOff(old_word, new_word, kFlagHideSystem);
  } else {
    if (SwitchedOn(old_word, new_word, kFlag3HideProtected))
      change.removed += RemoveHidden(stores, lost_rows, kAttrHidden | kAttrSystem);
    change.read_again = SwitchedOff(old_word, new_word, kFlag3HideProtected);
  }
  return change;
}

size_t RenameShortcutRows(std::span<ItemStore* const> stores) {
  size_t marked = 0;
  for (ItemStore* store : stores) {
    if (!store) continue;
    for (size_t row = 0; row < store->count(); ++row) {
      FileItem& item = store->ItemAt(row);
      if (item.shellFlags & kShellShortcut) {
        // Only marks the row; ColumnText clears the bit when it next produces the name.
        item.dirty |= kDirtyName;
        ++marked;
      }
    }
  }
  return marked;
}

}  // namespace qm
