#pragma once
// The main window as the target of dragged files: the OLE drop target that reports each drag
// event to the window as UM_DROP_EVENT, the window's answer to those events (the pane and the
// folder row under the pointer, the default effect) and the drop on a tab's list.
#include <ole2.h>
#include <shellapi.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

struct AppContext;

enum DropEvent : int { kDropEnter = 0, kDropOver = 1, kDropLeave = 2, kDropDrop = 3 };

// Handed to the window with each UM_DROP_EVENT (wParam the event, lParam the block).
struct DropEventBlock {
  POINT point{};           // screen coordinates
  DWORD keys = 0;          // MK_* key state
  UINT format = 0;         // the accepted format found in the data, 0 for none
  HGLOBAL data = nullptr;  // its handle
  IDataObject* object = nullptr;
  DWORD effect = 0;  // written by the window: 0 none, 1 copy, 2 move
  DWORD offered = 0;  // the effects the source allows
};

// Registers the main window as a drop target for CF_HDROP reporting with UM_DROP_EVENT; a
// failure is reported (location code 24) and the program goes on without. Also takes
// WM_DROPFILES.
void RegisterDropTarget(AppContext& app);
void RevokeDropTarget(AppContext& app);

// UM_DROP_EVENT on the main window.
void OnDropEvent(AppContext& app, int event, DropEventBlock& block);

// WM_DROPFILES on the main window or a tab's list (`window`): the list under the drop point (or
// that list) takes the files, the paste kind decided by the drives (or by `kind` when the sender
// gave one).
void OnDropFiles(AppContext& app, HWND window, HDROP drop, int kind);

// The files dropped on a tab's list: into the highlighted folder row, else the tab's folder.
void DropOnList(AppContext& app, HWND list, const std::vector<std::string>& files, int kind);

// The folder row of the list under the screen point, or -1.
int DropRowAt(AppContext& app, HWND list, POINT screen);

// Removes a shown drop highlight and forgets it.
void ClearDropHighlight(AppContext& app);

}  // namespace qm
