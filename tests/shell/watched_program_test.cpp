// Watched viewer programs under Wine: a copy of the recorder with a window stands in for the
// viewer; its end comes back to the main window and frees its slot, and the last one gone ends
// the viewer mode.
#include "shell/watched_program.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app_context.h"
#include "core/messages.h"

namespace {

using namespace qm;

// Runs watched program slots with real child processes, which are copies of qmrec.exe. A test
// starts a copy in a slot, posts WM_CLOSE to its window and pumps messages until the slot is
// cleared. The end of a program arrives as UM_THREAD_ENDED for the main window, and PumpUntil
// passes it to OnThreadEnded, so waiting without pumping would leave the slot as it was. What a
// child did is read from the log beside its copy.
std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\'));
}

// Runs the loop for up to `ms`, handing UM_THREAD_ENDED of `main` to its handler as the main
// window does; true once `done` holds.
template <typename Done>
bool PumpUntil(AppContext& app, DWORD ms, Done done) {
  const DWORD end = GetTickCount() + ms;
  // The signed difference survives the wrap of the tick count: a start at 0xFFFFFF00 plus 0x200 ms
  // ends at 0x100, and the difference is still 512.
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // The main window here is a plain STATIC control that knows nothing of this message, so the
      // loop calls the handler itself.
      if (msg.hwnd == app.main_window && msg.message == UM_THREAD_ENDED)
        OnThreadEnded(app, reinterpret_cast<HANDLE>(msg.lParam));
      else
        DispatchMessageA(&msg);
    }
    if (done()) return true;
    Sleep(10);
  }
  // One last look, for a condition that came true during the final sleep.
  return done();
}

class WatchedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "qm_watched_program";
    CreateDirectoryA(folder_.c_str(), nullptr);
    for (const char* name : {"viewwin_a.exe", "viewwin_b.exe"}) {
      const std::string copy = folder_ + "\\" + name;
      // The folder is reused from test to test, and Starts counts through the whole log, so an old
      // log would falsify the counts.
      DeleteFileA((copy + ".log").c_str());
      ASSERT_TRUE(CopyFileA((ProgramFolder() + "\\qmrec.exe").c_str(), copy.c_str(), FALSE))
          << "qmrec.exe beside the test program";
    }
    app_ = std::make_unique<AppContext>();
    app_->instance = GetModuleHandleA(nullptr);
    app_->main_window = CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr,
                                        nullptr, nullptr, nullptr);
    viewer_ = CreateWindowExA(0, "STATIC", "viewer", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
    app_->viewer.window = viewer_;
  }
  // Ends the programs still running and waits for their slots to clear while the main window
  // exists to receive the reports. It also frees the copies, since a running executable cannot be
  // overwritten by the next SetUp.
  void TearDown() override {
    for (WatchedSlot& s : app_->viewer.slots)
      if (s.window && IsWindow(s.window)) PostMessageA(s.window, WM_CLOSE, 0, 0);
    PumpUntil(*app_, 5000, [&] {
      for (const WatchedSlot& s : app_->viewer.slots)
        if (s.process) return false;
      return true;
    });
    if (IsWindow(viewer_)) DestroyWindow(viewer_);
    DestroyWindow(app_->main_window);
  }
  std::string Program(const char* name) const { return "\"" + folder_ + "\\" + name + "\""; }
  std::string Log(const char* name) const {
    // Sharing for writing lets the log be read while the program still has it open.
    HANDLE f = CreateFileA((folder_ + "\\" + name + ".log").c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    char buffer[4096] = {};
    DWORD n = 0;
    ReadFile(f, buffer, sizeof buffer - 1, &n, nullptr);
    CloseHandle(f);
    return std::string(buffer, n);
  }
  int Starts(const char* name) const {
    const std::string log = Log(name);
    int starts = 0;
    // Stepping one past a match finds the next one, so a log with two "start" lines gives 2.
    for (size_t at = 0; (at = log.find("start\t", at)) != std::string::npos; ++at) ++starts;
    return starts;
  }

  std::string folder_;
  std::unique_ptr<AppContext> app_;
  HWND viewer_ = nullptr;
};

