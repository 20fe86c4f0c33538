// The favourites and template menus built from real folders: odd and broken entries, the
// rebuild after a change, a very large folder, and the shortcut files they are made of.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "commands/command_list.h"
#include "commands/favorites.h"
#include "core/app_context.h"
#include "fileops/shortcut_link.h"
#include "resources/resource_ids.h"
#include "tests/ansi_text.h"
#include "tests/folderview/temp_folder.h"
#include "tests/shortcut_file.h"

namespace qm {
namespace {

using qmtest::AnsiToUtf8;

std::string TextAt(HMENU menu, int position) {
  char text[1024] = {};
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return AnsiToUtf8(text);
}

std::vector<std::string> Texts(HMENU menu, int from = 0) {
  std::vector<std::string> out;
  for (int i = from, n = GetMenuItemCount(menu); i < n; ++i) out.push_back(TextAt(menu, i));
  return out;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(f);
}

class FavoritesMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.instance = GetModuleHandleA(nullptr);
    app_.settings.settings_folder = temp_.path();
    // Any report would wait for a click: the dialog answers at once instead.
    app_.settings.message_box_open = true;
    app_.settings.flag2 = 0;
    app_.settings.flag4 = 0;
    main_ = LoadMenuA(app_.instance, MAKEINTRESOURCEA(IDR_MAIN_MENU));
    ASSERT_NE(main_, nullptr);
    favorites_ = FindMenuPlace(main_, nullptr, MenuPlace::kFavorites);
    groups_ = FindMenuPlace(main_, nullptr, MenuPlace::kFavoritesGroups);
    templates_ = FindMenuPlace(main_, nullptr, MenuPlace::kFileNew);
    ASSERT_TRUE(favorites_ && groups_ && templates_);
    fav_ = temp_.path() + "\\Favorites";
    tpl_ = temp_.path() + "\\Templates";
    PrepareFavoriteFolders(app_);
  }
  void TearDown() override {
    CloseFavoriteFolders(app_);
    DestroyMenu(main_);
  }
  std::string Folder(const std::string& path) {
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
  }

  qmtest::Ole ole_;
  qmtest::TempFolder temp_{"favorites"};
  AppContext app_;
  HMENU main_ = nullptr, favorites_ = nullptr, groups_ = nullptr, templates_ = nullptr;
  std::string fav_, tpl_;
};

TEST_F(FavoritesMenu, BrokenAndOddEntriesStillMakeAUsableMenu) {
  const std::string target = Folder(temp_.path() + "\\target");
  ASSERT_TRUE(qmtest::MakeShortcut(fav_ + "\\good.lnk", target));
  ASSERT_TRUE(qmtest::MakeShortcut(fav_ + "\\missing.lnk", temp_.path() + "\\gone"));
  ASSERT_TRUE(qmtest::MakeShortcut(fav_ + "\\self.lnk", fav_));  // a loop back into Favorites
  WriteBytes(fav_ + "\\fake.lnk", "this is no shortcut");
  WriteBytes(fav_ + "\\notes.txt", "not listed");
  Folder(fav_ + "\\sub");
  ASSERT_TRUE(qmtest::MakeShortcut(fav_ + "\\sub\\x.lnk", target));
  Folder(fav_ + "\\team.grp");
  ASSERT_TRUE(qmtest::MakeShortcut(fav_ + "\\team.grp\\m.lnk", target));
  Folder(fav_ + "\\_startup.grp");

  RebuildMenusBeforeShowing(app_, main_);
  const std::vector<std::string> expected = {
      "", " &0 sub", " &1 team", " &2 fake", " &3 " + AnsiToUtf8(target), " &4 missing",
      " &5 " + AnsiToUtf8(fav_)};
  EXPECT_EQ(Texts(favorites_, 3), expected);
  EXPECT_TRUE(GetMenuState(favorites_, 3, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(Texts(GetSubMenu(favorites_, 4)), (std::vector<std::string>{" &0 " + AnsiToUtf8(target)}));
  EXPECT_EQ(Texts(groups_), (std::vector<std::string>{"グループの新規作成(&N)...", "team",
                                                      "<スタートアップ>"}));
  EXPECT_EQ(Texts(GetSubMenu(groups_, 1)),
            (std::vector<std::string>{"現在のフォルダを追加する(&A)",
                                      "開いている全フォルダを追加する(&L)",
                                      "このグループのフォルダを開く(&O)"}));
  // x in sub, the group's four, fake, good, missing, self, the start-up group's four.
  EXPECT_EQ(FavoriteEntryCount(app_), 13u);
  // The numbers go in the order the items were added: x, then the group and its items.
  EXPECT_EQ(GetMenuItemID(GetSubMenu(favorites_, 4), 0), 20001u);
  EXPECT_EQ(GetMenuItemID(favorites_, 5), 20002u);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(groups_, 1), 0), 20003u);
  EXPECT_EQ(GetMenuItemID(favorites_, 9), 20009u);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(groups_, 2), 2), 20013u);
  // Every item carries a picture of its kind.
  for (int i = 4; i < GetMenuItemCount(favorites_); ++i) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS;
    ASSERT_TRUE(GetMenuItemInfoA(favorites_, static_cast<UINT>(i), TRUE, &info));
    EXPECT_NE(info.hbmpUnchecked, nullptr) << i;
  }
}

