#pragma once
// The key settings dialog "ショートカットキー" (modal, with its sub-dialog "キーの割り当て"),
// the same list as the modeless key help window, and the incremental search settings.
#include <windows.h>

namespace qm {

struct AppContext;

// Command 32872: edits a copy of the live key table; 適用 and OK make it the live one.
void ShowKeySettings(AppContext& app);
// Command 32871: the bindings for reference; Enter or a double-click runs a row's command.
void ShowKeyHelp(AppContext& app);
// "インクリメンタルサーチの設定" over `owner`.
void ShowSearchSettings(AppContext& app, HWND owner);

// The message loop hands every message to the key help window first (its keyboard navigation);
// true when the message was taken.
bool KeyHelpTakesMessage(MSG* msg);
// Refreshes the key column of the key help window after the live table changed.
void RefreshKeyHelp(AppContext& app);

}  // namespace qm
