#pragma once
// Renaming items: the label edit in the list (F2 or a slow click), the rename dialog, and the
// case conversions of the selected names.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

namespace qm {

struct AppContext;
struct TabView;

// Commands 32798 (rename), 32869 and 32870 (names to lower or upper case).
bool OnRenameCommand(AppContext& app, uint32_t command);

// The list's LVN_BEGINLABELEDIT: true cancels the edit (the control's answer).
bool OnBeginLabelEdit(AppContext& app, TabView& view, const NMLVDISPINFOA* info);
// The list's LVN_ENDLABELEDIT: renames the row to the edited text. The answer is the control's
// (false: the label keeps its old text; the list is refreshed by the rename itself).
bool OnEndLabelEdit(AppContext& app, TabView& view, const NMLVDISPINFOA* info);

// Starts the label edit of a row as the rename command does (so a click-started edit being
// refused does not refuse it); with the rename dialog chosen the dialog opens instead.
void StartLabelEdit(AppContext& app, TabView& view, int row);
// A label edit is under way.
bool LabelEditRunning(const AppContext& app);
// Ends a running label edit without renaming (another tab becomes current).
void CancelLabelEdit(AppContext& app);

// Renames the item of a row (the old path is the row's) to the new path, with the name rules,
// the messages, the row, tabs inside a renamed folder and the filter. 1 when renamed or
// unchanged, 0 on failure and when the filter now leaves the item out of the list (it is gone
// from the list then). The wide form is the one of Unicode mode.
int RenameItem(AppContext& app, TabView& view, int row, const std::string& old_path,
               const std::string& new_path);
int RenameItem(AppContext& app, TabView& view, int row, const std::wstring& old_path,
               const std::wstring& new_path);
// The rename of a label edit: the row's extension comes back when the list hid it; an empty
// label does nothing.
int RenameByLabel(AppContext& app, TabView& view, int row, const std::string& label);
int RenameByLabel(AppContext& app, TabView& view, int row, const std::wstring& label);

// The rename dialog "名前の変更" for a row of the view.
void RunRenameDialog(AppContext& app, TabView& view, int row);

}  // namespace qm