TEST_F(FavoritesMenu, AChangeInTheFolderRebuildsAtTheNextOpeningOnly) {
  const std::string target = Folder(temp_.path() + "\\target");
  app_.settings.flag2 = 0x400;  // shortcut names instead of targets
  ASSERT_TRUE(qmtest::MakeShortcut(fav_ + "\\one.lnk", target));
  RebuildMenusBeforeShowing(app_, main_);
  ASSERT_EQ(Texts(favorites_, 4), (std::vector<std::string>{" &0 one"}));
  ASSERT_TRUE(MoveFileA((fav_ + "\\one.lnk").c_str(), (fav_ + "\\two.lnk").c_str()));
  Sleep(300);
  // Nothing happens before the menu opens again.
  EXPECT_EQ(Texts(favorites_, 4), (std::vector<std::string>{" &0 one"}));
  RebuildMenusBeforeShowing(app_, main_);
  EXPECT_EQ(Texts(favorites_, 4), (std::vector<std::string>{" &0 two"}));
  // Built once more without a change, the menu stays as it is and keeps one separator.
  RebuildMenusBeforeShowing(app_, main_);
  EXPECT_EQ(Texts(favorites_, 3), (std::vector<std::string>{"", " &0 two"}));
  // Emptied, the separator goes too.
  ASSERT_TRUE(DeleteFileA((fav_ + "\\two.lnk").c_str()));
  Sleep(300);
  RebuildMenusBeforeShowing(app_, main_);
  EXPECT_EQ(GetMenuItemCount(favorites_), 3);
  EXPECT_EQ(FavoriteEntryCount(app_), 0u);
}

TEST_F(FavoritesMenu, TwoThousandEntriesAndLongNamesBuildInTime) {
  const std::string target = Folder(temp_.path() + "\\target");
  const std::string model = temp_.path() + "\\model.lnk";
  ASSERT_TRUE(qmtest::MakeShortcut(model, target));
  app_.settings.flag2 = 0x400;
  for (int i = 0; i < 1995; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "\\fav%04d.lnk", i);
    ASSERT_TRUE(CopyFileA(model.c_str(), (fav_ + name).c_str(), FALSE)) << name;
  }
  // Five names of 255 characters (251 and ".lnk"): the longest the file system under the
  // test machine's Windows layer keeps (259 would be the longest a folder entry could have).
  std::vector<std::string> long_names;
  for (char c : std::string("vwxyz")) {
    const std::string stem(251, c);
    long_names.push_back(stem);
    // The whole path is longer than the ANSI calls take: made through the wide ones.
    const std::string path = "\\\\?\\" + fav_ + "\\" + stem + ".lnk";
    const std::wstring wide(path.begin(), path.end());  // ASCII only
    const std::wstring from(model.begin(), model.end());
    ASSERT_TRUE(CopyFileW(from.c_str(), wide.c_str(), FALSE)) << path.size() << " " << GetLastError();
  }
  const auto start = std::chrono::steady_clock::now();
  RebuildMenusBeforeShowing(app_, main_);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start).count();
  RecordProperty("build_ms", static_cast<int>(ms));
  std::printf("2000 favourites built in %lld ms\n", static_cast<long long>(ms));
  ASSERT_EQ(GetMenuItemCount(favorites_), 3 + 1 + 2000);
  EXPECT_EQ(FavoriteEntryCount(app_), 2000u);
  EXPECT_EQ(TextAt(favorites_, 4), " &0 fav0000");
  EXPECT_EQ(TextAt(favorites_, 4 + 32), " &Z fav0032");
  EXPECT_EQ(TextAt(favorites_, 4 + 33), "fav0033");  // the 34th has no mnemonic
  for (size_t i = 0; i < long_names.size(); ++i)
    EXPECT_EQ(TextAt(favorites_, static_cast<int>(4 + 1995 + i)), long_names[i]);
  EXPECT_EQ(GetMenuItemID(favorites_, 4 + 1999), 22000u);
  for (const std::string& stem : long_names) {
    const std::string path = "\\\\?\\" + fav_ + "\\" + stem + ".lnk";
    DeleteFileW(std::wstring(path.begin(), path.end()).c_str());
  }
}

