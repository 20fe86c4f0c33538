#pragma once
// Shell links (".lnk"): making a shortcut to a folder and reading where a shortcut points.
// OLE must be initialised on the calling thread.
#include <string>

namespace qm {

// Makes a shortcut to the folder `target` in `folder`, named by ShortcutBaseName and numbered
// when the name is taken. Returns the path of the new shortcut, empty on failure.
std::string CreateFolderShortcut(const std::string& target, const std::string& folder);

// The target path of a shell link, read without resolving it (nothing is searched for); empty
// when the file is no shortcut or names no path.
std::string ReadShortcutTarget(const std::string& link);

}  // namespace qm
