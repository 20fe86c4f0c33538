#pragma once
// Helpers for the end-to-end tests of copies and moves: a drive window whose transfers go
// through the program's own engine, files pasted into it, and the engine's error boxes.
#include <windows.h>

#include <string>
#include <vector>

#include "driver/file_clipboard.h"
#include "e2e_support.h"
#include "e2e_windows.h"

namespace qmt {

inline constexpr unsigned kFlagCustomRoute = 0x40;
inline constexpr unsigned kPasteCommand = 32778;

inline std::string FileBytes(const Sandbox& box, const std::string& path) {
  std::string bytes;
  return box.ReadFile(path, &bytes) ? bytes : "(none)";
}

// Prepares the settings of a drive window whose copies and moves go through the engine, with
// `flag3` as its Flag3 when given.
inline std::string PrepareEngineWindow(Sandbox& box, unsigned flag3 = 0) {
  std::string config = "Flag=" + std::to_string(kFlagDefault | kFlagCustomRoute) + "\r\n";
  if (flag3) config += "Flag3=" + std::to_string(flag3) + "\r\n";
  return PrepareDriveWindow(box, config);
}

// Pastes the files into the folder the window shows, as a copy or (kEffectCut) as a move.
inline bool PasteFiles(HWND main, const std::vector<std::string>& files, DWORD effect) {
  return PutFilesOnClipboard(files, effect) && PostCommand(main, kPasteCommand);
}

// An error box whose title "エラー:<system code>：<location>" ends with the location code; null
// when none comes in time.
inline HWND WaitErrorAt(int location, DWORD timeout_ms) {
  const std::string tail = Ansi("：") + std::to_string(location);
  const std::string head = Ansi("エラー:");
  HWND found = nullptr;
  WaitUntil([&] {
    for (HWND w : TopWindowsOfClass("#32770")) {
      const std::string title = WindowTitle(w);
      if (IsWindowVisible(w) && title.rfind(head, 0) == 0 && title.size() > tail.size() &&
          title.compare(title.size() - tail.size(), tail.size(), tail) == 0) {
        found = w;
        return true;
      }
    }
    return false;
  }, timeout_ms);
  return found;
}

inline std::string AllDialogTexts(HWND dialog) {
  std::string all;
  for (const std::string& t : DialogTexts(dialog)) all += t + "\n";
  return all;
}

}  // namespace qmt
