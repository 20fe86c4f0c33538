#include "core/viewer.h"

#include "core/app_context.h"

namespace qm {

// Interim: the mode is never on until the viewer is built.
bool ViewerIsOn(const AppContext&) { return false; }
void ToggleViewer(AppContext&) {}
void ShowInViewer(AppContext&, int, const std::string&) {}

}  // namespace qm
