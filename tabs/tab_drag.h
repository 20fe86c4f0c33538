#pragma once
// Dragging tabs along the tab row: the row's mouse messages pass through here before the tab
// control's own handling.
namespace qm {

struct AppContext;

// Subclasses the tab row (after it was created).
void InstallTabDrag(AppContext& app);

}  // namespace qm
