#pragma once
// The settings held in memory: option words, numbers, colours, texts (SettingsValues), the two
// fonts as GDI handles, and this window's state from its window state file.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "settings/portable/settings_values.h"
#include "settings/portable/window_state_file.h"

namespace qm {

struct AppContext;

// An owned font handle; the stock GUI font is never deleted.
class ScopedFont {
 public:
  ScopedFont() = default;
  ~ScopedFont() { Reset(nullptr); }
  ScopedFont(const ScopedFont&) = delete;
  ScopedFont& operator=(const ScopedFont&) = delete;
  HFONT get() const { return font_; }
  void Reset(HFONT font) {
    if (font_ && font_ != stock_) DeleteObject(font_);
    font_ = font;
  }
  // Takes the stock default GUI font, which is shared and must not be deleted.
  void ResetToStock() {
    Reset(nullptr);
    stock_ = font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }

 private:
  HFONT font_ = nullptr;
  HFONT stock_ = nullptr;
};

struct Settings : SettingsValues {
  ScopedFont fonts[2];  // kTabFont, kListFont

  // This window's state file, read at start and written at close.
  WindowState window;
  // Until the tab set exists the open tabs are the start list; the tab set installs this to
  // hand its tabs (and current tabs) to the next write of the window state file.
  std::function<void(const AppContext&, WindowState*)> collect_tabs;

  bool message_box_open = false;  // only one message dialog at a time
  bool moving_settings = false;   // busy moving the settings folder
  bool writing_window_state = false;
};

}  // namespace qm
