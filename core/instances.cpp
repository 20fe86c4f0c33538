/*
 * Finds the running instances through their window class names, sends them messages and passes
 * texts through a temporary child window. ForEachInstance is the common route: its mode chooses
 * who is visited and how the answers combine, and both choosing the lead and handing it over are
 * built on it. Messages go out with SendMessageA, which waits for the receiver, so a carrier needs
 * to live for one exchange only. SettingsChangeTurn puts settings changes of several processes in
 * sequence with a named mutex.
 */
#include "core/instances.h"

#include <vector>

#include "commands/command_ids.h"
#include "commands/keys.h"
#include "core/messages.h"
#include "core/portable/instance_order.h"
#include "core/tray.h"
#include "resources/resource_ids.h"

namespace qm {
namespace {

// A hidden STATIC child of the target; the first free control identifier is used.
HWND CreateCarrier(HWND target) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // Each failed creation moves on by 4: 105, 109 and so on to 16485, which makes 4096 attempts
  // before null is returned.
  for (int id = kCarrierFirstId; id <= kCarrierLastId; id += kCarrierIdStep) {
    HWND carrier = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 0, 0, target,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                                   nullptr);
    if (carrier) return carrier;
  }
  return nullptr;
}

}  // namespace

bool PassText(HWND target, UINT msg, const std::string& text, LRESULT* answer) {
  if (answer) *answer = 0;
  HWND carrier = CreateCarrier(target);
  if (!carrier) return false;
  const bool titled = SetWindowTextA(carrier, text.c_str()) != 0;
  if (titled) {
    // The target must read the carrier before it returns from this message, since the window is
    // destroyed right after.
    const LRESULT r = SendMessageA(target, msg, 0, reinterpret_cast<LPARAM>(carrier));
    if (answer) *answer = r;
  }
  DestroyWindow(carrier);
  return titled;
}

size_t FetchText(HWND target, WPARAM wp, std::string* out) {
  out->clear();
  HWND carrier = CreateCarrier(target);
  if (!carrier) return 0;
  // The target writes its answer into the carrier's title while this call waits.
  SendMessageA(target, UM_GET_ROOT, wp, reinterpret_cast<LPARAM>(carrier));
  char buffer[kCarriedTextBuffer] = {};
  const int n = GetWindowTextA(carrier, buffer, sizeof buffer);
  DestroyWindow(carrier);
  if (n <= 0) return 0;
  out->assign(buffer, static_cast<size_t>(n));
  return out->size();
}

