/*
 * Fills a combo box from the filter history and reads its text back.
 */
#include "folderview/filter_box.h"

namespace qm {

void FillFilterBox(HWND combo, const FilterHistory& history, const std::string& text) {
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& entry : history.entries)
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  // Comes after the reset, which clears the edit field too.
  SetWindowTextA(combo, text.c_str());
}

std::string FilterBoxText(HWND combo) {
  char buffer[1024] = {};
  GetWindowTextA(combo, buffer, sizeof buffer);
  return buffer;
}

}  // namespace qm
