// Instances under Wine: real main windows registered under instance class names, texts carried
// by child window titles, lead election and the hand-over queue.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/instances.h"
#include "core/main_window.h"
#include "core/messages.h"
#include "core/portable/instance_rules.h"
#include "core/startup.h"

namespace {

using namespace qm;

// A main window of the program for the instance `key`, in this process.
class FakeInstance {
 public:
  explicit FakeInstance(const std::string& key, const std::string& root = "",
                        const std::string& server = "")
      : app_(std::make_unique<AppContext>()) {
    app_->instance = GetModuleHandleA(nullptr);
    app_->instance_key = key;
    app_->instance_name = InstanceNameFor(app_->instance, key);
    app_->instance_root = root;
    app_->server_name = server;
    CreateMainWindow(*app_);
  }
  ~FakeInstance() {
    // The window goes without running the close sequence of a real instance.
    app_->runtime |= kRtClosed;
    if (app_->main_window) DestroyWindow(app_->main_window);
    UnregisterClassA(app_->instance_name.c_str(), app_->instance);
  }
  AppContext& app() { return *app_; }
  HWND window() const { return app_->main_window; }

 private:
  std::unique_ptr<AppContext> app_;
};

void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  }
}

// Pumps until the collected batch has been handed on to the tab set (or a generous limit
// passes).
void PumpUntilBatchTaken(AppContext& app) {
  for (int i = 0; i < 200 && !app.open_queue.empty(); ++i) Pump(20);
}

TEST(Instances, TextsCrossByCarrierWindows) {
  FakeInstance c("C", "C:\\", "");
  FakeInstance net("Net0", "\\\\srv\\share\\", "srv");
  ASSERT_TRUE(c.window());
  ASSERT_TRUE(net.window());
  std::string text;
  EXPECT_EQ(FetchText(c.window(), 1, &text), 3u);
  EXPECT_EQ(text, "C:\\");
  EXPECT_EQ(FetchText(net.window(), 1, &text), 12u);
  EXPECT_EQ(text, "\\\\srv\\share\\");
  EXPECT_GT(FetchText(net.window(), 0, &text), 0u);
  EXPECT_EQ(text, "srv");
  // A drive instance has no server name: nothing comes back.
  EXPECT_EQ(FetchText(c.window(), 0, &text), 0u);
  EXPECT_FALSE(PassText(nullptr, UM_OPEN_FOLDER, "C:\\x"));
}

TEST(Instances, HandedOverFoldersQueueInArrivalOrder) {
  FakeInstance c("C", "C:\\");
  ASSERT_TRUE(c.window());
  const std::string long_path = "C:\\" + std::string(600, 'p');
  for (const std::string& f : {std::string("C:\\one"), std::string("C:\\two three"),
                               std::string("C:\\\x95\\"), long_path})
    ASSERT_TRUE(PassText(c.window(), UM_OPEN_FOLDER, f));
  // The folders wait in arrival order while they keep coming; the receiver's buffer holds
  // 519 characters.
  const std::vector<std::string> batch = {"C:\\one", "C:\\two three", "C:\\\x95\\",
                                          long_path.substr(0, 519)};
  EXPECT_EQ(c.app().open_queue.folders(), batch);
  // After a quiet tick the whole batch goes on to the tab set at once.
  PumpUntilBatchTaken(c.app());
  EXPECT_TRUE(c.app().open_queue.empty());
  // A later folder starts a batch of its own.
  ASSERT_TRUE(PassText(c.window(), UM_OPEN_FOLDER, "C:\\later"));
  EXPECT_EQ(c.app().open_queue.folders(), std::vector<std::string>{"C:\\later"});
  PumpUntilBatchTaken(c.app());
  EXPECT_TRUE(c.app().open_queue.empty());
}

