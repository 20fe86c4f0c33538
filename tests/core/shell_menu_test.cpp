// The item context menu built from the real shell for files and folders of a fresh folder: the
// program's items merged as the settings say, read back from the menu without showing it; and
// the shell commands the program carries out itself.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "core/shell_menu.h"
#include "tests/ansi_text.h"
#include "settings/message_box.h"
#include "tests/folderview/tab_list_fixture.h"
#include "tests/settings/dialog_answerer.h"

namespace qm {
namespace {

// Menu captions are read in the ANSI code page and compared with the UTF-8 literals below, so they
// are converted first.
std::string ToUtf8(const std::string& ansi) { return qmtest::AnsiToUtf8(ansi); }

struct Item {
  UINT id = 0;          // 0 for separators and sub-menus
  std::string caption;  // UTF-8
  bool separator = false;
  bool submenu = false;
  bool greyed = false;
};

// Reads the menu by position, so an index in the result is also the position in the menu. The
// tests rely on this when they look at neighbours such as props - 1 and when they pass an index to
// GetSubMenu.
std::vector<Item> ItemsOf(HMENU menu) {
  std::vector<Item> items;
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    char text[256] = {};
    GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
    Item item;
    item.submenu = GetSubMenu(menu, i) != nullptr;
    // For a sub-menu GetMenuState returns its item count in the high byte, where MF_SEPARATOR
    // (0x800) also lies: a sub-menu of 8 items gives 8 << 8 = 0x800. Sub-menus are therefore ruled
    // out before the bit is tested.
    item.separator = !item.submenu && (state & MF_SEPARATOR);
    if (!item.submenu && !item.separator) item.id = GetMenuItemID(menu, i);
    item.caption = ToUtf8(text);
    item.greyed = (state & MF_GRAYED) != 0;
    items.push_back(item);
  }
  return items;
}

// Gives the position of the first match, or -1. Separators and sub-menus carry id 0 in these
// lists, so a sub-menu has to be looked up by its caption.
int IndexOfId(const std::vector<Item>& items, UINT id) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].id == id) return static_cast<int>(i);
  return -1;
}
int IndexOfCaption(const std::vector<Item>& items, const std::string& caption) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].caption == caption) return static_cast<int>(i);
  return -1;
}

// Gives each test a fresh folder holding a.txt (3 bytes) and the sub-folder sub, plus a host whose
// AppContext carries the settings. Tests change the settings first and call Build afterwards.
class ShellMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = dir_.path() + "\\a.txt";
    qmtest::WriteFileBytes(file_, 3);
    folder_ = dir_.path() + "\\sub";
    CreateDirectoryA(folder_.c_str(), nullptr);
  }
  // Null means that the menu was refused or could not be built, so callers check before reading
  // it. The caller owns the result and must let it go before building the next one.
  std::unique_ptr<ShellMenu> Build(const std::string& path, int kind) {
    ShellMenuTarget target;
    target.paths = {path};
    target.kind = kind;
    return BuildShellMenu(host_.app(), target, true);
  }
  AppContext& app() { return host_.app(); }

  qmtest::ListHost host_;
  qmtest::TempFolder dir_{"shellmenu"};
  std::string file_, folder_;
};

