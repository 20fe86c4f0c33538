// Two drive windows that keep changing shared settings through their own commands: each change
// is saved by the instance that makes it and broadcast to the other. However long this goes on,
// and even when both change a setting at the same moment, both keep answering, both show the
// same settings, and the settings file and the next start hold them.
#include "e2e_windows.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include "commands/command_ids.h"

namespace {

using namespace qmt;

constexpr const char* kClassC = "QMClassWindowC";
// A command that does not come back within this long counts as a hang.
constexpr UINT kCommandLimit = 10000;

// The settings both windows share, as the tests see them.
struct Shared {
  int view = 3;  // index into kViews: details
  int tabs = 2;  // index into kTabStyles: flat buttons
  bool address_hidden = false;
  bool topmost = false;
};

struct ViewMode {
  unsigned command;
  uint32_t list_mode;   // LVS_* of every list
  const char* keyword;  // how ListStyle begins
};
const ViewMode kViews[] = {
    {CMD_VIEW_LARGE_ICONS, LVS_ICON, "LV_ICO"},
    {CMD_VIEW_SMALL_ICONS, LVS_SMALLICON, "LV_SICO"},
    {CMD_VIEW_LIST, LVS_LIST, "LV_LIST"},
    {CMD_VIEW_DETAILS, LVS_REPORT, "LV_REPORT"},
};
struct TabStyle {
  unsigned command;
  DWORD row_bits;  // TCS_BUTTONS and TCS_FLATBUTTONS of the tab row
  const char* name;
};
const TabStyle kTabStyles[] = {
    {CMD_TAB_STYLE_NORMAL, 0, "TAB_NOR"},
    {CMD_TAB_STYLE_BUTTONS, TCS_BUTTONS, "TAB_BTN"},
    {CMD_TAB_STYLE_FLAT_BUTTONS, TCS_BUTTONS | TCS_FLATBUTTONS, "TAB_FLT"},
};
constexpr unsigned kFlag3AddressHidden = 0x80000;
constexpr unsigned kFlag4Topmost = 0x20000000;

// The command of the next change, and what it makes of the settings. The kinds follow each
// other in a fixed pseudo-random order, so that every kind meets every other one.
unsigned NextChange(uint32_t& seed, Shared& s) {
  seed = seed * 1103515245u + 12345u;
  const unsigned pick = (seed >> 16) % 9;
  if (pick < 4) {
    s.view = static_cast<int>(pick);
    return kViews[pick].command;
  }
  if (pick < 7) {
    s.tabs = static_cast<int>(pick - 4);
    return kTabStyles[pick - 4].command;
  }
  if (pick == 7) {
    s.address_hidden = !s.address_hidden;
    return CMD_ADDRESS_BAR;
  }
  s.topmost = !s.topmost;
  return CMD_ALWAYS_ON_TOP;
}

// What a window shows of the shared settings; empty when it matches `want`. Whether the window
// is on top is not among them: under Wine a window that owns tooltip windows (its lists' ones)
// does not always go on top when it is put there; a lone drive window never does. What each
// window holds of that option shows in the settings file instead, since every toggle saves the
// word it made from the toggling window's own copy.
std::string WindowDiffers(HWND main, const Shared& want) {
  std::string out;
  for (HWND list : TabLists(main))
    if (ListViewMode(list) != kViews[want.view].list_mode)
      out += " list mode " + std::to_string(ListViewMode(list));
  const DWORD row = static_cast<DWORD>(GetWindowLongA(TabRowOf(main), GWL_STYLE)) &
                    (TCS_BUTTONS | TCS_FLATBUTTONS);
  if (row != kTabStyles[want.tabs].row_bits) out += " tab row " + std::to_string(row);
  HWND bar = AddressBarOf(main);
  if (!bar || (IsWindowVisible(bar) != 0) == want.address_hidden) out += " address bar";
  return out;
}

bool ShowsTopmost(HWND main, const Shared& want) {
  return ((GetWindowLongA(main, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) == want.topmost;
}

unsigned IniNumber(const std::string& ini, const char* key) {
  const std::string v = IniValue(ini, "Config", key);
  return v == kMissing ? 0u : static_cast<unsigned>(std::stoul(v));
}

// What the settings file holds of the shared settings; empty when it matches `want`.
std::string IniDiffers(const std::string& ini, const Shared& want) {
  std::string out;
  // A key the program has not written yet holds the default: details, flat buttons.
  std::string list = IniValue(ini, "Config", "ListStyle");
  if (list == kMissing) list = "LV_REPORT010120080120120080";
  const std::string keyword = kViews[want.view].keyword;
  // "LV_ICO" must not be taken for the start of "LV_ICL", nor "LV_SICO" for "LV_SICL".
  if (list.compare(0, keyword.size(), keyword) != 0 || list.size() <= keyword.size() ||
      list[keyword.size()] < '0' || list[keyword.size()] > '9')
    out += " ListStyle=" + list;
  std::string tabs = IniValue(ini, "Config", "TabStyle");
  if (tabs == kMissing) tabs = "TAB_FLT";
  if (tabs != kTabStyles[want.tabs].name) out += " TabStyle=" + tabs;
  const unsigned flag3 = IniNumber(ini, "Flag3"), flag4 = IniNumber(ini, "Flag4");
  if (((flag3 & kFlag3AddressHidden) != 0) != want.address_hidden)
    out += " Flag3=" + std::to_string(flag3);
  if (((flag4 & kFlag4Topmost) != 0) != want.topmost) out += " Flag4=" + std::to_string(flag4);
  return out;
}

// Mismatches over a run: how many steps showed one, and the first.
struct Tally {
  int steps = 0;
  std::string first;
  void Note(int step, const std::string& diff) {
    if (diff.empty()) return;
    if (steps++ == 0) first = "step " + std::to_string(step) + ":" + diff;
  }
};

// Sends WM_NULL to both windows over and over from another thread and keeps the longest time a
// window took to answer, and how many times one did not answer at all.
class Watcher {
 public:
  Watcher(HWND a, HWND b) : thread_([this, a, b] { Run(a, b); }) {}
  ~Watcher() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  DWORD longest_ms() const { return longest_; }
  int unanswered() const { return unanswered_; }
  int polls() const { return polls_; }

 private:
  void Run(HWND a, HWND b) {
    while (!stop_) {
      for (HWND w : {a, b}) {
        const DWORD start = GetTickCount();
        DWORD_PTR r = 0;
        if (!SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_NORMAL, kCommandLimit, &r)) ++unanswered_;
        const DWORD took = GetTickCount() - start;
        if (took > longest_) longest_ = took;
        ++polls_;
      }
      Sleep(2);
    }
  }
  std::atomic<bool> stop_{false};
  std::atomic<DWORD> longest_{0};
  std::atomic<int> unanswered_{0}, polls_{0};
  std::thread thread_;
};

// Two drive windows, Z and C, sharing one settings folder; each shows two tabs.
class SettingsBroadcastSoak : public ::testing::Test {
 protected:
  void SetUp() override {
    box_ = std::make_unique<Sandbox>(
        std::string("broadcast_soak_") +
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Sandbox& box = *box_;
    ini_ = PrepareDriveWindow(box, "") + "\\qm.ini";
    RemoveTree(kCRoot);
    CreateDirectoryA(kCRoot, nullptr);
    for (const char* sub : {"\\one", "\\two"}) {
      CreateDirectoryA((std::string(kCRoot) + sub).c_str(), nullptr);
      MakeEmptyFile(std::string(kCRoot) + sub + "\\c.txt");
    }
    z_one_ = box.MakeDir("one");
    const std::string z_two = box.MakeDir("two");
    MakeEmptyFile(z_one_ + "\\z.txt");
    z_process_ = &box.Start(Quoted(z_one_) + " " + Quoted(z_two));
    z_ = WaitWindow(kClassZ, "", kStartLimit);
    QM_STEP(box, z_ && WaitUntil([&] { return IsWindowVisible(z_) != 0; }, kStartLimit),
            "drive Z window");
    const std::string c_root = kCRoot;
    c_process_ = &box.Start(Quoted(c_root + "\\one") + " " + Quoted(c_root + "\\two"));
    c_ = WaitWindow(kClassC, "", kStartLimit);
    QM_STEP(box, c_ && WaitUntil([&] { return IsWindowVisible(c_) != 0; }, kStartLimit),
            "drive C window");
    for (HWND w : {z_, c_})
      QM_STEP(box, WaitUntil([&] { return TabLists(w).size() == 2; }, kStepLimit),
              "two tabs in " << ClassOf(w));
    const Shared prepared;
    QM_STEP(box, WindowDiffers(z_, prepared).empty() && WindowDiffers(c_, prepared).empty(),
            "the prepared settings show:" << WindowDiffers(z_, prepared) << " /"
                                          << WindowDiffers(c_, prepared));
  }
  void TearDown() override { RemoveTree(kCRoot); }

  // Neither window crashed on the way: both end as the user closes them. Then what was saved is
  // what the next start shows.
  void CloseBothAndStartAgain(const Shared& want) {
    Sandbox& box = *box_;
    CloseAndExpectCleanEnd(box, *c_process_, c_);
    CloseAndExpectCleanEnd(box, *z_process_, z_);
    Process& again = box.Start(Quoted(z_one_));
    HWND next = WaitWindow(kClassZ, "", kStartLimit);
    QM_STEP(box, next && WaitUntil([&] { return IsWindowVisible(next) != 0; }, kStartLimit),
            "drive Z window again");
    EXPECT_EQ(WindowDiffers(next, want), "") << "the next start";
    CloseAndExpectCleanEnd(box, again, next);
  }

  static constexpr const char* kCRoot = "C:\\qm_e2e_broadcast_soak";
  std::unique_ptr<Sandbox> box_;
  std::string ini_, z_one_;
  Process* z_process_ = nullptr;
  Process* c_process_ = nullptr;
  HWND z_ = nullptr, c_ = nullptr;
};

// 1,000 changes in all, the two windows taking turns. Every change comes back only after the
// changing window has saved it and told the other one, so after each step both windows and the
// settings file must hold exactly the changes made so far.
TEST_F(SettingsBroadcastSoak, TwoWindowsTakingTurnsStayInStep) {
  Sandbox& box = *box_;
  HWND z = z_, c = c_;
  constexpr int kChanges = 1000;
  Shared want;
  uint32_t seed = 20261218;
  Tally windows, file;
  DWORD longest_command = 0;
  int topmost_differs = 0;  // window checks where the window's place on top lagged its option
  Watcher watcher(z, c);
  const DWORD start = GetTickCount();
  for (int k = 0; k < kChanges; ++k) {
    HWND from = (k % 2 == 0) ? z : c;
    const unsigned command = NextChange(seed, want);
    const DWORD sent = GetTickCount();
    DWORD_PTR r = 0;
    const bool answered = SendMessageTimeoutA(from, WM_COMMAND, MAKEWPARAM(command, 0), 0,
                                              SMTO_NORMAL, kCommandLimit, &r) != 0;
    QM_STEP(box, answered, "change " << k << " (command " << command << ") in " << ClassOf(from)
                                     << " comes back");
    const DWORD took = GetTickCount() - sent;
    if (took > longest_command) longest_command = took;
    const std::string zd = WindowDiffers(z, want), cd = WindowDiffers(c, want);
    windows.Note(k, (zd.empty() ? "" : " Z" + zd) + (cd.empty() ? "" : " C" + cd));
    for (HWND w : {z, c})
      if (!ShowsTopmost(w, want)) ++topmost_differs;
    file.Note(k, IniDiffers(ini_, want));
  }
  const DWORD total = GetTickCount() - start;
  watcher.Stop();

  EXPECT_EQ(windows.steps, 0) << windows.first;
  EXPECT_EQ(file.steps, 0) << file.first;
  EXPECT_EQ(watcher.unanswered(), 0) << "of " << watcher.polls() << " polls";
  std::printf("soak: %d of %d window checks showed the window's place on top lagging its option\n",
              topmost_differs, 2 * kChanges);
  std::printf("soak: %d changes in %lu ms (%.0f changes and broadcasts per second, the checks "
              "included); longest change %lu ms; longest wait for an answer %lu ms over %d polls\n",
              kChanges, static_cast<unsigned long>(total),
              total ? kChanges * 1000.0 / total : 0.0, static_cast<unsigned long>(longest_command),
              static_cast<unsigned long>(watcher.longest_ms()), watcher.polls());
  CloseBothAndStartAgain(want);
}

// Gives one window one command from a thread of its own, each time it is told to go, so that
// both windows can be given a change at the same moment.
class CommandHand {
 public:
  explicit CommandHand(HWND target)
      : target_(target), go_(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
        done_(CreateEventA(nullptr, FALSE, FALSE, nullptr)), thread_([this] { Run(); }) {}
  ~CommandHand() {
    command_ = 0;
    SetEvent(go_);
    thread_.join();
    CloseHandle(go_);
    CloseHandle(done_);
  }
  void Go(unsigned command) {
    command_ = command;
    SetEvent(go_);
  }
  HANDLE done() const { return done_; }
  bool answered() const { return answered_; }

 private:
  void Run() {
    for (;;) {
      WaitForSingleObject(go_, INFINITE);
      if (command_ == 0) return;
      DWORD_PTR r = 0;
      answered_ = SendMessageTimeoutA(target_, WM_COMMAND, MAKEWPARAM(command_, 0), 0,
                                      SMTO_NORMAL, kCommandLimit, &r) != 0;
      SetEvent(done_);
    }
  }
  HWND target_;
  HANDLE go_, done_;
  std::atomic<unsigned> command_{0};
  std::atomic<bool> answered_{false};
  std::thread thread_;
};

// The same kind of change given to both windows at the same moment, so that their broadcasts
// cross. Whichever of two view modes or tab styles wins, both windows and the settings file must
// end with the same one; and a toggle made in both windows is made twice, so it ends where it
// started.
TEST_F(SettingsBroadcastSoak, ChangesMadeAtTheSameMomentEndTheSameEverywhere) {
  Sandbox& box = *box_;
  HWND z = z_, c = c_;
  constexpr int kRounds = 200;
  Tally windows, file, asked;
  Shared want;
  DWORD longest_round = 0;
  Watcher watcher(z, c);
  const DWORD start = GetTickCount();
  {
    CommandHand z_hand(z), c_hand(c);
    for (int r = 0; r < kRounds; ++r) {
      const DWORD round_start = GetTickCount();
      unsigned z_command, c_command;
      switch (r % 4) {
        case 0:
          z_command = kViews[r / 4 % 4].command;
          c_command = kViews[(r / 4 + 1) % 4].command;
          break;
        case 1:
          z_command = kTabStyles[r / 4 % 3].command;
          c_command = kTabStyles[(r / 4 + 1) % 3].command;
          break;
        case 2: z_command = c_command = CMD_ADDRESS_BAR; break;
        default: z_command = c_command = CMD_ALWAYS_ON_TOP; break;
      }
      z_hand.Go(z_command);
      c_hand.Go(c_command);
      const HANDLE both[] = {z_hand.done(), c_hand.done()};
      QM_STEP(box, WaitForMultipleObjects(2, both, TRUE, 2 * kCommandLimit) == WAIT_OBJECT_0,
              "round " << r << ": both commands come back");
      QM_STEP(box, z_hand.answered() && c_hand.answered(), "round " << r << ": both answered");
      const DWORD took = GetTickCount() - round_start;
      if (took > longest_round) longest_round = took;
      // Whatever Z shows of the view mode and tab style must be what C shows and what the
      // file holds; and it must be one of the two that were asked for.
      for (int v = 0; v < 4; ++v)
        if (ListViewMode(ShownList(z)) == kViews[v].list_mode) want.view = v;
      const DWORD row = static_cast<DWORD>(GetWindowLongA(TabRowOf(z), GWL_STYLE)) &
                        (TCS_BUTTONS | TCS_FLATBUTTONS);
      for (int t = 0; t < 3; ++t)
        if (row == kTabStyles[t].row_bits) want.tabs = t;
      if (r % 4 == 0 && kViews[want.view].command != z_command &&
          kViews[want.view].command != c_command)
        asked.Note(r, " Z shows a view mode nobody asked for");
      if (r % 4 == 1 && kTabStyles[want.tabs].command != z_command &&
          kTabStyles[want.tabs].command != c_command)
        asked.Note(r, " Z shows a tab style nobody asked for");
      const std::string zd = WindowDiffers(z, want), cd = WindowDiffers(c, want);
      windows.Note(r, (zd.empty() ? "" : " Z" + zd) + (cd.empty() ? "" : " C" + cd));
      file.Note(r, IniDiffers(ini_, want));
    }
  }
  EXPECT_EQ(windows.steps, 0) << windows.first;
  EXPECT_EQ(file.steps, 0) << file.first;
  EXPECT_EQ(asked.steps, 0) << asked.first;
  const DWORD total = GetTickCount() - start;
  watcher.Stop();
  EXPECT_EQ(watcher.unanswered(), 0) << "of " << watcher.polls() << " polls";
  std::printf("crossing: %d rounds of two changes in %lu ms, the checks included; longest round "
              "%lu ms; longest wait for an answer %lu ms over %d polls\n",
              kRounds, static_cast<unsigned long>(total), static_cast<unsigned long>(longest_round),
              static_cast<unsigned long>(watcher.longest_ms()), watcher.polls());
  CloseBothAndStartAgain(want);
}

}  // namespace
