#pragma once
// The dialog "フィルタ設定": an editable box with the filter history, OK, キャンセル, 適用(&A)
// and 削除(&D).
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "folderview/portable/code_page.h"
#include "folderview/portable/filter_history.h"

namespace qm {

struct AppContext;

constexpr size_t kFilterTextLimit = 519;

struct FilterDialogHooks {
  // OK and 適用(&A): the text ("*.*" for an empty one) after it went to the top of the history;
  // the caller applies it (SetFilter) and re-reads the lists.
  std::function<void(const std::string& text)> apply;
  // The history changed; the caller refills the status bar box.
  std::function<void()> history_changed;
};

// Modal. Returns the text chosen with OK, nothing on キャンセル (or when the dialog cannot open).
std::optional<std::string> ShowFilterDialog(HWND owner, const CodePage& cp, FilterHistory& history,
                                            const std::string& current,
                                            const FilterDialogHooks& hooks);

// The options button "フィルタの履歴クリア(&L)": asks first; on yes the history is emptied (the
// caller then empties the status bar box). Returns whether it was cleared.
bool ConfirmClearFilterHistory(AppContext& app, FilterHistory& history);

}  // namespace qm
