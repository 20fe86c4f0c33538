#pragma once
// Answers the program's own modal dialogs from a second thread, the way a user would: waits for
// a dialog of this process with the expected title, notes its texts, clicks the given controls.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qmtest {

struct Answer {
  std::string title;        // ANSI
  std::vector<int> clicks;  // control ids, clicked in order; the last one usually closes
  std::function<void()> while_open;  // runs while the dialog is shown
};

struct SeenDialog {
  std::string title;
  std::string texts;  // all static texts, joined by '|'
};

class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::vector<Answer> answers) : answers_(std::move(answers)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~DialogAnswerer() {
    stop_ = true;
    thread_.join();
  }
  // Waits until every answer was given (or the time is up).
  bool Done(DWORD ms = 10000) {
    for (DWORD t = 0; t < ms && !done_; t += 20) Sleep(20);
    return done_;
  }
  std::vector<SeenDialog> seen;

  // A visible dialog of this process, or null.
  static HWND FindDialog() {
    HWND found = nullptr;
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&found));
    return found;
  }
  // The title and static texts of a dialog.
  static SeenDialog Look(HWND d) {
    char title[256] = {};
    GetWindowTextA(d, title, sizeof title);
    SeenDialog s{title, ""};
    for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      char cls[32] = {}, text[2048] = {};
      GetClassNameA(c, cls, sizeof cls);
      if (_stricmp(cls, "Static") == 0 && GetWindowTextA(c, text, sizeof text) > 0)
        s.texts += std::string(text) + "|";
    }
    return s;
  }

 private:
  static BOOL CALLBACK Visit(HWND w, LPARAM p) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char cls[32] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (pid == GetCurrentProcessId() && IsWindowVisible(w) && strcmp(cls, "#32770") == 0) {
      *reinterpret_cast<HWND*>(p) = w;
      return FALSE;
    }
    return TRUE;
  }
  void Run() {
    for (const Answer& a : answers_) {
      HWND d = nullptr;
      for (int i = 0; i < 500 && !stop_ && !d; ++i) {
        d = FindDialog();
        if (!d) Sleep(20);
      }
      if (!d) return;
      const SeenDialog s = Look(d);
      seen.push_back(s);
      if (a.title != s.title) return;  // not the dialog the test expects: leave it for the check
      if (a.while_open) a.while_open();
      for (int id : a.clicks) SendMessageA(GetDlgItem(d, id), BM_CLICK, 0, 0);
      for (int i = 0; i < 250 && IsWindow(d) && IsWindowVisible(d); ++i) Sleep(20);
    }
    done_ = true;
  }
  std::vector<Answer> answers_;
  std::thread thread_;
  std::atomic<bool> stop_{false}, done_{false};
};

// Answers every error report with OK and notes its title and text.
class ErrorAnswerer {
 public:
  ErrorAnswerer() : thread_([this] { Run(); }) {}
  ~ErrorAnswerer() {
    stop_ = true;
    thread_.join();
  }
  std::vector<SeenDialog> Seen() {
    Sleep(300);
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  void Run() {
    while (!stop_) {
      HWND d = DialogAnswerer::FindDialog();
      if (!d) {
        Sleep(20);
        continue;
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(DialogAnswerer::Look(d));
      }
      SendMessageA(GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
      for (int i = 0; i < 100 && IsWindow(d) && IsWindowVisible(d); ++i) Sleep(20);
    }
  }
  std::mutex mutex_;
  std::vector<SeenDialog> seen_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace qmtest
