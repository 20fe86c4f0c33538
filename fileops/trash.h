#pragma once
// The program's own trash for drives without a system recycle bin: one folder per drive under
// the trash base, one stamp folder and restore script per deletion.
#include <string>
#include <vector>

#include "fileops/portable/recycle_rules.h"

namespace qm {

struct AppContext;

// "<base>\Trash\<drive letter or network name>" of the active folder; empty without one.
std::string ActiveTrashDriveFolder(const AppContext& app);
// Makes the folder (and its parent "Trash") when missing.
bool MakeTrashDriveFolder(const std::string& folder);
TrashFolder TrashStateOf(const AppContext& app);

// One deletion's place: a new stamp folder of the local time in the drive folder and its
// restore script beside it, naming the folder of `first_item` as the place to come back to.
// False (nothing left behind) when the folder or the script cannot be made.
bool MakeTrashEntry(const std::string& drive_folder, const std::string& first_item,
                    std::string* stamp_folder);

// Brings one deletion back into the folder its script names. Each item is moved separately; an
// item whose name is taken there comes back under the first free numbered name, so nothing
// there is replaced. The script and the stamp folder go only when every item is back.
bool RestoreTrashScript(AppContext& app, const std::string& script);

// The scripts of a trash drive folder in listing order.
std::vector<std::string> TrashScripts(const std::string& drive_folder);

// The commands of the trash and the bins (32881 to 32884, 32888).
void OpenRecycleBin(AppContext& app);
void EmptyRecycleBin(AppContext& app, bool all);
void RestoreTrash(AppContext& app, bool all);

}  // namespace qm
