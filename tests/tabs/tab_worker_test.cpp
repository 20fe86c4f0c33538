// Change monitoring through timer 500 in a real window: files made by others appear, a folder
// removed from outside closes its tab, and a tab closed while its worker runs is let go safely.
#include "tabs/tab_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "settings/message_box.h"
#include "tabs/change_monitor.h"
#include "tests/folderview/tab_list_fixture.h"
#include "tests/portable/folderview/sjis.h"
#include "tests/settings/dialog_answerer.h"

namespace {

using qmtest::ListHost;
using qmtest::TempFolder;
using qmtest::WriteFileBytes;

bool Shows(HWND list, const std::string& name) {
  const auto names = ListHost::Names(list);
  return std::find(names.begin(), names.end(), name) != names.end();
}

struct WatchCase {
  const char* label;
  bool with_root;  // the instance root has a notification shared by the tabs
};

TEST(TabWorker, FilesMadeByOthersAppearAndGoneFilesGo) {
  const WatchCase cases[] = {{"own notification, 1 s checks", true},
                             {"own notification, no root handle", false}};
  for (const WatchCase& c : cases) {
    TempFolder folder("tabworker_watch");
    WriteFileBytes(folder.path() + "\\old.txt", 1);
    ListHost host;
    host.app().instance_root = c.with_root ? folder.path() : std::string();
    ASSERT_TRUE(qm::StartMonitoring(host.app(), host.window())) << c.label;
    qm::TabView* view = host.Open(folder.path());
    ASSERT_NE(view, nullptr) << c.label;
    EXPECT_EQ(view->watch, qm::WatchKind::kOwn) << c.label;
    WriteFileBytes(folder.path() + "\\made-outside.txt", 10);
    EXPECT_TRUE(host.PumpUntil([&] { return Shows(view->list, "made-outside.txt"); }))
        << c.label;
    DeleteFileA((folder.path() + "\\old.txt").c_str());
    EXPECT_TRUE(host.PumpUntil([&] { return !Shows(view->list, "old.txt"); })) << c.label;
  }
}

TEST(TabWorker, FolderRemovedFromOutsideClosesItsTab) {
  // An empty folder's own notification sees nothing of its removal; the root's does.
  const struct {
    const char* label;
    bool with_file;
  } cases[] = {{"folder with a file", true}, {"empty folder", false}};
  for (const auto& c : cases) {
    TempFolder parent("tabworker_gone");
    const std::string shown = parent.path() + "\\shown";
    CreateDirectoryA(shown.c_str(), nullptr);
    if (c.with_file) WriteFileBytes(shown + "\\a.txt", 1);
    ListHost host;
    host.app().instance_root = parent.path();
    ASSERT_TRUE(qm::StartMonitoring(host.app(), host.window())) << c.label;
    qm::TabView* view = host.Open(shown);
    ASSERT_NE(view, nullptr) << c.label;
    const uint32_t id = view->tab_id;
    TempFolder::RemoveTree(shown);
    ASSERT_TRUE(host.PumpUntil([&] { return !host.closed.empty(); })) << c.label;
    EXPECT_EQ(host.closed, (std::vector<uint32_t>{id})) << c.label;
    EXPECT_EQ(host.app().tab_views.Find(id), nullptr) << c.label;
    EXPECT_EQ(GetFileAttributesA(shown.c_str()), INVALID_FILE_ATTRIBUTES) << c.label;
  }
}

TEST(TabWorker, TabClosedWhileItsWorkerRunsIsLetGo) {
  TempFolder folder("tabworker_detach");
  for (int i = 0; i < 300; ++i) WriteFileBytes(folder.path() + "\\f" + std::to_string(i), 0);
  ListHost host;
  qm::Tab& tab = host.tabs().Append(folder.path());
  qm::TabView* view = qm::CreateTabView(host.app(), host.window(), tab);
  ASSERT_NE(view, nullptr);
  const uint32_t id = view->tab_id;
  ASSERT_TRUE(qm::StartWorker(host.app(), *view, qm::kWorkerList));
  EXPECT_EQ(host.app().tab_views.running_listings, 1);
  qm::DestroyTabView(host.app(), id);
  // The completion finds no view: the detached worker is joined and the count given back.
  EXPECT_TRUE(host.PumpUntil([&] { return host.app().tab_views.detached.empty(); }));
  EXPECT_EQ(host.app().tab_views.running_listings, 0);
  EXPECT_FALSE(qm::AnyWorkerRunning(host.app()));
  EXPECT_TRUE(host.listed.empty());
}

// A close that starts while a big folder is being listed stops the listing at its next entry.
// The tab stays with its folder, so that the close saves it with the other tabs.
TEST(TabWorker, AListingStopsAtItsNextEntryOnceTheProgramClosesAndTheTabStays) {
  constexpr int kEntries = 2000;
  TempFolder folder("tabworker_closing");
  for (int i = 0; i < kEntries; ++i) {
    HANDLE h = CreateFileA((folder.path() + "\\f" + std::to_string(i)).c_str(), GENERIC_WRITE, 0,
                           nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << i;
    CloseHandle(h);
  }
  ListHost host;
  qm::Tab& tab = host.tabs().Append(folder.path());
  qm::TabView* view = qm::CreateTabView(host.app(), host.window(), tab);
  ASSERT_NE(view, nullptr);
  const uint32_t id = view->tab_id;
  ASSERT_TRUE(qm::StartWorker(host.app(), *view, qm::kWorkerList));
  // What the close sequence raises; stop all stays down.
  const DWORD asked = GetTickCount();
  host.app().runtime |= qm::kRtClosing;
  host.app().tab_views.closing = true;
  ASSERT_TRUE(host.WaitIdle(*view));
  std::printf("listing of %d entries ended %lu ms after the close began\n", kEntries,
              static_cast<unsigned long>(GetTickCount() - asked));
  EXPECT_TRUE(host.listed.empty()) << "the listing ran to its end during the close";
  EXPECT_EQ(view->items.count(), 0u);
  EXPECT_TRUE(host.closed.empty());
  ASSERT_EQ(host.app().tab_views.Find(id), view);
  EXPECT_EQ(tab.path, folder.path());
  EXPECT_FALSE(tab.flags & qm::kTabDead);
  EXPECT_EQ(host.app().tab_views.running_listings, 0);
  EXPECT_FALSE(qm::AnyWorkerRunning(host.app()));
}

void MakeEmptyFiles(const std::string& folder, int count) {
  for (int i = 0; i < count; ++i) {
    HANDLE h = CreateFileA((folder + "\\f" + std::to_string(i)).c_str(), GENERIC_WRITE, 0,
                           nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << i;
    CloseHandle(h);
  }
}

// Moving a tab to another folder while a big folder is still being listed in it: the listing
// gives up at its next entry, none of its rows reach the tab, and the tab ends with the rows of
// the new folder only.
TEST(TabWorker, ANavigationWhileABigFolderIsListedStopsThatListing) {
  constexpr int kEntries = 2000;
  TempFolder big("tabworker_big");
  MakeEmptyFiles(big.path(), kEntries);
  TempFolder small("tabworker_small");
  WriteFileBytes(small.path() + "\\one.txt", 1);
  WriteFileBytes(small.path() + "\\two.txt", 2);
  ListHost host;
  qm::Tab& tab = host.tabs().Append(big.path());
  qm::TabView* view = qm::CreateTabView(host.app(), host.window(), tab);
  ASSERT_NE(view, nullptr);
  RECT shown = {0, 0, 680, 400};
  qm::PlaceTabView(*view, shown, true);
  const uint32_t id = view->tab_id;
  size_t rows_when_navigating = 12345;
  int navigations = 0;
  // What opening the waiting path in the current tab does to the worker side.
  host.app().tab_views.hooks.open_pending = [&](const std::string& path) {
    ++navigations;
    rows_when_navigating = view->items.count();
    tab.path = path;
    EXPECT_TRUE(qm::StartWorker(host.app(), *view, qm::kWorkerList));
  };
  ASSERT_TRUE(qm::StartWorker(host.app(), *view, qm::kWorkerList));
  EXPECT_TRUE(host.tabs().DeferNavigation(id, small.path()));
  qm::AbandonWorker(*view);
  ASSERT_TRUE(host.PumpUntil([&] { return navigations == 1 && !view->worker.valid(); }));
  EXPECT_EQ(rows_when_navigating, 0u) << "the big folder's listing ran to its end";
  // One completed listing, the new folder's; the abandoned one is not reported as listed.
  EXPECT_EQ(host.listed, (std::vector<uint32_t>{id}));
  auto names = ListHost::Names(view->list);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"one.txt", "two.txt"}));
  EXPECT_EQ(tab.path, small.path());
  EXPECT_FALSE(tab.flags & (qm::kTabDead | qm::kTabNavigationWaiting));
  EXPECT_TRUE(host.closed.empty());
  EXPECT_EQ(host.app().tab_views.running_listings, 0);
}

