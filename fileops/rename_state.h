#pragma once
// State of renaming items: the label being edited.
#include <windows.h>

#include <string>

namespace qm {

struct RenameState {
  // The next label edit was asked for by the rename command (not by a click on a label).
  bool started_by_command = false;
  // A label edit runs (the list's edit control is up); the edit control of its label.
  bool label_editing = false;
  HWND edit = nullptr;
  // The name of the row whose label is edited: rows can move while the edit runs.
  std::string name;
  // The edit is being ended without a rename.
  bool cancelling = false;
};

}  // namespace qm
