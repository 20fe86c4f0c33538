#pragma once
// The viewer mode and the tray icon: the viewer window, the watched viewer programs, the tray record.

namespace qm {

struct ViewerState {};

}  // namespace qm
