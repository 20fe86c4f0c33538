/*
 * Binds the folder view's path functions to one code page and returns them as the record of
 * callables that the tab models use.
 */
#include "tabs/portable/path_ops_cp.h"

#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {

PathOps PathOpsFor(const CodePage& cp) {
  // The lambdas copy this pointer, so they do not refer to the parameter after the return.
  const CodePage* page = &cp;
  PathOps ops;
  ops.code_page = page;
  ops.same_text = [page](std::string_view a, std::string_view b) {
    return SameText(*page, a, b) == 0;
  };
  ops.parent_of = [page](std::string_view p) {
    // ParentInPlace edits its argument, so it works on a copy.
    std::string path(p);
    ParentInPlace(*page, path);
    return path;
  };
  ops.root_of = [page](std::string_view p) { return RootOf(*page, p); };
  // By form alone: the tab models never ask the disk whether a root exists.
  ops.is_root = [page](std::string_view p) {
    std::string path(p);
    return IsDriveRoot(*page, path, [](const std::string&) { return true; });
  };
  ops.name_part = [page](std::string_view p) { return std::string(NamePart(*page, p)); };
  return ops;
}

}  // namespace qm
