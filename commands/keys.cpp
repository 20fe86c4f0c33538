/*
 * Turns key presses, typed characters, mouse buttons on the tab row and system hotkeys into
 * commands, and keeps the key table, its file and the key texts in the menus in step. A press
 * becomes a code of key byte and modifier bits, is looked up in app.keys.live and, when bound, is
 * recorded in last_code and last_command before ExecuteCommand runs. ApplyEditedKeys makes the
 * edited table live, writes it and then broadcasts UM_RELOAD_KEYS, while OnReloadKeys takes the
 * table from the file. The file therefore has to be in place before the broadcast. Hotkeys are
 * registered only by the instance that carries kRtLeadInstance.
 */
#include "commands/keys.h"

#include "commands/key_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "commands/command_ids.h"
#include "commands/command_list.h"
#include "core/app_context.h"
#include "core/instances.h"
#include "core/main_window_commands.h"
#include "core/messages.h"
#include "tabs/tab_menu.h"
#include "folderview/portable/path_parts.h"
#include "folderview/system_code_page.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"

namespace qm {
namespace {

constexpr int kLocHotkey = 103;
constexpr int kLocKeyFile = 13002;
constexpr uint32_t kFlag5HotkeyOff = 0x8;
// Hotkey identifiers run upwards from here: three planned hotkeys use 8, 9 and 10.
constexpr int kFirstHotkeyId = 8;
// The new-item submenu has no command of its own: it is the ninth item of the File menu.
constexpr UINT kNewItemMenuPosition = 8;

bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Passing 0 as the key gives a code with nothing but the modifiers, which TakeListCharacter relies
// on.
uint16_t KeyCodeNow(UINT virtual_key) {
  // Alt is read from the queue's state like the others: a key handled a little late still has
  // the modifiers it was pressed with.
  return MakeKeyCode(static_cast<uint8_t>(virtual_key), Down(VK_LWIN) || Down(VK_RWIN),
                     Down(VK_CONTROL), Down(VK_SHIFT), Down(VK_MENU));
}

LockStates LocksNow() {
  BYTE state[256] = {};
  // The low bit of an entry is the toggle state, on or off; the high bit would tell whether the
  // key is held down.
  GetKeyboardState(state);
  return {(state[VK_CAPITAL] & 1) != 0, (state[VK_NUMLOCK] & 1) != 0};
}

// Runs once per process. A string that cannot be loaded leaves the name that KeyNames already
// holds.
void LoadKeyNames(AppContext& app) {
  if (app.keys.names_loaded) return;
  KeyNames& n = app.keys.names;
  struct Name { std::string* field; UINT id; };
  for (const Name& name : {Name{&n.up, IDS_KEY_NAME_UP}, Name{&n.down, IDS_KEY_NAME_DOWN},
                           Name{&n.left, IDS_KEY_NAME_LEFT}, Name{&n.right, IDS_KEY_NAME_RIGHT},
                           Name{&n.double_click, IDS_KEY_NAME_DOUBLE_CLICK},
                           Name{&n.right_click, IDS_KEY_NAME_RIGHT_CLICK},
                           Name{&n.wheel_click, IDS_KEY_NAME_WHEEL_CLICK}}) {
    std::string text = LoadText(name.id);
    if (!text.empty()) *name.field = std::move(text);
  }
  app.keys.names_loaded = true;
}

}  // namespace

// The whole file, or only as much of it as its head promises: a count is never trusted to size
// a read by itself.
bool ReadKeyFileBytes(const std::string& path, std::string* bytes, DWORD* error) {
  // Write sharing lets the file be opened while another program has it open for writing.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (error) *error = GetLastError();
    return false;
  }
  // From here on the function returns true even if reading fails. The bytes are then short or
  // empty, and it is left to ReadKeyFile to judge them.
  const DWORD size = GetFileSize(file, nullptr);
  bytes->clear();
  char head[8] = {};
  DWORD got = 0;
  if (size != INVALID_FILE_SIZE && ReadFile(file, head, sizeof head, &got, nullptr)) {
    bytes->assign(head, got);
    if (got == sizeof head) {
      uint32_t count = 0;
      // Bytes 4 to 7 hold the count with the lowest byte first, so the loop runs backwards: 03 00
      // 00 00 gives 3.
      for (int i = 7; i >= 4; --i) count = (count << 8) | static_cast<unsigned char>(head[i]);
      // With a count of 3 the file should have 8 + 3 * 6 = 26 bytes. The product is taken in 64
      // bits, because a large count would overflow 32.
      const uint64_t wanted = 8 + uint64_t{count} * 6;
      // The real file size caps the request. With 26 bytes wanted and 20 present, 12 more are read
      // and the result stays short; with 1000 present, 18 are read and the rest is ignored.
      const DWORD rest = static_cast<DWORD>(std::min<uint64_t>(wanted, size) - got);
      if (rest > 0) {
        std::string more(rest, '\0');
        DWORD read = 0;
        if (ReadFile(file, more.data(), rest, &read, nullptr)) bytes->append(more.data(), read);
      }
    }
  }
  CloseHandle(file);
  return true;
}

