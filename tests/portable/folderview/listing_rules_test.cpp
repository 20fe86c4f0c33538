/*
 * Checks the rules that decide which entries a folder list shows. ListingOptions takes its
 * switches from three setting words, HiddenByOptions applies them to an entry's attributes, and
 * EntryRule joins them with the parsed filter, so an entry has to pass both. ReconcileFilters
 * settles whether the application's or the tab's filter text holds. The last tests change stores
 * that are already filled: ApplyHideOptions removes rows and reports when the folder must be read
 * again, and RenameShortcutRows marks names for redrawing.
 */
#include "folderview/portable/listing_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::kAttrDirectory;
using qm::kAttrHidden;
using qm::kAttrSystem;
using qm::ListingOptions;

constexpr uint32_t kHS = kAttrHidden | kAttrSystem;

ListingOptions Options(bool hide_hidden, bool hide_system, bool hide_protected) {
  ListingOptions o;
  o.hide_hidden = hide_hidden;
  o.hide_system = hide_system;
  o.hide_protected = hide_protected;
  return o;
}

TEST(ListingOptions, ReadsEachBitFromItsWord) {
  struct Case { uint32_t flag, flag3, flag5; ListingOptions want; };
  // Each bit of the small number turns on one option, in the order of the lines below, so make(4)
  // means hide_shortcut_extensions alone. Any nonzero result of the mask converts to true.
  auto make = [](int bits) {
    ListingOptions o;
    o.hide_hidden = bits & 1;
    o.hide_system = bits & 2;
    o.hide_shortcut_extensions = bits & 4;
    o.hide_protected = bits & 8;
    o.filter_folders = bits & 16;
    o.unicode = bits & 32;
    o.per_tab_filter = bits & 64;
    return o;
  };
  // The first seven cases set a single bit and expect exactly one option, which also shows that no
  // bit switches a second one. The last case sets every bit except those seven and expects no
  // option at all.
  const Case cases[] = {
      {0x800, 0, 0, make(1)},      {0x1000, 0, 0, make(2)},   {0x8000000, 0, 0, make(4)},
      {0, 0x1, 0, make(8)},        {0, 0x4000, 0, make(16)},  {0, 0, 0x1, make(32)},
      {0, 0, 0x10, make(64)},      {0xFFFFFFFF & ~0x8001800u, 0xFFFFFFFF & ~0x4001u,
                                    0xFFFFFFFF & ~0x11u, make(0)},
  };
  for (const auto& c : cases) {
    const ListingOptions o = ListingOptions::FromWords(c.flag, c.flag3, c.flag5);
    EXPECT_EQ(o.hide_hidden, c.want.hide_hidden) << std::hex << c.flag;
    EXPECT_EQ(o.hide_system, c.want.hide_system) << std::hex << c.flag;
    EXPECT_EQ(o.hide_shortcut_extensions, c.want.hide_shortcut_extensions) << std::hex << c.flag;
    EXPECT_EQ(o.hide_protected, c.want.hide_protected) << std::hex << c.flag3;
    EXPECT_EQ(o.filter_folders, c.want.filter_folders) << std::hex << c.flag3;
    EXPECT_EQ(o.unicode, c.want.unicode) << std::hex << c.flag5;
    EXPECT_EQ(o.per_tab_filter, c.want.per_tab_filter) << std::hex << c.flag5;
  }
}

TEST(HiddenByOptions, EveryAttributeMixUnderEveryOptionSet) {
  struct Case { bool hide_hidden, hide_system, hide_protected; bool plain, h, s, hs; };
  // The last four columns are the results for a plain, a hidden, a system and a hidden system
  // entry. The last kind carries both attributes, so either hide option is enough to remove it
  // even without the protected rule.
  const Case cases[] = {
      // Without the protected rule each option hides its own attribute.
      {false, false, false, false, false, false, false},
      {true, false, false, false, true, false, true},
      {false, true, false, false, false, true, true},
      {true, true, false, false, true, true, true},
      // With it, hidden and system together are always hidden; each alone only by its option.
      {false, false, true, false, false, false, true},
      {true, false, true, false, true, false, true},
      {false, true, true, false, false, true, true},
      {true, true, true, false, true, true, true},
  };
  for (const auto& c : cases) {
    const ListingOptions o = Options(c.hide_hidden, c.hide_system, c.hide_protected);
    SCOPED_TRACE(testing::Message() << c.hide_hidden << c.hide_system << c.hide_protected);
    // The archive bit 0x20 and the read-only bit 0x1 are mixed in to show that other attributes
    // have no influence.
    EXPECT_EQ(qm::HiddenByOptions(0x20, o), c.plain);
    EXPECT_EQ(qm::HiddenByOptions(kAttrHidden | 0x20, o), c.h);
    EXPECT_EQ(qm::HiddenByOptions(kAttrSystem | 0x1, o), c.s);
    EXPECT_EQ(qm::HiddenByOptions(kHS, o), c.hs);
    // The folder bit changes nothing.
    EXPECT_EQ(qm::HiddenByOptions(kHS | kAttrDirectory, o), c.hs);
  }
}

