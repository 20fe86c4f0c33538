/*
 * Runs the viewer mode around a hidden dialog window whose existence means that the mode is on.
 * ShowInViewer picks a slot for a path and sends UM_VIEW_FILE to that window; OnViewFile then
 * starts or reuses the slot's program and hands it the file. A timer on the same window checks
 * whether the main window should come back to the front. Destroying the window ends the mode:
 * WM_DESTROY asks the viewer programs to close and resets the state in app.viewer.
 */
#include "core/viewer.h"

#include "core/app_context.h"
#include "core/messages.h"
#include "core/portable/viewer_rules.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list_rows.h"
#include "settings/profile_ini.h"
#include "settings/profile_save.h"
#include "settings/settings_store.h"
#include "settings/window_state.h"
#include "shell/watched_program.h"
#include "tabs/panes_window.h"
#include "tabs/tab_actions.h"
#include "tabs/tab_worker.h"

namespace qm {
namespace {

constexpr UINT_PTR kReturnTimer = 1;
constexpr UINT kReturnPeriodMs = 200;
constexpr uint32_t kFlag3TopmostViewers = 1u << 1;
constexpr uint32_t kFlag3OneViewer = 1u << 2;
constexpr uint32_t kFlag4NoReturnToMain = 1u << 26;

// Null until WM_INITDIALOG has stored the pointer, so the dialog procedure ignores messages that
// arrive earlier.
AppContext* ContextOf(HWND w) {
  return reinterpret_cast<AppContext*>(GetWindowLongPtrA(w, DWLP_USER));
}

// Turns the right and bottom edges into a size: left 100 and right 500 give a width of 400.
ScreenRect RectOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The right and bottom edges lie outside: left 100 with width 400 covers 100 to 499.
bool Contains(const ScreenRect& r, POINT p) {
  return p.x >= r.left && p.x < r.left + r.width && p.y >= r.top && p.y < r.top + r.height;
}

// A minimised or maximised viewer keeps the rectangle it had before.
void SavePlacement(AppContext& app, int slot, HWND w) {
  if (!w || !IsWindow(w) || IsIconic(w) || IsZoomed(w)) return;
  const ScreenRect r = RectOf(w);
  const std::string path = SettingsFileName(app, 1);
  if (!EnsureFolder(app, path)) return;
  ProfileSave save(path);
  WriteViewerRect(save.ini(), slot, WindowRect{r.left, r.top, r.width, r.height});
  CommitSave(app, save);
}

void CloseProgramWindow(AppContext& app, int slot) {
  HWND w = app.viewer.slots[slot].window;
  if (!w || !IsWindow(w)) return;
  // The place is read while the window still exists. WM_CLOSE is posted, so a program that is slow
  // to answer does not hold up this one.
  SavePlacement(app, slot, w);
  PostMessageA(w, WM_CLOSE, 0, 0);
}

// A started viewer: the main window's opacity, its saved place (or centred over the main window),
// topmost by the option.
void PlaceStartedViewer(AppContext& app, int slot, HWND w) {
  // 255 is fully opaque, so such a window needs no change.
  if (app.settings.alpha < 255) SetOpacity(w, app.settings.alpha, true);
  ProfileIni ini(SettingsFileName(app, 1));
  WindowRect saved;
  ScreenRect place;
  if (ReadViewerRect(ini, slot, &saved)) {
    const WindowRect fitted = FitToWorkArea(saved);
    const ScreenRect s{fitted.left, fitted.top, fitted.width, fitted.height};
    place = ViewerPlacement(&s, RectOf(app.main_window), RectOf(w));
  } else {
    place = ViewerPlacement(nullptr, RectOf(app.main_window), RectOf(w));
  }
  const bool topmost = (app.settings.flag3 & kFlag3TopmostViewers) != 0;
  // A null position would mean the top of the window order; SWP_NOZORDER makes the system ignore
  // it, so without the topmost option the order stays as it is.
  SetWindowPos(w, topmost ? HWND_TOPMOST : nullptr, place.left, place.top, place.width,
               place.height, topmost ? 0 : SWP_NOZORDER);
}

void OnViewFile(AppContext& app, HWND viewer, int slot, const char* path) {
  if (slot < 0 || slot >= kViewerSlots || !path) return;
  // The file shown last is known by its whole path: two files of the same name in two folders
  // are two files.
  const CodePage& cp = SystemCodePage();
  // SameText gives 0 for equal paths, so asking again for the file shown last ends here.
  if (SameText(cp, app.viewer.shown_path, path) == 0) return;
  // Kept as a copy, because the pointer in the message belongs to the sender and is good only
  // while SendMessageA waits.
  app.viewer.shown_path = path;
  SetWindowTextA(viewer, std::string(NamePart(cp, path)).c_str());
  // With the one-viewer option the programs of the other slots are asked to close before this
  // slot's program is started or reused.
  if (app.settings.flag3 & kFlag3OneViewer)
    for (int i = 0; i < kViewerSlots; ++i)
      if (i != slot) CloseProgramWindow(app, i);
  WatchedSlot& s = app.viewer.slots[slot];
  if (!s.window || !IsWindow(s.window)) {
    if (HWND started = StartWatchedProgram(app, app.settings.viewer[slot].program, slot))
      PlaceStartedViewer(app, slot, started);
  }
  // Tested again because a start may have failed. The slot is held by reference, so this sees its
  // present state.
  if (s.window && IsWindow(s.window)) HandFileToProgram(app, slot, path);
}

// From a timer the system may refuse to change the foreground window; with the input of the
// desktop's and this thread attached to the foreground thread for the moment it accepts. That
// is needed only when the plain request was refused: where the request is always granted,
// detaching again can leave no window in front at all.
void BringMainToFront(AppContext& app) {
  // Read before the plain request, so the thread attached below is the one that was in front
  // beforehand.
  HWND front = GetForegroundWindow();
  if (SetForegroundWindow(app.main_window) && GetForegroundWindow() == app.main_window) return;
  const DWORD front_thread = GetWindowThreadProcessId(front, nullptr);
  const DWORD desktop_thread = GetWindowThreadProcessId(GetDesktopWindow(), nullptr);
  const DWORD own_thread = GetCurrentThreadId();
  AttachThreadInput(desktop_thread, front_thread, TRUE);
  AttachThreadInput(own_thread, front_thread, TRUE);
  SetForegroundWindow(app.main_window);
  // Both attachments are undone; otherwise the threads would go on sharing their input state.
  AttachThreadInput(own_thread, front_thread, FALSE);
  AttachThreadInput(desktop_thread, front_thread, FALSE);
}

void OnReturnTimer(AppContext& app) {
  HWND front = GetForegroundWindow();
  // There can be no foreground window for a moment while the activation changes; the next tick
  // looks again.
  if (!front) return;
  for (const WatchedSlot& s : app.viewer.slots) {
    // Goes on only when the window in front is the main window of a watched program. Free slots
    // have a null window and are passed over.
    if (!s.window || s.window != front) continue;
    POINT pointer{};
    GetCursorPos(&pointer);
    const ScreenRect main = RectOf(app.main_window);
    const ScreenRect viewer = RectOf(s.window);
    // Only gathers the facts; ShouldReturnToMain makes the decision.
    ReturnCheck check;
    check.viewer_in_front = true;
    check.pointer_over_main = Contains(main, pointer);
    check.pointer_over_viewer = Contains(viewer, pointer);
    check.windows_overlap = Overlap(main, viewer);
    check.topmost_viewers = (app.settings.flag3 & kFlag3TopmostViewers) != 0;
    check.disabled = (app.settings.flag4 & kFlag4NoReturnToMain) != 0;
    if (ShouldReturnToMain(check)) BringMainToFront(app);
    return;
  }
}

void OnViewerDestroyed(AppContext& app, HWND viewer) {
  KillTimer(viewer, kReturnTimer);
  for (int i = 0; i < kViewerSlots; ++i) CloseProgramWindow(app, i);
  app.viewer.window = nullptr;
  app.viewer.shown_path.clear();
  // While the process is closing the title is left alone.
  if (!(app.runtime & kRtClosing)) UpdateTitle(app);
}

INT_PTR CALLBACK ViewerDialogProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(w, DWLP_USER, lp);
    SetTimer(w, kReturnTimer, kReturnPeriodMs, nullptr);
    // FALSE tells the system not to set the keyboard focus to a control of this dialog.
    return FALSE;
  }
  AppContext* app = ContextOf(w);
  if (!app) return FALSE;
  switch (msg) {
    case UM_VIEW_FILE:
      OnViewFile(*app, w, static_cast<int>(wp), reinterpret_cast<const char*>(lp));
      return TRUE;
    case WM_TIMER:
      if (wp == kReturnTimer) OnReturnTimer(*app);
      return TRUE;
    // A modeless dialog is ended with DestroyWindow, not with EndDialog.
    case WM_CLOSE: DestroyWindow(w); return TRUE;
    case WM_DESTROY: OnViewerDestroyed(*app, w); return TRUE;
  }
  return FALSE;
}

