// What decides how a tab is watched: the kind of drive of the instance root (a remote drive is
// polled, and only with network refresh on), the root following the current tab with Union on and
// refreshes that select what they add while items arrive.
#include "tabs/change_monitor.h"

#include <gtest/gtest.h>

#include "core/startup.h"
#include "tests/folderview/tab_list_fixture.h"

namespace {

using qmtest::ListHost;
using qmtest::TempFolder;
using qmtest::WriteFileBytes;

// R: is a network drive in the test prefix (tools/wine-drives.sh).
constexpr const char* kRemoteRoot = "R:\\";

// A folder of its own on the network drive, removed at the end.
struct RemoteFolder {
  explicit RemoteFolder(const char* tag) : path(std::string(kRemoteRoot) + tag) {
    TempFolder::RemoveTree(path);
    CreateDirectoryA(path.c_str(), nullptr);
  }
  ~RemoteFolder() { TempFolder::RemoveTree(path); }
  std::string path;
};

bool Shows(HWND list, const std::string& name) {
  for (const std::string& n : ListHost::Names(list))
    if (n == name) return true;
  return false;
}

TEST(ChangeMonitor, TheDriveOfTheRootDecidesNotificationPeriodAndPolling) {
  ASSERT_EQ(GetDriveTypeA(kRemoteRoot), static_cast<UINT>(DRIVE_REMOTE)) << "prefix drive set-up";
  TempFolder local("monitor_local");
  RemoteFolder remote("qm_monitor_kind");
  const struct {
    const char* label;
    bool remote;
    uint32_t flag3;
    bool network_drive;
    UINT period;
    bool polled_at_check;  // a check starts a refresh without any notification
  } cases[] = {
      {"local folder: root notification, 1 s", false, 0, false, 1000, false},
      {"remote drive, network refresh off: 5 s, nothing polled", true, 0, true, 5000, false},
      {"remote drive, network refresh on: 5 s, polled", true, qm::kFlag3NetworkRefresh, true,
       5000, true},
  };
  for (const auto& c : cases) {
    ListHost host;
    qm::AppContext& app = host.app();
    app.settings.flag3 = c.flag3;
    const std::string folder = c.remote ? remote.path : local.path();
    qm::SetInstanceRoot(app, c.remote ? std::string(kRemoteRoot) : local.path());
    EXPECT_EQ((app.runtime & qm::kRtNetworkDrive) != 0, c.network_drive) << c.label;
    EXPECT_EQ(app.runtime & qm::kRtNetworkInstance, 0u) << c.label;
    ASSERT_TRUE(qm::StartMonitoring(app, host.window())) << c.label;
    EXPECT_EQ(app.tab_views.monitor_period, c.period) << c.label;
    EXPECT_EQ(app.tab_views.root_change.valid(), !c.remote) << c.label;
    qm::TabView* view = host.Open(folder);
    ASSERT_NE(view, nullptr) << c.label;
    ASSERT_FALSE(view->worker.valid()) << c.label;
    qm::OnMonitorTimer(app);
    EXPECT_EQ(view->worker.valid(), c.polled_at_check) << c.label;
    host.WaitIdle(*view);
  }
}

TEST(ChangeMonitor, WithUnionTheRootFollowsTheCurrentTabsDrive) {
  TempFolder local("monitor_union");
  RemoteFolder remote("qm_monitor_union");
  ListHost host;
  qm::AppContext& app = host.app();
  app.runtime |= qm::kRtUnion;
  const std::string local_root = local.path().substr(0, 3);
  qm::SetInstanceRoot(app, local_root);
  ASSERT_TRUE(qm::StartMonitoring(app, host.window()));
  ASSERT_TRUE(app.tab_views.root_change.valid());

  EXPECT_FALSE(qm::FollowCurrentRoot(app, local.path())) << "same drive: nothing changes";
  EXPECT_EQ(app.instance_root, local_root);

  ASSERT_TRUE(qm::FollowCurrentRoot(app, remote.path));
  EXPECT_EQ(app.instance_root, kRemoteRoot);
  EXPECT_NE(app.runtime & qm::kRtNetworkDrive, 0u);
  EXPECT_FALSE(app.tab_views.root_change.valid()) << "a remote drive gets no notification";
  EXPECT_EQ(app.tab_views.monitor_period, qm::kPollPeriodMs);

  ASSERT_TRUE(qm::FollowCurrentRoot(app, local.path()));
  EXPECT_EQ(app.instance_root, local_root);
  EXPECT_EQ(app.runtime & qm::kRtNetworkDrive, 0u);
  EXPECT_TRUE(app.tab_views.root_change.valid());
  EXPECT_EQ(app.tab_views.monitor_period, qm::kMonitorPeriodMs);

  // One window per drive: the instance keeps the root it was started for.
  app.runtime &= ~qm::kRtUnion;
  EXPECT_FALSE(qm::FollowCurrentRoot(app, remote.path));
  EXPECT_EQ(app.instance_root, local_root);
}

TEST(ChangeMonitor, WhileItemsArriveARefreshSelectsTheRowsItAdds) {
  const struct {
    const char* label;
    bool forced;
  } cases[] = {{"ordinary refresh keeps the selection empty", false},
               {"forced refresh selects the new row", true}};
  for (const auto& c : cases) {
    TempFolder folder("monitor_forced");
    WriteFileBytes(folder.path() + "\\old.txt", 1);
    ListHost host;
    qm::TabView* view = host.Open(folder.path());
    ASSERT_NE(view, nullptr) << c.label;
    WriteFileBytes(folder.path() + "\\arrived.txt", 1);
    if (c.forced) host.app().runtime |= qm::kRtForcedRefresh;
    ASSERT_TRUE(qm::StartWorker(host.app(), *view, qm::kWorkerRefresh)) << c.label;
    ASSERT_TRUE(host.PumpUntil([&] { return Shows(view->list, "arrived.txt"); })) << c.label;
    host.WaitIdle(*view);
    std::set<int> expected;
    if (c.forced)
      for (int row = 0; row < static_cast<int>(ListHost::Names(view->list).size()); ++row)
        if (ListHost::Text(view->list, row, 0) == "arrived.txt") expected.insert(row);
    EXPECT_EQ(qmtest::Selected(view->list), expected) << c.label;
  }
}

// A navigation asked for while the tab's worker runs waits for it, and the checks hold off
// meanwhile; the wait must end even when the tab is closed before its worker reports.
TEST(ChangeMonitor, AWaitingNavigationEndsWithItsWorkerEvenWhenTheTabCloses) {
  const struct {
    const char* label;
    bool close_tab;
  } cases[] = {{"the tab stays", false}, {"the tab closes while its worker runs", true}};
  for (const auto& c : cases) {
    TempFolder folder("monitor_waiting");
    for (int i = 0; i < 300; ++i) WriteFileBytes(folder.path() + "\\f" + std::to_string(i), 0);
    ListHost host;
    qm::AppContext& app = host.app();
    qm::Tab& tab = host.tabs().Append(folder.path());
    qm::TabView* view = qm::CreateTabView(app, host.window(), tab);
    ASSERT_NE(view, nullptr) << c.label;
    const uint32_t id = view->tab_id;
    ASSERT_TRUE(qm::StartWorker(app, *view, qm::kWorkerList)) << c.label;
    host.tabs().DeferNavigation(id, folder.path());
    app.runtime |= qm::kRtPendingNavigation;
    if (c.close_tab) qm::DestroyTabView(app, id);
    EXPECT_TRUE(host.PumpUntil([&] { return !(app.runtime & qm::kRtPendingNavigation); }))
        << c.label;
    EXPECT_EQ(host.tabs().pending_navigation_tab(), 0u) << c.label;
  }
}

}  // namespace
