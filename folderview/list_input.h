#pragma once
// The tab lists' own window procedure, put in front of the list control's: what a key, a mouse
// button, a wheel turn, a context menu request or dropped files mean on a list. Whatever it does
// not take goes on to the control. Also the selection notifications of the lists.
#include <windows.h>

namespace qm {

struct AppContext;
struct TabView;

// Puts the procedure in front of a new list's own.
void InstallListInput(AppContext& app, HWND list);

// The list's messages, before the control sees them. True when the message is used up
// (`result` its answer); false lets the control handle it.
bool OnListInput(AppContext& app, HWND list, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

// LVN_ITEMCHANGED and LVN_ODSTATECHANGED: the selection is summed up again (OnListSelectionChanged)
// only while few rows were selected or the left button is down; a key sums up once after it
// moved the selection.
void OnListItemChanged(AppContext& app, TabView& view);
// NM_CLICK: with many rows selected, the selection is summed up at the click.
void OnListClicked(AppContext& app, TabView& view);

}  // namespace qm