TEST(Instances, NetworkInstancesAreFoundByServerUpToTheFirstGap) {
  FakeInstance n0("Net0", "\\\\alpha\\s\\", "alpha");
  FakeInstance n1("Net1", "\\\\Beta\\s\\", "Beta");
  FakeInstance n3("Net3", "\\\\delta\\s\\", "delta");  // hidden behind the missing Net2
  ASSERT_TRUE(n0.window() && n1.window() && n3.window());
  AppContext& app = n0.app();
  struct Case { const char* server; HWND window; };
  const Case cases[] = {
      {"alpha", n0.window()}, {"BETA", n1.window()}, {"delta", nullptr}, {"gamma", nullptr}};
  for (const Case& c : cases) EXPECT_EQ(FindNetworkInstance(app, c.server), c.window) << c.server;
}

TEST(Instances, LeadElectionAndHandBack) {
  FakeInstance d("D", "D:\\");
  FakeInstance c("C", "C:\\");
  ASSERT_TRUE(d.window() && c.window());
  // Nobody is lead yet: the first in order (C) becomes it, D does not.
  EXPECT_FALSE(DecideLead(d.app()));
  EXPECT_TRUE(DecideLead(c.app()));
  // Once C is lead, D asks and learns so.
  EXPECT_FALSE(DecideLead(d.app()));
  EXPECT_TRUE(ForEachInstance(d.app(), d.window(), UM_IS_LEAD, 0, 0, kModeAnyAnswers));
  // C closes: D takes the role.
  EXPECT_TRUE(OfferLead(c.app()));
  EXPECT_FALSE(c.app().runtime & kRtLeadInstance);
  EXPECT_TRUE(d.app().runtime & kRtLeadInstance);
  // A closing instance refuses the role.
  d.app().runtime |= kRtClosing;
  c.app().runtime |= kRtLeadInstance;
  EXPECT_FALSE(OfferLead(c.app()));
  EXPECT_TRUE(c.app().runtime & kRtLeadInstance);
  // With Union on every question is answered without asking anyone.
  AppContext single;
  single.runtime = kRtUnion;
  EXPECT_TRUE(DecideLead(single));
  EXPECT_TRUE(ForEachInstance(single, nullptr, 0, 0, 0, kModeAlone));
}

// The tray's list of windows: every instance in visiting order, minimised ones offered a restore.
TEST(Instances, TrayListAndMinimiseOrRestoreVisitEveryWindow) {
  FakeInstance d("D", "D:\\");
  FakeInstance c("C", "C:\\");
  ASSERT_TRUE(d.window() && c.window());
  // Minimising keeps the placement first, in a settings folder of their own.
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string settings = std::string(temp) + "qm_core_tray_list";
  CreateDirectoryA(settings.c_str(), nullptr);
  c.app().settings.settings_folder = d.app().settings.settings_folder = settings;
  ShowWindow(c.window(), SW_SHOWNORMAL);
  ShowWindow(d.window(), SW_SHOWNORMAL);
  auto items = [&] {
    HMENU menu = CreatePopupMenu();
    ForEachInstance(d.app(), reinterpret_cast<HWND>(menu), 0, 0, 0, kModeListInMenu);
    std::vector<std::pair<UINT, std::string>> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      char text[600] = {};
      GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
      out.emplace_back(GetMenuItemID(menu, i), text);
    }
    DestroyMenu(menu);
    return out;
  };
  auto ends_with = [](const std::string& s, const char* tail) {
    const std::string t = tail;
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
  };
  const char* minimise = "\x20\x82\xf0\x8d\xc5\x8f\xac\x89\xbb";  // " を最小化"
  const char* restore = "\x20\x82\xf0\x8c\xb3\x82\xcc\x83\x54\x83\x43\x83\x59\x82\xc9\x96\xdf\x82\xb7";
  auto before = items();
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0].first, 50000u);  // C comes before D
  EXPECT_EQ(before[1].first, 50001u);
  EXPECT_TRUE(ends_with(before[0].second, minimise)) << before[0].second;
  EXPECT_TRUE(ends_with(before[1].second, minimise)) << before[1].second;

  // Message 0 minimises every window; any other restores them.
  ForEachInstance(c.app(), c.window(), 0, 0, 0, kModeMinimiseOrRestore);
  EXPECT_TRUE(IsIconic(c.window()) && IsIconic(d.window()));
  auto minimised = items();
  ASSERT_EQ(minimised.size(), 2u);
  EXPECT_TRUE(ends_with(minimised[0].second, restore)) << minimised[0].second;
  EXPECT_TRUE(ends_with(minimised[1].second, restore)) << minimised[1].second;
  EXPECT_TRUE(ForEachInstance(c.app(), c.window(), 1, 0, 0, kModeMinimiseOrRestore));
  EXPECT_FALSE(IsIconic(c.window()) || IsIconic(d.window()));
}

