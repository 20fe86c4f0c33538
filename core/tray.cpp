/*
 * Shows one icon in the notification area and moves windows between the taskbar and that icon.
 * PrepareTray fills the record in app.viewer.tray, Notify sends copies of it to the shell, and
 * EndTray clears its window handle, after which Notify sends nothing. Mouse messages, menu
 * commands and WM_SYSCOMMAND lead to MinimiseWindow or RestoreWindow for a single window, or to
 * ForEachInstance when the kRtUnion bit is off. The bits kRtTrayActive and kRtLeadInstance in
 * app.runtime decide whether there is an icon and which instance adds it.
 */
#include "core/tray.h"

#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "commands/menus.h"
#include "commands/portable/command_table.h"
#include "core/app_context.h"
#include "core/instances.h"
#include "core/main_window_commands.h"
#include "core/messages.h"
#include "core/portable/instance_rules.h"
#include "core/portable/tray_rules.h"
#include "folderview/portable/path_parts.h"
#include "folderview/system_code_page.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"

namespace qm {
namespace {

bool UnionOn(const AppContext& app) {
  return (app.runtime & kRtUnion) != 0;
}
bool TrayActive(const AppContext& app) {
  return (app.runtime & kRtTrayActive) != 0;
}
bool Lead(const AppContext& app) {
  return (app.runtime & kRtLeadInstance) != 0;
}

// The count given to lstrcpynA includes the terminating zero, hence the + 1.
void SetTip(NOTIFYICONDATAA& record, const std::string& text) {
  const std::string tip = TrayTip(SystemCodePage(), text);
  lstrcpynA(record.szTip, tip.c_str(), static_cast<int>(kTrayTipLength + 1));
}

// The record as it goes to the shell: the one window for all drives shows its title while it is
// minimised.
bool Notify(const AppContext& app, DWORD what) {
  // Works on a copy, so the window title used as tip while minimised does not replace the product
  // name in the stored record.
  NOTIFYICONDATAA record = app.viewer.tray;
  // The handle is null before PrepareTray and after EndTray.
  if (!record.hWnd) return false;
  if (UnionOn(app) && IsIconic(app.main_window)) {
    char title[kCarriedTextBuffer] = {};
    GetWindowTextA(app.main_window, title, sizeof title);
    SetTip(record, title);
  }
  return Shell_NotifyIconA(what, &record) != FALSE;
}

// NIM_MODIFY serves as the test, because the shell refuses it for an icon it does not have. As a
// side effect an existing icon takes the current tip.
bool IconExists(const AppContext& app) {
  return Notify(app, NIM_MODIFY);
}

// A drive letter in the text is looked up first, then a server name; with neither the result is
// null and ToggleInstance does nothing.
HWND InstanceOfItem(AppContext& app, const std::string& text) {
  const InstanceOfText who = InstanceOfFolderText(SystemCodePage(), text);
  if (who.drive) return FindInstanceWindow(app.instance, DriveKey(who.drive));
  if (!who.server.empty()) return FindNetworkInstance(app, who.server);
  return nullptr;
}

void ToggleInstance(AppContext& app, const std::string& text) {
  HWND w = InstanceOfItem(app, text);
  if (!w) return;
  if (InstanceItemMinimises(IsWindowVisible(w) != 0, IsIconic(w) != 0, IsZoomed(w) != 0,
                            TrayActive(app)))
    MinimiseWindow(app, w);
  else
    RestoreWindow(w);
}

void ShowTrayMenu(AppContext& app) {
  HMENU source = ProgramPopup(app, kPopupIndexTray);
  if (!source) return;
  std::vector<uint32_t> items;
  for (int i = 0, n = GetMenuItemCount(source); i < n; ++i) {
    const UINT id = GetMenuItemID(source, i);
    // GetMenuItemID gives 0 for a separator and -1 for an entry that opens a submenu; both go into
    // the plan as 0.
    items.push_back(id == static_cast<UINT>(-1) ? 0 : id);
  }
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  for (const TrayEntry& e : TrayMenuPlan(items, UnionOn(app))) {
    if (e.kind == TrayEntry::kSeparator) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else if (e.kind == TrayEntry::kInstances) {
      AddInstancesToMenu(app, menu);
    } else {
      char caption[128] = {};
      GetMenuStringA(source, e.command, caption, sizeof caption, MF_BYCOMMAND);
      AppendMenuA(menu, MF_STRING, e.command, caption);
    }
  }
  POINT at{};
  GetCursorPos(&at);
  const UINT chosen = ShowOwnPopup(app, menu, at);
  std::string item_text;
  // The caption must be read before DestroyMenu. ToggleInstance finds the window by this text, not
  // by the command number.
  if (chosen >= CMD_INSTANCE_BASE) {
    char text[kCarriedTextBuffer + 128] = {};
    GetMenuStringA(menu, chosen, text, sizeof text, MF_BYCOMMAND);
    item_text = text;
  }
  DestroyMenu(menu);
  if (!chosen) return;
  ExecuteCommand(app, chosen);
  if (!item_text.empty()) ToggleInstance(app, item_text);
}

}  // namespace

void PrepareTray(AppContext& app) {
  ViewerState& v = app.viewer;
  const std::string file = JoinPath(app.program_folder, "qmtray.ico");
  v.tray_icon = static_cast<HICON>(LoadImageA(nullptr, file.c_str(), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON),
                                              GetSystemMetrics(SM_CYSMICON), LR_LOADFROMFILE));
  // An icon loaded from the file belongs to this process and is destroyed in EndTray. The fallback
  // is loaded with LR_SHARED, belongs to the system and must not be destroyed.
  v.own_tray_icon = v.tray_icon != nullptr;
  if (!v.tray_icon)
    v.tray_icon = static_cast<HICON>(LoadImageA(app.instance, MAKEINTRESOURCEA(IDI_PROGRAM_SMALL),
                                                IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  NOTIFYICONDATAA& t = v.tray;
  t = {};
  t.cbSize = kTrayRecordSize;
  t.hWnd = app.main_window;
  t.uID = kTrayIconId;
  t.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  t.uCallbackMessage = UM_TRAY;
  t.hIcon = v.tray_icon;
  SetTip(t, LoadText(IDS_PRODUCT_NAME));
}

void EndTray(AppContext& app) {
  // Must run while the record still has its window handle, since Notify sends nothing without one.
  // Force is needed because RemoveTrayIcon otherwise returns at once when the union bit is off.
  RemoveTrayIcon(app, true);
  if (app.viewer.own_tray_icon && app.viewer.tray_icon) DestroyIcon(app.viewer.tray_icon);
  app.viewer.tray_icon = nullptr;
  app.viewer.own_tray_icon = false;
  app.viewer.tray.hWnd = nullptr;
}

// Does not test the lead bit itself; MinimiseWindow and OnTrayOptionChanged do that before they
// call.
void AddTrayIcon(const AppContext& app) {
  if (UnionOn(app) && !IsIconic(app.main_window)) return;
  if (!TrayActive(app)) return;
  // An icon that is there already only takes the new tip.
  if (!IconExists(app)) Notify(app, NIM_ADD);
}

void RemoveTrayIcon(const AppContext& app, bool force) {
  if (!UnionOn(app) && !force) return;
  if (IconExists(app)) Notify(app, NIM_DELETE);
}

void RefreshTrayIcon(const AppContext& app) {
  if (!Lead(app) || !TrayActive(app)) return;
  if (UnionOn(app) && !IsIconic(app.main_window)) return;
  if (!IconExists(app)) Notify(app, NIM_ADD);
}

void MinimiseWindow(const AppContext& app, HWND window) {
  if (!window) return;
  // Sent, not posted, so the window is already iconic when the next lines run. For our own main
  // window this leads through TrayAfterSysCommand back into this method, where the iconic test
  // stops a second round.
  if (!IsIconic(window)) SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  if (!TrayActive(app)) return;
  // In union mode AddTrayIcon insists on a minimised window, so this has to follow the minimising.
  if (Lead(app)) AddTrayIcon(app);
  ShowWindow(window, SW_HIDE);
}

int RestoreWindow(HWND window) {
  if (!window) return 0;
  // Noted before ShowWindow changes it; the plan needs to know that the window came out of hiding,
  // while its iconic and zoomed states are read afterwards.
  const bool was_hidden = !IsWindowVisible(window);
  if (was_hidden) ShowWindow(window, SW_SHOW);
  const RestorePlan plan = PlanRestore(was_hidden, IsIconic(window) != 0, IsZoomed(window) != 0,
                                       GetForegroundWindow() == window);
  if (plan.move == RestoreMove::kForeground) SetForegroundWindow(window);
  if (plan.move == RestoreMove::kSystemRestore) SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  return plan.restored ? 1 : 0;
}

void RestoreAll(AppContext& app, bool activate) {
  if (UnionOn(app)) {
    RestoreWindow(app.main_window);
    return;
  }
  // In this mode the third argument gives the direction: 1 restores, and the 0 in MinimiseAll
  // minimises.
  const bool any = ForEachInstance(app, app.main_window, 1, 0, 0, kModeMinimiseOrRestore);
  if (any && activate) SetForegroundWindow(app.main_window);
}

void MinimiseAll(AppContext& app) {
  if (UnionOn(app)) {
    MinimiseWindow(app, app.main_window);
    return;
  }
  ForEachInstance(app, app.main_window, 0, 0, 0, kModeMinimiseOrRestore);
}

void OnTrayMessage(AppContext& app, WPARAM id, LPARAM mouse) {
  if (id != kTrayIconId) return;
  // The top bit of GetAsyncKeyState is set while the button is held down at this moment.
  const bool left = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
  const bool right = (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
  switch (TrayActionFor(static_cast<uint32_t>(mouse), UnionOn(app), left, right)) {
    case TrayAction::kRestoreAll: RestoreAll(app, true); break;
    case TrayAction::kRestore: RestoreWindow(app.main_window); break;
    case TrayAction::kMinimiseAll: MinimiseAll(app); break;
    case TrayAction::kMenu:
      // Without the foreground a popup opened from a tray icon would stay open when the user
      // clicks elsewhere.
      SetForegroundWindow(app.main_window);
      ShowTrayMenu(app);
      break;
    case TrayAction::kNone: break;
  }
}

bool OnTrayCommand(AppContext& app, uint32_t command) {
  switch (command) {
    case CMD_RESTORE_WINDOW:
    case CMD_RESTORE_ALL: RestoreAll(app, true); return true;
    case CMD_MINIMISE_ALL: MinimiseAll(app); return true;
    default: return false;
  }
}

void OnTrayOptionChanged(AppContext& app) {
  const bool on = (app.settings.flag4 & kFlag4TrayIcon) != 0;
  if (on) {
    app.runtime |= kRtTrayActive;
    if (Lead(app)) AddTrayIcon(app);
    return;
  }
  // The bit is cleared before the window is shown again, so a minimise that follows leaves the
  // window on the taskbar.
  app.runtime &= ~kRtTrayActive;
  if (Lead(app)) RemoveTrayIcon(app, true);
  // Without the icon a window hidden in the tray could not be reached again.
  if (!IsWindowVisible(app.main_window) && IsIconic(app.main_window) && !(app.runtime & kRtClosing))
    ShowWindow(app.main_window, SW_SHOWMINNOACTIVE);
}

void TrayAfterSysCommand(AppContext& app, WPARAM command) {
  // The system uses the low four bits of the command itself, so they are masked off: 0xF032
  // becomes 0xF030, SC_MAXIMIZE.
  switch (command & 0xFFF0) {
    case SC_MINIMIZE:
      // A modal dialog of ours disables the window; it stays on the taskbar meanwhile.
      if (IsWindowEnabled(app.main_window)) MinimiseWindow(app, app.main_window);
      break;
    case SC_MAXIMIZE:
    case SC_RESTORE:
      // Without force the icon goes only in union mode; otherwise it stays, as it stands for the
      // other instances too.
      if (Lead(app) && TrayActive(app)) RemoveTrayIcon(app, false);
      break;
  }
}

}  // namespace qm
