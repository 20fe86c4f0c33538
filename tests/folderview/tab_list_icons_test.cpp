// Which icon a shortcut row gets when its own icon is produced: shortcuts to the network never
// ask the shell.
#include <windows.h>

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

}  // namespace
