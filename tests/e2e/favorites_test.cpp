// The favourites of the running program: the menu "お気に入り(&A)" mirrors the Favorites folder
// with its mnemonics, a favourite and a group open their folders as tabs, the start-up group
// opens at start (not while Shift is held), and a favourite added from the menu shows at the
// next opening.
#include <algorithm>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "e2e_windows.h"
#include "menu_keys.h"
#include "tests/shortcut_file.h"

namespace {

using namespace qmt;

std::string Describe(const Names& names) {
  std::string out;
  for (const std::string& n : names) out += " [" + n + "]";
  return out;
}

Names TabTexts(HWND main) { return TabItems(TabRowOf(main)).items; }

// The tabs sort themselves by name here, so the set of tabs is what is compared.
bool TabsBecome(HWND main, Names expected) {
  std::sort(expected.begin(), expected.end());
  return WaitUntil([&] {
    Names tabs = TabTexts(main);
    std::sort(tabs.begin(), tabs.end());
    return tabs == expected;
  }, kStepLimit * 2);
}

void CloseMenus(HWND main) {
  for (int i = 0; i < 3 && ShownMenus() > 0; ++i) {
    Key(VK_ESCAPE, true);
    Key(VK_ESCAPE, false);
  }
  WaitUntil([] { return ShownMenus() == 0; }, kStepLimit);
  SetForegroundWindow(main);
}

struct Folders {
  std::string start, alpha, beta, amp, g1, g2, boot;
};

// Favorites: alpha, beta, "R&D" (folder shortcuts), the group "pair" of g1 and g2 and the
// start-up group of "boot". Shortcuts show by their names (Flag2 0x400).
Folders PrepareFavorites(Sandbox& box, const std::string& config = "") {
  // The window's own bits of Flag (the folder lock among them) live in its state file.
  const std::string data = PrepareDriveWindow(box, "Flag2=1024\r\n" + config, config);
  Folders f;
  f.start = box.MakeDir("start");
  f.alpha = box.MakeDir("alpha_dir");
  f.beta = box.MakeDir("beta_dir");
  f.amp = box.MakeDir("amp_dir");
  f.g1 = box.MakeDir("g1");
  f.g2 = box.MakeDir("g2");
  f.boot = box.MakeDir("boot");
  const std::string fav = data + "\\Favorites";
  CreateDirectoryA(fav.c_str(), nullptr);
  CreateDirectoryA((fav + "\\pair.grp").c_str(), nullptr);
  CreateDirectoryA((fav + "\\_startup.grp").c_str(), nullptr);
  qmtest::MakeShortcut(fav + "\\alpha.lnk", f.alpha);
  qmtest::MakeShortcut(fav + "\\beta.lnk", f.beta);
  qmtest::MakeShortcut(fav + "\\R&D.lnk", f.amp);
  qmtest::MakeShortcut(fav + "\\pair.grp\\one.lnk", f.g1);
  qmtest::MakeShortcut(fav + "\\pair.grp\\two.lnk", f.g2);
  qmtest::MakeShortcut(fav + "\\_startup.grp\\boot.lnk", f.boot);
  return f;
}

TEST(Favorites, TheMenuListsTheFolderAndItsItemsOpenFoldersAndGroups) {
  qmtest::Ole ole;
  Sandbox box("favorites_menu");
  const Folders f = PrepareFavorites(box);
  HWND main = StartShowing(box, Quoted(f.start));
  QM_STEP(box, main != nullptr, "window");
  // The start-up group opened its folder beside the one of the command line.
  QM_STEP(box, TabsBecome(main, {"start", "boot"}), "the start-up group opens" << Describe(TabTexts(main)));

  // Alt+A opens the menu, built from the folder as it opens: the group first (folders come
  // first), then the shortcuts by their bytes ('R' before 'a'), the start-up group without an
  // item. Each mnemonic is pressed and its folder checked. (The menu's handles are the
  // program's own under this Windows layer, so its texts are not read from here.)
  struct Step {
    char key;
    Names added;
  };
  const Step steps[] = {
      {'1', {"amp_dir"}},    // " &1 R&&D": the "&" is no mnemonic of its own
      {'3', {"beta_dir"}},   // " &3 beta"
      {'2', {"alpha_dir"}},  // " &2 alpha"
      {'0', {"g1", "g2"}},   // " &0 pair": the group opens both of its folders as tabs
  };
  Names tabs = {"start", "boot"};
  bool first = true;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("mnemonic ") + step.key);
    QM_STEP(box, ChooseFromMenuBar(main, 'A', {}), "the favourites menu opens");
    if (first) box.KeepScreenshot("favorites_menu_open");
    first = false;
    Key(static_cast<WORD>(step.key), true);
    Key(static_cast<WORD>(step.key), false);
    tabs.insert(tabs.end(), step.added.begin(), step.added.end());
    QM_STEP(box, TabsBecome(main, tabs), "the chosen favourite opens" << Describe(TabTexts(main)));
    CloseMenus(main);
  }

  // The group's own items in "お気に入りグループ(&G)": "開いている全フォルダを追加する(&L)"
  // puts a shortcut to every open tab's folder into the group folder.
  const std::string pair = box.program_dir() + "\\QM_Data\\Favorites\\pair.grp";
  QM_STEP(box, ChooseFromMenuBar(main, 'A', {'G', VK_DOWN, VK_RIGHT, 'L'}), "add all to pair");
  for (const char* name : {"start", "boot", "amp_dir", "beta_dir", "alpha_dir", "g1", "g2"}) {
    const std::string link = pair + "\\" + name + ".lnk";
    QM_STEP(box, WaitUntil([&] { return Exists(link); }, kStepLimit), "the group holds " << name);
  }
  CloseMenus(main);

  // Adding the current folder makes a shortcut named after it, the fifth entry with the
  // mnemonic 4 when the menu next opens; choosing it opens the folder once more.
  const TabRow row = TabItems(TabRowOf(main));
  QM_STEP(box, row.selected >= 0, "a current tab");
  const std::string current = row.items[static_cast<size_t>(row.selected)];
  QM_STEP(box, PostCommand(main, CMD_FAVORITES_ADD), "add to favourites");
  const std::string added =
      box.program_dir() + "\\QM_Data\\Favorites\\" + Ansi(current) + ".lnk";
  QM_STEP(box, WaitUntil([&] { return Exists(added); }, kStepLimit), "the shortcut is made");
  QM_STEP(box, ChooseFromMenuBar(main, 'A', {'4'}), "the new favourite is chosen");
  tabs.push_back(current);
  QM_STEP(box, TabsBecome(main, tabs), "the added favourite opens" << Describe(TabTexts(main)));
  CloseMenus(main);
  CloseDriveWindow(box, main);
}

