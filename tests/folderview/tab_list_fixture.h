#pragma once
// A hidden window standing in for the main window of the tab lists: it hands the lists'
// notifications, the workers' completions, icon requests and timer 500 to the list code, and
// a tab set of its own.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/app_context.h"
#include "core/messages.h"
#include "folderview/status_bar.h"
#include "folderview/tab_list.h"
#include "tabs/change_monitor.h"
#include "tabs/portable/tab_set.h"
#include "tabs/tab_worker.h"
#include "tests/folderview/temp_folder.h"

namespace qmtest {

inline void WriteFileBytes(const std::string& path, size_t size, DWORD attributes = 0) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  std::string bytes(size, 'x');
  DWORD n = 0;
  if (size) WriteFile(h, bytes.data(), static_cast<DWORD>(size), &n, nullptr);
  CloseHandle(h);
  if (attributes) SetFileAttributesA(path.c_str(), attributes);
}

inline void SetState(HWND list, int row, UINT state, UINT mask) {
  LVITEMA item = {};
  item.state = state;
  item.stateMask = mask;
  SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// The rows the control has selected.
inline std::set<int> Selected(HWND list) {
  std::set<int> rows;
  int row = -1;
  while ((row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0)
    rows.insert(row);
  return rows;
}

class ListHost {
 public:
  ListHost() : app_(std::make_unique<qm::AppContext>()), settings_("tablist_settings") {
    app_->instance = GetModuleHandleA(nullptr);
    app_->is_nt = (GetVersion() & 0x80000000u) == 0;  // as the start-up finds it
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder = exe;
    folder.resize(folder.rfind('\\'));
    app_->program_folder = folder;
    app_->settings.settings_folder = settings_.path();
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = app_->instance;
    wc.lpszClassName = "QmTabListTestHost";
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, wc.lpszClassName, "host", WS_OVERLAPPEDWINDOW, 0, 0, 700, 500,
                              nullptr, nullptr, app_->instance, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    app_->main_window = window_;
    qm::TabViews& views = app_->tab_views;
    views.tabs = &tabs_;
    views.service_window = window_;
    views.hooks.close_tab = [this](uint32_t id, bool) {
      closed.push_back(id);
      qm::DestroyTabView(*app_, id);
      const int pos = tabs_.PositionOfId(id);
      qm::CloseEnv env;
      qm::CloseReport report;
      if (pos >= 0) tabs_.CloseTab(pos, false, env, report);
    };
    views.hooks.listing_complete = [this](uint32_t id) { listed.push_back(id); };
    views.hooks.status_bar = [this]() { return &bar; };
    bar.Create(window_, 7002);
  }
  // As the program's close does: workers still running are let go with their views, and the
  // context waits for them when it goes.
  ~ListHost() {
    qm::StopMonitoring(*app_);
    app_->tab_views.closing = true;
    std::vector<uint32_t> ids;
    for (auto& view : app_->tab_views.views) ids.push_back(view->tab_id);
    for (uint32_t id : ids) qm::DestroyTabView(*app_, id);
    DestroyWindow(window_);
  }

  qm::AppContext& app() { return *app_; }
  qm::TabSet& tabs() { return tabs_; }
  HWND window() const { return window_; }

  // Opens the folder as a new tab with a visible list and waits for its first listing.
  qm::TabView* Open(const std::string& path) {
    qm::Tab& tab = tabs_.Append(path);
    qm::TabView* view = qm::CreateTabView(*app_, window_, tab);
    if (!view) return nullptr;
    RECT rc = {0, 0, 680, 400};
    qm::PlaceTabView(*view, rc, true);
    if (qm::StartWorker(*app_, *view, qm::kWorkerList)) WaitIdle(*view);
    return view;
  }

  // Handles messages until the condition holds or about 10 s passed; returns the condition.
  bool PumpUntil(const std::function<bool()>& done, int limit_ms = 10000) {
    for (int waited = 0;; waited += 10) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      if (done()) return true;
      if (waited >= limit_ms) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  bool WaitIdle(qm::TabView& view) {
    const uint32_t id = view.tab_id;
    return PumpUntil([this, id] {
      qm::TabView* v = app_->tab_views.Find(id);
      return !v || !v->worker.valid();
    });
  }

  // A cell's text as the list shows it (asked through the control, so through the display
  // information the list code answers).
  static std::string Text(HWND list, int row, int column) {
    char buffer[300] = {};
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return buffer;
  }
  static std::vector<std::string> Names(HWND list) {
    std::vector<std::string> names;
    const int n = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) names.push_back(Text(list, i, 0));
    return names;
  }

  std::vector<uint32_t> closed;
  std::vector<uint32_t> listed;
  qm::StatusBar bar;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* host = reinterpret_cast<ListHost*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (host) {
      qm::AppContext& app = *host->app_;
      switch (msg) {
        case WM_NOTIFY: {
          LRESULT result = 0;
          if (qm::OnTabListNotify(app, reinterpret_cast<NMHDR*>(lp), &result)) return result;
          break;
        }
        case qm::UM_WORKER_DONE:
          qm::OnWorkerDone(app, wp, lp);
          return 0;
        case qm::UM_LOAD_ICON:
          qm::OnLoadIconRequest(app, wp, lp);
          return 0;
        case qm::UM_FOLDER_ICON:
          qm::OnFolderIconAnswer(app, lp);
          return 0;
        case WM_TIMER:
          if (wp == qm::kTimerChangeMonitor) qm::OnMonitorTimer(app);
          return 0;
        default:
          break;
      }
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
  }

  std::unique_ptr<qm::AppContext> app_;
  TempFolder settings_;
  qm::TabSet tabs_;
  HWND window_ = nullptr;
};

}  // namespace qmtest
