#pragma once
// The choices of the new-item dialog taken into the settings, saved and announced.
#include "fileops/portable/new_item_rules.h"

namespace qm {

struct AppContext;

// Changed values are saved; Flag3 goes to the other instances with UM_SET_FLAG3 and the other
// values with UM_RELOAD_SETTINGS of the new-item group.
void StoreNewItemChoices(AppContext& app, const NewItemChoices& choices);

}  // namespace qm