TEST(Favorites, HoldingShiftAtStartSkipsTheStartupGroup) {
  qmtest::Ole ole;
  Sandbox box("favorites_shift");
  const Folders f = PrepareFavorites(box);
  Key(VK_SHIFT, true);
  HWND main = StartShowing(box, Quoted(f.start));
  const bool shown = main != nullptr && TabsBecome(main, {"start"});
  Sleep(1500);  // time for a group that would open
  const Names tabs = main ? TabTexts(main) : Names{};
  Key(VK_SHIFT, false);
  QM_STEP(box, shown, "window with its one tab");
  EXPECT_EQ(tabs, Names{"start"}) << Describe(tabs);
  CloseDriveWindow(box, main);
}

// The button of a dialog with this caption (ANSI), or null.
HWND ButtonOf(HWND dialog, const std::string& caption) {
  for (HWND h : ChildrenByClass(dialog, "Button"))
    if (WindowTitle(h) == caption) return h;
  return nullptr;
}

TEST(Favorites, TheGroupDialogMakesGroupsAndOneStartupGroup) {
  qmtest::Ole ole;
  Sandbox box("favorites_groups");
  const std::string data = PrepareDriveWindow(box, "");
  const std::string fav = data + "\\Favorites";
  const std::string start = box.MakeDir("start");
  HWND main = StartShowing(box, Quoted(start));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, TabsBecome(main, {"start"}), "one tab");
  const std::string title = Ansi("お気に入りグループの作成");
  const std::string startup_caption = Ansi("スタートアップにする(&S)");
  struct Case {
    const char* what;
    std::string name, place;
    bool startup;
    std::string made;  // the group folder expected, below Favorites
  };
  const Case cases[] = {
      // Missing folders on the way are made one level at a time.
      {"a group in a new place", "work", "deep\\er", false, "deep\\er\\work.grp"},
      // The start-up group goes directly into Favorites whatever the place says.
      {"the start-up group", "ignored", "elsewhere", true, "_startup.grp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QM_STEP(box, PostCommand(main, CMD_FAVORITES_NEW_GROUP), "the command");
    HWND dialog = WaitDialog(title, kStepLimit);
    QM_STEP(box, dialog != nullptr, "the dialog");
    const std::vector<HWND> edits = ChildrenByClass(dialog, "Edit");
    QM_STEP(box, edits.size() == 2, "name and place fields");
    SendMessageA(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.name.c_str()));
    SendMessageA(edits[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.place.c_str()));
    PressButton(dialog, Ansi("現在のタブのみを追加(&O)"));
    HWND startup = ButtonOf(dialog, startup_caption);
    QM_STEP(box, startup != nullptr, "the start-up box");
    EXPECT_TRUE(IsWindowEnabled(startup)) << "no start-up group exists yet";
    if (c.startup) {
      PressButton(dialog, startup_caption);
      char name[64] = {};
      WaitUntil([&] {
        SendMessageA(edits[0], WM_GETTEXT, sizeof name, reinterpret_cast<LPARAM>(name));
        return std::string(name) == "_startup";
      }, kStepLimit);
      EXPECT_EQ(std::string(name), "_startup") << "the box names the group";
    }
    PressButton(dialog, Ansi("作成(&M)"));
    QM_STEP(box, WaitGone(dialog, kStepLimit), "the dialog closes");
    const std::string link = fav + "\\" + c.made + "\\start.lnk";
    QM_STEP(box, WaitUntil([&] { return Exists(link); }, kStepLimit),
            "the group holds a shortcut to the current folder: " << link);
  }
  EXPECT_FALSE(Exists(fav + "\\elsewhere"));
  // With a start-up group there, the box is disabled.
  QM_STEP(box, PostCommand(main, CMD_FAVORITES_NEW_GROUP), "the command once more");
  HWND dialog = WaitDialog(title, kStepLimit);
  QM_STEP(box, dialog != nullptr, "the dialog");
  HWND startup = ButtonOf(dialog, startup_caption);
  EXPECT_TRUE(startup && !IsWindowEnabled(startup));
  PressButton(dialog, Ansi("キャンセル"));
  QM_STEP(box, WaitGone(dialog, kStepLimit), "the dialog closes");
  CloseDriveWindow(box, main);
}