TEST_F(ShellMenuTest, FileMenuOpensInTheProgramWhenItsAssociationIsPreferred) {
  struct Case {
    const char* what;
    uint32_t flag;
    uint32_t menu_flag;
    bool own_open;  // "Quillmarkで開く(&T)" on top, the default item
    bool rename;
  };
  const Case cases[] = {
      {"defaults", 0, 0, true, true},
      {"standard association only (Flag 0x10)", 0x10, 0, false, true},
      {"asked each time (Flag 0x20)", 0x20, 0, false, true},
      {"MenuFlag bit 6 takes rename away", 0, 1u << 6, true, false},
  };
  // The passes share one AppContext, so both flags are written anew in each. The menu is released
  // at the end of a pass, which lets the next one be built.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app().settings.flag = c.flag;
    app().settings.menu_flag = c.menu_flag;
    auto menu = Build(file_, kMenuFiles);
    ASSERT_NE(menu, nullptr);
    const std::vector<Item> items = ItemsOf(menu->menu());
    // GMDI_USEDISABLED makes a greyed default item count as well. Without any default the call
    // returns -1, which is what the check against UINT(-1) below rules out.
    const UINT default_item = GetMenuDefaultItem(menu->menu(), FALSE, GMDI_USEDISABLED);
    if (c.own_open) {
      ASSERT_FALSE(items.empty());
      EXPECT_EQ(items[0].id, UINT(CMD_OPEN_IN_QM));
      EXPECT_EQ(items[0].caption, "Quillmarkで開く(&T)");
      EXPECT_EQ(default_item, UINT(CMD_OPEN_IN_QM));
      EXPECT_FALSE(items[0].greyed) << "opening in the program can be chosen";
    } else {
      EXPECT_EQ(IndexOfId(items, CMD_OPEN_IN_QM), -1);
      EXPECT_NE(default_item, UINT(CMD_OPEN_IN_QM));
      EXPECT_NE(default_item, UINT(-1)) << "the shell's own default stays";
    }
    // A file is no folder: the other way of opening folders is not offered.
    EXPECT_EQ(IndexOfId(items, CMD_OPEN_OTHER_WAY), -1);
    const int props = IndexOfId(items, kShellProperties);
    const int cut = IndexOfId(items, kShellCut);
    ASSERT_GE(props, 0);
    ASSERT_GE(cut, 0);
    EXPECT_GE(IndexOfId(items, kShellDelete), 0) << "a selection keeps the shell's delete";
    const int rename = IndexOfCaption(items, "名前の変更(&M)");
    if (c.rename) {
      ASSERT_GE(rename, 0);
      EXPECT_EQ(items[rename].id, UINT(CMD_RENAME));
      // Rename, attributes, date and a separator stand as one block before properties. With rename
      // at 5, the next checks read 6, 7 and 8.
      EXPECT_LT(rename, props);
      EXPECT_EQ(items[rename + 1].caption, "属性の変更(&A)");
      EXPECT_EQ(items[rename + 2].caption, "日付の変更(&Y)");
      EXPECT_TRUE(items[rename + 3].separator);
    } else {
      EXPECT_EQ(rename, -1);
      EXPECT_EQ(IndexOfId(items, CMD_RENAME), -1);
      EXPECT_GE(IndexOfId(items, CMD_CHANGE_ATTRIBUTES), 0) << "only rename goes";
    }
    // Copy and move to a folder, then a separator, right before the shell's cut.
    const int to_folder = IndexOfId(items, CMD_COPY_TO_FOLDER);
    // The block ends directly at the shell's cut: with copy to folder at 9, move is at 10, the
    // separator at 11 and cut at 12.
    ASSERT_GE(to_folder, 0);
    EXPECT_EQ(items[to_folder].caption, "フォルダへコピー(&F)...");
    EXPECT_EQ(items[to_folder + 1].id, UINT(CMD_MOVE_TO_FOLDER));
    EXPECT_TRUE(items[to_folder + 2].separator);
    EXPECT_EQ(to_folder + 3, cut);
    // The clipboard texts, name conversion and export right before properties, with their
    // separator; one item: no "ファイルプロパティ".
    EXPECT_EQ(items[props - 1].separator, true);
    // Read backwards from properties: if that is at 20, the separator is at 19, the export at 18,
    // the name conversion sub-menu at 17 and the clipboard entry at 16.
    EXPECT_EQ(items[props - 2].caption, "ファイルリスト出力(&X)...");
    EXPECT_EQ(items[props - 3].caption, "ファイル名変換(&L)");
    EXPECT_TRUE(items[props - 3].submenu);
    EXPECT_EQ(items[props - 4].caption, "クリップボードへコピー(&B)");
    EXPECT_EQ(IndexOfId(items, CMD_FILE_PROPERTIES), -1);
  }
}

TEST_F(ShellMenuTest, FolderSelectionOffersTheOtherWayCaptionedByTheNewTabOption) {
  struct Case {
    uint32_t flag;
    const char* caption;
  };
  // Bit 0x4 changes the caption only; the item keeps its id and its place as second entry. A fresh
  // menu is built per pass because the caption is fixed at build time.
  for (const Case& c : {Case{0, "同じタブで開く(&Z)"}, Case{0x4, "新しいタブで開く(&Z)"}}) {
    SCOPED_TRACE(c.caption);
    app().settings.flag = c.flag;
    auto menu = Build(folder_, kMenuFolders);
    ASSERT_NE(menu, nullptr);
    const std::vector<Item> items = ItemsOf(menu->menu());
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[1].id, UINT(CMD_OPEN_OTHER_WAY));
    EXPECT_EQ(items[1].caption, c.caption);
    EXPECT_EQ(IndexOfId(items, CMD_OPEN_IN_QM), -1) << "only file menus open in the program";
  }
  // The flag still holds 0x4 from the last pass, under which the item was present, so its absence
  // now comes from bit 17 of menu_flag alone.
  app().settings.menu_flag = 1u << 17;
  auto hidden = Build(folder_, kMenuFolders);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(IndexOfId(ItemsOf(hidden->menu()), CMD_OPEN_OTHER_WAY), -1);
}