std::string ReadCarriedText(LPARAM carrier) {
  HWND w = reinterpret_cast<HWND>(carrier);
  if (!w || !IsWindow(w)) return {};
  char buffer[kCarriedTextBuffer] = {};
  const int n = GetWindowTextA(w, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

bool AnswerCarriedText(LPARAM carrier, const std::string& text) {
  HWND w = reinterpret_cast<HWND>(carrier);
  return w && IsWindow(w) && SetWindowTextA(w, text.c_str()) != 0;
}

std::string InstanceNameFor(HINSTANCE instance, const std::string& key) {
  char format[64] = {};
  if (LoadStringA(instance, IDS_CLASS_FORMAT, format, sizeof format) <= 0) return {};
  return FormatInstanceName(format, key);
}

HWND FindInstanceWindow(HINSTANCE instance, const std::string& key) {
  const std::string name = InstanceNameFor(instance, key);
  return name.empty() ? nullptr : FindWindowA(name.c_str(), nullptr);
}

bool ForEachInstance(const AppContext& app, HWND self, UINT msg, WPARAM wp, LPARAM lp,
                     int mode) {
  if (app.runtime & kRtUnion) return true;
  auto find = [&](const std::string& key) { return FindInstanceWindow(app.instance, key); };
  auto ask = [&](HWND w) { return SendMessageA(w, msg, wp, 0); };
  switch (mode) {
    case kModeAlone:
      return VisitInstancesAsking(VisitMode::kAlone, self, find, ask);
    case kModeAskAll:
      return VisitInstancesAsking(VisitMode::kAskAll, self, find, ask);
    case kModeFirstIsSelf:
      return VisitInstancesAsking(VisitMode::kFirstIsSelf, self, find, ask);
    case kModeAnyAnswers:
      return VisitInstancesAsking(VisitMode::kAnyAnswers, self, find, ask);
    case kModeMinimiseOrRestore: {
      bool result = false;
      VisitInstances(find, [&](HWND w) {
        if (msg == 0)
          MinimiseWindow(app, w);
        else if (RestoreWindow(w))
          result = true;  // once one window was restored, the caller comes to the front
        return true;
      });
      return result;
    }
    case kModeListInMenu:
      AddInstancesToMenu(app, reinterpret_cast<HMENU>(self));
      return false;
    case kModeBroadcast:
      VisitInstances(find, [&](HWND w) {
        if (w == self) return true;
        // A pointer from this process means nothing in another one, so with wParam 1 the text goes
        // through PassText and arrives with wParam 0.
        if (wp == 1)
          PassText(w, msg, lp ? reinterpret_cast<const char*>(lp) : "");
        else
          SendMessageA(w, msg, wp, lp);
        return true;
      });
      return true;
    default:
      return false;
  }
}

SettingsChangeTurn::SettingsChangeTurn(const AppContext& app) {
  if (app.runtime & (kRtUnion | kRtApplyingOptions)) return;
  // FALSE means that creating the mutex does not yet own it; the turn comes only from the wait
  // below.
  mutex_ = CreateMutexA(nullptr, FALSE, kSettingsTurnName);
  if (!mutex_) return;
  const DWORD start = GetTickCount();
  for (;;) {
    // The unsigned difference stays right when the tick count wraps to zero. After 1200 ms, for
    // example, the wait below gets the remaining 3800 ms.
    const DWORD waited = GetTickCount() - start;
    if (waited >= kSettingsTurnWaitMs) return;
    const DWORD r = MsgWaitForMultipleObjectsEx(1, &mutex_, kSettingsTurnWaitMs - waited,
                                                QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
    // An abandoned mutex passes to this thread as well: its former owner ended without releasing
    // it.
    if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED_0) {
      held_ = true;
      return;
    }
    // WAIT_OBJECT_0 + 1 says that a sent message is waiting; a timeout or a failure leaves held_
    // false.
    if (r != WAIT_OBJECT_0 + 1) return;
    // Handles the sent messages only; what is posted waits for the message loop.
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

SettingsChangeTurn::~SettingsChangeTurn() {
  // A mutex belongs to the thread that waited for it, so the object must be destroyed on the
  // thread that created it.
  if (held_) ReleaseMutex(mutex_);
  if (mutex_) CloseHandle(mutex_);
}

void AddInstancesToMenu(const AppContext& app, HMENU menu) {
  if (!menu) return;
  auto find = [&](const std::string& key) { return FindInstanceWindow(app.instance, key); };
  auto item = [&](HWND w, unsigned k) {
    // The window carries its folder as the title just for the read; each of the three calls
    // finishes before the next starts.
    SendMessageA(w, UM_SET_TITLE_TO_FOLDER, 0, 0);
    char folder[kCarriedTextBuffer] = {};
    SendMessageA(w, WM_GETTEXT, sizeof folder, reinterpret_cast<LPARAM>(folder));
    SendMessageA(w, UM_RESTORE_TITLE, 0, 0);
    const bool sized = IsIconic(w) || IsZoomed(w);
    char format[128] = {};
    LoadStringA(app.instance, sized ? IDS_INSTANCE_RESTORE_ITEM : IDS_INSTANCE_MINIMISE_ITEM,
                format, sizeof format);
    // Room for a folder of 519 characters and a format of up to 127.
    char text[kCarriedTextBuffer + 128] = {};
    wsprintfA(text, format, folder);
    AppendMenuA(menu, MF_STRING, CMD_INSTANCE_BASE + k, text);
  };
  unsigned k = 0;
  if (app.runtime & kRtUnion) {
    if (app.main_window) item(app.main_window, k);
    return;
  }
  VisitInstances(find, [&](HWND w) {
    item(w, k++);
    return true;
  });
}

HWND FindNetworkInstance(const AppContext& app, const std::string& server) {
  for (unsigned n = 0; n < kMaxNetworkNumbers; ++n) {
    HWND w = FindInstanceWindow(app.instance, NetworkKey(n));
    if (!w) return nullptr;
    std::string name;
    // A failed or empty reply gives 0 and so matches nothing, not even an empty `server`.
    if (FetchText(w, 0, &name) && lstrcmpiA(name.c_str(), server.c_str()) == 0) return w;
  }
  return nullptr;
}

// An instance leads with Union on, when it is alone, or when no other one answers UM_IS_LEAD with
// non-zero and it comes first in the order. With two instances and no lead yet, only the first of
// them passes the last test.
bool DecideLead(AppContext& app) {
  HWND self = app.main_window;
  const bool lead = (app.runtime & kRtUnion) ||
                    ForEachInstance(app, self, 0, 0, 0, kModeAlone) ||
                    (ForEachInstance(app, self, UM_IS_LEAD, 0, 0, kModeAskAll) &&
                     ForEachInstance(app, self, 0, 0, 0, kModeFirstIsSelf));
  if (lead) app.runtime |= kRtLeadInstance;
  else app.runtime &= ~kRtLeadInstance;
  return lead;
}

bool OfferLead(AppContext& app) {
  if (!(app.runtime & kRtLeadInstance) || (app.runtime & kRtUnion)) return false;
  // Mode 1 answers false when someone accepted.
  if (ForEachInstance(app, app.main_window, UM_TAKE_LEAD, 0, 0, kModeAskAll)) return false;
  // The flag goes only after another instance has set its own in TakeLead.
  app.runtime &= ~kRtLeadInstance;
  return true;
}

// The answer 1 ends the sender's round, so that a single instance takes the role; 0 lets the
// sender ask the next one.
LRESULT TakeLead(AppContext& app) {
  if (app.runtime & kRtClosing) return 0;
  app.runtime |= kRtLeadInstance;
  RegisterHotkeys(app, true);
  AddTrayIcon(app);
  return 1;
}

}  // namespace qm
