#include "fileops/rename.h"

#include "core/app_context.h"

namespace qm {

// Interim: no label edit is offered until renaming is built.
bool OnRenameCommand(AppContext&, uint32_t) { return false; }
bool OnBeginLabelEdit(AppContext&, TabView&, const NMLVDISPINFOA*) { return true; }
bool OnEndLabelEdit(AppContext&, TabView&, const NMLVDISPINFOA*) { return false; }

}  // namespace qm