TEST_F(ShellMenuTest, FolderMenuHasTheProgramsMenusAndNoDelete) {
  auto menu = Build(dir_.path(), kMenuFolder);
  ASSERT_NE(menu, nullptr);
  const std::vector<Item> items = ItemsOf(menu->menu());
  EXPECT_EQ(IndexOfId(items, kShellDelete), -1) << "the folder shown is not deleted from here";
  const int view = IndexOfCaption(items, "表示(&V)");
  // At least 1, not 0, because the entry before the view menu is read next.
  ASSERT_GE(view, 1);
  EXPECT_TRUE(items[view - 1].separator) << "parted from the shell's first items";
  const char* const order[] = {"表示(&V)", "タブ(&T)", "お気に入り(&A)", "ツール(&O)"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(items[view + i].caption, order[i]);
    EXPECT_TRUE(items[view + i].submenu);
  }
  EXPECT_GE(IndexOfCaption(items, "新規作成(&W)"), 0);
  const int props = IndexOfId(items, kShellProperties);
  const int attributes = IndexOfId(items, CMD_CHANGE_ATTRIBUTES);
  ASSERT_GE(attributes, 0);
  EXPECT_LT(attributes, props);
  EXPECT_EQ(IndexOfId(items, CMD_RENAME), -1) << "rename belongs to selections";
  // The view sub-menu's commands are built, and so are the favourites'.
  HMENU view_menu = GetSubMenu(menu->menu(), view);
  // The favourites are third in the order checked above, hence view + 2. Both sub-menus are read
  // without having been opened, so the build itself must have filled them.
  HMENU favourites = GetSubMenu(menu->menu(), view + 2);
  const std::vector<Item> view_items = ItemsOf(view_menu);
  const int details = IndexOfId(view_items, CMD_VIEW_DETAILS);
  ASSERT_GE(details, 0);
  EXPECT_FALSE(view_items[details].greyed);
  const std::vector<Item> favourite_items = ItemsOf(favourites);
  const int add = IndexOfId(favourite_items, CMD_FAVORITES_ADD);
  ASSERT_GE(add, 0);
  EXPECT_FALSE(favourite_items[add].greyed);
  // A sub-menu with something to choose is not greyed.
  EXPECT_FALSE(items[view + 2].greyed) << "favourites";
  EXPECT_FALSE(items[view].greyed) << "view";
  EXPECT_FALSE(items[view + 1].greyed) << "tab";

  // One shell menu at a time: the next is refused while this one lives.
  EXPECT_EQ(Build(dir_.path(), kMenuFolder), nullptr);
  // The menu must go before the build below, which would otherwise be refused like the one just
  // tried. The items vector is a copy and does not depend on it.
  menu.reset();
  // Every own item left out by MenuFlag bits 0 to 3, 5 and 7: the shell's items only.
  app().settings.menu_flag = 0x0F | 0x20 | 0x80 | 0x10 | 0x200 | 0x400;
  // The mask above adds up to 0x6BF, which is bits 0 to 5, 7, 9 and 10.
  auto bare = Build(dir_.path(), kMenuFolder);
  ASSERT_NE(bare, nullptr);
  for (const Item& item : ItemsOf(bare->menu()))
    EXPECT_TRUE(item.separator || item.id <= kShellLastId) << item.caption;
}

// Every command of the program's items and sub-menus (not greyed), gathered from a menu.
void ProgramCommands(HMENU menu, std::vector<UINT>* out) {
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    // A sub-menu is no command itself, so only its contents are gathered, to whatever depth. Its
    // own state is not looked at: entries inside a greyed sub-menu are taken by their own state.
    if (HMENU sub = GetSubMenu(menu, i)) {
      ProgramCommands(sub, out);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
    // Ids up to kShellLastId belong to the shell. GetMenuItemID gives -1 where there is no id,
    // which as an unsigned number would pass the first comparison and so is excluded by name.
    if (id > kShellLastId && id != UINT(-1) && !(state & (MF_GRAYED | MF_SEPARATOR)))
      out->push_back(id);
  }
}

