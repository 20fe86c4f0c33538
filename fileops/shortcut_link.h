#pragma once
// Shortcuts: shell links (".lnk") written through the shell link object and Internet shortcuts
// (".url"), made and read back. OLE must be initialised on the calling thread.
#include <string>

struct IShellLinkA;
struct IPersistFile;

namespace qm {

// Every field of a shell link.
struct ShortcutFields {
  std::string path;
  std::string arguments;
  std::string working_folder;
  std::string description;
  std::string icon_path;
  int icon_index = 0;
  int show = 1;  // SW_SHOWNORMAL; 7 minimised, 3 maximised
};

// Writes the link file `link` with all fields (a link of that name is replaced).
bool WriteShortcut(const std::string& link, const ShortcutFields& fields);

// Makes a shortcut to `target` in `folder`: named by ShortcutBaseName (or, with
// `use_description`, by a program's FileDescription) and numbered when the name is taken; the
// working folder is the target's folder for a file, none for a folder; the icon is the one the
// shell reports for the target. Returns the path of the new shortcut, empty on failure.
std::string CreateShortcut(const std::string& target, const std::string& folder,
                           bool use_description);
// The same for a folder (favourites and groups).
std::string CreateFolderShortcut(const std::string& target, const std::string& folder);

// Writes an Internet shortcut to `url` at `path`.
bool CreateInternetShortcut(const std::string& path, const std::string& url);

// The "FileDescription" of a program's version resource; empty when it has none.
std::string ProgramDescription(const std::string& program);

// The target of a shortcut, read without resolving it (nothing is searched for): for ".url" the
// address, otherwise the shell link's path. Empty when the file is no shortcut or names nothing.
std::string ReadShortcutTarget(const std::string& link);
// Every field of a shell link (not for ".url"); false when it cannot be read.
bool ReadShortcutFields(const std::string& link, ShortcutFields* fields);

// Reads many shortcuts with one shell link object (making one per file costs more than the
// reading itself).
class ShortcutReader {
 public:
  ShortcutReader();
  ~ShortcutReader();
  ShortcutReader(const ShortcutReader&) = delete;
  ShortcutReader& operator=(const ShortcutReader&) = delete;
  std::string Target(const std::string& link) const;
  bool Fields(const std::string& link, ShortcutFields* fields) const;

 private:
  ::IShellLinkA* link_ = nullptr;
  ::IPersistFile* file_ = nullptr;
};

}  // namespace qm
