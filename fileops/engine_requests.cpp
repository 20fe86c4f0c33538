/*
 * Carries requests from the copy engine to the thread that owns the main window. Each worker-side
 * function fills an EngineRequest on its own stack, and Carry delivers it to OnEngineRequest,
 * which picks the action by kind.
 */
#include "fileops/engine_requests.h"

#include "core/app_context.h"
#include "core/instances.h"
#include "tabs/tab_actions.h"
#include "core/messages.h"
#include "fileops/portable/conflict_rules.h"
#include "settings/settings_store.h"

namespace qm {
namespace {

void SetStandardCondition(AppContext& app, uint32_t bits) {
  const SettingsChangeTurn turn(app);
  Settings& s = app.settings;
  // Bits outside the mask survive and stray input bits are dropped: were the mask 0x0F, flag3 0xA5
  // with bits 0x13 would give 0xA3.
  const uint32_t flag3 = (s.flag3 & ~kFlag3ConditionBits) | (bits & kFlag3ConditionBits);
  if (flag3 == s.flag3) return;
  s.flag3 = flag3;
  SaveSettings(app, kGroupOptions);
  if (app.main_window)
    ForEachInstance(app, app.main_window, UM_SET_FLAG3, 0, static_cast<LPARAM>(s.flag3),
                    kModeBroadcast);
}

void Carry(AppContext& app, EngineRequestKind kind, EngineRequest& request) {
  // SendMessageA returns only after the window has handled the request, so the pointer to the
  // caller's local stays valid; posting would leave it dangling.
  if (app.main_window && GetWindowThreadProcessId(app.main_window, nullptr) != GetCurrentThreadId())
    SendMessageA(app.main_window, UM_ENGINE_REQUEST, kind, reinterpret_cast<LPARAM>(&request));
  else
    OnEngineRequest(app, kind, reinterpret_cast<LPARAM>(&request));
}

}  // namespace

LRESULT OnEngineRequest(AppContext& app, WPARAM kind, LPARAM lp) {
  const auto* request = reinterpret_cast<const EngineRequest*>(lp);
  if (!request) return 0;
  switch (kind) {
    case kRequestCloseTabsUnder:
      // Without a main window nothing is closed, yet the request still counts as handled.
      if (app.main_window) CloseTabsUnder(app, request->folder);
      return 1;
    case kRequestStandardCondition: SetStandardCondition(app, request->condition_bits); return 1;
  }
  return 0;
}

void CloseTabsUnderFromWorker(AppContext& app, const std::string& folder) {
  EngineRequest request;
  request.folder = folder;
  Carry(app, kRequestCloseTabsUnder, request);
}

void SetStandardConditionFromWorker(AppContext& app, uint32_t condition_bits) {
  EngineRequest request;
  request.condition_bits = condition_bits;
  Carry(app, kRequestStandardCondition, request);
}

}  // namespace qm
