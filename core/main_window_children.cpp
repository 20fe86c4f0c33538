/*
 * Makes the main window's children in one pass and tells the caller which indispensable part
 * failed, if one did. The handles go into app.tabs, captions and close buttons indexed by pane (0
 * main, 1 sub), and PaneOfCaption finds the pane again through that index. A hidden dialog on the
 * same thread carries the AppContext pointer and passes icon messages on to their handlers.
 */
#include "core/main_window_children.h"

#include <commctrl.h>

#include "commands/command_ids.h"
#include "core/app_context.h"
#include "core/messages.h"
#include "folderview/tab_list.h"
#include "tabs/address_bar.h"
#include "tabs/tab_row.h"

namespace qm {
namespace {

// The menu argument of a child window is its control id, which comes back in the low word of
// WM_COMMAND's wParam. Without WS_VISIBLE and with zero size, the control shows nothing until it
// is placed and shown.
HWND MakeChild(AppContext& app, HWND parent, const char* cls, const char* text, DWORD style,
               int id) {
  HWND w = CreateWindowExA(0, cls, text, WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), app.instance,
                           nullptr);
  if (w) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  return w;
}

INT_PTR CALLBACK ServiceDialogProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(w, DWLP_USER, lp);
      CreateServiceList(*reinterpret_cast<AppContext*>(lp), w);
      ShowWindow(w, SW_HIDE);
      return TRUE;
    case UM_LOAD_ICON:
      // The pointer is null until WM_INITDIALOG has stored it; a request that comes earlier is
      // dropped.
      if (auto* app = reinterpret_cast<AppContext*>(GetWindowLongPtrA(w, DWLP_USER)))
        OnLoadIconRequest(*app, wp, lp);
      return TRUE;
    case UM_FOLDER_ICON:
      if (auto* app = reinterpret_cast<AppContext*>(GetWindowLongPtrA(w, DWLP_USER)))
        OnFolderIconAnswer(*app, lp);
      return TRUE;
  }
  return FALSE;
}

// A modeless empty dialog without owner that never shows: requests other threads post to it
// run on this thread.
HWND CreateServiceWindow(AppContext& app) {
  // The three zero words must follow the template directly: they mean no menu, the standard dialog
  // class and an empty title.
  struct {
    DLGTEMPLATE t;
    WORD menu, cls, title;
  } blank{};
  blank.t.style = WS_POPUP;
  return CreateDialogIndirectParamA(app.instance, &blank.t, nullptr, ServiceDialogProc,
                                    reinterpret_cast<LPARAM>(&app));
}

}  // namespace

ChildrenMade CreateMainWindowChildren(AppContext& app, HWND hwnd) {
  TabWindowState& t = app.tabs;
  InitCommonControls();
  const DWORD caption_style = SS_SUNKEN | SS_CENTERIMAGE | SS_NOTIFY | SS_PATHELLIPSIS;
  // The buttons sit on the captions' right ends, so they come first in the Z order.
  t.close_button[0] = MakeChild(app, hwnd, "BUTTON", "X", BS_PUSHBUTTON, CMD_PANE_CLOSE_MAIN);
  t.close_button[1] = MakeChild(app, hwnd, "BUTTON", "X", BS_PUSHBUTTON, CMD_PANE_CLOSE_SUB);
  t.caption[0] = MakeChild(app, hwnd, "STATIC", "", caption_style, kIdCaptionMain);
  t.caption[1] = MakeChild(app, hwnd, "STATIC", "", caption_style, kIdCaptionSub);
  CreateAddressBar(app, hwnd);
  t.service_window = CreateServiceWindow(app);
  LoadAddressHistory(app);
  if (!t.status_bar.Create(hwnd, kIdStatusBar)) return ChildrenMade::kNoStatusBar;
  t.status_bar.SetParts(app.settings.sbar_width);
  return CreateTabRow(app, hwnd) ? ChildrenMade::kAll : ChildrenMade::kNoTabRow;
}

int PaneOfCaption(const AppContext& app, HWND w) {
  // w is null for a menu command; without the test on w, a caption that could not be made would
  // match it.
  for (int p = 0; p < 2; ++p)
    if (w && app.tabs.caption[p] == w) return p;
  return -1;
}

}  // namespace qm
