#pragma once
// Placing the main window's children for its client size, the pane commands, and the main
// window's own placement: first display, window shade, always on top, opacity, centring.
#include <windows.h>

#include <cstdint>

#include "tabs/portable/pane_layout.h"

namespace qm {

struct AppContext;

inline constexpr uint32_t kFlag3AddressBarHidden = 1u << 19;
inline constexpr uint32_t kFlag4AlwaysOnTop = 1u << 29;
inline constexpr uint32_t kFlag4TitleDoubleClickMaximises = 1u << 14;

// Places every child for the client size; nothing while there is no tab, while creating,
// while minimised.
void LayoutChildren(AppContext& app, int width, int height);
void Relayout(AppContext& app);

// The pane commands; false when they do not apply (fewer than two tabs, not split).
bool SplitPanes(AppContext& app, bool top_bottom);
bool SwapPanesNow(AppContext& app);
bool SwitchPaneNow(AppContext& app);
// Clicking a pane caption activates that pane.
void ActivatePane(AppContext& app, int pane);

void Shade(AppContext& app);
void Unshade(AppContext& app);
// The window is no taller than the rolled-up height measured by the first Shade, or has no
// client area left.
bool RolledUp(AppContext& app);
// The first display, with the saved rectangle and show state.
void ShowWithPlacement(AppContext& app);
void SetTopmost(HWND window, bool on);
// Makes the window translucent (alpha below 255) or opaque again; nothing when the system has
// no layered windows.
void SetOpacity(HWND window, unsigned alpha, bool on);
void CentreOver(HWND window, HWND owner);
// The system's work area (SPI_GETWORKAREA).
Rect WorkArea();

}  // namespace qm
