#pragma once
// State of making new items, shortcuts and copies of templates.
#include <windows.h>

namespace qm {

struct NewItemsState {
  // The modeless dialog "ショートカットの作成" while it is open (one at a time).
  HWND shortcut_dialog = nullptr;
};

}  // namespace qm
