#pragma once
// Renaming items: the label edit in the list (F2 or a slow click), the rename dialog, and the
// case conversions of the selected names.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>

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

}  // namespace qm
