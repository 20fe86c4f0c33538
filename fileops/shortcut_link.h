#pragma once
// Shell links (".lnk"): making a shortcut to a folder and reading where a shortcut points.
// OLE must be initialised on the calling thread.
#include <string>

struct IShellLinkA;
struct IPersistFile;

namespace qm {

// Makes a shortcut to the folder `target` in `folder`, named by ShortcutBaseName and numbered
// when the name is taken. Returns the path of the new shortcut, empty on failure.
std::string CreateFolderShortcut(const std::string& target, const std::string& folder);

// The target path of a shell link, read without resolving it (nothing is searched for); empty
// when the file is no shortcut or names no path.
std::string ReadShortcutTarget(const std::string& link);

// Reads many shortcuts with one shell link object (making one per file costs more than the
// reading itself).
class ShortcutReader {
 public:
  ShortcutReader();
  ~ShortcutReader();
  ShortcutReader(const ShortcutReader&) = delete;
  ShortcutReader& operator=(const ShortcutReader&) = delete;
  std::string Target(const std::string& link) const;

 private:
  ::IShellLinkA* link_ = nullptr;
  ::IPersistFile* file_ = nullptr;
};

}  // namespace qm