TEST_F(ShellMenuTest, EveryProgramItemThatCanBeChosenRunsAsTheProgramsCommand) {
  struct Case {
    std::string path;
    int kind;
  };
  for (const Case& c : {Case{file_, kMenuFiles}, Case{folder_, kMenuFolders},
                        Case{dir_.path(), kMenuFolder}}) {
    SCOPED_TRACE(c.kind);
    ShellMenuTarget target;
    target.paths = {c.path};
    target.kind = c.kind;
    // Built here rather than through Build, since CarryOutChoice needs the same target the menu
    // was made from.
    auto menu = BuildShellMenu(app(), target, true);
    ASSERT_NE(menu, nullptr);
    std::vector<UINT> commands;
    ProgramCommands(menu->menu(), &commands);
    // Guards the loop below, which would pass without checking anything if no commands were
    // gathered.
    if (c.kind == kMenuFolder) EXPECT_GT(commands.size(), 20u) << "the view and tab menus";
    for (UINT id : commands)
      EXPECT_EQ(CarryOutChoice(app(), *menu, target, static_cast<int>(id)), id) << id;
  }
}

TEST_F(ShellMenuTest, ItemThatCannotBeFoundIsReported) {
  const std::string gone = dir_.path() + "\\gone\\x.txt";
  // The answerer has to exist before the build: the error box is modal, so Build does not return
  // until somebody has pressed OK.
  qmtest::DialogAnswerer answers({{ErrorTitle(ERROR_FILE_NOT_FOUND, 22), {IDOK}, nullptr}});
  EXPECT_EQ(Build(gone, kMenuFiles), nullptr);
  ASSERT_TRUE(answers.Done());
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_NE(ToUtf8(answers.seen[0].texts).find("アイテムIDの取得に失敗しました。"),
            std::string::npos) << ToUtf8(answers.seen[0].texts);
  // A failed build must not leave a menu recorded as open.
  EXPECT_EQ(app().shell_menu.open, nullptr);
}

// The last command handed to Record, with 0 for none. It outlives a single test, so SetUp clears
// it, and a test that runs several cases clears it between them.
uint32_t g_ran = 0;
// Stands in for the program's command execution: it notes the id, reports success and does nothing
// else, so a recorded delete or paste touches no file.
bool Record(AppContext&, uint32_t command) {
  g_ran = command;
  return true;
}

