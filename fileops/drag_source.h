#pragma once
// Dragging a tab's selection out of its list: the shell's data object for the items, and the
// program's drop source (the button that started the drag drops, Escape cancels).
#include <windows.h>

namespace qm {

struct AppContext;
struct TabView;

// LVN_BEGINDRAG (right false) or LVN_BEGINRDRAG (right true) of a tab's list. Runs the drag to
// its end; nothing happens while another drag of the program runs.
void StartItemDrag(AppContext& app, TabView& view, bool right);

// What the drop source answers while a drag runs: cancel on Escape, drop once the starting
// button (MK_LBUTTON or MK_RBUTTON) is released, else go on.
HRESULT ContinueDrag(BOOL escape, DWORD keys, DWORD button);

}  // namespace qm
