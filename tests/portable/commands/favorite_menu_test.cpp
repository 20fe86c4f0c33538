/*
 * Plans the Favorites and Templates menus from a folder tree held in memory and compares the
 * resulting items, groups, numbered entries and refused shortcuts. A test fills a FakeFolders with
 * Add and Link, then Plan builds the input and hands both to PlanFavoriteMenu, which sees the tree
 * only through the MenuFolderSource interface. The tree has to be complete before Plan is called,
 * as the plan is a result and not a live view. The sorting, path and new-tab rules are also tested
 * directly, without a tree.
 */
#include "commands/portable/favorite_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qm {
namespace {

// A folder tree in memory: folders with their entries in listing order, and the shortcut files
// with what reading them gives.
class FakeFolders : public MenuFolderSource {
 public:
  // Entries keep the order of the calls, and List returns them in that order, so tests add names
  // out of order to show that the planner sorts them. Adding a folder name does not fill that
  // folder: its contents are added under its own full path.
  void Add(const std::string& folder, const std::string& name, bool is_folder,
           uint32_t created = 0) {
    folders_[folder].push_back({name, is_folder, created});
  }
  // A ".lnk" file in `folder`.
  void Link(const std::string& folder, const std::string& name, const std::string& target,
            bool target_is_folder) {
    // The link is stored twice: as a plain file entry for listing, and under its full path for
    // IsShortcut and ReadShortcut.
    Add(folder, name, false);
    ShortcutInfo info;
    // An empty target stands for a shortcut that cannot be read.
    info.readable = !target.empty();
    info.target = target;
    info.target_is_folder = target_is_folder;
    // rfind with position 0 can match only at the start, so this is a prefix test for two
    // backslashes: "\\\\server\\share" is a network target, "D:\\Work" is not.
    info.target_is_network = target.rfind("\\\\", 0) == 0;
    links_[folder + "\\" + name] = info;
  }
  std::vector<MenuFolderEntry> List(const std::string& folder) const override {
    // Counts calls for folders that do not exist too, so a test can put a limit on how often the
    // planner lists.
    ++lists_;
    auto it = folders_.find(folder);
    return it == folders_.end() ? std::vector<MenuFolderEntry>() : it->second;
  }
  bool IsShortcut(const std::string& path) const override {
    // A ".url" file counts by its extension alone and needs no Link call; ReadShortcut then gives
    // a default ShortcutInfo for it. The length test comes first because size() - 4 would wrap
    // round on a shorter path and make substr throw.
    return links_.count(path) != 0 || (path.size() > 4 && path.substr(path.size() - 4) == ".url");
  }
  ShortcutInfo ReadShortcut(const std::string& path) const override {
    auto it = links_.find(path);
    return it == links_.end() ? ShortcutInfo() : it->second;
  }
  // Mutable because List is const in the interface.
  mutable int lists_ = 0;