// A list of the fresh folder in a hidden window, with rows selected by name.
class ShellMenuOnList : public ShellMenuTest {
 protected:
  // The base SetUp comes first because it creates a.txt, which must be there when the folder is
  // opened for Select to find its row. The tab is made current since RunShellVerb and
  // ShellVerbCommand are given no list to work on.
  void SetUp() override {
    ShellMenuTest::SetUp();
    g_ran = 0;
    app().shell_menu.execute = Record;
    view_ = host_.Open(dir_.path());
    ASSERT_NE(view_, nullptr);
    host_.tabs().SetCurrent(0);
  }
  // Adds the row to the selection and gives it the focus, without clearing other rows. A missing
  // name ends only this helper; the calling test goes on.
  void Select(const std::string& name) {
    const int row = view_->items.FindItemByName(name);
    ASSERT_GE(row, 0) << name;
    qmtest::SetState(view_->list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  TabView* view_ = nullptr;
};

TEST_F(ShellMenuOnList, ChosenDeleteIsTheProgramsDelete) {
  Select("a.txt");
  // The delete id is passed in as the choice already made, so no menu has to be clicked.
  EXPECT_TRUE(ShellItemsMenu(app(), view_->list, {}, kShellDelete, -1));
  EXPECT_EQ(g_ran, uint32_t(CMD_DELETE));
  EXPECT_NE(GetFileAttributesA(file_.c_str()), INVALID_FILE_ATTRIBUTES)
      << "the shell did not delete it itself";
  // The busy bits must be cleared again on the way out: a context menu or shell command bit left
  // set would make the next ShellItemsMenu call refuse.
  EXPECT_EQ(app().runtime & (kRtContextMenuActive | kRtSelectionOperation |
                             kRtShellCommandRunning), 0u);
  EXPECT_EQ(app().shell_menu.open, nullptr);
}

TEST_F(ShellMenuOnList, MenuCutAndCopyTakeTheSelectionOnly) {
  // The shell puts its copy on the clipboard through OLE, which the program starts with.
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  // Nothing selected: the folder shown is not put on the clipboard.
  ASSERT_TRUE(OpenClipboard(host_.window()));
  // Emptied so that a file list from earlier cannot be taken for one made here, and closed again
  // at once because the commands need to open the clipboard themselves.
  EmptyClipboard();
  CloseClipboard();
  // True although nothing was copied: the result tells that the command is handled here, not that
  // something reached the clipboard. CMD_PASTE below gets false.
  EXPECT_TRUE(ShellVerbCommand(app(), CMD_COPY));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
  EXPECT_TRUE(ShellVerbCommand(app(), CMD_CUT));
  EXPECT_TRUE(app().tab_views.cut_folder.empty());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
  // With the file selected its copy is on the clipboard.
  Select("a.txt");
  EXPECT_TRUE(ShellVerbCommand(app(), CMD_COPY));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
  EXPECT_FALSE(ShellVerbCommand(app(), CMD_PASTE)) << "pasting is the clipboard's command";
  // Flushing renders the data onto the clipboard and lets go of the data object behind it, which
  // must happen while OLE is still initialised.
  OleFlushClipboard();
  OleUninitialize();
}

TEST_F(ShellMenuOnList, NothingHappensWhileAnotherMenuRuns) {
  Select("a.txt");
  for (uint32_t busy : {uint32_t(kRtContextMenuActive), uint32_t(kRtClosing),
                        uint32_t(kRtShellCommandRunning)}) {
    // One bit at a time is set and taken away again, so each is shown to refuse the menu by
    // itself.
    app().runtime |= busy;
    EXPECT_FALSE(ShellItemsMenu(app(), view_->list, {}, kShellDelete, -1)) << busy;
    app().runtime &= ~busy;
  }
  EXPECT_EQ(g_ran, 0u);
}

// A file list on the clipboard as cut or copy leaves it: CF_HDROP and "Preferred DropEffect".
void PutFilesOnClipboard(HWND owner, const std::string& path, DWORD effect) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  const size_t bytes = sizeof(DROPFILES) + path.size() + 2;
  // The zeroed memory supplies both end bytes and leaves fWide at 0, which marks the path as ANSI
  // text. The clipboard requires movable memory.
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
  files->pFiles = sizeof(DROPFILES);
  memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), path.c_str(), path.size());
  GlobalUnlock(drop);
  // Once the clipboard has accepted the block the system owns it, so it is not freed here; the
  // same holds for the drop effect below.
  SetClipboardData(CF_HDROP, drop);
  HGLOBAL word = GlobalAlloc(GMEM_MOVEABLE, sizeof(DWORD));
  *static_cast<DWORD*>(GlobalLock(word)) = effect;
  GlobalUnlock(word);
  SetClipboardData(RegisterClipboardFormatA(CFSTR_PREFERREDDROPEFFECT), word);
  CloseClipboard();
}

TEST_F(ShellMenuOnList, CutMarksTheRowsAndPastingFilesIsTheProgramsPaste) {
  Select("a.txt");
  ASSERT_TRUE(RunShellVerb(app(), kShellCut));
  const int row = view_->items.FindItemByName("a.txt");
  // The cut leaves two traces, the mark on the row and the folder it was made in, and the copy
  // below has to remove both.
  EXPECT_TRUE(view_->items.ItemAt(row).marks & kItemCut);
  EXPECT_EQ(app().tab_views.cut_folder, dir_.path());
  // A copy takes the cut marks away again.
  ASSERT_TRUE(RunShellVerb(app(), kShellCopy));
  EXPECT_FALSE(view_->items.ItemAt(row).marks & kItemCut);
  EXPECT_TRUE(app().tab_views.cut_folder.empty());
  EXPECT_EQ(g_ran, 0u) << "cut and copy are the shell's";

  // A file list left by a cut (2) or a copy (5) is pasted by the program; any other drop
  // effect is the shell's paste.
  struct Case {
    DWORD effect;
    uint32_t ran;
  };
  // The values are 2 for move, 1 | 4 = 5 for copy with link, and 1 for copy alone. The last
  // matches neither accepted value, so Record must not be called.
  for (const Case& c : {Case{DROPEFFECT_MOVE, CMD_PASTE},
                        Case{DROPEFFECT_COPY | DROPEFFECT_LINK, CMD_PASTE},
                        Case{DROPEFFECT_COPY, 0}}) {
    SCOPED_TRACE(c.effect);
    // Without this the last case would still see the CMD_PASTE recorded by the one before it.
    g_ran = 0;
    PutFilesOnClipboard(host_.window(), file_, c.effect);
    RunShellVerb(app(), kShellPaste);
    EXPECT_EQ(g_ran, c.ran);
  }
}

}  // namespace
}  // namespace qm
