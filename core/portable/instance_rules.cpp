/*
 * Derives an instance's identity from its folder: a path is reduced to a root, the root to a short
 * key, and the key goes into names and the work folder's path. The functions keep no state. Where
 * no root or key can be formed, the result is an empty string.
 */
#include "core/portable/instance_rules.h"

#include <cstdio>

#include "folderview/portable/text_search.h"

namespace qm {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool IsBareDrive(std::string_view text) {
  return text.size() == 2 && IsLetter(text[0]) && text[1] == ':';
}

std::string InstanceRootOf(const CodePage& cp, std::string_view path) {
  if (IsUncPath(path)) {
    // "\\server\share" with neither part empty; "\\server\share" without its closing backslash
    // still names the share.
    const std::string share_root = RootOf(cp, path);
    const std::string_view shown(share_root);
    // A share root of "\\srv\pub" has three backslashes, the last before the share name; "\\srv\"
    // ends in its third and is refused.
    if (CountChar(cp, shown, '\\') != 3 || ServerOf(cp, shown).empty() ||
        FindLastChar(cp, shown, '\\') == shown.size() - 1)
      return {};
    return share_root + '\\';
  }
  // "c:" and "c:\docs" both give "C:\", while "c:docs" gives an empty string.
  if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':' &&
      (path.size() == 2 || path[2] == '\\'))
    return {Upper(path[0]), ':', '\\'};
  return {};
}

std::string ServerNameOf(const CodePage& cp, std::string_view root) {
  std::string name = ServerOf(cp, root);
  if (name.size() > kMaxServerName) name.resize(kMaxServerName);
  return name;
}

RootKind ClassifyRoot(const CodePage& cp, std::string& argument, const FolderProbe& is_folder) {
  // Asked before IsDriveRoot gets the argument, so it describes the text as passed in.
  const bool bare = IsBareDrive(argument);
  if (!IsDriveRoot(cp, argument, is_folder)) return RootKind::kNone;
  return bare ? RootKind::kBareDrive : RootKind::kRoot;
}

std::string NormalizeBareDrive(std::string_view text) {
  if (!IsBareDrive(text)) return std::string(text);
  return {Upper(text[0]), ':', '\\'};
}

std::string DriveKey(char drive_letter) { return std::string(1, Upper(drive_letter)); }

std::string NetworkKey(unsigned n) {
  char key[16];
  // Hexadecimal without padding: 10 gives "Neta", 255 gives "Netff".
  std::snprintf(key, sizeof key, "Net%x", n);
  return key;
}

std::string LocalInstanceKey(std::string_view root, bool union_on) {
  if (union_on || root.empty() || IsUncPath(root)) return {};
  return DriveKey(root[0]);
}

std::string FormatInstanceName(std::string_view format, std::string_view key) {
  // Plain replacement of the first "%s" only; other percent signs stay as they are.
  const size_t at = format.find("%s");
  if (at == std::string_view::npos) return std::string(format);
  std::string out(format.substr(0, at));
  out += key;
  out += format.substr(at + 2);
  return out;
}

std::string WorkFolderPath(const CodePage& cp, std::string_view temp_folder,
                           std::string_view key) {
  std::string folder(temp_folder);
  // Makes "C:\Temp" and "C:\Temp\" lead to the same folder.
  TrimTrailingBackslashes(cp, folder);
  return JoinPath(folder, "_qm" + std::string(key) + "~");
}

std::string RelaunchArgument(std::string_view root) {
  // "C:\" becomes "C:", which NormalizeBareDrive can turn back into the root.
  if (IsDriveLetterRoot(root)) return std::string(root.substr(0, 2));
  return std::string(root);
}

}  // namespace qm
