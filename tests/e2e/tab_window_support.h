#pragma once
// What the end-to-end tests of the tab row and panes share: a prepared program folder, a start
// that waits for the tabs, and reading the tab row.
#include "e2e_windows.h"

namespace qmt {

inline constexpr unsigned kSameTab = 0x4;

// A program folder whose settings need no first-start choice, with extra [Config] lines.
struct Prepared {
  Prepared(Sandbox& box, const std::string& config)
      : box(box), data(PrepareDriveWindow(box, config)) {}
  Sandbox& box;
  std::string data;
};

struct Running {
  HWND main = nullptr;
  HWND row = nullptr;
};

// Starts the program and waits until its tab row holds `tabs` tabs.
inline Running StartWith(Sandbox& box, const std::string& args, size_t tabs) {
  Running r;
  r.main = StartShowing(box, args);
  if (!r.main) return r;
  r.row = TabRowOf(r.main);
  WaitUntil([&] { return r.row && TabItems(r.row).items.size() == tabs; }, kStepLimit);
  return r;
}

inline bool TabsAre(HWND row, const std::vector<std::string>& items, int selected) {
  return WaitUntil([&] {
    const TabRow t = TabItems(row);
    return t.items == items && t.selected == selected;
  }, kStepLimit);
}

inline std::string Describe(HWND row) {
  const TabRow t = TabItems(row);
  std::string out;
  for (size_t i = 0; i < t.items.size(); ++i)
    out += (static_cast<int>(i) == t.selected ? "*" : " ") + Utf8(t.items[i]);
  return out;
}

}  // namespace qmt