TEST(Instances, AloneOnlyWithoutOtherWindows) {
  FakeInstance c("C", "C:\\");
  ASSERT_TRUE(c.window());
  EXPECT_TRUE(ForEachInstance(c.app(), c.window(), 0, 0, 0, kModeAlone));
  FakeInstance z("Z", "Z:\\");
  ASSERT_TRUE(z.window());
  EXPECT_FALSE(ForEachInstance(c.app(), c.window(), 0, 0, 0, kModeAlone));
  EXPECT_TRUE(ForEachInstance(c.app(), c.window(), 0, 0, 0, kModeFirstIsSelf));
  EXPECT_FALSE(ForEachInstance(z.app(), z.window(), 0, 0, 0, kModeFirstIsSelf));
}

TEST(Instances, DecideInstanceHandsOverToTheRunningWindow) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "qm_core_decide dir";
  CreateDirectoryA(folder.c_str(), nullptr);
  const char drive = static_cast<char>(toupper(folder[0]));

  // No instance runs: this one is new, with the drive's key, name, mutex and root.
  {
    AppContext app;
    app.instance = GetModuleHandleA(nullptr);
    std::string argument = folder;
    ASSERT_TRUE(DecideInstance(app, argument, SW_SHOWNORMAL));
    EXPECT_EQ(app.instance_key, std::string(1, drive));
    EXPECT_EQ(app.instance_name, "QMClassWindow" + app.instance_key);
    EXPECT_EQ(app.instance_root, std::string(1, drive) + ":\\");
    EXPECT_EQ(app.current_folder, folder);
    EXPECT_EQ(app.start_list, std::vector<std::string>{folder});
    EXPECT_TRUE(app.runtime & kRtCommandLineFolder);
    EXPECT_TRUE(app.owns_mutex);
    EXPECT_TRUE(app.mutex.valid());
  }
  // An instance runs for that drive: the folder goes to it and this process must end.
  {
    FakeInstance running(std::string(1, drive), std::string(1, drive) + ":\\");
    ASSERT_TRUE(running.window());
    ScopedHandle held(CreateMutexA(nullptr, FALSE, running.app().instance_name.c_str()));
    AppContext app;
    app.instance = GetModuleHandleA(nullptr);
    std::string argument = "\"" + folder + "\"";
    EXPECT_FALSE(DecideInstance(app, argument, SW_SHOWNORMAL));
    EXPECT_FALSE(app.owns_mutex);
    EXPECT_FALSE(app.mutex.valid());
    EXPECT_EQ(running.app().open_queue.folders(), std::vector<std::string>{folder});
    PumpUntilBatchTaken(running.app());
  }
  // Overlong and broken arguments: a path that is too long falls back to its folder, and
  // nothing usable ends the start without taking a mutex.
  struct Case {
    std::string argument;
    bool starts;
    std::string current;
  };
  const Case cases[] = {
      {folder + "\\no such\\deeper", false, ""},
      {std::string(1, drive) + ":\\" + std::string(600, 'x'), true, std::string(1, drive) + ":\\"},
      {"\"" + folder + "\\" + std::string(600, 'y') + "\"", true, folder},
      {"\x95", false, ""},
      {"\"\"", false, ""},
      {"\\\\", false, ""},
  };
  for (const Case& c : cases) {
    AppContext app;
    app.instance = GetModuleHandleA(nullptr);
    std::string argument = c.argument;
    EXPECT_EQ(DecideInstance(app, argument, SW_SHOWNORMAL), c.starts) << c.argument;
    EXPECT_EQ(app.mutex.valid(), c.starts) << c.argument;
    if (c.starts) {
      EXPECT_EQ(app.current_folder, c.current) << c.argument;
    }
    for (const std::string& tab : app.start_list) EXPECT_LE(tab.size(), kMaxPath);
  }
  RemoveDirectoryA(folder.c_str());
}

