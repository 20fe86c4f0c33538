#pragma once
// State of the outside tools the program starts (command prompt, shell item probe, folder browser).

namespace qm {

struct ToolsState {};

}  // namespace qm