// No folder named and no drive window remembered: the start-up group's first folder is where
// the program starts, and the group opens there.
TEST(Favorites, WithoutAStartFolderTheStartupGroupGivesIt) {
  qmtest::Ole ole;
  Sandbox box("favorites_no_folder");
  const Folders f = PrepareFavorites(box);
  HWND main = StartShowing(box, "");
  QM_STEP(box, main != nullptr, "the window starts without asking for a drive");
  QM_STEP(box, WaitUntil([&] {
            const Names tabs = TabTexts(main);
            return std::find(tabs.begin(), tabs.end(), "boot") != tabs.end();
          }, kStepLimit * 2),
          "the start-up group's folder shows" << Describe(TabTexts(main)));
  CloseDriveWindow(box, main);
}

// With "replace all tabs" (Flag 0x800000) a group takes the place of the open tabs; a
// folder-locked tab stays, and only the tabs without a lock go.
TEST(Favorites, AGroupOpenedWithReplacementTakesThePlaceOfTheTabs) {
  struct Case {
    const char* what;
    const char* flag;
    bool lock_current;
  };
  const Case cases[] = {
      {"no lock: every tab gives way", "Flag=12582912\r\n", false},     // 0x400000 | 0x800000
      {"a folder lock keeps its tab", "Flag=13107200\r\n", true},       // and 0x80000
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qmtest::Ole ole;
    Sandbox box("favorites_replace");
    const Folders f = PrepareFavorites(box, c.flag);
    HWND main = StartShowing(box, Quoted(f.start));
    QM_STEP(box, main != nullptr, "window");
    QM_STEP(box, TabsBecome(main, {"start", "boot"}), "start and the start-up group");
    Names expected = {"g1", "g2"};
    if (c.lock_current) {
      QM_STEP(box, PostCommand(main, CMD_TAB_FOLDER_LOCK), "the folder lock");
      // The locked tab's text carries the lock's mark.
      TabRow row;
      QM_STEP(box, WaitUntil([&] {
                row = TabItems(TabRowOf(main));
                return row.selected >= 0 &&
                       row.items[static_cast<size_t>(row.selected)].back() == '*';
              }, kStepLimit), "the tab shows its lock");
      expected.push_back(row.items[static_cast<size_t>(row.selected)]);
    }
    QM_STEP(box, ChooseFromMenuBar(main, 'A', {'0'}), "the group is chosen");
    QM_STEP(box, TabsBecome(main, expected), "the group's tabs and the locked one"
                                                 << Describe(TabTexts(main)));
    CloseDriveWindow(box, main);
  }
}

}  // namespace
