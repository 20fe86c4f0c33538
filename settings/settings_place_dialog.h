#pragma once
// The first-start dialog "設定保存先の指定" that chooses the settings folder's placement.

namespace qm {

struct AppContext;

// The chosen placement code (0, 0x6000, 0x2000 or 0x4000), or -1 when cancelled.
int ChooseSettingsPlacement(AppContext& app);

}  // namespace qm
