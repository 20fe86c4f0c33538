#pragma once
// Menus of the running program driven from the keyboard, with real key presses.
#include <windows.h>

#include <vector>

#include "e2e_support.h"

namespace qmt {

// Real key presses, one event at a time as a hand gives them.
inline void Key(WORD vk, bool down) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &in, sizeof in);
  Sleep(80);
}

// Menus shown on the screen (the system's menu windows).
inline int ShownMenus() {
  int n = 0;
  for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w;
       w = FindWindowExA(nullptr, w, "#32768", nullptr))
    n += IsWindowVisible(w) != 0;
  return n;
}

// Opens a menu of the menu bar with Alt and its letter, then goes on with the keys given (the
// items' letters, arrows, Enter), as a user does from the keyboard. A key that opens or closes
// a menu is given the time to do so before the next one, as a user's eyes would.
inline bool ChooseFromMenuBar(HWND main, char menu, const std::vector<WORD>& keys) {
  SetForegroundWindow(main);
  if (!WaitUntil([&] { return GetForegroundWindow() == main; }, kStepLimit)) return false;
  // Keys typed while a just-started window still settles its focus can be lost, as they can be
  // for a user who types at once; a user looks first.
  Sleep(1000);
  Key(VK_MENU, true);
  Key(static_cast<WORD>(menu), true);
  Key(static_cast<WORD>(menu), false);
  Key(VK_MENU, false);
  if (!WaitUntil([] { return ShownMenus() > 0; }, kStepLimit)) return false;
  for (WORD k : keys) {
    const int before = ShownMenus();
    Key(k, true);
    Key(k, false);
    WaitUntil([&] { return ShownMenus() != before; }, 1000);
    Sleep(300);
  }
  return true;
}

}  // namespace qmt
