#pragma once
// Splitting the folder text of a command line into folders. Paths with blanks may come without
// quotes, so the split asks the file system which prefixes exist; the file system is reached
// through PathQueries so the rules can be checked against a fake one as well as the real one.
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/code_page.h"

namespace qm {

class PathQueries {
 public:
  virtual ~PathQueries() = default;
  virtual bool Exists(const std::string& path) const = 0;  // file or folder
  virtual bool IsFolder(const std::string& path) const = 0;
  virtual bool IsArchive(const std::string& path) const = 0;  // a file browsed as a folder
  // The target of a shortcut file, empty when the file is none or cannot be read.
  virtual std::string ShortcutTarget(const std::string& path) const = 0;
};

// Appends every folder named in `text` to `list`, in order: quoted paths as they stand, unquoted
// ones as the longest existing run of blank-separated words. Each is normalised: a shortcut
// becomes its folder, a file its folder, trailing backslashes go (roots keep theirs), and paths
// longer than the program can hold are dropped. Afterwards `text` holds the first path of the
// list when the list is not empty.
void ParseFolderArguments(const CodePage& cp, std::string& text, const PathQueries& fs,
                          std::vector<std::string>& list);

// One path as ParseFolderArguments stores it (empty when it is dropped).
std::string NormalizeFolderArgument(const CodePage& cp, const std::string& path,
                                    const PathQueries& fs);

}  // namespace qm
