#pragma once
// The address bar: a drop-down combo box whose list is the instance's history of visited
// folders, and whose edit field opens what is typed into it.
#include <windows.h>

#include <string>

namespace qm {

struct AppContext;

inline constexpr size_t kAddressBarLimit = 520;

bool CreateAddressBar(AppContext& app, HWND parent);
// Fills the list from the history read from the window state file.
void LoadAddressHistory(AppContext& app);
void AddToAddressHistory(AppContext& app, const std::string& path, bool only_if_new);
// Places the bar (and shows it with `show`); the height includes its dropped-down list. A combo
// box lays itself out anew on every placement, even an unchanged one, so an unchanged one is
// left out.
void PlaceAddressBar(AppContext& app, int x, int y, int width, int height, bool show);
// The edit field shows the current tab's path (unless the bar is hidden).
void ShowAddressOfCurrentTab(AppContext& app);
// Once the window first shows, the keyboard focus goes into the address bar (unless it is
// hidden), after the list of the first tab has taken it on its listing.
void FocusAddressBarWhenShown(AppContext& app);
// Enter in the edit field. False when nothing was opened or run; the bar then shows the
// current path again.
bool OpenTyped(AppContext& app, const std::string& text);
// An entry chosen from the dropped-down list; an entry that cannot be opened is removed.
void OpenChosenEntry(AppContext& app);

}  // namespace qm
