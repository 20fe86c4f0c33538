#pragma once
// What the end-to-end tests of the tab row and panes share: a prepared program folder, a start
// that waits for the tabs, and reading the tab row.
#include "e2e_support.h"

namespace qmt {

inline constexpr const char* kClassZ = "QMClassWindowZ";
inline constexpr unsigned kFlagDefault = 0x400000;
inline constexpr unsigned kSameTab = 0x4;

// A program folder whose settings need no first-start choice, with extra [Config] lines.
struct Prepared {
  Prepared(Sandbox& box, const std::string& config) : box(box) {
    box.WriteFile(box.program_dir() + "\\qm.ini", "[IniDir]\r\nDirPlaceID=24576\r\n");
    data = box.program_dir() + "\\QM_Data";
    CreateDirectoryA(data.c_str(), nullptr);
    box.WriteFile(data + "\\qm.ini", "[Config]\r\nUnion=0\r\n" + config);
  }
  Sandbox& box;
  std::string data;
};

struct Running {
  HWND main = nullptr;
  HWND row = nullptr;
};

inline Running StartWith(Sandbox& box, const std::string& args, size_t tabs) {
  Running r;
  box.Start(args);
  r.main = WaitWindow(kClassZ, "", kStartLimit);
  if (!r.main) return r;
  WaitUntil([&] { return IsWindowVisible(r.main) != 0; }, kStartLimit);
  auto rows = ChildrenByClass(r.main, "SysTabControl32");
  if (!rows.empty()) r.row = rows[0];
  WaitUntil([&] { return r.row && TabItems(r.row).items.size() == tabs; }, kStepLimit);
  return r;
}

inline std::string Quoted(const std::string& a) { return "\"" + a + "\""; }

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

inline void Close(Sandbox& box, HWND main) {
  PostMessageA(main, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(main, kStepLimit), "window closes");
}

}  // namespace qmt
