// The key texts of the main menu, its mnemonics taken away and given back, and the key file of
// the settings folder as the program loads and saves it.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/keys.h"
#include "core/app_context.h"
#include "resources/resource_ids.h"
#include "tests/ansi_text.h"
#include "tests/default_bindings.h"

namespace qm {
namespace {

std::string Utf8(const std::string& ansi) { return qmtest::AnsiToUtf8(ansi); }
std::string Ansi(const char* utf8) {
  wchar_t wide[256] = {};
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 256);
  char ansi[512] = {};
  WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, sizeof ansi, nullptr, nullptr);
  return ansi;
}

std::string TextOf(HMENU menu, UINT item, UINT by) {
  char text[256] = {};
  GetMenuStringA(menu, item, text, sizeof text, by);
  return Utf8(text);
}

// A window of the program's own with the main menu, its keys the defaults.
class KeyMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<AppContext>();
    app_->instance = GetModuleHandleA(nullptr);
    app_->is_nt = true;
    HMENU menu = LoadMenuA(app_->instance, MAKEINTRESOURCEA(IDR_MAIN_MENU));
    ASSERT_NE(menu, nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = app_->instance;
    wc.lpszClassName = "QmKeyMenusTest";
    RegisterClassA(&wc);  // a second test finds it registered
    window_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_CAPTION, 0, 0, 200, 200,
                              nullptr, nullptr, app_->instance, nullptr);
    ASSERT_NE(window_, nullptr) << GetLastError();
    ASSERT_TRUE(SetMenu(window_, menu)) << GetLastError();
    app_->main_window = window_;
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    app_->settings.settings_folder = std::string(folder) + "qm_key_menus_test";
    CreateDirectoryA(app_->settings.settings_folder.c_str(), nullptr);
    DeleteFileA(KeyFilePath(*app_).c_str());
    LoadLiveKeyTable(*app_);
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
    DeleteFileA(KeyFilePath(*app_).c_str());
    RemoveDirectoryA(app_->settings.settings_folder.c_str());
  }
  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, msg, wp, lp);
  }
  HMENU Bar() const { return GetMenu(window_); }
  std::string Item(UINT command) const { return TextOf(Bar(), command, MF_BYCOMMAND); }

  std::unique_ptr<AppContext> app_;
  HWND window_ = nullptr;
};

TEST_F(KeyMenus, ItemsShowTheirLastKeyOrTheFallbackAfterATab) {
  ASSERT_EQ(app_->keys.live, DefaultKeyTable()) << "no key file: the defaults";
  RewriteMenuKeyTexts(*app_);
  struct Case { UINT command; const char* text; };
  const Case cases[] = {
      {32797, "削除(&D)\tDel"},
      {32798, "名前の変更(&M)\tF2"},
      {32843, "検索(&F)\tF3"},
      {32792, "閉じる(&C)\tAlt+F4"},
      {32819, "ウィンドウ切り替え(&C)\tTab"},
      {32880, "同じタブで開く(&Z)\tCtrl+Enter"},
      {32886, "前に戻る(&B)\tAlt+←"},
      {32824, "共有(&H)\t"},
      {32922, "フォルダロック(&K)\tCtrl+:"},
  };
  for (const Case& c : cases) EXPECT_EQ(Item(c.command), c.text) << c.command;
  // The new-item submenu is found by its place in the File menu.
  EXPECT_EQ(TextOf(GetSubMenu(Bar(), 0), 8, MF_BYPOSITION), "新規作成(&W)\tAlt+N");

  // The option that decides which way 32880 opens relabels it.
  app_->settings.flag |= 0x4;
  RewriteMenuKeyTexts(*app_);
  EXPECT_EQ(Item(32880), "新しいタブで開く(&Z)\tCtrl+Enter");
}

TEST_F(KeyMenus, AChangedTableIsSavedReadBackAndTheDefaultsDeleteTheFile) {
  app_->keys.edit = DefaultKeyTable();
  app_->keys.edit.erase(app_->keys.edit.begin() + 10);  // Del no longer deletes
  app_->keys.edit.push_back({32797, 0x400 | 'D'});
  ApplyEditedKeys(*app_);
  EXPECT_EQ(Item(32797), "削除(&D)\tCtrl+D");
  const std::string path = KeyFilePath(*app_);
  ASSERT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << "QM.qmk written";
  EXPECT_EQ(GetFileAttributesA((path + ".new").c_str()), INVALID_FILE_ATTRIBUTES)
      << "nothing is left beside it";

  const KeyTable changed = app_->keys.live;
  app_->keys.live.clear();
  OnReloadKeys(*app_);  // as another instance's change arrives
  EXPECT_EQ(app_->keys.live, changed);

  app_->keys.edit = DefaultKeyTable();
  ApplyEditedKeys(*app_);
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << "QM.qmk deleted";
  EXPECT_EQ(Item(32797), "削除(&D)\tDel");
}

