#pragma once
// The instance's scratch folder "_qm<key>~" in the system's temporary folder.
#include <string>

#include "core/app_context.h"

namespace qm {

// Creates the work folder when missing and notes whether the system is NT-based. Reports
// failure itself (message 257, location 43).
bool PrepareWorkFolder(AppContext& app);

// Deletes a folder with everything in it, never following a folder link out of it. True when it
// is gone afterwards.
bool RemoveFolderTree(const std::string& folder);

}  // namespace qm
