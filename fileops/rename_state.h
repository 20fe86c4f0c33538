#pragma once
// State of renaming items: the label being edited and the rename dialog's last size.

namespace qm {

struct RenameState {};

}  // namespace qm
