#pragma once
// The path rules the tab models lean on. The name utilities of the folder view own these rules;
// the models take them as a record of functions so that they carry no second copy and so that a
// test can choose the code page.
#include <functional>
#include <string>
#include <string_view>

#include "folderview/portable/code_page.h"

namespace qm {

struct PathOps {
  // The code page of the paths: the character searches of the text helpers take it.
  const CodePage* code_page = nullptr;
  // True when both paths are equal ignoring case (both sides lowered).
  std::function<bool(std::string_view, std::string_view)> same_text;
  // The parent folder: "C:\a" -> "C:\", "C:\a\b" -> "C:\a", "\\srv\share\x" -> "\\srv\share".
  std::function<std::string(std::string_view)> parent_of;
  // The root: "C:\a" -> "C:\", "\\srv\share\x" -> "\\srv\share".
  std::function<std::string(std::string_view)> root_of;
  // True for a drive root ("C:\") or a network share ("\\srv\share"), by form alone.
  std::function<bool(std::string_view)> is_root;
  // The text after the last backslash (the whole path without one).
  std::function<std::string(std::string_view)> name_part;
};

// A drive root of the form "C:\" (a network share is not a local root).
inline bool IsLocalRoot(std::string_view path) {
  return path.size() == 3 && path[1] == ':' && path[2] == '\\';
}

inline bool IsNetworkPath(std::string_view path) {
  return path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
}

}  // namespace qm
