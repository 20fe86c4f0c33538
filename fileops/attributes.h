#pragma once
// The date dialog "日付の変更" (32829) and the attribute dialog "属性の変更" (32828) on the
// selection of the active tab, or on the active folder itself when nothing is selected.
#include <windows.h>

#include <cstdint>
#include <string>

#include "fileops/portable/stamp_rules.h"

namespace qm {

struct AppContext;

// Location codes of the attribute and date reports (the time routine has its own).
constexpr int kLocationItemAttributes = 3;
constexpr int kLocationDateOutOfRange = 4;

// 32828 and 32829; false for any other command.
bool RunStampCommand(AppContext& app, uint32_t id);

// Gives every entry below `folder`, at every depth, the attributes; a subfolder's contents get
// them before the subfolder itself. Links to other folders are changed but not entered, so the
// change stays inside the tree. The walk goes on past failures; the first one is kept in
// `failed` and `error`, and the result is false when there was one.
bool SetAttributesBelow(const std::string& folder, uint32_t attributes, std::string* failed,
                        DWORD* error);

// The lists of every tab after a change: the changed rows take the new values and are drawn
// again, rows the hide options now leave out go, and tabs inside a folder whose whole contents
// changed read their folder again (entries shown again after hidden was cleared).
void ShowStampChange(AppContext& app, const StampChange& change);

}  // namespace qm
