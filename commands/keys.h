#pragma once
// Key presses of every window of the main window, the key file of the settings folder, the key
// texts of the main menu, its mnemonics and the global hotkey.
#include <windows.h>

#include <string>

#include "commands/portable/key_table.h"

namespace qm {

struct AppContext;

// Reads "QM.qmk" of the settings folder into the live table (the defaults when there is none).
// A file that is there but not a whole key file leaves the defaults in force and is reported;
// the file itself stays as it is.
void LoadLiveKeyTable(AppContext& app);
// The key-down of a window of ours (`key_down` false for WM_KEYUP, which runs nothing). Returns
// true when a binding ran a command.
bool OnKeyPress(AppContext& app, HWND source, UINT virtual_key, bool key_down);
// True when the key with the modifiers held now has a binding (and the incremental search does
// not own it).
bool KeyIsBound(AppContext& app, UINT virtual_key);
// The key settings dialog's "適用": the edit table becomes the live table and is saved (or the
// file deleted when it equals the defaults), the hotkey registered again, the other instances
// told, the menu texts rewritten.
void ApplyEditedKeys(AppContext& app);
// Rewrites the key texts after a tab in the main menu.
void RewriteMenuKeyTexts(AppContext& app);
// Registers (or unregisters) the hotkeys of "restore all".
void RegisterHotkeys(AppContext& app, bool register_them);
// A key file's bytes (no more than its head promises), and a key file written beside the old
// one and then put in its place; `error` (may be null) gets the system's error code.
bool ReadKeyFileBytes(const std::string& path, std::string* bytes, DWORD* error);
bool WriteKeyFileAt(const std::string& path, const KeyTable& table, DWORD* error);
// The path of "QM.qmk" in the settings folder.
std::string KeyFilePath(const AppContext& app);

// The message loop hands every message here before it translates and dispatches it: key-downs
// of the main window and its children run their bindings (those of the lists run in the lists'
// own procedure, folderview/list_input.h), and the lists' typed characters are decided. True
// when the message is used up and must not be dispatched.
bool TakeKeyMessage(AppContext& app, MSG& msg);

// Another instance changed the key file: reload it, with the hotkey and the menu texts.
void OnReloadKeys(AppContext& app);
// WM_HOTKEY of the main window.
void OnHotkey(AppContext& app, WPARAM id);
// UM_LAST_KEY_COMMAND: the command the last bound key started, then forgotten.
LRESULT TakeLastKeyCommand(AppContext& app);
// A mouse press on the tab row (kKeyDoubleClick, kKeyRightClick or kKeyWheelClick): the binding
// of that code with the modifiers held runs for the tab under the pointer (40323 shows that tab's
// menu). True when a binding ran.
bool OnTabRowMouse(AppContext& app, uint8_t mouse_key);
// True while the command running now was started by a key pressed in `window`.
bool StartedByKeyIn(const AppContext& app, HWND window);

// The menu bar's top-level mnemonics taken away (a bound Alt+letter must not open a menu) and
// given back from the menu resource.
void SuppressMenuMnemonics(AppContext& app);
void RestoreMenuMnemonics(AppContext& app);

// A menu about to be shown while the key that asked for it may still be held: the items whose
// "&" stands before that key lose it, so that the held key does not choose them at once. For a
// menu built for one showing (`lasting` false) every such item changes for good; for a lasting
// menu only the first one, whose caption `saved` keeps until RestoreHeldKeyMnemonic.
struct SavedMenuCaption {
  HMENU menu = nullptr;
  UINT position = 0;
  std::string caption;
};
void RemoveHeldKeyMnemonic(const AppContext& app, HMENU menu, bool lasting,
                           SavedMenuCaption* saved);
void RestoreHeldKeyMnemonic(SavedMenuCaption& saved);

}  // namespace qm
