#pragma once
// The filter history as it is shown in a combo box (the dialog's and the status bar's).
#include <windows.h>

#include <string>

#include "folderview/portable/filter_history.h"

namespace qm {

// Refills the box with the history, most recent first, and puts `text` into its edit field.
void FillFilterBox(HWND combo, const FilterHistory& history, const std::string& text);
// The text of the box's edit field (or of its selected entry).
std::string FilterBoxText(HWND combo);

}  // namespace qm
