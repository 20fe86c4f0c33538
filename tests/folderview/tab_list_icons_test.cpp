// Which icon a row gets when its own icon is produced: shortcuts to the network never ask the
// shell; folders get the shell's own icon after the first paint.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>

#include "core/file_queries.h"
#include "folderview/icons.h"
#include "folderview/tab_list_rows.h"
#include "tests/folderview/tab_list_fixture.h"
#include "tests/shortcut_file.h"

namespace {

using qmtest::ListHost;
using qmtest::TempFolder;
using qmtest::MakeShortcut;
using qmtest::Ole;
using qmtest::WriteFileBytes;

qm::FileItem& Row(qm::TabView& view, const std::string& name) {
  const int row = view.items.FindItemByName(name);
  EXPECT_GE(row, 0) << name;
  return view.items.ItemAt(static_cast<size_t>(row < 0 ? 0 : row));
}

TEST(TabListIcons, ShortcutsToTheNetworkShowTheFolderIconWithoutAskingTheShell) {
  Ole ole;
  TempFolder folder("tablist_icons_lnk");
  WriteFileBytes(folder.path() + "\\doc.txt", 1);
  const std::string net = folder.path() + "\\net.lnk";
  const std::string local = folder.path() + "\\local.lnk";
  ASSERT_TRUE(MakeShortcut(net, "\\\\qm-no-such-server\\share\\doc.txt"));
  ASSERT_TRUE(MakeShortcut(local, folder.path() + "\\doc.txt"));
  const std::string target = qm::FileSystemQueries().ShortcutTarget(net);
  if (target.rfind("\\\\", 0) != 0) GTEST_SKIP() << "this prefix stores no network target: " << target;

  ListHost host;
  qm::TabView* view = host.Open(folder.path());
  ASSERT_NE(view, nullptr);
  const qm::IconSet& icons = host.app().tab_views.icons;
  ASSERT_GE(icons.folder_index, 0);

  qm::FileItem& to_net = Row(*view, "net.lnk");
  EXPECT_FALSE(qm::ChooseIcon(host.app(), *view, to_net, true));
  EXPECT_EQ(to_net.iconIndex, icons.folder_index);
  EXPECT_TRUE(to_net.shellFlags & qm::kShellShortcut) << "still drawn as a shortcut";

  qm::FileItem& to_local = Row(*view, "local.lnk");
  EXPECT_FALSE(qm::ChooseIcon(host.app(), *view, to_local, true));
  EXPECT_EQ(to_local.iconIndex, qm::ShellIconIndex(local)) << "a local target gets the shell's icon";

  // Without per-file icons both wait with the placeholder for the icon loader.
  EXPECT_TRUE(qm::ChooseIcon(host.app(), *view, to_net, false));
  EXPECT_EQ(to_net.iconIndex, icons.placeholder_index);
}

// The image a row shows, asked through the control as it asks when it draws the row.
int RowImage(HWND list, int row) {
  LVITEMA item = {};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  return item.iImage;
}

int ShellSmallIcon(const std::string& path) {
  SHFILEINFOA info = {};
  SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  return info.iIcon;
}

// A folder whose desktop.ini names an icon of its own shows that icon, a plain folder the shell's
// folder icon. Both show the generic folder icon first: the shell is asked on a thread of its own
// after the row was drawn, so neither the listing nor the first paint waits for it.
TEST(TabListIcons, FolderRowsGetTheShellsOwnIconsAfterTheyAreDrawn) {
  TempFolder folder("tablist_icons_dir");
  const std::string custom = folder.path() + "\\custom";
  const std::string plain = folder.path() + "\\plain";
  ASSERT_TRUE(CreateDirectoryA(custom.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(plain.c_str(), nullptr));
  ListHost host;
  // The shell reads desktop.ini only in folders marked read-only or system.
  const std::string ini = custom + "\\desktop.ini";
  const std::string icon_file = host.app().program_folder + "\\qm.exe";
  ASSERT_NE(GetFileAttributesA(icon_file.c_str()), INVALID_FILE_ATTRIBUTES) << icon_file;
  WritePrivateProfileStringA(".ShellClassInfo", "IconFile", icon_file.c_str(), ini.c_str());
  WritePrivateProfileStringA(".ShellClassInfo", "IconIndex", "0", ini.c_str());
  ASSERT_TRUE(SetFileAttributesA(custom.c_str(), FILE_ATTRIBUTE_READONLY));

  qm::TabView* view = host.Open(folder.path());
  ASSERT_NE(view, nullptr);
  const int generic = host.app().tab_views.icons.folder_index;
  const int custom_icon = ShellSmallIcon(custom);
  ASSERT_NE(custom_icon, generic) << "the shell of this prefix shows no custom folder icons";
  ASSERT_EQ(ListHost::Names(view->list), (std::vector<std::string>{"custom", "plain"}));
  EXPECT_EQ(RowImage(view->list, 0), generic) << "at first";
  EXPECT_EQ(RowImage(view->list, 1), generic) << "at first";
  EXPECT_TRUE(host.PumpUntil([&] { return RowImage(view->list, 0) == custom_icon; }))
      << RowImage(view->list, 0);
  EXPECT_TRUE(host.PumpUntil([&] { return RowImage(view->list, 1) == ShellSmallIcon(plain); }));
  SetFileAttributesA(custom.c_str(), 0);
}

}  // namespace
