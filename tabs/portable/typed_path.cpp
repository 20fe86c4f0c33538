/*
 * Checks a typed text, makes it absolute against the current folder and shortens it until
 * something exists. ResolveTypedPath runs these steps in that order, and a failure on the way
 * returns a target of kind kNothing. Scans for backslashes go by the code page, because the second
 * byte of a double-byte character can equal a backslash.
 */
#include "tabs/portable/typed_path.h"

#include "core/portable/instance_rules.h"
#include "folderview/portable/file_name.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {

namespace {

constexpr int kShortcutClass = 4;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrivePrefix(std::string_view path) {
  return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':';
}

}  // namespace

bool TypedNameAcceptable(const CodePage& cp, std::string_view text) {
  if (text.empty()) return false;
  if (IsBareDrive(text)) return true;
  return ValidFileName(cp, NamePart(cp, text));
}

bool ValidPath(const CodePage& cp, std::string_view path) {
  if (path.empty()) return false;
  std::string_view rest = path;
  if (IsUncPath(rest)) rest.remove_prefix(2);
  else if (HasDrivePrefix(rest)) rest.remove_prefix(2);
  bool valid = true;
  size_t start = 0;
  auto piece_ok = [&](size_t end) {
    return ValidFileName(cp, rest.substr(start, end - start));
  };
  // For "C:\Docs" rest is "\Docs", and ValidFileName gets "" and then "Docs". A failure stays in
  // valid, so a good last piece cannot hide it.
  ForEachSingleByte(cp, rest, [&](size_t i) {
    if (rest[i] != '\\') return true;
    valid = piece_ok(i);
    start = i + 1;
    return valid;
  });
  return valid && piece_ok(rest.size());
}

bool NamesItsDriveOrServer(std::string_view path) {
  return IsUncPath(path) || HasDrivePrefix(path);
}

std::string AgainstFolder(const CodePage& cp, std::string_view text, std::string_view folder) {
  if (NamesItsDriveOrServer(text)) return std::string(text);
  if (!text.empty() && text[0] == '\\') {
    // "\x" typed in "C:\Docs": the root "C:\" loses its backslash, and the result is "C:\x"
    // instead of "C:\\x".
    std::string root = RootOf(cp, folder);
    TrimTrailingBackslashes(cp, root);
    if (IsDriveLetterRoot(root)) root.pop_back();  // "X:\" keeps its backslash when trimmed
    return root + std::string(text);
  }
  return JoinPath(folder, text);
}

std::string DeepestExistingPart(const CodePage& cp, std::string path,
                                const std::function<bool(const std::string&)>& exists) {
  // "C:\a\b" is tried as it is, then as "C:\a" and last as "C:\".
  while (!path.empty()) {
    if (exists(path)) return path;
    const size_t slash = FindLastChar(cp, path, '\\');
    if (slash == std::string::npos) break;
    // "X:\name" goes to "X:\"; the root itself has nothing left to cut.
    const size_t keep = (slash == 2 && HasDrivePrefix(path)) ? 3 : slash;
    // At "C:\" keep is 3, the whole length; without this stop the loop would test the root
    // forever.
    if (keep >= path.size()) break;
    path.resize(keep);
  }
  return {};
}

TypedTarget ResolveTypedPath(const CodePage& cp, std::string_view text,
                             std::string_view current_folder, const PathQueries& fs) {
  TypedTarget target;
  if (!ValidPath(cp, text)) return target;
  const std::string full = AgainstFolder(cp, text, current_folder);
  const std::string found =
      DeepestExistingPart(cp, full, [&](const std::string& p) { return fs.Exists(p); });
  if (found.empty()) return target;
  target.path = found;
  // found may be just a parent of what was typed; then that parent opens.
  const bool opens = fs.IsFolder(found) || fs.IsArchive(found) ||
                     ExecutableClass(cp, found) == kShortcutClass;
  target.kind = opens ? TypedTarget::kOpen : TypedTarget::kRun;
  return target;
}

}  // namespace qm
