#pragma once
// State of the lists' key, mouse and wheel handling (the right-button flags, the label edit).

namespace qm {

struct ListInputState {};

}  // namespace qm
