/*
 * Checks the command list built from the program's real menu resources: its rows, its captions and
 * what happens without menus. The fixture loads both menus anew for each test, so a test may alter
 * them freely. Captions come back in the system code page and are turned into UTF-8 before they
 * are compared with the literals here.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "commands/command_list.h"
#include "tests/ansi_text.h"
#include "resources/resource_ids.h"

namespace qm {
namespace {

std::string ToUtf8(const std::string& ansi) { return qmtest::AnsiToUtf8(ansi); }

// Stands in for the code page's lead byte test: each byte is taken as a character of its own.
bool NoLeadByte(unsigned char) { return false; }

class CommandListFromResources : public ::testing::Test {
 protected:
  void SetUp() override {
    main_ = LoadMenuA(instance_, MAKEINTRESOURCEA(IDR_MAIN_MENU));
    popups_ = LoadMenuA(instance_, MAKEINTRESOURCEA(IDR_POPUP_MENUS));
    ASSERT_NE(main_, nullptr);
    ASSERT_NE(popups_, nullptr);
  }
  // Runs even when an assertion in SetUp failed, so either menu may be null here.
  void TearDown() override {
    if (main_) DestroyMenu(main_);
    if (popups_) DestroyMenu(popups_);
  }
  // Builds a new list on each call, so it sees menu changes made just before. Headings are passed
  // over, and an absent command gives a text that no expectation matches.
  std::string CaptionOf(CommandId id, uint32_t flag, bool nt) {
    for (const CommandListEntry& e : BuildCommandList(instance_, main_, popups_, flag, nt)) {
      if (!e.heading && e.id == id) return ToUtf8(e.caption);
    }
    return "<missing>";
  }
  HINSTANCE instance_ = GetModuleHandleA(nullptr);
  HMENU main_ = nullptr;
  HMENU popups_ = nullptr;
};

TEST_F(CommandListFromResources, ShowsEveryRowWithTheCaptionOfItsSource) {
  const auto list = BuildCommandList(instance_, main_, popups_, 0, true);
  const auto rows = CommandList();
  ASSERT_EQ(list.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(list[i].id, rows[i].id);
    EXPECT_EQ(list[i].heading, rows[i].heading);
    // UTF-8 never has "(" or "&" inside a character, so the rule applies to it unchanged.
    const std::string expected = rows[i].heading ? rows[i].caption
                                                 : ListCaption(rows[i].caption, NoLeadByte);
    EXPECT_EQ(ToUtf8(list[i].caption), expected) << rows[i].id;
    // A command without a caption still has its leading blank, so a length of 1 would mean that no
    // text was found.
    EXPECT_GT(list[i].caption.size(), 1u) << rows[i].id;
  }
}

// The same command can have two captions: flag 0x4 or 0x400000 decides the one for
// CMD_OPEN_OTHER_WAY, and the nt argument the one for CMD_COMMAND_PROMPT.
TEST_F(CommandListFromResources, CaptionsFollowTheOptionAndTheSystem) {
  struct Case {
    CommandId id;
    uint32_t flag;
    bool nt;
    const char* caption;
  } cases[] = {
      {CMD_DELETE, 0, true, " 削除"},
      {CMD_EXPORT_FILE_LIST, 0, true, " ファイルリスト出力"},
      {CMD_CLOSE_ALL_INSTANCES, 0, true, " すべて閉じる"},
      {CMD_ABOUT, 0, true, " Quillmarkについて"},
      {CMD_RESTORE_ALL, 0, true, " すべて元のサイズに戻す"},
      {CMD_CTXTAB_CLOSE_LEFT, 0, true, " このタブより左を閉じる"},
      {CMD_KEY_FOCUS_FILTER, 0, true, " フィルタ切り替えウィンドウ"},
      {CMD_KEY_NEW_ITEM_MENU, 0, true, " 新規作成"},
      {CMD_UPDATE_CHECK_QM, 0, true, " Quillmark更新チェック"},
      {CMD_OPEN_OTHER_WAY, 0x4, true, " 新しいタブで開く"},
      {CMD_OPEN_OTHER_WAY, 0x400000, true, " 同じタブで開く"},
      {CMD_COMMAND_PROMPT, 0, true, " コマンドプロンプト"},
      {CMD_COMMAND_PROMPT, 0, false, " MS-DOSプロンプト"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaptionOf(c.id, c.flag, c.nt), c.caption) << c.id;
  }
}

TEST_F(CommandListFromResources, FollowsARelabelledMenu) {
  // The list reads the live menu, so a caption changed at run time shows in it.
  ModifyMenuA(main_, CMD_DELETE, MF_BYCOMMAND | MF_STRING, CMD_DELETE, "Erase(&E)\tDel");
  // "Erase(&E)\tDel" loses the bracketed mnemonic and the key name after the tab, and gains the
  // leading blank.
  EXPECT_EQ(CaptionOf(CMD_DELETE, 0, true), " Erase");
}

TEST_F(CommandListFromResources, MissingMenuGivesTheBlankAlone) {
  // Without the menus every menu caption is empty, never read from a null handle.
  const auto list = BuildCommandList(instance_, nullptr, nullptr, 0, true);
  // The row count does not depend on the menus. Row 0 is a heading, whose text needs no menu,
  // while row 1 is a command left with the blank alone.
  ASSERT_EQ(list.size(), kCommandListRows);
  EXPECT_EQ(list[1].caption, " ");
  EXPECT_EQ(ToUtf8(list[0].caption), "1----ファイル-----");
}

}  // namespace
}  // namespace qm