// Builds a filter with its text and its masks in step, as the ReconcileFilters test reads both.
// The gate is needed only for the call and ends with it.
qm::Filter Parsed(const char* text) {
  qm::Filter f;
  f.text = text;
  qm::FilterGate gate;
  qm::ParseFilter(qm::kCp932, text, f, gate);
  return f;
}

TEST(FilterTestsFiles, OnlyALoneStarDotStarSkipsTheTest) {
  struct Case { const char* text; bool tests; };
  // The shortcut depends on the text being exactly one *.* mask. "*.*|*.txt" is still tested
  // although its first mask alone takes every name, and so is "*".
  const Case cases[] = {
      {"*.*", false}, {"", false},  // an empty text parses as *.*
      {"*.txt", true}, {"*.*|!*.bak", true}, {"*.*|*.txt", true}, {"*", true}, {"*.*.*", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qm::FilterTestsFiles(qm::kCp932, Parsed(c.text)), c.tests) << c.text;
}

TEST(EntryRule, FilterAppliesToFilesAndToFoldersOnlyWhenAsked) {
  struct Case { const char* filter; bool filter_folders; const char* name; uint32_t attributes; bool shown; };
  // A mask after "!" takes names away again. Masks ignore case, so "x.BAK" goes, but they must
  // match to the end of the name, so "x.bakk" stays. The folder "docs" fails *.txt only when
  // folders are filtered too.
  const Case cases[] = {
      {"*.txt", false, "a.txt", 0x20, true},
      {"*.txt", false, "a.doc", 0x20, false},
      {"*.txt", false, "docs", kAttrDirectory, true},
      {"*.txt", true, "docs", kAttrDirectory, false},
      {"*.txt", true, "old.txt", kAttrDirectory, true},
      {"*.*|!*.bak", false, "x.bak", 0x20, false},
      {"*.*|!*.bak", false, "x.BAK", 0x20, false},
      {"*.*|!*.bak", false, "x.bakk", 0x20, true},
      {"*.*", true, "noext", 0x20, true},
      // The hide options still apply after the filter has taken the entry.
      {"*.txt", false, "h.txt", kAttrHidden, false},
      {"*.*", false, "h.txt", kAttrHidden, false},
  };
  for (const auto& c : cases) {
    const qm::Filter f = Parsed(c.filter);
    // Hiding hidden entries is on in every case, which is what removes "h.txt" although both of
    // its filters accept it.
    ListingOptions o = Options(true, false, false);
    o.filter_folders = c.filter_folders;
    const qm::EntryRule rule(qm::kCp932, o, &f, nullptr);
    EXPECT_EQ(rule.Accepts(c.name, c.attributes), c.shown) << c.filter << " " << c.name;
  }
}

TEST(EntryRule, WhileAFilterIsParsedEveryNameIsTaken) {
  const qm::Filter f = Parsed("*.txt");
  qm::FilterGate gate;
  // The gate is changed after the rule has been built, so the rule must look at it on each call
  // and not keep a copy of its state. "a.doc" does not match *.txt and can pass only through the
  // gate.
  gate.parsing = 1;
  const qm::EntryRule rule(qm::kCp932, ListingOptions(), &f, &gate);
  EXPECT_TRUE(rule.Accepts("a.doc", 0x20));
  gate.parsing = 0;
  EXPECT_FALSE(rule.Accepts("a.doc", 0x20));
}

TEST(ReconcileFilters, WhoseTextWinsAndWhetherTheRowsMustChange) {
  struct Case {
    bool per_tab, current; const char* app; const char* tab;
    bool changed; const char* app_after; const char* tab_after;
  };
  // Without per-tab filters the application's text is copied to the tab, and the rows must change
  // if the two differ by more than case. With them, the current tab's text goes to the application
  // and the rows stay valid; a tab that is not current exchanges nothing.
  const Case cases[] = {
      {false, false, "*.txt", "*.txt", false, "*.txt", "*.txt"},
      {false, false, "*.TXT", "*.txt", false, "*.TXT", "*.txt"},  // case alone is no change
      {false, false, "*.doc", "*.txt", true, "*.doc", "*.doc"},
      {false, true, "*.doc", "*.txt", true, "*.doc", "*.doc"},
      {true, true, "*.doc", "*.txt", false, "*.txt", "*.txt"},
      {true, false, "*.doc", "*.txt", false, "*.doc", "*.txt"},
  };
  for (const auto& c : cases) {
    qm::Filter app = Parsed(c.app), tab = Parsed(c.tab);
    qm::FilterGate gate;
    EXPECT_EQ(qm::ReconcileFilters(qm::kCp932, c.per_tab, c.current, app, tab, gate), c.changed)
        << c.app << " " << c.tab;
    EXPECT_EQ(app.text, c.app_after);
    EXPECT_EQ(tab.text, c.tab_after);
    // The tab's parsed masks follow its text.
    const qm::EntryRule rule(qm::kCp932, ListingOptions(), &tab, nullptr);
    // Copying the text alone would not be enough: in the third case masks still parsed from *.txt
    // would refuse "x.doc".
    EXPECT_EQ(rule.Accepts("x.doc", 0x20), std::string(c.tab_after) == "*.doc") << c.tab_after;
  }
}

std::vector<std::string> Names(const qm::ItemStore& store) {
  std::vector<std::string> out;
  for (size_t i = 0; i < store.count(); ++i) out.emplace_back(store.Name(store.ItemAt(i)));
  return out;
}

void Fill(qm::ItemStore& store) {
  struct Row { const char* name; uint32_t attributes; };
  // One row for each mix of hidden and system, 10 bytes each. The tests below rely on this order
  // and on the equal sizes.
  const Row rows[] = {{"plain", 0x20}, {"hid", kAttrHidden}, {"sys", kAttrSystem}, {"prot", kHS}};
  for (const auto& r : rows) {
    qm::FolderEntry e;
    e.name = r.name;
    e.attributes = r.attributes;
    e.size = 10;
    ASSERT_TRUE(store.AddItem(e));
  }
}

TEST(ApplyHideOptions, RemovesWhatAnOptionNowHidesAndRereadsWhenOneGoesOff) {
  using W = qm::HideWord;
  struct Case {
    W which; uint32_t old_word, new_word;
    std::vector<std::string> left; bool read_again;
  };
  const std::vector<std::string> all = {"plain", "hid", "sys", "prot"};
  // Switching hidden on (0x800) removes "hid" and also "prot", which carries both attributes.
  // Switching an option off needs a new read, because rows left out earlier are not in the store
  // to be shown again. In 0x800 to 0x1000 both happen: "sys" and "prot" go, and the folder is read
  // again.
  const Case cases[] = {
      {W::kFlag, 0, 0x800, {"plain", "sys"}, false},
      {W::kFlag, 0, 0x1000, {"plain", "hid"}, false},
      {W::kFlag, 0, 0x1800, {"plain"}, false},
      {W::kFlag, 0x800, 0x800, all, false},            // no change
      {W::kFlag, 0x800, 0x1000, {"plain", "hid"}, true},  // system on, hidden off
      {W::kFlag, 0x1800, 0, all, true},
      {W::kFlag, 0, 0x1, all, false},                  // a bit of another word: nothing
      {W::kFlag3, 0, 0x1, {"plain", "hid", "sys"}, false},
      {W::kFlag3, 0x1, 0, all, true},
      {W::kFlag3, 0, 0x800, all, false},
  };
  for (const auto& c : cases) {
    qm::ItemStore a(qm::kCp932), b(qm::kCp932), empty(qm::kCp932);
    Fill(a);
    Fill(b);
    // The empty store stands between the full ones to show that each lost flag belongs to the
    // store at the same index.
    qm::ItemStore* stores[] = {&a, &empty, &b};
    bool lost[3] = {false, false, false};
    const qm::HideChange change = qm::ApplyHideOptions(c.old_word, c.new_word, c.which, stores, lost);
    SCOPED_TRACE(testing::Message() << std::hex << c.old_word << "->" << c.new_word);
    EXPECT_EQ(Names(a), c.left);
    EXPECT_EQ(Names(b), c.left);
    EXPECT_EQ(a.total_size(), 10 * c.left.size());
    // The count covers all stores together: if "plain" and "sys" are left of four rows, each full
    // store loses 2 and the result is 4.
    EXPECT_EQ(change.removed, 2 * (all.size() - c.left.size()));
    EXPECT_EQ(change.read_again, c.read_again);
    EXPECT_EQ(lost[0], c.left.size() < all.size());
    EXPECT_FALSE(lost[1]);
    EXPECT_EQ(lost[2], c.left.size() < all.size());
  }
}

TEST(RenameShortcutRows, MarksOnlyShortcutRowsOfEveryStore) {
  qm::ItemStore a(qm::kCp932), b(qm::kCp932);
  Fill(a);
  Fill(b);
  // Rows fresh from Fill are already dirty, so they are cleared to leave only the marks set by the
  // call.
  for (qm::ItemStore* s : {&a, &b})
    for (size_t i = 0; i < s->count(); ++i) s->ItemAt(i).dirty = 0;
  a.ItemAt(1).shellFlags = qm::kShellShortcut;
  b.ItemAt(3).shellFlags = qm::kShellShortcut | qm::kShellGhosted;
  b.ItemAt(0).shellFlags = qm::kShellShared;
  // A null entry in the list is allowed and is passed over; the stores after it are still handled.
  qm::ItemStore* stores[] = {&a, nullptr, &b};
  EXPECT_EQ(qm::RenameShortcutRows(stores), 2u);
  const uint32_t want_a[] = {0, qm::kDirtyName, 0, 0};
  // Row 3 counts although it has the ghosted flag as well, while the shared flag on row 0 does not
  // make it a shortcut.
  const uint32_t want_b[] = {0, 0, 0, qm::kDirtyName};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(a.ItemAt(i).dirty, want_a[i]) << i;
    EXPECT_EQ(b.ItemAt(i).dirty, want_b[i]) << i;
  }
}

}  // namespace
