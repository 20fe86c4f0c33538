#pragma once
// State of the date and attribute changes.

namespace qm {

struct AttributesState {};

}  // namespace qm
