// A long run of one window: thousands of tabs opened and closed, the panes split and joined and
// the view mode changed hundreds of times. What the process holds afterwards (private memory,
// GDI objects, windows, kernel handles, threads) must come back to within a small margin of
// where it stood before, once one-time caches have been filled by a warm-up.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include "commands/command_ids.h"
#include "core/messages.h"
#include "driver/resources.h"
#include "tab_window_support.h"
#include "tests/shortcut_file.h"

namespace {

using namespace qmt;

constexpr int kFolders = 20;         // distinct folders the tabs show in turn
constexpr int kTabsPerRound = 50;    // opened beside the remaining tab, then closed
constexpr int kTabRounds = 100;      // 5,000 tabs in all
constexpr int kSplits = 200;         // left/right and top/bottom in turn
constexpr int kViews = 500;
constexpr int kTabsForViews = 10;    // every tab's list takes the new view
constexpr DWORD kRoundLimit = 60000;

constexpr unsigned kViewCommands[] = {CMD_VIEW_LARGE_ICONS, CMD_VIEW_SMALL_ICONS, CMD_VIEW_LIST,
                                      CMD_VIEW_DETAILS};
constexpr DWORD kViewTypes[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};

size_t TabCount(HWND row) { return static_cast<size_t>(TabItemCount(row)); }

int ShownListCount(HWND main) {
  int n = 0;
  for (HWND w : TabLists(main))
    if (IsWindowVisible(w)) ++n;
  return n;
}

// The view of the active pane's list, as an index of kViewTypes; -1 when there is no list.
int ShownView(HWND main) {
  HWND list = ShownList(main);
  if (!list) return -1;
  const DWORD type = static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE)) & LVS_TYPEMASK;
  for (int i = 0; i < 4; ++i)
    if (kViewTypes[i] == type) return i;
  return -1;
}

class Soak {
 public:
  Soak(const Running& r, const std::vector<std::string>& folders) : r_(r), folders_(folders) {}

  // Opens `n` tabs beside those there are, the way another instance hands folders over.
  bool OpenTabs(int n) {
    const size_t before = TabCount(r_.row);
    for (int i = 0; i < n; ++i) {
      if (!SendCarriedText(r_.main, qm::UM_OPEN_FOLDER, folders_[next_folder_++ % folders_.size()]))
        return false;
    }
    opened_ += n;
    return WaitUntil([&] { return TabCount(r_.row) == before + n; }, kRoundLimit);
  }

  // Closes the current tab `n` times, one after the other, then every tab but the current one.
  // Closing many tabs waits for the listings to end, so the command is given again until it
  // has been carried out.
  bool CloseToOne(int singly) {
    for (int i = 0; i < singly; ++i) {
      const size_t before = TabCount(r_.row);
      PostCommand(r_.main, CMD_TAB_CLOSE);
      if (!WaitUntil([&] { return TabCount(r_.row) == before - 1; }, kStepLimit)) return false;
    }
    return WaitUntil([&] {
      if (TabCount(r_.row) == 1) return true;
      PostCommand(r_.main, CMD_TAB_CLOSE_OTHERS);
      WaitUntil([&] { return TabCount(r_.row) == 1; }, 300);
      return TabCount(r_.row) == 1;
    }, kRoundLimit);
  }

  // Splits the panes and joins them again with the same command.
  bool SplitAndJoin(unsigned command) {
    PostCommand(r_.main, command);
    if (!WaitUntil([&] { return ShownListCount(r_.main) == 2; }, kStepLimit)) return false;
    PostCommand(r_.main, command);
    if (!WaitUntil([&] { return ShownListCount(r_.main) == 1; }, kStepLimit)) return false;
    ++splits_;
    return true;
  }

  // Switches to the view after the one shown, in the order of the view menu.
  bool NextView() {
    const int now = ShownView(r_.main);
    if (now < 0) return false;
    const int next = (now + 1) % 4;
    PostCommand(r_.main, kViewCommands[next]);
    if (!WaitUntil([&] { return ShownView(r_.main) == next; }, kStepLimit)) return false;
    ++views_;
    return true;
  }

