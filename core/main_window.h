#pragma once
#include <windows.h>

namespace qm {

// Registers the main window class under the given name and creates the (hidden) main window.
HWND CreateMainWindow(HINSTANCE instance, const char* class_name);

}  // namespace qm