// A listing asked for while the tab's worker runs is dropped. A running refresh is stopped at
// its next entry and leaves the rows as they were; a running full listing goes on to its end, so
// that the tab keeps its folder. Neither stop outlives its worker: the next refresh runs whole.
TEST(TabWorker, AListingAskedWhileTheWorkerRunsStopsARefreshButNotAFullListing) {
  constexpr int kEntries = 2000;
  const struct {
    const char* what;
    int running;  // kind of the worker that runs when the request comes
  } cases[] = {{"refresh running", qm::kWorkerRefresh},
               {"full listing running", qm::kWorkerList}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder("tabworker_busy");
    MakeEmptyFiles(folder.path(), kEntries);
    ListHost host;
    qm::Tab& tab = host.tabs().Append(folder.path());
    qm::TabView* view = qm::CreateTabView(host.app(), host.window(), tab);
    ASSERT_NE(view, nullptr);
    RECT shown = {0, 0, 680, 400};
    qm::PlaceTabView(*view, shown, true);
    const uint32_t id = view->tab_id;
    size_t rows_before = 0;
    if (c.running == qm::kWorkerRefresh) {
      ASSERT_TRUE(qm::StartWorker(host.app(), *view, qm::kWorkerList));
      ASSERT_TRUE(host.WaitIdle(*view));
      rows_before = view->items.count();
      ASSERT_EQ(rows_before, static_cast<size_t>(kEntries));
    }
    WriteFileBytes(folder.path() + "\\new.txt", 1);
    ASSERT_TRUE(qm::StartWorker(host.app(), *view, c.running));
    EXPECT_FALSE(qm::StartWorker(host.app(), *view, qm::kWorkerRefresh));
    ASSERT_TRUE(host.WaitIdle(*view));
    ASSERT_EQ(host.app().tab_views.Find(id), view);
    EXPECT_EQ(tab.path, folder.path());
    EXPECT_FALSE(tab.flags & qm::kTabDead);
    EXPECT_TRUE(host.closed.empty());
    if (c.running == qm::kWorkerRefresh) {
      EXPECT_EQ(view->items.count(), rows_before) << "the refresh ran to its end";
      EXPECT_FALSE(Shows(view->list, "new.txt"));
    } else {
      EXPECT_EQ(view->items.count(), static_cast<size_t>(kEntries) + 1);
      EXPECT_EQ(host.listed, (std::vector<uint32_t>{id}));
    }
    ASSERT_TRUE(qm::StartWorker(host.app(), *view, qm::kWorkerRefresh));
    ASSERT_TRUE(host.WaitIdle(*view));
    EXPECT_TRUE(Shows(view->list, "new.txt"));
    EXPECT_EQ(view->items.count(), static_cast<size_t>(kEntries) + 1);
    EXPECT_EQ(host.app().tab_views.running_listings, 0);
  }
}