  bool ViewBecomes(int view) {
    while (ShownView(r_.main) != view)
      if (!NextView()) return false;
    return true;
  }

  int opened() const { return opened_; }
  int splits() const { return splits_; }
  int views() const { return views_; }

 private:
  const Running& r_;
  const std::vector<std::string>& folders_;
  size_t next_folder_ = 0;
  int opened_ = 0, splits_ = 0, views_ = 0;
};

// The figures once the window has had a moment without work, so that a listing or repaint
// still under way is not counted.
bool Settled(DWORD pid, ResourceFigures* f) {
  Sleep(1000);
  return ReadResources(pid, f);
}

// SIZE_T and DWORD are the same type on this target.
long long Delta(SIZE_T after, SIZE_T before) {
  return static_cast<long long>(after) - static_cast<long long>(before);
}

void Report(const ResourceFigures& before, const ResourceFigures& after) {
  std::printf("[ soak     ]   before: %s\n", DescribeResources(before).c_str());
  std::printf("[ soak     ]   after:  %s\n", DescribeResources(after).c_str());
  std::printf("[ soak     ]   delta: private %+lld bytes, pagefile %+lld bytes, GDI %+lld, "
              "windows %+lld, handles %+lld, threads %+lld\n",
              Delta(after.private_bytes, before.private_bytes),
              Delta(after.pagefile_bytes, before.pagefile_bytes),
              Delta(after.gdi_objects, before.gdi_objects), Delta(after.windows, before.windows),
              Delta(after.handles, before.handles), Delta(after.threads, before.threads));
  std::fflush(stdout);
}

// Margins. Memory: the heap keeps some of what it was given back and grows in 64 KB steps;
// 1 MB over 5,000 tabs still catches 200 bytes kept per tab. Counts: a tab, split or view
// change that kept one object would add hundreds; a handful allows for what the system makes
// on its own now and then.
constexpr long long kMemoryMargin = 1 << 20;
constexpr long long kGdiMargin = 5, kWindowMargin = 2, kHandleMargin = 5, kThreadMargin = 1;

void ExpectWithinMargins(const ResourceFigures& before, const ResourceFigures& after) {
  EXPECT_LE(Delta(after.private_bytes, before.private_bytes), kMemoryMargin);
  EXPECT_LE(Delta(after.pagefile_bytes, before.pagefile_bytes), kMemoryMargin);
  EXPECT_LE(Delta(after.gdi_objects, before.gdi_objects), kGdiMargin);
  EXPECT_LE(Delta(after.user_objects, before.user_objects), kGdiMargin);
  EXPECT_LE(Delta(after.windows, before.windows), kWindowMargin);
  EXPECT_LE(Delta(after.handles, before.handles), kHandleMargin);
  EXPECT_LE(Delta(after.threads, before.threads), kThreadMargin);
}

DWORD WINAPI WaitForEvent(void* event) {
  WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
  return 0;
}