 private:
  std::map<std::string, std::vector<MenuFolderEntry>> folders_;
  std::map<std::string, ShortcutInfo> links_;
};

// Both folders lie below "C:\\QM", which Plan passes as the settings folder, so a template
// shortcut to either one points inside it.
const char* const kFav = "C:\\QM\\Favorites";
const char* const kTpl = "C:\\QM\\Templates";

// Builds the input for one menu. The folder follows from the kind, and the start-up caption is a
// text no file in the tests has, so it shows where the caption was used.
FavoriteMenuPlan Plan(const FakeFolders& f, MenuKind kind = MenuKind::kFavorites, uint32_t flag2 = 0,
              uint32_t flag4 = 0) {
  FavoriteMenuInput in;
  in.kind = kind;
  in.folder = kind == MenuKind::kFavorites ? kFav : kTpl;
  in.settings_folder = "C:\\QM";
  in.flag2 = flag2;
  in.flag4 = flag4;
  in.startup_caption = "<start-up>";
  return PlanFavoriteMenu(kSingleByte, in, f);
}

std::vector<std::string> Texts(const std::vector<FavoriteItem>& items) {
  std::vector<std::string> out;
  for (const FavoriteItem& i : items) out.push_back(i.text);
  return out;
}

// 40 shortcuts "f01" to "f40": the prefixes of the top level and of a submenu.
TEST(FavoriteMenu, MnemonicsRunOverDigitsAndLettersSkippingTheFixedOnes) {
  // The top level of Favorites leaves out A, G and O, that of Templates F, L, O and S, while a
  // submenu uses all 36 characters. Favorites thus has 10 digits and 23 letters, 33 in all, so
  // "f34" is the first entry without a mnemonic.
  struct Case {
    MenuKind kind;
    bool in_submenu;
    std::string expected;  // the mnemonic characters in order; '-' for none
  };
  const Case cases[] = {
      {MenuKind::kFavorites, false, "0123456789BCDEFHIJKLMNPQRSTUVWXYZ-------"},
      {MenuKind::kTemplates, false, "0123456789ABCDEGHIJKMNPQRTUVWXYZ--------"},
      {MenuKind::kFavorites, true, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ----"},
  };
  for (const Case& c : cases) {
    FakeFolders f;
    const std::string root = c.kind == MenuKind::kFavorites ? kFav : kTpl;
    const std::string folder = c.in_submenu ? root + "\\sub" : root;
    if (c.in_submenu) f.Add(root, "sub", true);
    for (int i = 1; i <= 40; ++i) {
      char name[16];
      // Two digits keep name order and number order the same: "f02" comes before "f10".
      std::snprintf(name, sizeof name, "f%02d.lnk", i);
      f.Link(folder, name, "C:\\missing", false);
    }
    const FavoriteMenuPlan plan = Plan(f, c.kind);
    const std::vector<FavoriteItem>& items = c.in_submenu ? plan.items.at(0).children : plan.items;
    // Has to stop the test on a wrong count, as the loop below indexes 40 items.
    ASSERT_EQ(items.size(), 40u);
    for (size_t i = 0; i < 40; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "f%02zu", i + 1);
      // An entry with a mnemonic reads " &0 f01"; one without is the bare name, with no leading
      // space either.
      const std::string expected = c.expected[i] == '-' ? std::string(name)
                                       : std::string(" &") + c.expected[i] + " " + name;
      EXPECT_EQ(items[i].text, expected) << "entry " << i + 1 << " of case " << c.expected;
    }
  }
}

TEST(FavoriteMenu, AmpersandsShowLiterallyAndExtensionsAreCut) {
  FakeFolders f;
  f.Link(kFav, "R&D.lnk", "C:\\gone\\file.txt", false);
  f.Add(kFav, "notes.txt", false);  // not a shortcut: not listed
  f.Add(kFav, "web.url", false);
  f.Add(kFav, "A&B", true);
  const FavoriteMenuPlan plan = Plan(f);
  // In menu text "&&" shows one ampersand, while the single "&" of the prefix marks the mnemonic.
  // The folder was added last but comes first, and "notes.txt" uses up no mnemonic.
  EXPECT_EQ(Texts(plan.items),
            (std::vector<std::string>{" &0 A&&B", " &1 R&&D", " &2 web"}));
  EXPECT_EQ(plan.items[0].kind, FavoriteItemKind::kSubmenu);
  EXPECT_EQ(plan.items[1].picture, FavoritePicture::kShortcutFile);
  EXPECT_EQ(plan.items[2].picture, FavoritePicture::kInternetShortcut);
}

TEST(FavoriteMenu, FolderShortcutsShowTheirTargetUnlessNamesAreAsked) {
  FakeFolders f;
  f.Link(kFav, "docs.lnk", "D:\\Work\\Docs", true);
  // Passed as not being a folder, yet expected with the network picture and its target as text:
  // the leading backslashes are enough.
  f.Link(kFav, "share.lnk", "\\\\server\\share", false);
  f.Link(kFav, "broken.lnk", "", false);  // unreadable: a plain shortcut file
  struct Case {
    uint32_t flag2;
    std::vector<std::string> texts;
  };
  // The items follow the file names broken, docs, share in both cases, even where the target is
  // what is shown. The flag changes the texts only; the pictures stay the same.
  const Case cases[] = {
      {0, {" &0 broken", " &1 D:\\Work\\Docs", " &2 \\\\server\\share"}},
      {kFlag2ShortcutNames, {" &0 broken", " &1 docs", " &2 share"}},
  };
  for (const Case& c : cases) {
    const FavoriteMenuPlan plan = Plan(f, MenuKind::kFavorites, c.flag2);
    EXPECT_EQ(Texts(plan.items), c.texts) << c.flag2;
    ASSERT_EQ(plan.items.size(), 3u);
    EXPECT_EQ(plan.items[0].picture, FavoritePicture::kShortcutFile);
    EXPECT_EQ(plan.items[1].picture, FavoritePicture::kFolderShortcut);
    EXPECT_EQ(plan.items[2].picture, FavoritePicture::kNetworkFolder);
  }
}

TEST(FavoriteMenu, OrderIsByKeyWithFoldersFirstAndTheSignedByteTieRule) {
  struct Case {
    const char* what;
    std::vector<MenuFolderEntry> entries;
    std::vector<std::string> order;
  };
  // In "signed tie" the fifth byte decides: 0x82 is -126 as a signed byte, the end of "abcd"
  // counts as 0 and 'e' is 101, which gives that order. In "unsigned keys" the third byte 0x82 is
  // 130 against 99 for 'c', so that name comes last.
  const Case cases[] = {
      // A folder's key is its first two bytes, below every file key.
      {"folders first", {{"aaa", false}, {"zz", true}, {"b", false}, {"ab", true}},
       {"ab", "zz", "aaa", "b"}},
      // Keys differ in the first four bytes: plain unsigned order, 0x82 after ASCII.
      {"unsigned keys", {{"ab\x82\xa0", false}, {"abcd", false}, {"abc", false}},
       {"abc", "abcd", "ab\x82\xa0"}},
      // Same first four bytes: the names decide with signed bytes, so 0x82 comes first, and a
      // name that ends where the other goes on with a high byte comes after it.
      {"signed tie", {{"abcde", false}, {"abcd\x82", false}, {"abcd", false}},
       {"abcd\x82", "abcd", "abcde"}},
      // A passed-up key meets the next entry's own key: the names decide again.
      {"chain", {{"ad", true}, {"abc", true}, {"abb", true}, {"aba", true}},
       {"aba", "abb", "abc", "ad"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // OrderEntries returns positions in the given vector, not sorted entries, so the names are
    // fetched through them.
    for (size_t i : OrderEntries(c.entries, false, true)) got.push_back(c.entries[i].name);
    EXPECT_EQ(got, c.order) << c.what;
  }
}

// By name "_startup.grp" would come before "work.grp", as '_' is below 'w', so its last place is a
// rule of its own. It has no menu item but still takes numbers: work has 20001 to 20004, aa 20005,
// zz 20006 and the start-up group 20007 to 20010, ten entries in all.
TEST(FavoriteMenu, StartupGroupComesLastWithoutMnemonicOrItem) {
  FakeFolders f;
  f.Add(kFav, "_startup.grp", true);
  f.Link(kFav, "zz.lnk", "C:\\zz", true);
  f.Add(kFav, "work.grp", true);
  f.Link(kFav, "aa.lnk", "C:\\aa", true);
  const FavoriteMenuPlan plan = Plan(f, MenuKind::kFavorites, kFlag2ShortcutNames);
  // Groups are folders: "work" first, then the files; the start-up group has no item.
  EXPECT_EQ(Texts(plan.items), (std::vector<std::string>{" &0 work", " &1 aa", " &2 zz"}));
  EXPECT_EQ(plan.items[0].kind, FavoriteItemKind::kGroup);
  ASSERT_EQ(plan.groups.size(), 2u);
  EXPECT_EQ(plan.groups[0].caption, "work");
  EXPECT_FALSE(plan.groups[0].startup);
  EXPECT_EQ(plan.groups[1].caption, "<start-up>");
  EXPECT_TRUE(plan.groups[1].startup);
  // Numbers from 20001 in menu order; each group takes four.
  EXPECT_EQ(plan.items[0].command, 20001u);
  EXPECT_EQ(plan.items[1].command, 20005u);
  EXPECT_EQ(plan.items[2].command, 20006u);
  EXPECT_EQ(plan.groups[0].first, 20001u);
  EXPECT_EQ(plan.groups[1].first, 20007u);
  ASSERT_EQ(plan.entries.size(), 10u);
  // Entry i belongs to command 20001 + i without gaps, so a chosen number leads to its entry by
  // subtraction.
  for (size_t i = 0; i < plan.entries.size(); ++i)
    EXPECT_EQ(plan.entries[i].command, 20001u + i);
  // The last of the start-up group's four entries carries the path of the group folder.
  EXPECT_EQ(plan.entries[9].path, std::string(kFav) + "\\_startup.grp");
  // A "_startup.grp" below the top level is an ordinary group.
  FakeFolders g;
  g.Add(kFav, "sub", true);
  g.Add(std::string(kFav) + "\\sub", "_startup.grp", true);
  const FavoriteMenuPlan nested = Plan(g);
  ASSERT_EQ(nested.groups.size(), 1u);
  EXPECT_FALSE(nested.groups[0].startup);
  EXPECT_EQ(Texts(nested.items[0].children), (std::vector<std::string>{" &0 _startup"}));
}

// Numbering goes depth first: the submenu comes first as a folder and its two children take 20001
// and 20002 before "b" gets 20003. The submenu itself uses no number, and mnemonics start again at
// 0 inside it.
TEST(FavoriteMenu, SubmenuItemsAreNumberedInTheOrderTheyAreAdded) {
  FakeFolders f;
  const std::string sub = std::string(kFav) + "\\sub";
  f.Link(kFav, "b.lnk", "C:\\b", true);
  f.Add(kFav, "sub", true);
  f.Link(sub, "x.lnk", "C:\\x", true);
  f.Link(sub, "y.lnk", "C:\\y", true);
  const FavoriteMenuPlan plan = Plan(f);
  ASSERT_EQ(plan.items.size(), 2u);
  EXPECT_EQ(plan.items[0].text, " &0 sub");
  EXPECT_EQ(Texts(plan.items[0].children),
            (std::vector<std::string>{" &0 C:\\x", " &1 C:\\y"}));
  EXPECT_EQ(plan.items[0].children[0].command, 20001u);
  EXPECT_EQ(plan.items[0].children[1].command, 20002u);
  EXPECT_EQ(plan.items[1].command, 20003u);
  EXPECT_EQ(plan.entries.back().path, std::string(kFav) + "\\b.lnk");
}

// With creation order the folder loses its first place: "a", created at 0, comes before "old" at
// 0x30000000. The start-up group also has time 0 and still ends up last. The second plan, from the
// same tree with the flag clear, puts the folder first again.
TEST(FavoriteMenu, CreationTimeOrdersWhileNameOrderIsOff) {
  FakeFolders f;
  f.Add(kFav, "old", true, 0x30000000);
  f.Link(kFav, "a.lnk", "C:\\a", true);  // created 0: first
  f.Add(kFav, "_startup.grp", true, 0);
  const FavoriteMenuPlan by_time = Plan(f, MenuKind::kFavorites, kFlag2ShortcutNames, kFlag4CreationOrder);
  EXPECT_EQ(Texts(by_time.items), (std::vector<std::string>{" &0 a", " &1 old"}));
  EXPECT_TRUE(by_time.groups.back().startup);
  EXPECT_EQ(by_time.entries.back().path, std::string(kFav) + "\\_startup.grp");
  const FavoriteMenuPlan by_name = Plan(f, MenuKind::kFavorites, kFlag2ShortcutNames, 0);
  EXPECT_EQ(Texts(by_name.items), (std::vector<std::string>{" &0 old", " &1 a"}));
}

// Templates list any file, not only shortcuts, and a shortcut to a folder opens as a submenu of
// that folder. The two that lead into the settings folder are put in plan.refused and get neither
// item nor number. "c:\\qm\\other" is written in lower case to show that case does not matter
// there.
TEST(FavoriteMenu, TemplateShortcutsToFoldersBecomeSubmenusButNotIntoTheSettingsFolder) {
  FakeFolders f;
  f.Link(kTpl, "loop.lnk", kTpl, true);               // the Templates folder itself
  f.Link(kTpl, "qm.lnk", "c:\\qm\\other", true);       // below the settings folder
  f.Link(kTpl, "ext.lnk", "D:\\Parts", true);
  f.Link("D:\\Parts", "back.lnk", "D:\\Parts", true);  // a chain back into itself
  f.Add("D:\\Parts", "memo.txt", false);
  f.Add(kTpl, "plain.txt", false);
  f.Add(kTpl, "set.grp", true);
  const FavoriteMenuPlan plan = Plan(f, MenuKind::kTemplates);
  // "back.lnk" is missing from this list: a shortcut back into a folder being listed is left out
  // without being reported.
  EXPECT_EQ(plan.refused, (std::vector<std::string>{std::string(kTpl) + "\\loop.lnk",
                                                    std::string(kTpl) + "\\qm.lnk"}));
  ASSERT_EQ(plan.items.size(), 3u);
  EXPECT_EQ(plan.items[0].text, " &0 ext");
  EXPECT_EQ(plan.items[0].kind, FavoriteItemKind::kSubmenu);
  // The shortcut back into the listed folder is dropped instead of listed forever.
  EXPECT_EQ(Texts(plan.items[0].children), (std::vector<std::string>{" &0 memo"}));
  // Folders (and shortcuts to them) first; a group folder is a template item of its own.
  EXPECT_EQ(plan.items[1].text, " &1 set.grp");
  EXPECT_EQ(plan.items[1].kind, FavoriteItemKind::kCommand);
  EXPECT_EQ(plan.items[2].text, " &2 plain");
  // Depth first again, from 10001: the child of "ext" is numbered before the items that follow its
  // submenu.
  EXPECT_EQ(plan.items[0].children[0].command, 10001u);
  EXPECT_EQ(plan.items[1].command, 10002u);
  EXPECT_EQ(plan.items[2].command, 10003u);
  EXPECT_TRUE(plan.groups.empty());
  // Only two folders have contents, so a small limit shows that the loop in "D:\\Parts" is not
  // followed.
  EXPECT_LT(f.lists_, 5);
}

TEST(FavoriteMenu, PathInsideIsWholeComponentsWithoutCase) {
  struct Case {
    const char* path;
    const char* folder;
    bool inside;
  };
  // "C:\\QMX" starts with "C:\\QM" but goes on without a backslash, so it is another folder. A
  // folder that already ends in a backslash, such as "D:\\", needs no further one, and a folder
  // counts as inside itself.
  const Case cases[] = {
      {"C:\\QM", "c:\\qm", true},         {"C:\\QM\\Templates", "C:\\QM", true},
      {"C:\\QMX", "C:\\QM", false},       {"C:\\Q", "C:\\QM", false},
      {"D:\\anything", "D:\\", true},     {"C:\\QM\\", "C:\\QM", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PathIsInside(kSingleByte, c.path, c.folder), c.inside) << c.path << " " << c.folder;
}

// Each switch turns the answer round once, so two cancel out: with the option on,
// kFlag2FavoritesOtherWay gives the current tab and Ctrl on top of it gives a new tab again. Ctrl
// counts only while the left button is up, and the menu of one tab gives false whatever the others
// say.
TEST(FavoriteMenu, AFavouriteOpensByTheNewTabOptionTurnedRoundByFlag2AndCtrl) {
  constexpr uint32_t kCurrentTab = 0x4;  // Flag: the new-tab option is off
  struct Case {
    uint32_t flag, flag2;
    bool ctrl, left, tab_menu;
    bool new_tab;
  };
  const Case cases[] = {
      {0, 0, false, false, false, true},
      {kCurrentTab, 0, false, false, false, false},
      {0, kFlag2FavoritesOtherWay, false, false, false, false},
      {kCurrentTab, kFlag2FavoritesOtherWay, false, false, false, true},
      {0, 0, true, false, false, false},                       // Ctrl turns it round
      {0, kFlag2FavoritesOtherWay, true, false, false, true},
      {0, 0, true, true, false, true},                         // not with the left button down
      {0, 0, false, false, true, false},                       // the menu of one tab
      {kCurrentTab, kFlag2FavoritesOtherWay, true, false, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FavoriteOpensInNewTab(c.flag, c.flag2, c.ctrl, c.left, c.tab_menu), c.new_tab)
        << c.flag << " " << c.flag2 << " ctrl " << c.ctrl << " left " << c.left << " tab menu "
        << c.tab_menu;
}

}  // namespace
}  // namespace qm
