#include "fileops/portable/numbered_name.h"

#include <string_view>

#include "folderview/portable/path_parts.h"

namespace qm {

uint32_t MakeNumberedName(const CodePage& cp, std::string& path, uint32_t start, int digits,
                          bool number_first, bool force, const PathExists& exists) {
  uint32_t n = start;
  const std::string_view name = NamePart(cp, path);
  const std::string folder = path.substr(0, path.size() - name.size());
  // A name that begins with a dot is all extension; otherwise the extension keeps its dot.
  std::string base(name), extension;
  if (!name.empty() && name[0] == '.') {
    extension = base;
    base.clear();
  } else {
    const size_t dot = ExtensionDot(cp, path);
    if (dot != std::string::npos) {
      extension = path.substr(dot);
      base.resize(base.size() - extension.size());
    }
  }
  if (!force && !exists(path)) return n;
  // Force numbers even a free name: a series reads 01, 02, 03 rather than a, a01, a02.
  bool first = force;
  while (first || exists(path)) {
    first = false;
    std::string number = std::to_string(n);
    if (digits > 0 && number.size() < static_cast<size_t>(digits))
      number.insert(0, static_cast<size_t>(digits) - number.size(), '0');
    path = folder + (number_first ? number + base : base + number) + extension;
    ++n;
  }
  return n;
}

}  // namespace qm
