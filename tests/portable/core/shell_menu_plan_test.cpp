/*
 * Checks which items the program adds to a shell context menu, where each is anchored and in what
 * order. PlanProgramItems turns a MenuPlanInput into a list of planned items, and Render flattens
 * that list into one line of text, so a case can state its whole menu as a string. Two further
 * tests cover KindOfSelection, which sorts selected paths into a menu kind and counts archives,
 * and FindUpToRoot, which offers a folder and then its parents to a callback.
 */
#include "core/portable/shell_menu_plan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>


namespace qm {
namespace {

// The plan in one line: "anchor:item" in order; a command by number (with "*" when it is the
// default item), a sub-menu by name, "-" for a separator.
std::string Render(const std::vector<PlannedItem>& plan) {
  // Both tables are indexed by the enum value, so their order must follow the enumerators. A new
  // enumerator needs an entry here, or the lookup reads past the end.
  static const char* const kAnchors[] = {"top", "second", "blank", "17", "20", "25"};
  static const char* const kSubmenus[] = {"", "view", "tab", "fav", "tools", "clip", "new",
                                          "names", "arc"};
  std::string out;
  for (const PlannedItem& item : plan) {
    if (!out.empty()) out += ' ';
    out += kAnchors[static_cast<int>(item.anchor)];
    out += ':';
    // The sub-menu is tested first, so a command number in the same item would not show. An item
    // with neither a sub-menu nor a command is a separator.
    if (item.submenu != ProgramSubmenu::kNone) out += kSubmenus[static_cast<int>(item.submenu)];
    else if (item.command) out += std::to_string(item.command) + (item.is_default ? "*" : "");
    else out += '-';
  }
  return out;
}

// The unsigned 1 keeps bit 31 well defined; n must lie between 0 and 31.
constexpr uint32_t bit(int n) { return 1u << n; }

TEST(ShellMenuPlan, ItemsOfSelectionsFollowKindFlagsAndMenuFlag) {
  struct Case {
    const char* what;
    // The cases fill this by position: kind, MenuFlag, the word with the association bits, the
    // word with the archive format bits, number of selected items, number of browsable archives,
    // split window, files on the clipboard. Values left out at the end keep their defaults.
    MenuPlanInput in;
    const char* plan;
  };
  // Tail shared by every kind: the clipboard and name sub-menus and the export before the shell's
  // properties, closed by a separator.
  const std::string texts = " 20:clip 20:names 20:32868 20:-";
  // Rename, attributes and dates, which bits 6, 7 and 8 of MenuFlag hide one by one.
  const std::string names = " 20:32798 20:32828 20:32829 20:-";
  // The two folder transfers, hidden by bits 11 and 12. They are anchored at 25 yet planned before
  // the last items at 20: the string shows the order of the plan, not the order of the anchors.
  const std::string transfer = " 25:32779 25:32780 25:-";
  const Case cases[] = {
      {"one file, own association preferred: opening in the program is the default",
       {kMenuFiles, 0, 0, 0, 1}, "top:32821*"},
      {"own association off (standard only)", {kMenuFiles, 0, 0x10, 0, 1}, ""},
      {"own association off (ask each time)", {kMenuFiles, 0, 0x20, 0, 1}, ""},
      {"files with a browsable archive get the other way", {kMenuFiles, 0, 0, 0, 1, 1},
       "top:32821* second:32880"},
      {"folders only: the other way, no opening in the program", {kMenuFolders, 0, 0, 0, 1},
       "second:32880"},
      {"MenuFlag bit 17 hides the other way", {kMenuFolders, bit(17), 0, 0, 1}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case states only what comes before the shared tail. Each tail part begins with a blank, so
    // an empty start would leave one in front, which Render does not produce.
    std::string expected = c.plan;
    expected += names + transfer + texts;
    if (expected[0] == ' ') expected.erase(0, 1);
    EXPECT_EQ(Render(PlanProgramItems(c.in)), expected);
  }
}

TEST(ShellMenuPlan, GroupsLeaveOutHiddenItemsAndTheirSeparator) {
  struct Case {
    const char* what;
    MenuPlanInput in;
    const char* plan;
  };
  // Most cases set bit 17 and hide the groups they are not about, to keep the expected text short.
  // A separator belongs to its group: with bits 11, 12 and 20 set in a split window, 32914 and
  // both transfers go, but 32915 remains and keeps one separator. With everything in a group
  // hidden, its separator goes too. 32896 needs more than one selected item and has no separator
  // behind it.
  const Case cases[] = {
      {"bit 6 takes rename away", {kMenuFolders, bit(6) | bit(17), 0, 0, 1},
       "20:32828 20:32829 20:- 25:32779 25:32780 25:- 20:clip 20:names 20:32868 20:-"},
      {"no rename, attributes or dates: no separator either",
       {kMenuFolders, bit(6) | bit(7) | bit(8) | bit(17), 0, 0, 1},
       "25:32779 25:32780 25:- 20:clip 20:names 20:32868 20:-"},
      {"split with two tabs: the sub window items after the folder ones",
       {kMenuFolders, bit(17) | bit(6) | bit(7) | bit(8), 0, 0, 1, 0, true},
       "25:32779 25:32780 25:- 25:32914 25:32915 25:- 20:clip 20:names 20:32868 20:-"},
      {"split, folder items hidden: one separator after the sub window items",
       {kMenuFolders, bit(17) | bit(6) | bit(7) | bit(8) | bit(11) | bit(12) | bit(20), 0, 0, 1, 0,
        true},
       "25:32915 25:- 20:clip 20:names 20:32868 20:-"},
      {"several items: the file properties last before the shell's properties",
       {kMenuFolders, bit(17) | bit(6) | bit(7) | bit(8) | bit(11) | bit(12), 0, 0, 2},
       "20:clip 20:names 20:32868 20:- 20:32896"},
      {"bit 18 hides the file properties",
       {kMenuFolders, bit(17) | bit(6) | bit(7) | bit(8) | bit(11) | bit(12) | bit(18), 0, 0, 2},
       "20:clip 20:names 20:32868 20:-"},
      {"bits 4, 9 and 10: nothing of the last group",
       {kMenuFolders, bit(17) | bit(6) | bit(7) | bit(8) | bit(11) | bit(12) | bit(4) | bit(9) |
                          bit(10), 0, 0, 1},
       ""},
      {"an archive format in use brings the compressed folder sub-menu",
       {kMenuFolders, bit(17) | bit(6) | bit(7) | bit(8) | bit(11) | bit(12) | bit(4) | bit(9) |
                          bit(10), 0, 0x1000, 1},
       "17:arc"},
      {"bit 13 hides it even then",
       {kMenuFolders, bit(17) | bit(6) | bit(7) | bit(8) | bit(11) | bit(12) | bit(4) | bit(9) |
                          bit(10) | bit(13), 0, 0x1F800, 1},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Render(PlanProgramItems(c.in)), c.plan);
  }
}

TEST(ShellMenuPlan, FolderMenuBringsTheProgramsMenusAndNewItems) {
  struct Case {
    const char* what;
    MenuPlanInput in;
    const char* plan;
  };
  // The separator at the first blank appears once if at least one sub-menu follows it: leaving
  // only bit 1 clear among the first six gives "blank:- blank:tab", while hiding them all gives
  // nothing at that anchor.
  const Case cases[] = {
      // Tools, favourites, tab and view each go in at the first blank, so the menu reads view,
      // tab, favourites, tools below a separator.
      {"defaults", {kMenuFolder},
       "blank:- blank:view blank:tab blank:fav blank:tools 17:new 20:32828 20:- 20:clip "
       "20:names 20:32868 20:-"},
      {"files on the clipboard: pasting a shortcut and a separator before the new items",
       {kMenuFolder, 0, 0, 0, 0, 0, false, true},
       "blank:- blank:view blank:tab blank:fav blank:tools 17:32800 17:- 17:new 20:32828 20:- "
       "20:clip 20:names 20:32868 20:-"},
      {"every own item hidden",
       {kMenuFolder, bit(0) | bit(1) | bit(2) | bit(3) | bit(4) | bit(5) | bit(7) | bit(9) |
                         bit(10)},
       ""},
      {"only the tab menu", {kMenuFolder, bit(0) | bit(2) | bit(3) | bit(4) | bit(5) | bit(7) |
                                              bit(9) | bit(10)},
       "blank:- blank:tab"},
      // Rename, dates and the folder transfers belong to selections only.
      {"selection-only bits change nothing here",
       {kMenuFolder, bit(0) | bit(1) | bit(2) | bit(3) | bit(4) | bit(5) | bit(9) | bit(10) |
                         bit(6) | bit(8) | bit(11) | bit(12), 0, 0x800},
       "20:32828 20:- 17:arc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Render(PlanProgramItems(c.in)), c.plan);
  }
}

// Answers from fixed sets by exact, case-sensitive path. A path without an entry is neither folder
// nor archive, and its shortcut target is empty, which is how "C:\broken.lnk" stands for a
// shortcut that cannot be read.
class Files : public PathQueries {
 public:
  std::set<std::string> folders, archives;
  std::map<std::string, std::string> links;
  bool Exists(const std::string&) const override { return true; }
  bool IsFolder(const std::string& p) const override { return folders.count(p) > 0; }
  bool IsArchive(const std::string& p) const override { return archives.count(p) > 0; }
  std::string ShortcutTarget(const std::string& p) const override {
    auto it = links.find(p);
    return it == links.end() ? std::string() : it->second;
  }
};

TEST(ShellMenuPlan, KindComesFromTheFirstItemThatIsNoFolder) {
  Files fs;
  fs.folders = {"C:\\d", "C:\\e", "C:\\target"};
  fs.archives = {"C:\\a.zip", "C:\\b.lzh"};
  fs.links = {{"C:\\to_folder.lnk", "C:\\target"}, {"C:\\TO_FILE.LNK", "C:\\x.txt"},
              // Only shortcut files are read for a target.
              {"C:\\not_a_link.txt", "C:\\target"}};
  struct Case {
    const char* what;
    std::vector<std::string> paths;
    int kind, archives;
  };
  // One item that is not a folder, directly or through a shortcut, makes the whole selection
  // kMenuFiles. The scan must not stop there: in the last case "C:\x.txt" settles the kind at
  // once, yet both archives behind it still count, and the folder between them does not.
  const Case cases[] = {
      {"folders", {"C:\\d", "C:\\e"}, kMenuFolders, 0},
      {"a folder and a shortcut to a folder", {"C:\\d", "C:\\to_folder.lnk"}, kMenuFolders, 0},
      {"a file after folders", {"C:\\d", "C:\\x.txt"}, kMenuFiles, 0},
      {"a shortcut to a file", {"C:\\TO_FILE.LNK"}, kMenuFiles, 0},
      {"a shortcut that cannot be read", {"C:\\broken.lnk"}, kMenuFiles, 0},
      {"a text file is no shortcut", {"C:\\not_a_link.txt"}, kMenuFiles, 0},
      {"archives are counted after the kind is known", {"C:\\x.txt", "C:\\a.zip", "C:\\d",
                                                        "C:\\b.lzh"}, kMenuFiles, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SelectionKind k = KindOfSelection(kCp932, c.paths, fs);
    EXPECT_EQ(k.kind, c.kind);
    EXPECT_EQ(k.archives, c.archives);
  }
}

TEST(ShellMenuPlan, FindClimbsToTheRootUntilTaken) {
  struct Case {
    const char* what;
    const char* folder;
    const char* taken;  // the level that accepts; null: none does
    std::vector<std::string> tried;
    bool found;
  };
  // The climb ends at the root, which is itself offered: "C:\" with its backslash for a drive,
  // "\\srv\share" without one for a share. In the double-byte case the parent of "d" keeps its
  // final 5C, because that byte is half of the name.
  const Case cases[] = {
      {"taken at once", "C:\\a\\b", "C:\\a\\b", {"C:\\a\\b"}, true},
      {"taken by the parent", "C:\\a\\b", "C:\\a", {"C:\\a\\b", "C:\\a"}, true},
      {"refused up to the root", "C:\\a\\b", nullptr, {"C:\\a\\b", "C:\\a", "C:\\"}, false},
      {"a root alone", "D:\\", nullptr, {"D:\\"}, false},
      {"a share's root is as far as it goes", "\\\\srv\\share\\x", nullptr,
       {"\\\\srv\\share\\x", "\\\\srv\\share"}, false},
      // 0x95 0x5C is one double-byte character, not a backslash.
      {"double-byte names", "C:\\\x95\\\\d", nullptr, {"C:\\\x95\\\\d", "C:\\\x95\\", "C:\\"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> tried;
    const bool found = FindUpToRoot(kCp932, c.folder, [&](const std::string& p) {
      tried.push_back(p);
      // The null test must come first, since comparing a std::string with a null pointer is
      // undefined. Returning true ends the climb, so the accepted level is the last entry in
      // tried.
      return c.taken && p == c.taken;
    });
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(tried, c.tried);
  }
}

}  // namespace
}  // namespace qm
