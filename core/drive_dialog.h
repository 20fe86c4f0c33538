#pragma once
// The drive selection window "マイ コンピュータ [Quillmark]": one row per drive, then the
// network browser, the folder browser and the control panel.
#include <string>

#include "core/app_context.h"

namespace qm {

// The chosen folder (a drive root or a browsed folder); empty when nothing was chosen.
std::string ChooseDrive(AppContext& app);
// Command 32815: the chosen folder opens (mode 0, the other way with Ctrl, a new tab without
// any tab).
bool ChooseDriveAndOpen(AppContext& app);

}  // namespace qm
