// The clipboard as other programs fill it and read it: file lists with their preferred effect,
// and the name and path texts of the edit menu.
#include "fileops/clipboard.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>

#include "commands/command_ids.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "tests/fileops/clipboard_files.h"
#include "tests/folderview/tab_list_fixture.h"

namespace {

using qmtest::ListHost;
using qmtest::PutFileList;
using qmtest::SetState;
using qmtest::TempFolder;

// Copies the CF_TEXT data into a string before closing, because the handle belongs to the
// clipboard and must not be used after CloseClipboard. The two placeholder results keep a
// clipboard without text apart from one that could not be opened, so a failed comparison tells
// which it was.
std::string ClipboardText(HWND owner) {
  std::string text = "(none)";
  if (!OpenClipboard(owner)) return "(not opened)";
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return text;
}

TEST(Clipboard, FileListsAndTheirPreferredEffectRoundTrip) {
  ListHost host;
  TempFolder folder("clip_files");
  const std::string a = folder.path() + "\\a.txt", b = folder.path() + "\\b c.txt";
  // Never created on disk. It is put between a and b in the list, so leaving it out also tests
  // that the names after it are still read.
  const std::string gone = folder.path() + "\\gone.txt";
  qmtest::WriteFileBytes(a, 3);
  qmtest::WriteFileBytes(b, 5);
  struct Case {
    const char* what;
    bool with_effect;
    DWORD effect;
    bool wide;
    uint32_t expected_effect;
  };
  // The third row follows one that stored effect 5. PutFileList empties the clipboard each time,
  // so its expected 0 also shows that no effect is carried over from the row before.
  const Case cases[] = {
      {"cut", true, 2, false, 2},
      {"copied", true, 5, false, 5},
      {"no preferred effect", false, 0, false, 0},
      {"copied, UTF-16 names", true, 5, true, 5},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(
        PutFileList(host.window(), {a, gone, b}, c.with_effect ? &c.effect : nullptr, c.wide))
        << c.what;
    EXPECT_EQ(qm::ClipboardState(), 1) << c.what;
    std::vector<std::string> files;
    // No row expects 99, so the check below passes only if the call writes the effect itself, also
    // when the clipboard holds none.
    uint32_t effect = 99;
    ASSERT_TRUE(qm::ReadClipboardFiles(host.window(), true, &files, &effect)) << c.what;
    // On NT systems a name that does not exist is left out; the order stays.
    EXPECT_EQ(files, (std::vector<std::string>{a, b})) << c.what;
    EXPECT_EQ(effect, c.expected_effect) << c.what;
    // Without the NT rule every name comes back.
    ASSERT_TRUE(qm::ReadClipboardFiles(host.window(), false, &files, &effect));
    // The vector still held a and b from the first read; exactly three names here mean that the
    // call replaces the content instead of appending to it.
    EXPECT_EQ(files, (std::vector<std::string>{a, gone, b})) << c.what;
  }
  // A text alone is no file list.
  ASSERT_TRUE(qm::SetClipboardText(host.window(), "C:\\a.txt"));
  EXPECT_EQ(qm::ClipboardState(), 0);
  // Both outputs start with stale values, so the checks after the failed read prove that it resets
  // them.
  std::vector<std::string> files{"left over"};
  uint32_t effect = 7;
  EXPECT_FALSE(qm::ReadClipboardFiles(host.window(), true, &files, &effect));
  EXPECT_TRUE(files.empty());
  EXPECT_EQ(effect, 0u);
}

TEST(Clipboard, ContentOfAnotherProgramCountsAsState2) {
  ListHost host;
  ASSERT_TRUE(OpenClipboard(host.window()));
  EmptyClipboard();
  // The block stays zeroed: the format's presence is tested here, not its entries. Once
  // SetClipboardData succeeds the system owns both blocks, so the test does not free them.
  HGLOBAL descriptor = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 600);
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 32);
  strcpy(static_cast<char*>(GlobalLock(text)), "http://example.com/");
  GlobalUnlock(text);
  SetClipboardData(RegisterClipboardFormatA("FileGroupDescriptor"), descriptor);
  SetClipboardData(CF_TEXT, text);
  CloseClipboard();
  // A text alone gives state 0, as the test above shows, so the 2 comes from the descriptor even
  // with a text beside it.
  EXPECT_EQ(qm::ClipboardState(), 2);
}

TEST(Clipboard, NameAndPathTextsOfTheCurrentTab) {
  TempFolder folder("clip_texts"), second("clip_texts2");
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    qmtest::WriteFileBytes(folder.path() + "\\" + name, 1);
  CreateDirectoryA((folder.path() + "\\sub").c_str(), nullptr);
  qmtest::WriteFileBytes(second.path() + "\\x.txt", 1);
  ListHost host;
  qm::TabView* other = host.Open(second.path());
  ASSERT_TRUE(other);
  qm::TabView* view = host.Open(folder.path());
  ASSERT_TRUE(view);
  host.tabs().Activate(host.tabs().PositionOfId(view->tab_id), qm::ActivateEnv{});
  ASSERT_EQ(qm::CurrentView(host.app()), view);
  // The expected texts are built from the order the list really shows, so the test does not depend
  // on where the sort places the folder "sub" among the three files.
  const std::vector<std::string> shown = ListHost::Names(view->list);
  ASSERT_EQ(shown.size(), 4u);
  // Two rows selected: the second and the last as the list shows them.
  SetState(view->list, 1, LVIS_SELECTED, LVIS_SELECTED);
  SetState(view->list, 3, LVIS_SELECTED, LVIS_SELECTED);
  const std::string f = folder.path() + "\\";
  struct Case {
    unsigned command;
    std::string expected;
  };
  const Case cases[] = {
      {CMD_CLIP_FOLDER_PATH, folder.path()},
      {CMD_CLIP_ALL_FOLDER_PATHS, second.path() + "\r\n" + folder.path()},
      {CMD_CLIP_SELECTED_NAMES, shown[1] + "\r\n" + shown[3]},
      {CMD_CLIP_SELECTED_PATHS, f + shown[1] + "\r\n" + f + shown[3]},
      {CMD_CLIP_ALL_NAMES, shown[0] + "\r\n" + shown[1] + "\r\n" + shown[2] + "\r\n" + shown[3]},
      {CMD_CLIP_ALL_PATHS,
       f + shown[0] + "\r\n" + f + shown[1] + "\r\n" + f + shown[2] + "\r\n" + f + shown[3]},
  };
  for (const Case& c : cases) {
    // A known text goes in first, so a command that leaves the clipboard untouched cannot pass on
    // the result of the previous row.
    qm::SetClipboardText(host.window(), "before");
    EXPECT_TRUE(qm::ClipboardCommand(host.app(), c.command)) << c.command;
    EXPECT_EQ(ClipboardText(host.window()), c.expected) << c.command;
  }
  // One selected row: one line, no line break after it.
  SetState(view->list, -1, 0, LVIS_SELECTED);
  SetState(view->list, 2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_TRUE(qm::ClipboardCommand(host.app(), CMD_CLIP_SELECTED_NAMES));
  EXPECT_EQ(ClipboardText(host.window()), shown[2]);
  // The text replaces a file list that was there.
  const DWORD copied = 5;
  ASSERT_TRUE(PutFileList(host.window(), {f + shown[0]}, &copied, false));
  EXPECT_TRUE(qm::ClipboardCommand(host.app(), CMD_CLIP_FOLDER_PATH));
  // The file list alone would give 1.
  EXPECT_EQ(qm::ClipboardState(), 0);
  EXPECT_EQ(ClipboardText(host.window()), folder.path());
}


}  // namespace
