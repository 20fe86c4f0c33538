#pragma once
// The tab row: a tab control with tooltips that mirrors the tab set item for item.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tabs/portable/tab_text.h"

namespace qm {

struct AppContext;

// Tab row look from the TabStyle setting and the Flag3 modifiers.
inline constexpr uint32_t kFlag3TabFixedSize = 1u << 21;
inline constexpr uint32_t kFlag3TabSingleLine = 1u << 26;
inline constexpr uint32_t kFlag3TabJustified = 1u << 27;
inline constexpr uint32_t kFlag3TabNoSeparators = 1u << 28;
inline constexpr uint32_t kFlag3TabBottom = 1u << 31;

// The control styles for a style name, the modifiers and the number of tabs.
DWORD TabRowStyle(int tab_style, uint32_t flag3, uint32_t tab_width, size_t tab_count,
                  bool at_bottom);

bool CreateTabRow(AppContext& app, HWND parent);
// Re-applies the styles (after a style command or a change of the tab count).
void ApplyTabRowStyle(AppContext& app, bool at_bottom);

// Attaches the tab icons (folder at 0, the lock at 1 and 8) while Flag2 bit 27 asks for them,
// and takes them away when it does not.
void ApplyTabIcons(AppContext& app);

// Item count follows the tab set (items added are blank until their labels are shown).
void SyncTabRowCount(AppContext& app);
// The row shows the labels, one item per label in position order; only the items that differ
// from what the row shows are touched.
void ShowTabRowLabels(AppContext& app, const std::vector<TabLabel>& labels);
void SelectTabRowItem(AppContext& app, int pos);
int SelectedTabRowItem(const AppContext& app);
// The row's height for its items at the given width.
int TabRowHeight(const AppContext& app, int width);

}  // namespace qm
