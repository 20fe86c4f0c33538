#pragma once
// The real file system behind the start-up path rules.
#include <string>

#include "core/portable/folder_arguments.h"

namespace qm {

class FileSystemQueries : public PathQueries {
 public:
  bool Exists(const std::string& path) const override;
  bool IsFolder(const std::string& path) const override;
  // Browsing inside archives does not exist yet, so no file is taken for one.
  bool IsArchive(const std::string& path) const override;
  // Reads a shortcut through IShellLinkA without resolving it (OLE must be initialised).
  std::string ShortcutTarget(const std::string& path) const override;
};

}  // namespace qm
