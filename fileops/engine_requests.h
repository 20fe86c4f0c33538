#pragma once
// What the copy engine's worker asks the user-interface thread to do: the tabs and the settings
// belong to that thread. The worker sends UM_ENGINE_REQUEST to the main window and waits for it;
// without a main window (a job run by itself) the request is carried out on the calling thread.
#include <windows.h>

#include <cstdint>
#include <string>

namespace qm {

struct AppContext;

// Inside one instance only: wParam one of EngineRequestKind, lParam an EngineRequest*.
constexpr UINT UM_ENGINE_REQUEST = WM_APP + 190;

enum EngineRequestKind : WPARAM {
  kRequestCloseTabsUnder = 1,    // a source folder of a move was removed
  kRequestStandardCondition = 2,  // "この条件を標準にする": the new Flag3 condition bits
};

struct EngineRequest {
  std::string folder;
  uint32_t condition_bits = 0;
};

// The main window's side (UI thread).
LRESULT OnEngineRequest(AppContext& app, WPARAM kind, LPARAM request);

// The worker's side.
void CloseTabsUnderFromWorker(AppContext& app, const std::string& folder);
// Sets the standard condition bits of Flag3; when that changed Flag3, the settings are saved and
// the new value is sent to the other instances.
void SetStandardConditionFromWorker(AppContext& app, uint32_t condition_bits);

}  // namespace qm