TEST_F(WatchedProgram, SlotHoldsOneProgramUntilItEnds) {
  HWND a = StartWatchedProgram(*app_, Program("viewwin_a.exe"), 1);
  ASSERT_TRUE(a != nullptr);
  char title[64] = {};
  GetWindowTextA(a, title, sizeof title);
  EXPECT_STREQ(title, "viewwin_a.exe") << "the program's titled top-level window";
  // A reference, so the checks after the close see the slot as the handler left it.
  const WatchedSlot& slot = app_->viewer.slots[1];
  EXPECT_TRUE(slot.process && slot.thread && slot.watcher && slot.process_id);
  EXPECT_EQ(slot.window, a);
  EXPECT_TRUE(AnyViewerWindow(*app_));
  EXPECT_FALSE(AnyViewerWindow(*app_, 1)) << "no slot but 1 has a window";

  // A file handed over arrives in the program as a dropped file.
  const std::string file = folder_ + "\\\x95\x5c a.txt";  // "表 a.txt"
  // The file is not created; just its name is passed. The second byte of its first character
  // equals a backslash, so code splitting the path byte by byte would damage it.
  ASSERT_TRUE(HandFileToProgram(*app_, 1, file));
  EXPECT_TRUE(PumpUntil(*app_, 5000, [&] {
    return Log("viewwin_a.exe").find("drop\t" + file + "\r\n") != std::string::npos;
  })) << Log("viewwin_a.exe");
  EXPECT_FALSE(HandFileToProgram(*app_, 2, file)) << "slot 2 has no program";

  // A slot that still has its program starts nothing.
  EXPECT_EQ(StartWatchedProgram(*app_, Program("viewwin_a.exe"), 1), nullptr);
  // A null result could also come from a failed start; the log shows that no second process ran.
  EXPECT_EQ(Starts("viewwin_a.exe"), 1);

  PostMessageA(a, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil(*app_, 5000, [&] { return slot.process == nullptr; }))
      << "the watcher reports the end";
  EXPECT_EQ(slot.window, nullptr);
  EXPECT_EQ(slot.watcher, nullptr);
  // Freed: the next file of the slot starts the program again.
  HWND again = StartWatchedProgram(*app_, Program("viewwin_a.exe"), 1);
  EXPECT_TRUE(again != nullptr);
  EXPECT_EQ(Starts("viewwin_a.exe"), 2);
}

TEST_F(WatchedProgram, TheLastViewerToEndClosesTheViewerWindow) {
  HWND a = StartWatchedProgram(*app_, Program("viewwin_a.exe"), 0);
  HWND b = StartWatchedProgram(*app_, Program("viewwin_b.exe"), 3);
  ASSERT_TRUE(a && b);
  PostMessageA(a, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil(*app_, 5000, [&] { return app_->viewer.slots[0].process == nullptr; }));
  // A close that should not happen cannot be waited for, so the loop runs 300 ms longer to let a
  // wrong one show itself.
  PumpUntil(*app_, 300, [] { return false; });
  EXPECT_TRUE(IsWindow(viewer_)) << "another viewer still lives: the mode stays";
  PostMessageA(b, WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil(*app_, 5000, [&] { return !IsWindow(viewer_); }))
      << "the last one ending closes the viewer window";
  EXPECT_EQ(app_->viewer.slots[3].process, nullptr);
}

TEST_F(WatchedProgram, WhileClosingTheViewerWindowIsLeftToTheCloseSequence) {
  HWND a = StartWatchedProgram(*app_, Program("viewwin_a.exe"), 2);
  ASSERT_TRUE(a != nullptr);
  // Set before the program is told to close, so the flag is already up when its end is handled.
  // The slot must still be cleared; just the viewer window stays.
  app_->runtime |= kRtClosing;
  PostMessageA(a, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil(*app_, 5000, [&] { return app_->viewer.slots[2].process == nullptr; }));
  PumpUntil(*app_, 300, [] { return false; });
  EXPECT_TRUE(IsWindow(viewer_));
}

}  // namespace