// The figures of this very process follow what it makes and frees, one object at a time, so
// that a soak that sees no growth has really looked.
TEST(SoakResources, TheFiguresFollowObjectsMadeAndFreed) {
  const DWORD me = GetCurrentProcessId();
  // A top-level window brings the window system's own objects along (and a window of its own
  // while it lives): it is made before the first figures.
  HWND top = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
  ASSERT_NE(top, nullptr);
  ResourceFigures start, made, freed;
  ASSERT_TRUE(ReadResources(me, &start));
  constexpr int kBrushes = 7, kFonts = 3, kWindows = 4, kEvents = 6;
  constexpr SIZE_T kBlock = 8u << 20;
  std::vector<HGDIOBJ> objects;
  for (int i = 0; i < kBrushes; ++i) objects.push_back(CreateSolidBrush(RGB(i, 0, 0)));
  for (int i = 0; i < kFonts; ++i) objects.push_back(CreateFontA(12 + i, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
  std::vector<HWND> windows;
  for (int i = 0; i < kWindows; ++i)
    windows.push_back(CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1,
                                      i ? windows[0] : top, nullptr, nullptr, nullptr));
  std::vector<HANDLE> events;
  for (int i = 0; i < kEvents; ++i) events.push_back(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  HANDLE thread = CreateThread(nullptr, 0, WaitForEvent, events[0], 0, nullptr);
  void* block = VirtualAlloc(nullptr, kBlock, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  for (HGDIOBJ o : objects) ASSERT_NE(o, nullptr);
  for (HWND w : windows) ASSERT_NE(w, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, kBlock);
  ASSERT_TRUE(ReadResources(me, &made));

  SetEvent(events[0]);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  for (HGDIOBJ o : objects) DeleteObject(o);
  DestroyWindow(windows[0]);  // and its children
  for (HANDLE e : events) CloseHandle(e);
  VirtualFree(block, 0, MEM_RELEASE);
  ASSERT_TRUE(ReadResources(me, &freed));

  std::printf("[ figures  ] start: %s\n[ figures  ] made:  %s\n[ figures  ] freed: %s\n",
              DescribeResources(start).c_str(), DescribeResources(made).c_str(),
              DescribeResources(freed).c_str());
  EXPECT_EQ(Delta(made.gdi_objects, start.gdi_objects), kBrushes + kFonts);
  EXPECT_EQ(Delta(made.windows, start.windows), kWindows);
  EXPECT_EQ(Delta(made.handles, start.handles), kEvents + 1);  // and the thread's handle
  EXPECT_EQ(Delta(made.threads, start.threads), 1);
  EXPECT_GE(Delta(made.private_bytes, start.private_bytes), static_cast<long long>(kBlock));
  EXPECT_GE(Delta(made.pagefile_bytes, start.pagefile_bytes), static_cast<long long>(kBlock));
  EXPECT_EQ(freed.gdi_objects, start.gdi_objects);
  EXPECT_EQ(freed.windows, start.windows);
  EXPECT_EQ(freed.handles, start.handles);
  EXPECT_EQ(freed.threads, start.threads);
  EXPECT_LT(Delta(freed.private_bytes, start.private_bytes), static_cast<long long>(kBlock / 2));
  DestroyWindow(top);
}

TEST(SoakResources, ThousandsOfTabsSplitsAndViewChangesGiveBackWhatTheyTook) {
  Sandbox box("soak_resources");
  qmtest::Ole ole;
  PrepareDriveWindow(box, "");
  std::vector<std::string> folders;
  for (int i = 0; i < kFolders; ++i) {
    char name[16];
    wsprintfA(name, "f%02d", i);
    folders.push_back(box.MakeDir(name));
    // A few rows of different kinds, so each listing fetches icons and type names.
    MakeFile(folders.back() + "\\readme.txt", 100 + i);
    MakeEmptyFile(folders.back() + "\\data.bin");
    MakeEmptyFile(folders.back() + "\\page.htm");
    // A program and a shortcut show icons of their own.
    CopyFileA(box.exe().c_str(), (folders.back() + "\\tool.exe").c_str(), FALSE);
    qmtest::MakeShortcut(folders.back() + "\\home.lnk", box.root() + "\\home");
    box.MakeDir(std::string(name) + "\\sub");
  }
  Running r = StartWith(box, Quoted(box.MakeDir("home")), 1);
  QM_STEP(box, r.row != nullptr && TabCount(r.row) == 1, "window with one tab");
  const DWORD pid = ProcessOf(r.main);
  Soak soak(r, folders);
  const int first_view = ShownView(r.main);
  QM_STEP(box, first_view >= 0, "a list shows");

  // Warm-up: everything the soak does, once, so that what is made once and kept (icon caches,
  // image lists of each view, the drive's type names) is in the baseline.
  // The first time as many tabs as a round holds are open, the device contexts the system keeps
  // for painting (and two other kinds of GDI object, one of each per context) grow by a few
  // dozen and stay at that number from then on: the warm-up holds a full round of tabs.
  QM_STEP(box, soak.OpenTabs(kTabsPerRound), "warm-up tabs open");
  QM_STEP(box, soak.SplitAndJoin(CMD_SPLIT_LEFT_RIGHT), "warm-up left/right split");
  QM_STEP(box, soak.SplitAndJoin(CMD_SPLIT_TOP_BOTTOM), "warm-up top/bottom split");
  for (int i = 0; i < 4; ++i) QM_STEP(box, soak.NextView(), "warm-up view " << i);
  QM_STEP(box, soak.CloseToOne(2), "warm-up tabs close: " << TabCount(r.row) << " left");
  QM_STEP(box, soak.ViewBecomes(first_view), "warm-up ends in the first view");

  const int warm_tabs = soak.opened(), warm_splits = soak.splits(), warm_views = soak.views();
  // Each kind of work in a phase of its own, so that a figure that grows names its cause.
  struct Phase {
    const char* what;
    std::function<bool(Soak&, std::string*)> run;
  };
  const Phase phases[] = {
      {"tabs", [&](Soak& s, std::string* failed) {
         for (int round = 0; round < kTabRounds; ++round) {
           if (!s.OpenTabs(kTabsPerRound)) return *failed = "open, round " + std::to_string(round), false;
           if (!s.CloseToOne(5)) return *failed = "close, round " + std::to_string(round), false;
         }
         return true;
       }},
      {"splits", [&](Soak& s, std::string* failed) {
         if (!s.OpenTabs(1)) return *failed = "second tab", false;
         for (int i = 0; i < kSplits; ++i) {
           if (!s.SplitAndJoin(i % 2 ? CMD_SPLIT_TOP_BOTTOM : CMD_SPLIT_LEFT_RIGHT))
             return *failed = "split " + std::to_string(i), false;
         }
         if (!s.CloseToOne(0)) return *failed = "close", false;
         return true;
       }},
      {"views", [&](Soak& s, std::string* failed) {
         if (!s.OpenTabs(kTabsForViews)) return *failed = "tabs", false;
         for (int i = 0; i < kViews; ++i)
           if (!s.NextView()) return *failed = "view change " + std::to_string(i), false;
         if (!s.ViewBecomes(first_view)) return *failed = "first view again", false;
         if (!s.CloseToOne(0)) return *failed = "close", false;
         return true;
       }},
  };
  ResourceFigures first;
  QM_STEP(box, Settled(pid, &first), "figures at the start");
  // A census that sees nothing would let every leak through.
  QM_STEP(box, first.gdi_objects > 0 && first.windows > 0 && first.handles > 0 &&
                   first.threads > 0 && first.private_bytes > 0,
          "the figures are read: " << DescribeResources(first));
  ResourceFigures before = first;
  for (const Phase& phase : phases) {
    SCOPED_TRACE(phase.what);
    const int opened = soak.opened(), splits = soak.splits(), views = soak.views();
    const auto start = std::chrono::steady_clock::now();
    std::string failed;
    QM_STEP(box, phase.run(soak, &failed), phase.what << ": " << failed);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ResourceFigures after;
    QM_STEP(box, Settled(pid, &after), "figures after");
    std::printf("[ soak     ] %s: %d tabs, %d splits, %d view changes in %.1f s\n", phase.what,
                soak.opened() - opened, soak.splits() - splits, soak.views() - views, seconds);
    Report(before, after);
    ExpectWithinMargins(before, after);
    before = after;
  }
  std::printf("[ soak     ] whole run: %d tabs, %d splits, %d view changes\n",
              soak.opened() - warm_tabs, soak.splits() - warm_splits, soak.views() - warm_views);
  Report(first, before);
  ExpectWithinMargins(first, before);
  EXPECT_EQ(soak.opened() - warm_tabs, kTabRounds * kTabsPerRound + 1 + kTabsForViews);
  EXPECT_EQ(soak.splits() - warm_splits, kSplits);
  EXPECT_GE(soak.views() - warm_views, kViews);

  CloseDriveWindow(box, r.main);
}

}  // namespace
