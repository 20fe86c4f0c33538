// The folder browser as the program opens it: titled by its string, the start folder selected,
// the chosen folder returned, and the process's current folder put back to the program folder
// whatever the user did.
#include "shell/folder_browser.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/app_context.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "tests/folderview/temp_folder.h"
#include "tests/settings/dialog_answerer.h"

namespace {

std::string CurrentFolder() {
  char buffer[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, buffer);
  return buffer;
}

std::string SelectedName(HWND tree) {
  TVITEMA item{};
  item.hItem = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item.hItem) return "";
  char text[MAX_PATH] = {};
  item.mask = TVIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  return text;
}

TEST(FolderBrowser, ReturnsTheChosenFolderAndPutsTheProgramFolderBack) {
  CoInitialize(nullptr);
  qmtest::TempFolder program("browse_prog"), start("browse_start");
  qm::AppContext app;
  app.program_folder = program.path();
  struct Case {
    const char* what;
    int button;
    std::string expected;
  };
  const Case cases[] = {
      {"OK takes the preselected start folder", IDOK, start.path()},
      {"Cancel chooses nothing", IDCANCEL, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetCurrentDirectoryA(start.path().c_str());
    // The browser's own title is the platform's; the program's title is a text inside it.
    qmtest::SeenDialog seen;
    std::thread user([&] {
      HWND d = nullptr;
      for (int i = 0; i < 500 && !d; ++i) {
        d = qmtest::DialogAnswerer::FindDialog();
        if (!d) Sleep(20);
      }
      if (!d) return;
      // The start folder is selected once the tree has been filled down to it; on a loaded
      // machine the shell can take many seconds to list the drives on the way.
      const std::string name = start.path().substr(start.path().find_last_of('\\') + 1);
      HWND tree = FindWindowExA(d, nullptr, "SysTreeView32", nullptr);
      for (int i = 0; i < 2000 && SelectedName(tree) != name; ++i) Sleep(20);
      seen = qmtest::DialogAnswerer::Look(d);
      SendMessageA(GetDlgItem(d, c.button), BM_CLICK, 0, 0);
    });
    const std::string chosen =
        qm::BrowseForFolder(app, nullptr, start.path(), IDS_BROWSE_FOLDER_TITLE, false);
    user.join();
    EXPECT_NE(seen.texts.find(qm::LoadText(IDS_BROWSE_FOLDER_TITLE)), std::string::npos)
        << seen.title << ": " << seen.texts;
    EXPECT_EQ(chosen, c.expected);
    EXPECT_EQ(CurrentFolder(), program.path());
  }
  CoUninitialize();
}

}  // namespace
