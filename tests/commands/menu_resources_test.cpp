/*
 * Checks the main menu and popup menu resources against the tables and constants through which the
 * program finds commands and submenus. The fixture loads both resources afresh for each test, so a
 * test may delete or relabel items without disturbing the next one. Small helpers read captions,
 * identifiers and separators by position, and recursive ones walk the submenus and gather findings
 * with the path that leads to them. The tests then compare places, captions and item order with
 * MenuPlaces, CommandList and literal lists, and finish with the caption that follows an option.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands/command_list.h"
#include "tests/ansi_text.h"
#include "resources/resource_ids.h"

namespace qm {
namespace {

std::string ToUtf8(const std::string& ansi) { return qmtest::AnsiToUtf8(ansi); }

std::string TextAt(HMENU menu, int position) {
  // A separator has no text, and a position past the end writes none, so both come back as an
  // empty caption.
  char text[256] = {};
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return ToUtf8(text);
}

std::string StringText(UINT number) {
  char text[256] = {};
  LoadStringA(GetModuleHandleA(nullptr), number, text, sizeof text);
  return ToUtf8(text);
}

// A menu item as seen by position: a separator, a submenu or a command.
struct Item {
  UINT id;  // 0 for a separator or a submenu
  std::string caption;
};
// Submenus share this value with separators, so a comparison of items needs the caption as well to
// tell the two apart.
constexpr UINT kSep = 0;

std::vector<Item> ItemsOf(HMENU menu) {
  std::vector<Item> items;
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
    // Both tests are needed: for a submenu GetMenuState returns the item count in the high byte,
    // and a count with bit 8 set looks like MF_SEPARATOR (0x800). GetMenuItemID would give -1 for
    // a submenu, which is why it is asked only about commands.
    const bool command = !(state & MF_SEPARATOR) && !GetSubMenu(menu, i);
    items.push_back({command ? GetMenuItemID(menu, i) : kSep, TextAt(menu, i)});
  }
  return items;
}

// Neither menu is ever attached to a window, so no window destroys them and the fixture has to.
class MenuResources : public ::testing::Test {
 protected:
  void SetUp() override {
    main_ = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAIN_MENU));
    popups_ = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_POPUP_MENUS));
    ASSERT_NE(main_, nullptr);
    ASSERT_NE(popups_, nullptr);
  }
  // Runs even after an assertion in SetUp has failed, when one or both handles may still be null.
  void TearDown() override {
    if (main_) DestroyMenu(main_);
    if (popups_) DestroyMenu(popups_);
  }
  HMENU main_ = nullptr;
  HMENU popups_ = nullptr;
};

TEST_F(MenuResources, MainMenuHasItsSevenPopups) {
  const char* captions[] = {"ファイル(&F)", "編集(&E)",   "表示(&V)",  "タブ(&T)",
                            "お気に入り(&A)", "ツール(&O)", "ヘルプ(&H)"};
  ASSERT_EQ(GetMenuItemCount(main_), kMainMenuTopItems);
  for (int i = 0; i < kMainMenuTopItems; ++i) {
    EXPECT_EQ(TextAt(main_, i), captions[i]) << i;
    EXPECT_NE(GetSubMenu(main_, i), nullptr) << i;
  }
}

TEST_F(MenuResources, PopupMenuHasItsNinePopupsByPosition) {
  const char* captions[] = {"タブ(&T)",     "右クリック",   "関連付け",
                            "タイトルバー", "圧縮フォルダ", "ドライブ選択",
                            "タスクトレイ", "右ドロップ1",  "右ドロップx"};
  ASSERT_EQ(GetMenuItemCount(popups_), kPopupMenuCount);
  for (int i = 0; i < kPopupMenuCount; ++i) {
    EXPECT_EQ(TextAt(popups_, i), captions[i]) << i;
    EXPECT_NE(GetSubMenu(popups_, i), nullptr) << i;
  }
}

TEST_F(MenuResources, EveryPlaceLeadsToThePopupOfItsCaption) {
  for (const MenuPlaceInfo& info : MenuPlaces()) {
    // A place of depth 0 has no position in either resource, so there is no caption to look up.
    if (info.depth == 0) continue;
    HMENU holder = info.resource == kMainMenuResource ? main_ : popups_;
    // Goes down all levels but the last, so that holder is the menu in which the place is an item.
    // With positions {0, 8} and depth 2 it enters submenu 0 once and the caption is then read at
    // position 8; with depth 1 the loop does not run and holder stays the loaded menu.
    for (int level = 0; level + 1 < info.depth; ++level) {
      holder = GetSubMenu(holder, info.positions[level]);
    }
    ASSERT_NE(holder, nullptr) << info.caption;
    EXPECT_EQ(TextAt(holder, info.positions[info.depth - 1]), info.caption);
    EXPECT_NE(FindMenuPlace(main_, popups_, info.place), nullptr) << info.caption;
  }
}

// Looks at one level only. The Windows calls with MF_BYCOMMAND also search nested submenus, so
// they could not tell that an item sits in a submenu of the menu asked about.
bool HoldsDirectly(HMENU menu, UINT id) {
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    if (!GetSubMenu(menu, i) && GetMenuItemID(menu, i) == id) return true;
  }
  return false;
}

TEST_F(MenuResources, EveryListedCommandSitsWhereTheListSaysWithItsCaption) {
  HMENU tools = FindMenuPlace(main_, popups_, MenuPlace::kTools);
  for (const CommandListRow& row : CommandList()) {
    if (row.heading) continue;
    if (row.place == MenuPlace::kNone || row.place == MenuPlace::kToolsAdded) {
      // Named by the string table; the added Tools items are not in the resource at all.
      EXPECT_EQ(StringText(row.id), row.caption) << row.id;
      if (row.place == MenuPlace::kToolsAdded) {
        // An empty text means that the resource has no item with this identifier; one already
        // there would be doubled when the added items go in.
        EXPECT_EQ(MenuItemText(main_, row.id), "") << row.id;
      }
      continue;
    }
    HMENU menu = FindMenuPlace(main_, popups_, row.place);
    ASSERT_NE(menu, nullptr) << row.id;
    // Has to come along with the caption check below, because GetMenuStringA by command would also
    // find the item deeper down.
    EXPECT_TRUE(HoldsDirectly(menu, row.id)) << row.id << " not in " << int(row.place);
    char text[256] = {};
    GetMenuStringA(menu, row.id, text, sizeof text, MF_BYCOMMAND);
    EXPECT_EQ(ToUtf8(text), row.caption) << row.id;
  }
  // The added Tools items go in before the key settings item, which must be there.
  EXPECT_TRUE(HoldsDirectly(tools, CMD_KEY_SETTINGS));
}

void CollectDuplicates(HMENU menu, const std::string& path, std::vector<std::string>& out) {
  // A new set for each popup, as every recursive call makes its own: the same command may appear
  // in two different popups, but not twice in one.
  std::set<UINT> ids;
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      CollectDuplicates(sub, path + "/" + TextAt(menu, i), out);
    } else if (!(GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) &&
               !ids.insert(GetMenuItemID(menu, i)).second) {
      out.push_back(path + ": " + std::to_string(GetMenuItemID(menu, i)));
    }
  }
}

TEST_F(MenuResources, NoPopupHoldsACommandTwice) {
  std::vector<std::string> duplicates;
  // The number is only the start of the path in the failure message; it is not used to find
  // anything.
  CollectDuplicates(main_, "109", duplicates);
  CollectDuplicates(popups_, "147", duplicates);
  std::string all;
  for (const std::string& d : duplicates) all += d + "\n";
  // Joined into one text, so a single failure shows all the duplicates found.
  EXPECT_EQ(all, "");
}

TEST_F(MenuResources, MainMenuHoldsEachCommandOnce) {
  // Captions and key texts are looked up by identifier; a second item would never be updated.
  std::map<UINT, int> seen;
  // A stack of menus still to be read takes the place of recursion. The order of the visits does
  // not matter, since only the totals per identifier are checked at the end.
  std::vector<HMENU> pending = {main_};
  while (!pending.empty()) {
    HMENU menu = pending.back();
    pending.pop_back();
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
      if (HMENU sub = GetSubMenu(menu, i)) {
        pending.push_back(sub);
      } else if (!(GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR)) {
        ++seen[GetMenuItemID(menu, i)];
      }
    }
  }
  for (auto [id, count] : seen) EXPECT_EQ(count, 1) << id;
}

bool IsSeparator(HMENU menu, int position) {
  // The GetSubMenu test guards against the item count that GetMenuState puts in the high byte for
  // a submenu: a popup of 8 items gives 0x800, which is the MF_SEPARATOR bit.
  return (GetMenuState(menu, position, MF_BYPOSITION) & MF_SEPARATOR) != 0 &&
         !GetSubMenu(menu, position);
}

// Separators at an end of a popup or side by side, listed with the popup's path.
void CollectUntidy(HMENU menu, const std::string& path, std::vector<std::string>& out) {
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) CollectUntidy(sub, path + "/" + TextAt(menu, i), out);
    // The test for i == 0 comes first, so position -1 is never asked for. Of two neighbouring
    // separators only the later is listed: in a popup of six items with lines at 2 and 3, "#3" is
    // reported.
    if (IsSeparator(menu, i) && (i == 0 || i == n - 1 || IsSeparator(menu, i - 1))) {
      out.push_back(path + " #" + std::to_string(i));
    }
  }
}

TEST_F(MenuResources, SeparatorsOnlyStandBetweenItems) {
  std::vector<std::string> untidy;
  for (int i = 0; i < kMainMenuTopItems; ++i) {
    CollectUntidy(GetSubMenu(main_, i), TextAt(main_, i), untidy);
  }
  for (int i = 0; i < kPopupMenuCount; ++i) {
    CollectUntidy(GetSubMenu(popups_, i), TextAt(popups_, i), untidy);
  }
  // The undo items are taken out of the menu bar at start; the Edit menu must stay tidy.
  HMENU edit = FindMenuPlace(main_, popups_, MenuPlace::kEdit);
  // Deleting changes only the loaded copy. The assertions also prove that both undo items are in
  // the resource, without which the tidiness check after it would show nothing.
  ASSERT_TRUE(DeleteMenu(edit, CMD_UNDO, MF_BYCOMMAND));
  ASSERT_TRUE(DeleteMenu(edit, CMD_UNDO_SELECTED, MF_BYCOMMAND));
  CollectUntidy(edit, "Edit without undo", untidy);
  std::string all;
  for (const std::string& u : untidy) all += u + "\n";
  EXPECT_EQ(all, "");
}

// Popups whose items code reaches by position, or that return a choice to their caller.
TEST_F(MenuResources, PopupsHoldTheirItemsInOrder) {
  struct Case {
    MenuPlace place;
    std::vector<Item> items;
  };
  // An identifier of kSep with an empty caption is a line, while kSep with a text is a submenu,
  // such as the group entry in the favourites menu.
  const Case cases[] = {
      {MenuPlace::kPopupArchive,
       {{CMD_OPEN_IN_QM, "開く(&O)"},
        {kSep, ""},
        {CMD_COPY, "コピー(&C)"},
        {CMD_PASTE, "貼り付け(&P)"},
        {kSep, ""},
        {CMD_DELETE, "削除(&D)"},
        {CMD_RENAME, "名前の変更(&N)"},
        {kSep, ""},
        {CMD_PROPERTIES, "プロパティ(&R)"}}},
      {MenuPlace::kPopupRightDrag,
       {{CMD_DROP_COPY_HERE, "ここにコピー(&C)"},
        {CMD_DROP_MOVE_HERE, "ここに移動(&M)"},
        {CMD_DROP_SHORTCUT_HERE, "ここにショートカットを作成(&S)"},
        {kSep, ""},
        {CMD_MENU_CANCEL, "キャンセル"}}},
      {MenuPlace::kPopupAssociation,
       {{CMD_OPEN_STANDARD_ASSOCIATION, "標準の関連付けで開く(&N)"},
        {kSep, ""},
        {CMD_MENU_CANCEL, "キャンセル"}}},
      {MenuPlace::kPopupDrive,
       {{CMD_DRIVE_BROWSE_NETWORK, "ネットワークの参照"},
        {CMD_DRIVE_BROWSE_FOLDER, "フォルダの参照"}}},
      {MenuPlace::kPopupTray,
       {{CMD_HELP, "ヘルプ(&H)"},
        {CMD_KEY_HELP, "ショートカットキーヘルプ(&K)"},
        {CMD_ABOUT, "Quillmarkについて(&A)"},
        {kSep, ""},
        {CMD_MINIMISE_ALL, "すべて最小化(&I)"},
        {CMD_RESTORE_WINDOW, "元のサイズに戻す(&S)"},
        {CMD_RESTORE_ALL, "すべて元のサイズに戻す(&Z)"},
        {kSep, ""},
        {CMD_CLOSE_WINDOW, "閉じる(&C)"},
        {CMD_CLOSE_ALL_INSTANCES, "すべて閉じる(&L)"}}},
      {MenuPlace::kPopupDropOne,
       {{CMD_PASS_NAME, "ファイル名を渡す(&N)"},
        {CMD_PASS_NAME_AS_IS, "そのままのファイル名を渡す(&R)"},
        {CMD_PASS_NAME_NO_BLANKS, "半角スペースを削除して渡す(&D)"},
        {CMD_PASS_NAME_SHORT, "ショートファイル名に変換して渡す(&S)"},
        {kSep, ""},
        {CMD_MENU_CANCEL, "キャンセル"}}},
      {MenuPlace::kPopupDropMany,
       {{CMD_PASS_NAMES_EACH, "個別にファイル名を渡す(&N)"},
        {CMD_PASS_NAMES_EACH_AS_IS, "個別にそのままのファイル名を渡す(&R)"},
        {CMD_PASS_NAMES_EACH_NO_BLANKS, "個別に半角スペースを削除して渡す(&D)"},
        {CMD_PASS_NAMES_EACH_SHORT, "個別にショートファイル名に変換して渡す(&S)"},
        {kSep, ""},
        {CMD_PASS_NAMES_JOINED, "一括でファイル名を渡す(&A)"},
        {CMD_PASS_NAMES_JOINED_AS_IS, "一括でそのままのファイル名を渡す(&W)"},
        {CMD_PASS_NAMES_JOINED_NO_BLANKS, "一括で半角スペースを削除して渡す(&E)"},
        {CMD_PASS_NAMES_JOINED_SHORT, "一括でショートファイル名に変換して渡す(&H)"},
        {kSep, ""},
        {CMD_MENU_CANCEL, "キャンセル"}}},
      // The new-item menu: its fixed items' mnemonics are the letters the template list skips.
      {MenuPlace::kFileNew,
       {{CMD_NEW_FOLDER, "フォルダ(&F)"},
        {CMD_NEW_FILE, "ファイル(&L)"},
        {CMD_NEW_SHORTCUT, "ショートカット(&S)"},
        {CMD_OPEN_TEMPLATES_FOLDER, "テンプレートフォルダを開く(&O)"}}},
      {MenuPlace::kFavorites,
       {{CMD_FAVORITES_ADD, "お気に入りに追加(&A)..."},
        {kSep, "お気に入りグループ(&G)"},
        {CMD_FAVORITES_OPEN_FOLDER, "お気に入りフォルダを開く(&O)"}}},
  };
  for (const Case& c : cases) {
    HMENU menu = FindMenuPlace(main_, popups_, c.place);
    ASSERT_NE(menu, nullptr) << int(c.place);
    const std::vector<Item> items = ItemsOf(menu);
    // Fatal on purpose: the loop below indexes both lists with one counter, so their lengths must
    // agree first.
    ASSERT_EQ(items.size(), c.items.size()) << MenuPlaceOf(c.place).caption;
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].id, c.items[i].id) << MenuPlaceOf(c.place).caption << " #" << i;
      EXPECT_EQ(items[i].caption, c.items[i].caption) << MenuPlaceOf(c.place).caption;
    }
  }
}

TEST_F(MenuResources, ArchiveItemMenuDefaultsToProperties) {
  HMENU menu = FindMenuPlace(main_, popups_, MenuPlace::kPopupArchive);
  // With FALSE the answer is an identifier instead of a position; a menu without a default item
  // would give -1.
  EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), UINT(CMD_PROPERTIES));
}

TEST_F(MenuResources, NewItemMenuIsTheNinthItemOfTheFileMenu) {
  HMENU file = GetSubMenu(main_, 0);
  // Positions count from 0, so 8 is the ninth item. Inserting anything above it in the File menu
  // breaks code that reaches the submenu by this number.
  EXPECT_EQ(TextAt(file, 8), "新規作成(&W)");
  EXPECT_EQ(GetSubMenu(file, 8), FindMenuPlace(main_, popups_, MenuPlace::kFileNew));
  // A submenu cannot be looked up by a command identifier, so the string table carries its caption
  // under this number, and the two texts must stay equal.
  EXPECT_EQ(StringText(CMD_KEY_NEW_ITEM_MENU), TextAt(file, 8));
}

TEST_F(MenuResources, StringTableNamesHeadingsAndReplacementCaptions) {
  for (const CommandListRow& row : CommandList()) {
    if (row.heading) {
      EXPECT_EQ(StringText(row.id), row.caption) << row.id;
    }
  }
  struct Case {
    UINT number;
    const char* text;
  } cases[] = {
      {kStringMsDosPrompt, "MS-DOSプロンプト(&C)"},
      {kStringOpenInNewTab, "新しいタブで開く(&Z)"},
      {kStringOpenInSameTab, "同じタブで開く(&Z)"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringText(c.number), c.text) << c.number;
}

// 32880 always names the way opposite to the new-tab option, back and forth, wherever it sits;
// a menu without the item is left alone.
TEST_F(MenuResources, OpenOtherWayCaptionFollowsTheNewTabOption) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  struct Step {
    uint32_t flag;
    // The third step sets every bit, which shows that the caption changes back after the second
    // step and that the other bits do not disturb the choice.
    const char* caption;
  } steps[] = {{0x4, "新しいタブで開く(&Z)"}, {0x0, "同じタブで開く(&Z)"}, {~0u, "新しいタブで開く(&Z)"}};
  for (const Step& step : steps) {
    ASSERT_TRUE(SetOpenOtherWayCaption(instance, main_, step.flag)) << step.flag;
    EXPECT_EQ(ToUtf8(MenuItemText(main_, CMD_OPEN_OTHER_WAY)), step.caption) << step.flag;
  }
  HMENU tab_menu = GetSubMenu(popups_, 0);
  // Makes sure that the tab menu really lacks the item, as the next check is about that very case.
  ASSERT_TRUE(MenuItemText(tab_menu, CMD_OPEN_OTHER_WAY).empty());
  const int items = GetMenuItemCount(tab_menu);
  EXPECT_FALSE(SetOpenOtherWayCaption(instance, tab_menu, 0x4));
  // An unchanged count shows that the failed call did not add the item it could not find.
  EXPECT_EQ(GetMenuItemCount(tab_menu), items);
}

}  // namespace
}  // namespace qm