// A thread of its own with a window that counts the messages it handles, standing for another
// instance: it asks for the settings turn when told to.
class TurnSeeker {
 public:
  static constexpr UINT kSent = WM_APP + 1, kPosted = WM_APP + 2;
  explicit TurnSeeker(uint32_t runtime)
      : ready_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        go_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        got_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        thread_([this, runtime] { Run(runtime); }) {
    WaitForSingleObject(ready_, 5000);
  }
  ~TurnSeeker() {
    SetEvent(go_);
    PostThreadMessageA(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
    for (HANDLE h : {ready_, go_, got_}) CloseHandle(h);
  }
  HWND window() const { return window_; }
  void AskForTurn() { SetEvent(go_); }
  // True when the turn was come to (held or not) within `ms`.
  bool CameBack(DWORD ms) const { return WaitForSingleObject(got_, ms) == WAIT_OBJECT_0; }
  bool held = false;
  std::atomic<int> sent_seen{0}, posted_seen{0};
  int posted_seen_at_turn = -1;

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<TurnSeeker*>(GetWindowLongPtrA(w, GWLP_USERDATA));
    if (self && msg == kSent) return ++self->sent_seen;
    if (self && msg == kPosted) return ++self->posted_seen;
    return DefWindowProcA(w, msg, wp, lp);
  }
  void Run(uint32_t runtime) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QMTestTurnSeeker";
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    thread_id_ = GetCurrentThreadId();
    SetEvent(ready_);
    // Waits for the word without taking in any message, so that only the turn's own wait does.
    WaitForSingleObject(go_, INFINITE);
    {
      auto app = std::make_unique<AppContext>();
      app->runtime = runtime;
      const SettingsChangeTurn turn(*app);
      held = turn.held();
      posted_seen_at_turn = posted_seen;
      SetEvent(got_);
    }
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    DestroyWindow(window_);
    UnregisterClassA(wc.lpszClassName, wc.hInstance);
  }
  HANDLE ready_, go_, got_;
  HWND window_ = nullptr;
  DWORD thread_id_ = 0;
  std::thread thread_;
};

// One instance holds the turn while it sends its broadcast; another that asks for the turn
// meanwhile answers that broadcast while it waits, takes the turn only after it was given back,
// and leaves what was posted to it for its message loop.
TEST(Instances, SettingsTurnIsTakenOneAtATimeAndAnswersWhileWaiting) {
  TurnSeeker other(0);
  ASSERT_TRUE(other.window());
  std::optional<SettingsChangeTurn> mine;
  auto app = std::make_unique<AppContext>();
  mine.emplace(*app);
  ASSERT_TRUE(mine->held());
  PostMessageA(other.window(), TurnSeeker::kPosted, 0, 0);
  other.AskForTurn();
  EXPECT_FALSE(other.CameBack(300)) << "the turn is not given twice";
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutA(other.window(), TurnSeeker::kSent, 0, 0, SMTO_NORMAL, 3000,
                                  &answer))
      << "the waiting instance answers the broadcast of the one holding the turn";
  EXPECT_EQ(answer, 1u);
  EXPECT_FALSE(other.CameBack(100));
  mine.reset();
  ASSERT_TRUE(other.CameBack(3000)) << "the turn comes once it is given back";
  EXPECT_TRUE(other.held);
  EXPECT_EQ(other.posted_seen_at_turn, 0) << "posted messages wait for the message loop";
}

