#pragma once
// The receivers of the settings that another instance broadcasts: each stores the new value and
// redoes only what the difference asks for (the lists, their styles, the status bar, the
// filters, the settings folder).
#include <windows.h>

#include <string>

#include "core/app_context.h"

namespace qm {

// lParam: the new placement bits of Flag (0x6000 of them).
void OnSetSettingsPlace(AppContext& app, LPARAM placement);
// lParam: one of the four list window styles.
void OnSetListStyle(AppContext& app, LPARAM style);
// lParam: the carrier window of the column layout text.
void OnSetColumns(AppContext& app, LPARAM carrier);
// lParam: the new default list style.
void OnSetViewMode(AppContext& app, LPARAM style);
// lParam: the option word (Flag without this window's own bits; the low 23 bits of Flag6).
void OnSetFlag(AppContext& app, LPARAM value);
void OnSetFlag3(AppContext& app, LPARAM value);
void OnSetFlag4(AppContext& app, LPARAM value);
void OnSetFlag5(AppContext& app, LPARAM value);
void OnSetFlag6(AppContext& app, LPARAM value);

// Closes the tabs that show `folder` or a folder below it (the current one last).
void CloseTabsUnder(AppContext& app, const std::string& folder);

// The instance messages of a settings word: keep this window's own bits, take the rest.
uint32_t MergeReceivedFlag(uint32_t own, uint32_t received);
uint32_t MergeReceivedFlag6(uint32_t own, uint32_t received);

}  // namespace qm
