#pragma once
// State of opening items: the association menu and the execution protection's looked-up folders.

namespace qm {

struct OpenState {};

}  // namespace qm
