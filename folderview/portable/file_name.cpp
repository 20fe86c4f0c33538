#include "folderview/portable/file_name.h"

#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {

namespace {

bool IsReservedStem(const CodePage& cp, std::string_view stem) {
  static constexpr std::string_view kNames[] = {"con", "prn", "aux", "nul", "clock$"};
  for (std::string_view n : kNames)
    if (SameText(cp, stem, n) == 0) return true;
  if (stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9')
    return SameText(cp, stem.substr(0, 3), "com") == 0 ||
           SameText(cp, stem.substr(0, 3), "lpt") == 0;
  return false;
}

// Length of the name without extension and without the blanks that end what is left.
size_t StemLength(const CodePage& cp, std::string_view name) {
  const size_t dot = ExtensionDot(cp, name);
  size_t n = dot == std::string_view::npos ? name.size() : dot;
  while (n > 0 && name[n - 1] == ' ') --n;
  return n;
}

}  // namespace

bool ValidFileName(const CodePage& cp, std::string_view name, std::string* repaired) {
  // Forbidden characters are looked for in the whole name: an extension such as "t?t" can no more
  // be created than a stem can.
  static constexpr std::string_view kForbidden = "\"*/:<>?|\\";
  bool valid = true;
  std::string out(name);
  for (size_t i = 0; i < out.size();) {
    const size_t n = CharLength(cp, out.data(), out.size(), i);
    if (n == 1 && kForbidden.find(out[i]) != std::string_view::npos) {
      valid = false;
      out[i] = '_';
    }
    i += n;
  }
  // The stem is taken from the repaired text: a forbidden character can hide a device name that
  // its replacement uncovers ("nul.\" has no extension, "nul._" has one).
  const size_t stem = StemLength(cp, out);
  if (IsReservedStem(cp, std::string_view(out).substr(0, stem))) {
    valid = false;
    out.replace(0, stem, stem, '_');
  }
  if (repaired) *repaired = out;
  return valid;
}

}  // namespace qm