namespace {

// The Windows 9x family has no replacing move: there the old file goes just before.
bool ReplaceWith(const std::string& from, const std::string& to) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  // Other failures, such as a denied access, end here with the last error intact, since
  // WriteKeyFileAt reads it next.
  if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return false;
  DeleteFileA(to.c_str());
  return MoveFileA(from.c_str(), to.c_str()) != FALSE;
}

}  // namespace

// Written beside the file first and then put in its place, so that a failed write leaves the
// file as it was instead of a piece of a table.
bool WriteKeyFileAt(const std::string& path, const KeyTable& table, DWORD* error) {
  const std::string bytes = WriteKeyFile(table);
  // The temporary file lies in the same folder, so putting it in place is a rename within one
  // volume and not a copy.
  const std::string temporary = path + ".new";
  HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (error) *error = GetLastError();
    return false;
  }
  DWORD written = 0;
  bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                      nullptr) && written == bytes.size();
  // Taken before CloseHandle can change the last error. A short write may leave no error code at
  // all, and a full disk is then reported.
  DWORD failure = ok ? 0 : (GetLastError() ? GetLastError() : ERROR_DISK_FULL);
  // Closing can still fail after a good write, and it must come before the move: the handle was
  // opened without sharing.
  if (!CloseHandle(file) && ok) {
    ok = false;
    failure = GetLastError();
  }
  if (ok && !ReplaceWith(temporary, path)) {
    ok = false;
    failure = GetLastError();
  }
  if (!ok) {
    // The error code was saved above, as this deletion may overwrite the last error.
    DeleteFileA(temporary.c_str());
    if (error) *error = failure;
  }
  return ok;
}

