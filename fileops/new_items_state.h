#pragma once
// State of making new items, shortcuts and copies of templates.

namespace qm {

struct NewItemsState {};

}  // namespace qm