// Hidden for good, without owner, like the service window.
HWND CreateViewerWindow(AppContext& app) {
  // The dialog template must be followed by three words for menu, class and title. Zeros mean no
  // menu, the standard dialog class and an empty title; the zeroed item count means no controls.
  struct {
    DLGTEMPLATE t;
    WORD menu, cls, title;
  } blank{};
  blank.t.style = WS_POPUP | WS_SYSMENU;
  return CreateDialogIndirectParamA(app.instance, &blank.t, nullptr, ViewerDialogProc,
                                    reinterpret_cast<LPARAM>(&app));
}

}  // namespace

bool ViewerIsOn(const AppContext& app) {
  return app.viewer.window != nullptr;
}

void ToggleViewer(AppContext& app) {
  if (app.settings.no_viewer) return;
  if (app.viewer.window) {
    // The handle is not cleared here, since OnViewerDestroyed does that before the call returns.
    DestroyWindow(app.viewer.window);
    return;
  }
  app.viewer.window = CreateViewerWindow(app);
  if (!app.viewer.window) return;
  UpdateTitle(app);
  const Tab* tab = app.tabs.set.current();
  const TabView* view = CurrentView(app);
  // Switching on shows a file at once only when exactly one entry is selected and no worker is
  // running.
  if (tab && view && view->selection.count == 1 && !view->selection.entries.empty() &&
      !AnyWorkerRunning(app))
    ShowInViewer(app, tab->archive_kind, view->selection.entries[0].path);
  // A viewer program started just now may have taken the foreground.
  SetForegroundWindow(app.main_window);
}

void ShowInViewer(AppContext& app, int archive_kind, const std::string& path) {
  ViewerState& v = app.viewer;
  // A request that comes in while another is being served is dropped, not queued.
  if (!v.window || v.showing) return;
  v.showing = true;
  ViewerSlotSetting slots[kViewerSlots];
  for (int i = 0; i < kViewerSlots; ++i)
    slots[i] = {app.settings.viewer[i].program, app.settings.viewer[i].mask};
  // A negative slot means that no viewer fits the path; the main window then only takes the
  // foreground.
  const int slot = ViewerSlotFor(SystemCodePage(), slots, path);
  if (slot < 0) {
    SetForegroundWindow(app.main_window);
  } else if (archive_kind == 0) {
    // Files inside archives would first be taken out into the work folder; until the archive
    // folders can do that, they are not shown.
    SendMessageA(v.window, UM_VIEW_FILE, static_cast<WPARAM>(slot),
                 reinterpret_cast<LPARAM>(path.c_str()));
  }
  v.showing = false;
}

void CloseViewer(AppContext& app) {
  if (app.viewer.window) DestroyWindow(app.viewer.window);
}

}  // namespace qm
