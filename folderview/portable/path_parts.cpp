/*
 * Splits, joins and trims backslash paths, working on the text alone except in IsDriveRoot, which
 * asks a probe whether the folder exists. The extension functions all rest on ExtensionDot, which
 * in turn searches only what NamePart returns. Views handed back point into the caller's text, so
 * that text must outlive them and stay unchanged. Functions that take a non-const string may
 * shorten or complete it in place.
 */
#include "folderview/portable/path_parts.h"

#include "folderview/portable/text_search.h"

namespace qm {

std::string_view NamePart(const CodePage& cp, std::string_view path) {
  const size_t slash = FindLastChar(cp, path, '\\');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

size_t ExtensionDot(const CodePage& cp, std::string_view path) {
  const std::string_view name = NamePart(cp, path);
  const size_t dot = FindLastChar(cp, name, '.');
  if (dot == std::string_view::npos || dot == 0) return std::string_view::npos;
  // Turns the index within the name into one within the path: for C:\a\b.txt, 10 - 5 + 1 = 6.
  return path.size() - name.size() + dot;
}

std::string_view ExtensionPart(const CodePage& cp, std::string_view path) {
  const size_t dot = ExtensionDot(cp, path);
  return dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
}

std::string StripExtension(const CodePage& cp, std::string& path) {
  const size_t dot = ExtensionDot(cp, path);
  if (dot != std::string_view::npos) path.resize(dot);
  // Taken after the cut and copied, so the result does not depend on later changes to path.
  return std::string(NamePart(cp, path));
}

int ExecutableClass(const CodePage& cp, std::string_view path) {
  struct Class {
    std::string_view ext;
    int value;
  };
  static constexpr Class kClasses[] = {{"exe", 1}, {"com", 2}, {"bat", 3}, {"cmd", 3}, {"vbs", 3},
                                       {"js", 3},  {"wsf", 3}, {"lnk", 4}, {"url", 5}};
  const std::string_view ext = ExtensionPart(cp, path);
  for (const auto& c : kClasses)
    if (SameText(cp, ext, c.ext) == 0) return c.value;
  return 0;
}

std::string ParentInPlace(const CodePage& cp, std::string& path) {
  const size_t quote = (!path.empty() && path[0] == '"') ? 1 : 0;
  const size_t slash = FindLastChar(cp, std::string_view(path).substr(quote), '\\');
  // The index counts from after the quote, so quote is added back; for C:\a it is 2 and the extra
  // 1 leaves C:\, while C:\a\b is cut to C:\a.
  if (slash != std::string_view::npos) path.resize(quote + slash + (slash == 2 ? 1 : 0));
  return path.substr(quote);
}

bool IsDriveLetterRoot(std::string_view path) {
  return path.size() == 3 && path[1] == ':' && path[2] == '\\' && path[0] != '\\';
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!IsDriveLetterRoot(folder)) out += '\\';
  out.append(name);
  return out;
}

bool IsUncPath(std::string_view path) {
  return path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
}

bool IsDriveRoot(const CodePage& cp, std::string& path, const FolderProbe& is_folder) {
  if (path.empty()) return false;
  if (IsUncPath(path)) return CountChar(cp, path, '\\') == 3 && is_folder(path);
  if (path.size() > 3) return false;
  if (CountChar(cp, path, '\\') > 0) return is_folder(path);
  if (CountChar(cp, path, ':') == 0) return false;
  // The probe sees a completed copy, so a failed probe leaves the caller's path unchanged.
  std::string completed = path + '\\';
  UpperInPlace(cp, completed);
  if (!is_folder(completed)) return false;
  path = completed;
  return true;
}

std::string RootOf(const CodePage& cp, std::string_view path) {
  if (IsUncPath(path)) {
    // Two backslashes, the server, one backslash, the share.
    const std::string_view after = path.substr(2);
    const size_t server_end = FindChar(cp, after, '\\', true);
    if (server_end >= after.size()) return std::string(path);
    const std::string_view share = after.substr(server_end + 1);
    const size_t share_end = FindChar(cp, share, '\\', true);
    // For \\srv\data\x this keeps 2 + 3 + 1 + 4 = 10 characters, \\srv\data, with their case as
    // given.
    return std::string(path.substr(0, 2 + server_end + 1 + share_end));
  }
  const size_t slash = FindChar(cp, path, '\\', true);
  // An index equal to the size means no backslash was found, so c: gives C: and c:\x gives C:\.
  std::string root(path.substr(0, slash == path.size() ? slash : slash + 1));
  UpperInPlace(cp, root);
  return root;
}

std::string ServerOf(const CodePage& cp, std::string_view path) {
  if (!IsUncPath(path)) return std::string();
  const std::string_view after = path.substr(2);
  return std::string(after.substr(0, FindChar(cp, after, '\\', true)));
}

void TrimTrailingBackslashes(const CodePage& cp, std::string& path) {
  // The end of the last character that is not a single-byte backslash; a trail byte 0x5C stays.
  size_t keep = 0;
  for (size_t i = 0; i < path.size();) {
    const size_t n = CharLength(cp, path.data(), path.size(), i);
    if (n == 2 || path[i] != '\\') keep = i + n;
    i += n;
  }
  // A drive root keeps its backslash.
  if (keep == 2 && path.size() > 2 && path[1] == ':') keep = 3;
  // A text of nothing but backslashes ends up empty, since keep is still 0.
  path.resize(keep);
}

}  // namespace qm
