#include "core/portable/folder_arguments.h"

#include "core/portable/instance_rules.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {
namespace {

constexpr size_t npos = std::string_view::npos;

// First single-byte `ch` at or after `from` (a character boundary), or npos.
size_t FindFrom(const CodePage& cp, std::string_view text, char ch, size_t from) {
  if (from >= text.size()) return npos;
  const size_t at = FindChar(cp, text.substr(from), ch, true);
  return from + at >= text.size() ? npos : from + at;
}

// Where a second path glued on without quotes begins: the character before a colon (for a local
// path only a colon after its own "X:\" counts), or npos.
size_t NextDriveStart(const CodePage& cp, std::string_view rest) {
  const size_t first_counted = IsUncPath(rest) ? 0 : 3;
  size_t previous = npos;
  for (size_t i = 0; i < rest.size();) {
    const size_t n = CharLength(cp, rest.data(), rest.size(), i);
    if (n == 1 && rest[i] == ':' && i >= first_counted)
      return (previous == npos || previous == 0) ? npos : previous;
    previous = i;
    i += n;
  }
  return npos;
}

bool EndsWithLnk(const CodePage& cp, const std::string& path) {
  return ExecutableClass(cp, path) == 4;
}

std::string TrimTrailingBlanks(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

void Append(const CodePage& cp, const std::string& path, const PathQueries& fs,
            std::vector<std::string>& list) {
  std::string normal = NormalizeFolderArgument(cp, path, fs);
  if (!normal.empty()) list.push_back(std::move(normal));
}

}  // namespace

std::string NormalizeFolderArgument(const CodePage& cp, const std::string& path,
                                    const PathQueries& fs) {
  if (path.empty()) return {};
  if (IsBareDrive(path)) return path;
  std::string out = path;
  if (EndsWithLnk(cp, out)) {
    const std::string target = fs.ShortcutTarget(out);
    if (!target.empty() && (fs.IsFolder(target) || fs.IsArchive(target))) out = target;
  }
  if (!fs.IsFolder(out) && !fs.IsArchive(out)) {
    std::string parent = out;
    TrimTrailingBackslashes(cp, parent);
    const std::string before = parent;
    ParentInPlace(cp, parent);
    if (parent != before && fs.IsFolder(parent)) out = parent;
  }
  TrimTrailingBackslashes(cp, out);
  // A path the program cannot hold is dropped rather than cut into another path.
  if (out.size() > kMaxPath) return {};
  return out;
}

void ParseFolderArguments(const CodePage& cp, std::string& text, const PathQueries& fs,
                          std::vector<std::string>& list) {
  const std::string_view all(text);
  size_t pos = 0;
  while (true) {
    while (pos < all.size() && all[pos] == ' ') ++pos;
    if (pos >= all.size()) break;
    if (all[pos] == '"') {
      const size_t close = FindFrom(cp, all, '"', pos + 1);
      const size_t end = close == npos ? all.size() : close;
      Append(cp, std::string(all.substr(pos + 1, end - pos - 1)), fs, list);
      pos = close == npos ? all.size() : close + 1;
      continue;
    }
    const std::string_view rest = all.substr(pos);
    size_t blank = FindFrom(cp, rest, ' ', 0);
    if (blank == npos) blank = rest.size();
    if (fs.Exists(std::string(rest.substr(0, blank)))) {
      // Extend word by word and keep the longest run that exists.
      size_t best = blank;
      for (size_t end = blank; end < rest.size();) {
        size_t next = FindFrom(cp, rest, ' ', end + 1);
        if (next == npos) next = rest.size();
        if (fs.Exists(std::string(rest.substr(0, next)))) best = next;
        end = next;
      }
      Append(cp, std::string(rest.substr(0, best)), fs, list);
      pos += best;
      continue;
    }
    // The first word does not exist: the rest as a whole, or up to where another drive begins,
    // and the scan goes on there.
    std::string take(rest);
    size_t consumed = rest.size();
    if (!fs.IsFolder(take)) {
      const size_t cut = NextDriveStart(cp, rest);
      if (cut != npos) {
        take = TrimTrailingBlanks(rest.substr(0, cut));
        consumed = cut;
      }
      if (!fs.Exists(take) && !fs.IsFolder(take)) break;
    }
    Append(cp, take, fs, list);
    if (consumed == rest.size()) break;
    pos += consumed;
  }
  if (!list.empty()) text = list.front();
}

}  // namespace qm