TEST_F(KeyMenus, MnemonicsOfTheMenuBarGoAndComeBack) {
  const char* const with[] = {"ファイル(&F)", "編集(&E)", "表示(&V)", "タブ(&T)",
                              "お気に入り(&A)", "ツール(&O)", "ヘルプ(&H)"};
  for (int i = 0; i < 7; ++i) ASSERT_EQ(TextOf(Bar(), i, MF_BYPOSITION), with[i]) << i;
  SuppressMenuMnemonics(*app_);
  EXPECT_TRUE(app_->keys.mnemonics_suppressed);
  EXPECT_EQ(TextOf(Bar(), 0, MF_BYPOSITION), "ファイル(F)");
  EXPECT_EQ(TextOf(Bar(), 6, MF_BYPOSITION), "ヘルプ(H)");
  SuppressMenuMnemonics(*app_);  // a second time takes nothing more
  EXPECT_EQ(TextOf(Bar(), 0, MF_BYPOSITION), "ファイル(F)");
  RestoreMenuMnemonics(*app_);
  EXPECT_FALSE(app_->keys.mnemonics_suppressed);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(TextOf(Bar(), i, MF_BYPOSITION), with[i]) << i;
}

TEST_F(KeyMenus, ADamagedKeyFileIsNotTakenAndStaysAsItWas) {
  // A file of another magic: the defaults hold (the start reports it; here it is read quietly
  // through the reload of another instance's change).
  const std::string path = KeyFilePath(*app_);
  const std::string bytes = qmtest::KeyFileBytes("QMKZ", 1, {{32809, 0x100 | 'Z'}});
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  CloseHandle(f);
  app_->keys.live.clear();
  OnReloadKeys(*app_);
  EXPECT_EQ(app_->keys.live, DefaultKeyTable());
  char back[64] = {};
  f = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  ReadFile(f, back, sizeof back, &n, nullptr);
  CloseHandle(f);
  EXPECT_EQ(std::string(back, n), bytes);
}

// The key that opened a menu is still down: the items it would choose lose their "&".
TEST_F(KeyMenus, TheHeldKeyDoesNotChooseAnItemOfTheMenuItOpened) {
  struct Menu {
    HMENU menu = CreatePopupMenu();
    ~Menu() { DestroyMenu(menu); }
  } m;
  for (const char* caption : {"フォルダ(&F)", "ファイル(&N)", "&New shortcut(&S)", "ノート(&n)"})
    AppendMenuA(m.menu, MF_STRING, 100, Ansi(caption).c_str());
  AppendMenuA(m.menu, MF_SEPARATOR, 0, nullptr);
  auto texts = [&] {
    std::string all;
    for (int i = 0; i < 4; ++i) all += TextOf(m.menu, i, MF_BYPOSITION) + "|";
    return all;
  };
  BYTE state[256] = {};
  app_->keys.last_code = 0x400 | 'N';

  // Not held: nothing changes.
  SetKeyboardState(state);
  SavedMenuCaption saved;
  RemoveHeldKeyMnemonic(*app_, m.menu, true, &saved);
  EXPECT_EQ(texts(), "フォルダ(&F)|ファイル(&N)|&New shortcut(&S)|ノート(&n)|");

  state['N'] = 0x80;
  SetKeyboardState(state);
  // The lasting menu: only the first item, and it comes back.
  RemoveHeldKeyMnemonic(*app_, m.menu, true, &saved);
  EXPECT_EQ(texts(), "フォルダ(&F)|ファイル(N)|&New shortcut(&S)|ノート(&n)|");
  RestoreHeldKeyMnemonic(saved);
  EXPECT_EQ(texts(), "フォルダ(&F)|ファイル(&N)|&New shortcut(&S)|ノート(&n)|");
  // A menu for one showing: every item, letter case aside.
  RemoveHeldKeyMnemonic(*app_, m.menu, false, nullptr);
  EXPECT_EQ(texts(), "フォルダ(&F)|ファイル(N)|New shortcut(&S)|ノート(n)|");
  state['N'] = 0;
  SetKeyboardState(state);
}

}  // namespace
}  // namespace qm
