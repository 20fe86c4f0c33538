#include "fileops/portable/shortcut_name.h"

#include <string>

#include "folderview/portable/file_name.h"
#include "folderview/portable/path_parts.h"

namespace qm {
namespace {

constexpr size_t kMaxPathLength = 520;
// Far more than a folder can hold of one name; ends the search in a folder that answers
// "taken" for everything.
constexpr int kMaxNumber = 10000;

}  // namespace

std::string ShortcutBaseName(const CodePage& cp, std::string_view target, bool target_is_folder) {
  std::string path(target);
  if (path.size() == 3 && path[1] == ':' && path[2] == '\\') return path.substr(0, 1);
  if (path.size() == 2 && path[1] == ':') return path.substr(0, 1);
  TrimTrailingBackslashes(cp, path);
  std::string name(NamePart(cp, path));
  if (!target_is_folder && ExecutableClass(cp, name) != 0) StripExtension(cp, name);
  return name;
}

std::string FreeShortcutPath(const CodePage& cp, std::string_view folder, std::string_view base,
                             const std::function<bool(const std::string&)>& exists) {
  std::string name = std::string(base) + ".lnk";
  std::string repaired;
  if (!ValidFileName(cp, name, &repaired)) name = repaired;
  std::string path = JoinPath(folder, name);
  if (path.size() > kMaxPathLength) return {};
  if (!exists(path)) return path;
  std::string stem = name.substr(0, name.size() - 4);  // up to the dot of ".lnk"
  for (int n = 1; n <= kMaxNumber; ++n) {
    path = JoinPath(folder, stem + "(" + std::to_string(n) + ").lnk");
    if (path.size() > kMaxPathLength) return {};
    if (!exists(path)) return path;
  }
  return {};
}

}  // namespace qm
