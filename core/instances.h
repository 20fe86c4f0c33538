#pragma once
// Finding the other running instances and talking to them. Instances share no memory: each is
// found by the class name of its main window, and a text crosses the process boundary as the
// title of a hidden child window created inside the receiver.
#include <windows.h>

#include <string>

#include "core/app_context.h"

namespace qm {

constexpr int kCarrierFirstId = 105;
constexpr int kCarrierIdStep = 4;
constexpr int kCarrierLastId = 16488;
constexpr int kCarriedTextBuffer = 520;  // texts arrive cut to 519 characters

// Delivers `text` to `target` with `msg` (wParam 0, lParam the carrier window). False when no
// carrier could be created or titled. `answer`, when given, receives the target's answer.
bool PassText(HWND target, UINT msg, const std::string& text, LRESULT* answer = nullptr);
// Asks `target` for a text with UM_GET_ROOT (wParam 1: its root, 0: its server name). Returns the
// length read, 0 on failure.
size_t FetchText(HWND target, WPARAM wp, std::string* out);
// Receiving side: the text of the carrier window in lParam (empty when it cannot be read), and
// the answer written into it.
std::string ReadCarriedText(LPARAM carrier);
bool AnswerCarriedText(LPARAM carrier, const std::string& text);

// The class name of the instance with `key`.
std::string InstanceNameFor(HINSTANCE instance, const std::string& key);
// The main window of the instance with `key`, or null.
HWND FindInstanceWindow(HINSTANCE instance, const std::string& key);

enum InstanceMode : int {
  kModeAlone = 0,        // true when no other instance runs
  kModeAskAll = 1,       // send to the others; false as soon as one answers non-zero
  kModeBroadcast = 2,    // send to the others (wParam 1: lParam points to a text to pass)
  kModeFirstIsSelf = 3,  // true when this instance comes first in the order
  kModeMinimiseOrRestore = 4,  // every window: msg 0 minimises it, otherwise restores it
  kModeListInMenu = 5,   // every window gets an item in the menu passed as `self`
  kModeAnyAnswers = 6,   // true as soon as another instance answers non-zero
};
// Visits the running instances in order. With Union on nothing is visited and the answer is true.
bool ForEachInstance(const AppContext& app, HWND self, UINT msg, WPARAM wp, LPARAM lp, int mode);

// Holds the turn to change a setting that every instance keeps in memory, from before the
// setting is read until the change is saved and broadcast. Two instances that changed the same
// setting at once would each take the other's value while the other took its own, ending apart,
// and a toggle made in both would count once. While this waits for the turn it takes in the
// messages that the instance holding the turn sends, so that the holder's broadcast cannot wait
// on it. No turn is taken with Union on (nothing is broadcast) or while this instance applies
// another one's broadcast (the sender holds the turn and waits for this one). A turn that does
// not come within kSettingsTurnWaitMs (another instance hangs) is gone without.
constexpr const char* kSettingsTurnName = "QMSettingsChangeTurn";
constexpr DWORD kSettingsTurnWaitMs = 5000;
class SettingsChangeTurn {
 public:
  explicit SettingsChangeTurn(const AppContext& app);
  ~SettingsChangeTurn();
  SettingsChangeTurn(const SettingsChangeTurn&) = delete;
  SettingsChangeTurn& operator=(const SettingsChangeTurn&) = delete;
  bool held() const { return held_; }

 private:
  HANDLE mutex_ = nullptr;
  bool held_ = false;
};

// One item per instance window, this one included, in visiting order: CMD_INSTANCE_BASE + k with
// "%s を最小化" or, for a minimised or maximised window, "%s を元のサイズに戻す", filled with
// the folder the window shows.
void AddInstancesToMenu(const AppContext& app, HMENU menu);

// The window of the network instance that serves `server` (compared without regard to case).
HWND FindNetworkInstance(const AppContext& app, const std::string& server);

// Chooses whether this instance is the lead and sets the lead flag accordingly.
bool DecideLead(AppContext& app);
// A closing lead offers its role to the others; true when one took it (the flag is then
// dropped here).
bool OfferLead(AppContext& app);
// The receiver of UM_TAKE_LEAD: accepts unless it is closing.
LRESULT TakeLead(AppContext& app);

}  // namespace qm