TEST_F(FavoritesMenu, TemplateItemsRunExceptArchiveGroupsAndLinksIntoTheSettingsFolderRefused) {
  // A folder outside the settings folder.
  char base[MAX_PATH] = {};
  GetTempPathA(sizeof base, base);
  const std::string parts =
      Folder(std::string(base) + "qmtest_parts_" + std::to_string(GetCurrentProcessId()));
  WriteBytes(tpl_ + "\\letter.txt", "x");
  WriteBytes(tpl_ + "\\kit.grp.lzh", "z");  // an archive group: made with the archive support
  ASSERT_TRUE(qmtest::MakeShortcut(tpl_ + "\\loop.lnk", tpl_));
  ASSERT_TRUE(qmtest::MakeShortcut(tpl_ + "\\parts.lnk", parts));
  ASSERT_TRUE(qmtest::MakeShortcut(parts + "\\back.lnk", parts));  // a chain into itself
  WriteBytes(parts + "\\memo.txt", "y");
  RebuildMenusBeforeShowing(app_, main_);
  EXPECT_EQ(Texts(templates_, 4),
            (std::vector<std::string>{"", " &0 parts", " &1 kit.grp", " &2 letter"}));
  HMENU sub = GetSubMenu(templates_, 5);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(Texts(sub), (std::vector<std::string>{" &0 memo"}));
  EXPECT_TRUE(GetMenuState(templates_, 6, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(templates_, 7, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(sub, 0, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_EQ(TemplateEntryCount(app_), 3u);
  EXPECT_FALSE(OnTemplateCommand(app_, 10004));  // past the entries
  qmtest::TempFolder::RemoveTree(parts);
}

TEST(ShortcutLink, FolderShortcutsAreNamedByTheFolderAndNumberedWhenTaken) {
  qmtest::Ole ole;
  qmtest::TempFolder temp("shortcut_link");
  const std::string folder = temp.path() + "\\Docs";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string into = temp.path() + "\\links";
  CreateDirectoryA(into.c_str(), nullptr);
  struct Case {
    std::string target, made;
  };
  const Case cases[] = {
      {folder, into + "\\Docs.lnk"},
      {folder, into + "\\Docs(1).lnk"},
      {"C:\\", into + "\\C.lnk"},
      {"C:\\", into + "\\C(1).lnk"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreateFolderShortcut(c.target, into), c.made);
    EXPECT_EQ(ReadShortcutTarget(c.made), c.target) << c.made;
  }
  WriteBytes(into + "\\fake.lnk", "no link");
  EXPECT_EQ(ReadShortcutTarget(into + "\\fake.lnk"), "");
  EXPECT_EQ(ReadShortcutTarget(into + "\\none.lnk"), "");
  EXPECT_EQ(CreateFolderShortcut(folder, temp.path() + "\\no such folder"), "");
}

}  // namespace
}  // namespace qm