// A tab without a notification of its own is refreshed at every check. A check that comes
// while such a refresh still reads a big folder leaves it to its end, or it would never end.
TEST(TabWorker, ACheckWhileAPolledTabIsRefreshedLetsThatRefreshEnd) {
  constexpr int kEntries = 2000;
  TempFolder folder("tabworker_polled");
  MakeEmptyFiles(folder.path(), kEntries);
  ListHost host;
  qm::TabView* view = host.Open(folder.path());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->items.count(), static_cast<size_t>(kEntries));
  view->change.Reset();
  view->watch = qm::WatchKind::kNone;
  WriteFileBytes(folder.path() + "\\new.txt", 1);
  ASSERT_TRUE(qm::StartWorker(host.app(), *view, qm::kWorkerRefresh));
  qm::OnMonitorTimer(host.app());
  ASSERT_TRUE(host.WaitIdle(*view));
  EXPECT_TRUE(Shows(view->list, "new.txt")) << "the check stopped the refresh";
  EXPECT_EQ(view->items.count(), static_cast<size_t>(kEntries) + 1);
}

TEST(TabWorker, NoTabNoWorker) {
  TempFolder folder("tabworker_none");
  ListHost host;
  qm::Tab& tab = host.tabs().Append(folder.path());
  qm::TabView* view = qm::CreateTabView(host.app(), host.window(), tab);
  ASSERT_NE(view, nullptr);
  qm::TabSet* tabs = host.app().tab_views.tabs;
  host.app().tab_views.tabs = nullptr;
  EXPECT_FALSE(qm::StartWorker(host.app(), *view, qm::kWorkerList));
  host.app().tab_views.tabs = tabs;
  tab.archive_kind = 2;  // archive contents are read by their own worker
  EXPECT_FALSE(qm::StartWorker(host.app(), *view, qm::kWorkerRefresh));
  EXPECT_EQ(host.app().tab_views.running_listings, 0);
}

}  // namespace

namespace {

UINT_PTR WINAPI TimerThatFails(HWND, UINT_PTR, UINT, TIMERPROC) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return 0;
}

// A timer that cannot be set cannot be produced on these machines; the setter stands in for it.
TEST(TabWorker, ATimerThatCannotBeSetAtTheStartIsReportedAndEndsIt) {
  TempFolder folder("tabworker_timer");
  ListHost host;
  host.app().instance_root = folder.path();
  {
    qmtest::DialogAnswerer answers(
        {{qm::ErrorTitle(ERROR_NOT_ENOUGH_MEMORY, 8), {IDOK}, nullptr}});
    EXPECT_FALSE(qm::StartMonitoringAtStart(host.app(), host.window(), TimerThatFails));
    ASSERT_TRUE(answers.Done());
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].title, qm::ErrorTitle(ERROR_NOT_ENOUGH_MEMORY, 8));
    EXPECT_EQ(answers.seen[0].texts.rfind(qmtest::Sj("タイマーの設定に失敗しました。"), 0), 0u)
        << answers.seen[0].texts;
  }
  // With a timer that works the start goes on, without a word.
  qmtest::DialogAnswerer none({{"(no dialog)", {}, nullptr}});
  EXPECT_TRUE(qm::StartMonitoringAtStart(host.app(), host.window()));
  EXPECT_FALSE(none.Done(1000));
  EXPECT_TRUE(none.seen.empty());
  qm::StopMonitoring(host.app());
}

}  // namespace