// With one window for all drives nothing is broadcast, and an instance that applies another
// one's broadcast must not wait for the turn its sender holds: neither asks for it.
TEST(Instances, SettingsTurnIsNotAskedForWithUnionOrWhileApplyingABroadcast) {
  auto app = std::make_unique<AppContext>();
  const SettingsChangeTurn mine(*app);
  ASSERT_TRUE(mine.held());
  for (uint32_t runtime : {static_cast<uint32_t>(kRtUnion),
                           static_cast<uint32_t>(kRtApplyingOptions)}) {
    SCOPED_TRACE(runtime);
    TurnSeeker other(runtime);
    other.AskForTurn();
    ASSERT_TRUE(other.CameBack(1000)) << "no wait";
    EXPECT_FALSE(other.held);
  }
}

// A start that finds the instance's name taken tells a start still building its window (it
// owns the mutex: wait for the window, then hand over) from a name nobody serves (the mutex is
// free: serve the folder and hold the mutex until the own window exists).
TEST(Instances, AStartWaitsForAWindowOnItsWayAndServesANameLeftBehind) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "qm_core_claim";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string key(1, static_cast<char>(toupper(folder[0])));
  const std::string name = InstanceNameFor(GetModuleHandleA(nullptr), key);
  auto mutex_free = [&](HANDLE m) {  // asked from another thread: ownership is per thread
    bool free = false;
    std::thread([&] {
      const DWORD got = WaitForSingleObject(m, 0);
      free = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
      if (free) ReleaseMutex(m);
    }).join();
    return free;
  };

  // On its way: another thread holds the claim, builds its window after a while and answers.
  {
    std::atomic<bool> claimed{false}, done{false};
    std::vector<std::string> received;
    std::thread other([&] {
      ScopedHandle claim(CreateMutexA(nullptr, TRUE, name.c_str()));
      claimed = true;
      Sleep(500);
      FakeInstance building(key, key + ":\\");
      ReleaseMutex(claim.get());
      while (!done) Pump(20);
      received = building.app().open_queue.folders();
    });
    while (!claimed) Sleep(5);
    AppContext app;
    app.instance = GetModuleHandleA(nullptr);
    std::string argument = folder;
    EXPECT_FALSE(DecideInstance(app, argument, SW_SHOWNORMAL)) << "handed over";
    EXPECT_FALSE(app.mutex.valid());
    done = true;
    other.join();
    EXPECT_EQ(received, std::vector<std::string>{folder});
  }
  // Left behind: the name exists, nobody owns it and no window serves it.
  {
    ScopedHandle left(CreateMutexA(nullptr, FALSE, name.c_str()));
    ASSERT_TRUE(left.valid());
    AppContext app;
    app.instance = GetModuleHandleA(nullptr);
    std::string argument = folder;
    EXPECT_TRUE(DecideInstance(app, argument, SW_SHOWNORMAL)) << "serves the folder itself";
    EXPECT_TRUE(app.owns_mutex);
    EXPECT_FALSE(mutex_free(left.get())) << "the claim is held until the window exists";
    ReleaseStartClaim(app);
    EXPECT_TRUE(mutex_free(left.get())) << "the claim is let go";
  }
  // A new name: the start that creates it holds the claim from the start.
  {
    AppContext app;
    app.instance = GetModuleHandleA(nullptr);
    std::string argument = folder;
    ASSERT_TRUE(DecideInstance(app, argument, SW_SHOWNORMAL));
    EXPECT_FALSE(mutex_free(app.mutex.get()));
    ReleaseStartClaim(app);
    EXPECT_TRUE(mutex_free(app.mutex.get()));
  }
  RemoveDirectoryA(folder.c_str());
}

}  // namespace
