#pragma once
// Helpers for end-to-end tests that start one drive window and look at its tab lists: the
// prepared settings, the start, the lists and their rows, the tab row and the status bar.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace qmt {

// The window class of the drive window for drive Z.
inline constexpr const char* kClassZ = "QMClassWindowZ";
// The "Flag" value of fresh settings.
inline constexpr unsigned kFlagDefault = 0x400000;
using Names = std::vector<std::string>;

// A settings folder that needs no first-start choice: the locator beside the program names the
// program folder, whose "QM_Data\qm.ini" keeps one window per drive with `config` added to
// [Config]; when given, `state` becomes [Config] of the window state file qmZ.ini. Returns the
// settings folder.
inline std::string PrepareDriveWindow(Sandbox& box, const std::string& config,
                                      const std::string& state = "") {
  box.WriteFile(box.program_dir() + "\\qm.ini", "[IniDir]\r\nDirPlaceID=24576\r\n");
  const std::string data = box.program_dir() + "\\QM_Data";
  CreateDirectoryA(data.c_str(), nullptr);
  box.WriteFile(data + "\\qm.ini", "[Config]\r\nUnion=0\r\n" + config);
  if (!state.empty()) box.WriteFile(data + "\\qmZ.ini", "[Config]\r\n" + state);
  return data;
}

inline std::string Quoted(const std::string& a) { return "\"" + a + "\""; }

// Starts the program and waits until its drive window shows; null on time-out.
inline HWND StartShowing(Sandbox& box, const std::string& args) {
  box.Start(args);
  HWND main = WaitWindow(kClassZ, "", kStartLimit);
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

// The view mode a list shows (LVS_ICON, LVS_REPORT, LVS_SMALLICON or LVS_LIST).
inline uint32_t ListViewMode(HWND list) {
  return static_cast<uint32_t>(GetWindowLongA(list, GWL_STYLE)) & LVS_TYPEMASK;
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

// True when the active pane's list shows exactly these names within `limit`.
inline bool NamesBecome(HWND main, const Names& expected, DWORD limit = kStepLimit) {
  return WaitUntil([&] {
    HWND list = ShownList(main);
    return list && NamesOf(list) == expected;
  }, limit);
}

inline std::string DescribeRows(HWND main) {
  HWND list = ShownList(main);
  if (!list) return " no list";
  std::string out;
  for (const auto& n : NamesOf(list)) out += " [" + Utf8(n) + "]";
  return out;
}

// Gives the keyboard to the shown list, as a click of the user's would; the window is kept
// above the others so that the click meets it. The click lands on the empty area at the list's
// lower right, which clears a selection of the rows there: select afterwards.
inline void FocusList(HWND main) {
  HWND list = ShownList(main);
  if (!list) return;
  if (FocusOfThread(main) == list && GetForegroundWindow() == main) return;
  SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetForegroundWindow(main);
  RECT r{};
  GetWindowRect(list, &r);
  MouseClick({r.right - 24, r.bottom - 24}, false);
  WaitUntil([&] { return FocusOfThread(main) == list; }, 2000);
}

inline HWND FirstChild(HWND parent, const char* cls) {
  if (!parent) return nullptr;  // no parent would search every top-level window
  const auto found = ChildrenByClass(parent, cls);
  return found.empty() ? nullptr : found[0];
}

inline HWND TabRowOf(HWND main) { return FirstChild(main, "SysTabControl32"); }
inline HWND StatusBarOf(HWND main) { return FirstChild(main, STATUSCLASSNAMEA); }
// The filter box in the last part of the status bar, and its text field.
inline HWND FilterBoxOf(HWND main) { return FirstChild(StatusBarOf(main), "ComboBox"); }
inline HWND FilterEditOf(HWND main) { return FirstChild(FilterBoxOf(main), "Edit"); }
// The address bar: the combo box that is a direct child of the main window, and its text field.
inline HWND AddressBarOf(HWND main) {
  for (HWND w : ChildrenByClass(main, "ComboBox"))
    if (GetParent(w) == main) return w;
  return nullptr;
}
inline HWND AddressEditOf(HWND main) { return FirstChild(AddressBarOf(main), "Edit"); }

// The drive selection once it can be used: it is found by its class as soon as it is created,
// before its list exists, so the wait goes on until the list is made and the window shows.
inline constexpr const char* kDriveDialogClass = "QMDriveSelect";
inline HWND WaitDriveDialog(DWORD timeout_ms) {
  HWND dialog = nullptr;
  WaitUntil([&] {
    dialog = FindWindowA(kDriveDialogClass, nullptr);
    return dialog && FirstChild(dialog, "SysListView32") && IsWindowVisible(dialog);
  }, timeout_ms);
  return dialog;
}

// A file of `size` bytes ('x'), with the attributes given.
inline void MakeFile(const std::string& path, size_t size, DWORD attributes = 0) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  const std::string bytes(size, 'x');
  DWORD n = 0;
  if (size) WriteFile(h, bytes.data(), static_cast<DWORD>(size), &n, nullptr);
  CloseHandle(h);
  if (attributes) SetFileAttributesA(path.c_str(), attributes);
}

inline void MakeEmptyFile(const std::string& path, DWORD attributes = 0) {
  MakeFile(path, 0, attributes);
}

inline void CloseDriveWindow(Sandbox& box, HWND main) {
  PostMessageA(main, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(main, kStepLimit), "window closes");
}

}  // namespace qmt
