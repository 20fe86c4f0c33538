#pragma once
// Key presses of every window of the main window, the key file of the settings folder, the key
// texts of the main menu, its mnemonics and the global hotkey.
#include <windows.h>

#include <string>

#include "commands/portable/key_table.h"

namespace qm {

struct AppContext;

// Reads "QM.qmk" of the settings folder into the live table (the defaults when there is none).
void LoadLiveKeyTable(AppContext& app);
// The key-down of a window of ours (`key_down` false for WM_KEYUP, which runs nothing). Returns
// true when a binding ran a command.
bool OnKeyPress(AppContext& app, HWND source, UINT virtual_key, bool key_down);
// The key settings dialog's "適用": the edit table becomes the live table and is saved (or the
// file deleted when it equals the defaults), the hotkey registered again, the other instances
// told, the menu texts rewritten.
void ApplyEditedKeys(AppContext& app);
// Rewrites the key texts after a tab in the main menu.
void RewriteMenuKeyTexts(AppContext& app);
// Registers (or unregisters) the hotkeys of "restore all".
void RegisterHotkeys(AppContext& app, bool register_them);
// The path of "QM.qmk" in the settings folder.
std::string KeyFilePath(const AppContext& app);

}  // namespace qm
