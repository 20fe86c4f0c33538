#pragma once
// Helpers for end-to-end tests that start one drive window and look at its tab lists: the
// prepared settings, the start, the lists and their rows.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace qmt {

constexpr const char* kDriveWindowZ = "QMClassWindowZ";
using Names = std::vector<std::string>;

// Settings in "QM_Data" beside the program, one window per drive, `config` added to [Config]
// of qm.ini and, when given, `state` as [Config] of the window state file qmZ.ini.
inline void PrepareDriveWindow(Sandbox& box, const std::string& config,
                               const std::string& state = "") {
  box.WriteFile(box.program_dir() + "\\qm.ini", "[IniDir]\r\nDirPlaceID=24576\r\n");
  const std::string data = box.program_dir() + "\\QM_Data";
  CreateDirectoryA(data.c_str(), nullptr);
  box.WriteFile(data + "\\qm.ini", "[Config]\r\nUnion=0\r\n" + config);
  if (!state.empty()) box.WriteFile(data + "\\qmZ.ini", "[Config]\r\n" + state);
}

inline std::string Quoted(const std::string& a) { return "\"" + a + "\""; }

// Starts the program and waits until its drive window shows; null on time-out.
inline HWND StartShowing(Sandbox& box, const std::string& args) {
  box.Start(args);
  HWND main = WaitWindow(kDriveWindowZ, "", kStartLimit);
  if (main) WaitUntil([&] { return IsWindowVisible(main) != 0; }, kStartLimit);
  return main;
}

// Every tab's list, shown or not, and the list of the active pane.
inline std::vector<HWND> TabLists(HWND main) {
  std::vector<HWND> lists;
  for (HWND w : ChildrenByClass(main, "SysListView32"))
    if (GetParent(w) == main) lists.push_back(w);
  return lists;
}

inline HWND ShownList(HWND main) {
  for (HWND w : TabLists(main))
    if (IsWindowVisible(w)) return w;
  return nullptr;
}

inline Names NamesOf(HWND list) {
  Names names;
  for (const auto& row : ListViewRows(list)) names.push_back(row.empty() ? "" : row[0]);
  return names;
}

inline bool NamesBecome(HWND main, const Names& expected) {
  return WaitUntil([&] { return NamesOf(ShownList(main)) == expected; }, kStepLimit);
}

inline std::string DescribeRows(HWND main) {
  std::string out;
  for (const auto& n : NamesOf(ShownList(main))) out += " [" + Utf8(n) + "]";
  return out;
}

inline HWND FirstChild(HWND parent, const char* cls) {
  const auto found = ChildrenByClass(parent, cls);
  return found.empty() ? nullptr : found[0];
}

inline void MakeEmptyFile(const std::string& path, DWORD attributes = 0) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(h);
  if (attributes) SetFileAttributesA(path.c_str(), attributes);
}

inline void CloseDriveWindow(Sandbox& box, HWND main) {
  PostMessageA(main, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(main, kStepLimit), "window closes");
}

}  // namespace qmt
