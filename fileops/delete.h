#pragma once
// The delete commands: the selection of the active tab goes to the recycle bin on a hard disk,
// to the program's trash on other drives, or away for good, after the question.
#include <cstdint>

namespace qm {

struct AppContext;

enum DeleteMode : uint32_t {
  kDeleteDirect = 1,  // never recycle
  kDeleteQuiet = 2,   // no question
};

void DeleteSelection(AppContext& app, uint32_t mode);

// The delete, recycle bin and trash commands; false for any other command.
bool RunDeleteCommand(AppContext& app, uint32_t id);

}  // namespace qm
