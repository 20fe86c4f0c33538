#pragma once
// State of the file list export: its worker and progress window.
#include <windows.h>

namespace qm {

struct ExportState {
  // The progress window while an export runs (none otherwise): a second export waits for it.
  HWND progress = nullptr;
};

}  // namespace qm