namespace {

// Reads the key file into the live table: the defaults when it is missing, and when it is not
// a whole key file (that one is reported once and left untouched).
void ReadLiveTable(AppContext& app, bool report) {
  const std::string path = KeyFilePath(app);
  std::string bytes;
  // A file that cannot be opened for whatever reason counts as missing and is not reported.
  if (!ReadKeyFileBytes(path, &bytes, nullptr)) {
    app.keys.live = DefaultKeyTable();
    return;
  }
  KeyFileContents contents = ReadKeyFile(bytes);
  // The table is taken whatever the status, so ReadKeyFile has to deliver a usable one for a
  // damaged file as well.
  app.keys.live = std::move(contents.table);
  if (!report || contents.status == KeyFileStatus::kRead) return;
  ErrorBox(app,
           contents.status == KeyFileStatus::kCutShort ? IDS_KEY_FILE_CUT_SHORT
                                                       : IDS_KEY_FILE_NOT_KEY_FILE,
           path, kLocKeyFile, ERROR_INVALID_DATA);
}

enum class KeyWindow { kNone, kMain, kTabRow, kList, kStatusBar, kAddressField, kFilterField };

// Sorts the window with the focus into the kinds that take bindings. Any other window gives kNone,
// and TakeKeyMessage then leaves its keys alone.
KeyWindow KindOf(AppContext& app, HWND w) {
  if (!w) return KeyWindow::kNone;
  if (w == app.main_window) return KeyWindow::kMain;
  if (w == app.tabs.tab_row) return KeyWindow::kTabRow;
  if (app.tab_views.FindByList(w)) return KeyWindow::kList;
  if (w == app.tabs.address_edit || w == app.tabs.address_bar) return KeyWindow::kAddressField;
  HWND filter = app.tabs.status_bar.filter_box();
  // The focus may be in a child of the filter box, so the parent is compared too.
  if (filter && (w == filter || GetParent(w) == filter)) return KeyWindow::kFilterField;
  if (w == app.tabs.status_bar.hwnd()) return KeyWindow::kStatusBar;
  return KeyWindow::kNone;
}

// The keys the two fields handle themselves before any binding: the address bar opens with
// Enter and leaves with Tab, the filter box applies with Enter and lets go with Esc.
bool FieldKeepsKey(KeyWindow kind, UINT vk, uint16_t code) {
  // The plain key is compared without modifiers, so Ctrl+Enter stays with the field just as Enter
  // does.
  if (kind == KeyWindow::kAddressField && (vk == VK_RETURN || vk == VK_TAB)) return true;
  if (kind == KeyWindow::kFilterField && (vk == VK_RETURN || vk == VK_ESCAPE)) return true;
  return IsTextFieldKey(code);
}

// The list's character message (incremental search): the decision for one typed character.
bool TakeListCharacter(AppContext& app, MSG& msg) {
  // The decision below works on single-byte characters; larger values go on unchanged.
  if (msg.wParam > 0xFF) return false;
  TypedCharInput in;
  in.flag = app.settings.flag;
  in.flag4 = app.settings.flag4;
  in.modifiers = static_cast<uint16_t>(KeyCodeNow(0) & kCodeModifiers);
  in.locks = LocksNow();
  BYTE state[256] = {};
  GetKeyboardState(state);
  // Stops at the first digit found, so with 3 and 7 both held, 3 is reported.
  for (int d = 0; d <= 9 && in.digit_down < 0; ++d)
    if (state['0' + d] & 0x80) in.digit_down = d;
  const TypedCharDecision d =
      DecideTypedCharacter(in, static_cast<unsigned char>(msg.wParam), app.keys.live);
  switch (d.outcome) {
    case TypedCharOutcome::kPass: return false;
    case TypedCharOutcome::kPassReplaced:
      // The message itself is changed and false returned, so the caller goes on to dispatch the
      // replaced character.
      msg.wParam = static_cast<unsigned char>(d.replacement);
      return false;
    case TypedCharOutcome::kSwallow:
      // A character may be swallowed without any binding having been looked up; the record of the
      // last key then stays as it was.
      if (d.looked_up_code) {
        app.keys.last_code = d.looked_up_code;
        app.keys.last_command = LookUpKey(app.keys.live, d.looked_up_code);
      }
      return true;
  }
  return false;
}

std::string MenuText(HMENU menu, UINT item, bool by_position) {
  char text[256] = {};
  const int n = GetMenuStringA(menu, item, text, sizeof text, by_position ? MF_BYPOSITION
                                                                          : MF_BYCOMMAND);
  return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

// MIIM_STRING alone changes the text and leaves the item's identifier, state and submenu as they
// are. The copy exists because dwTypeData is not const.
bool SetMenuText(HMENU menu, UINT item, bool by_position, const std::string& text) {
  std::string copy = text;
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = copy.data();
  return SetMenuItemInfoA(menu, item, by_position ? TRUE : FALSE, &info) != FALSE;
}

bool MenuHolds(HMENU menu, UINT command) {
  // The search by command goes through the submenus too and gives -1 when no item has the
  // identifier.
  return GetMenuState(menu, command, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

// The commands whose items carry key texts: those of the main menu's categories (the folder
// lock among them), and the update checks and the address bar item added at run time.
std::vector<uint32_t> MenuKeyTextCommands() {
  std::vector<uint32_t> ids;
  for (const CommandListRow& row : CommandList())
    if (!row.heading && row.category >= 1 && row.category <= 15) ids.push_back(row.id);
  for (uint32_t id : {uint32_t{CMD_TAB_FOLDER_LOCK}, uint32_t{CMD_UPDATE_CHECK_QM},
                      uint32_t{CMD_UPDATE_CHECK_DLL}, uint32_t{CMD_UPDATE_CHECK_CALDIX},
                      uint32_t{CMD_KEY_FOCUS_ADDRESS_BAR}})
    ids.push_back(id);
  return ids;
}

}  // namespace

std::string KeyFilePath(const AppContext& app) {
  return JoinPath(app.settings.settings_folder, "QM.qmk");
}

void LoadLiveKeyTable(AppContext& app) {
  LoadKeyNames(app);
  ReadLiveTable(app, true);
}

// Applies the lookup rules of OnKeyPress without running anything: a key that the incremental
// search claims does not count as bound.
bool KeyIsBound(AppContext& app, UINT virtual_key) {
  const uint16_t code = KeyCodeNow(virtual_key);
  return !SearchOwnsKey(app.settings.flag4, code, LocksNow()) && LookUpKey(app.keys.live, code);
}

// Returns true when a command ran and the key is used up; false lets the caller pass the key on.
// The incremental search comes before any binding.
bool OnKeyPress(AppContext& app, HWND source, UINT virtual_key, bool key_down) {
  if (!key_down) return false;
  const uint16_t code = KeyCodeNow(virtual_key);
  if (SearchOwnsKey(app.settings.flag4, code, LocksNow())) return false;
  const uint32_t command = LookUpKey(app.keys.live, code);
  if (app.runtime & kRtClosing) return false;
  if (!command) {
    RestoreMenuMnemonics(app);
    return false;
  }
  // A bound Alt combination that is also a menu bar mnemonic would open the menu. The mnemonics
  // are taken out for it and put back at the next press that is something else.
  if (IsMainMenuMnemonic(code)) SuppressMenuMnemonics(app);
  else RestoreMenuMnemonics(app);
  // Recorded before the command runs, because a menu opened by it asks RemoveHeldKeyMnemonic for
  // the key still held.
  app.keys.last_code = code;
  app.keys.last_command = command;
  // A command can run its own message loop, and another bound key may arrive there. Restoring the
  // outer window keeps StartedByKeyIn right after such nesting.
  const void* outer = app.keys.key_window;
  app.keys.key_window = source;
  ExecuteCommand(app, command);
  app.keys.key_window = outer;
  return true;
}

// True means that the message is finished and must not be translated or dispatched again by the
// caller.
bool TakeKeyMessage(AppContext& app, MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // A fresh press of Alt starts over: a release missed while a dialog had the keyboard
      // must not cost the next one.
      if (msg.wParam == VK_MENU && !(msg.lParam & (1 << 30))) app.keys.swallow_alt_up = false;
      const KeyWindow kind = KindOf(app, msg.hwnd);
      // Keys the program sends itself (lParam 0) go to their control untouched.
      if (kind == KeyWindow::kNone || msg.lParam == 0) return false;
      if (kind == KeyWindow::kList) {
        // The list's own procedure runs the binding; a key that ran a command makes no
        // character.
        app.list_input.key_ran_command = false;
        // The usual order is reversed here: the list sees the key before TranslateMessage makes a
        // character. The mark must be cleared first, or an earlier key's result would suppress
        // this character.
        DispatchMessageA(&msg);
        if (!app.list_input.key_ran_command) TranslateMessage(&msg);
        return true;
      }
      const UINT vk = static_cast<UINT>(msg.wParam);
      if ((kind == KeyWindow::kAddressField || kind == KeyWindow::kFilterField) &&
          FieldKeepsKey(kind, vk, KeyCodeNow(vk)))
        return false;
      if (!OnKeyPress(app, msg.hwnd, vk, true)) return false;
      if (app.keys.last_code & kCodeAlt) app.keys.swallow_alt_up = true;
      return true;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (msg.wParam == VK_MENU && app.keys.swallow_alt_up) {
        app.keys.swallow_alt_up = false;
        return true;
      }
      return false;
    case WM_CHAR:
      return KindOf(app, msg.hwnd) == KeyWindow::kList && TakeListCharacter(app, msg);
    default:
      return false;
  }
}

// Runs the binding of a mouse button on the tab row, with the tab under the pointer as its target.
// False leaves the click to the control.
bool OnTabRowMouse(AppContext& app, uint8_t mouse_key) {
  HWND row = app.tabs.tab_row;
  const uint16_t code = KeyCodeNow(mouse_key);
  const uint32_t command = LookUpKey(app.keys.live, code);
  if (!row || !command || (app.runtime & kRtClosing)) return false;
  TCHITTESTINFO hit{};
  GetCursorPos(&hit.pt);
  const POINT screen = hit.pt;
  ScreenToClient(row, &hit.pt);
  app.keys.last_code = code;
  app.keys.last_command = command;
  // Set before the command so that it can act on the tab that was clicked; outside the tabs the
  // hit test gives -1. It is reset below so that later commands do not meet an old target.
  app.tabs.context_tab = TabCtrl_HitTest(row, &hit);
  if (command == CMD_KEY_TAB_MENU) ShowTabMenu(app, screen);  // on the empty row: no menu
  else ExecuteCommand(app, command);
  app.tabs.context_tab = -1;
  return true;
}

bool StartedByKeyIn(const AppContext& app, HWND window) {
  return window && app.keys.key_window == window;
}

// Removes the mnemonic marks from the menu bar's captions, for example "&File" to "File". The flag
// makes repeated calls cheap.
void SuppressMenuMnemonics(AppContext& app) {
  if (app.keys.mnemonics_suppressed || (app.runtime & kRtClosing)) return;
  HMENU bar = app.main_window ? GetMenu(app.main_window) : nullptr;
  if (!bar) return;
  for (int i = 0; i < kMainMenuTopItems; ++i) {
    const std::string caption = MenuText(bar, static_cast<UINT>(i), true);
    if (!caption.empty())
      SetMenuText(bar, static_cast<UINT>(i), true,
                  WithoutFirstAmpersand(caption, SystemCodePage().is_lead_byte));
  }
  app.keys.mnemonics_suppressed = true;
  DrawMenuBar(app.main_window);
}

void RestoreMenuMnemonics(AppContext& app) {
  if (!app.keys.mnemonics_suppressed || (app.runtime & kRtClosing)) return;
  HMENU bar = app.main_window ? GetMenu(app.main_window) : nullptr;
  // The captions are read from a fresh copy of the resource, as the bar itself has lost its marks.
  HMENU resource = LoadMenuA(app.instance, MAKEINTRESOURCEA(IDR_MAIN_MENU));
  if (bar && resource) {
    for (int i = 0; i < kMainMenuTopItems; ++i) {
      const std::string caption = MenuText(resource, static_cast<UINT>(i), true);
      if (!caption.empty()) SetMenuText(bar, static_cast<UINT>(i), true, caption);
    }
    DrawMenuBar(app.main_window);
  }
  if (resource) DestroyMenu(resource);
  // Cleared even if the bar or the resource was not available, so the attempt is not repeated at
  // every key press.
  app.keys.mnemonics_suppressed = false;
}

void RewriteMenuKeyTexts(AppContext& app) {
  HMENU bar = app.main_window ? GetMenu(app.main_window) : nullptr;
  if (!bar) return;
  HMENU resource = LoadMenuA(app.instance, MAKEINTRESOURCEA(IDR_MAIN_MENU));
  const KeyTable& table = app.keys.live;
  for (uint32_t id : MenuKeyTextCommands()) {
    const CaptionSource source = CommandCaptionSource(static_cast<CommandId>(id), false,
                                                      app.settings.flag, app.is_nt);
    // The caption comes from the resource and not from the live item, whose text already ends in a
    // tab and the old keys; adding to that would pile them up.
    const std::string caption = LoadCommandCaption(app.instance, resource, nullptr, source);
    if (caption.empty()) continue;
    const std::string text = caption + "\t" + MenuKeyText(table, id, app.keys.names);
    if (id == CMD_KEY_NEW_ITEM_MENU) {
      // This item opens a submenu and can be reached by position only. The test for a submenu
      // avoids writing over another item at that place.
      if (HMENU file = GetSubMenu(bar, 0); file && GetSubMenu(file, kNewItemMenuPosition))
        SetMenuText(file, kNewItemMenuPosition, true, text);
      continue;
    }
    if (MenuHolds(bar, id)) SetMenuText(bar, id, false, text);
  }
  if (resource) DestroyMenu(resource);
}

// Releases everything registered before, then registers the current plan if asked to. Calling it
// with true twice in a row therefore leaves no double registrations.
void RegisterHotkeys(AppContext& app, bool register_them) {
  KeyState& keys = app.keys;
  HWND main = app.main_window;
  for (int i = 0; i < keys.hotkeys; ++i) UnregisterHotKey(main, kFirstHotkeyId + i);
  keys.hotkeys = 0;
  keys.hotkey_registered = false;
  if (!register_them || !main || (app.settings.flag5 & kFlag5HotkeyOff) ||
      !(app.runtime & kRtLeadInstance))
    return;
  for (const HotkeyBinding& h : HotkeyPlan(keys.live)) {
    // Every planned identifier counts as taken, so that unregistering later meets them all.
    keys.hotkeys = h.id - kFirstHotkeyId + 1;
    if (RegisterHotKey(main, h.id, h.modifiers, h.key)) {
      keys.hotkey_registered = true;
      continue;
    }
    ErrorBoxDetail(app, FormatText(IDS_HOTKEY_REGISTER_FAILED, KeyText(h.code, keys.names)),
                   kLocHotkey, IDS_HOTKEY_TAKEN_DETAIL);
  }
}

// Every registered hotkey runs the same command, so the identifier is checked just for lying in
// the planned range.
void OnHotkey(AppContext& app, WPARAM id) {
  const int n = static_cast<int>(id) - kFirstHotkeyId;
  if (n < 0 || n >= app.keys.hotkeys) return;
  app.keys.last_command = CMD_RESTORE_ALL;
  ExecuteCommand(app, CMD_RESTORE_ALL);
}

void OnReloadKeys(AppContext& app) {
  const bool lead_with_hotkeys = (app.runtime & kRtLeadInstance) && app.keys.hotkeys > 0;
  if (lead_with_hotkeys) RegisterHotkeys(app, false);
  LoadKeyNames(app);
  // Quiet about a damaged file, unlike the reading at start-up.
  ReadLiveTable(app, false);
  if (app.runtime & kRtLeadInstance) RegisterHotkeys(app, true);
  RewriteMenuKeyTexts(app);
  RefreshKeyHelp(app);
}

void ApplyEditedKeys(AppContext& app) {
  RegisterHotkeys(app, false);
  // The old hotkeys are released before the table changes, and the new ones are registered from
  // the table now live.
  app.keys.live = app.keys.edit;
  const std::string path = KeyFilePath(app);
  // A table equal to the defaults needs no file; a write that fails keeps the table for this
  // run and says nothing, as the file was never the only copy.
  if (app.keys.live == DefaultKeyTable()) DeleteFileA(path.c_str());
  else WriteKeyFileAt(path, app.keys.live, nullptr);
  app.keys.edit = app.keys.live;
  RegisterHotkeys(app, true);
  // Must follow the writing above, because OnReloadKeys reads the file and not this instance's
  // memory.
  ForEachInstance(app, app.main_window, UM_RELOAD_KEYS, 0, 0, kModeBroadcast);
  RewriteMenuKeyTexts(app);
}

// Hands the command over once: a second call gives 0 until another key has run one.
LRESULT TakeLastKeyCommand(AppContext& app) {
  const LRESULT command = static_cast<LRESULT>(app.keys.last_command);
  app.keys.last_command = 0;
  return command;
}

// While the key that opened a menu is still held, its repeats could choose the item with the same
// mnemonic. This takes the mark out of such items' captions.
void RemoveHeldKeyMnemonic(const AppContext& app, HMENU menu, bool lasting,
                           SavedMenuCaption* saved) {
  // Emptied before any early return, so RestoreHeldKeyMnemonic does nothing when no caption was
  // changed.
  if (saved) *saved = SavedMenuCaption{};
  const uint8_t key = KeyByte(app.keys.last_code);
  if (!menu || key == 0 || !Down(key)) return;
  // The key byte carries no modifiers: after Ctrl+N, the text compared is that of N alone.
  const std::string key_text = KeyText(key, app.keys.names);
  if (key_text.empty()) return;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const UINT pos = static_cast<UINT>(i);
    if (GetMenuState(menu, pos, MF_BYPOSITION) & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP))
      continue;
    const std::string caption = MenuText(menu, pos, true);
    bool changed = false;
    const std::string bare = WithoutHeldKeyMnemonic(caption, key_text, false,
                                                    SystemCodePage().is_lead_byte, &changed);
    if (!changed) continue;
    SetMenuText(menu, pos, true, bare);
    // Without `lasting` the loop goes on through the whole menu and saves nothing. With it, the
    // first changed item is recorded for restoring and the search ends.
    if (!lasting) continue;
    if (saved) *saved = SavedMenuCaption{menu, pos, caption};
    return;
  }
}

void RestoreHeldKeyMnemonic(SavedMenuCaption& saved) {
  if (saved.menu && !saved.caption.empty()) SetMenuText(saved.menu, saved.position, true,
                                                        saved.caption);
  // Emptying the record makes a second call harmless.
  saved = SavedMenuCaption{};
}

}  // namespace qm
