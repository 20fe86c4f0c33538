#pragma once
// Splitting and joining of paths: drive roots (C:\), UNC paths (\\server\share) and names below
// them separated by backslashes. All searches are double-byte aware.
#include <functional>
#include <string>
#include <string_view>

#include "folderview/portable/code_page.h"

namespace qm {

// Answers whether a path is an existing folder; the file-system side supplies it.
using FolderProbe = std::function<bool(const std::string& path)>;

std::string_view NamePart(const CodePage& cp, std::string_view path);
// Index of the dot that starts the extension of the name part, or npos (no dot, a leading dot
// only, or a dot inside a folder name).
size_t ExtensionDot(const CodePage& cp, std::string_view path);
std::string_view ExtensionPart(const CodePage& cp, std::string_view path);
// Cuts the path at the dot of its extension; returns the name part of what is left.
std::string StripExtension(const CodePage& cp, std::string& path);
// 1 EXE, 2 COM, 3 BAT/CMD/VBS/JS/WSF, 4 LNK, 5 URL, 0 anything else.
int ExecutableClass(const CodePage& cp, std::string_view path);
// Cuts at the last backslash, keeping the backslash of a drive root. A leading double quote is
// kept in the text; the returned text is the path after it.
std::string ParentInPlace(const CodePage& cp, std::string& path);
// True for "X:\" exactly (a UNC share root is not one).
bool IsDriveLetterRoot(std::string_view path);
std::string JoinPath(std::string_view folder, std::string_view name);
bool IsUncPath(std::string_view path);
// A root: an existing UNC share (exactly three backslashes) or an existing drive path of at most
// three characters with a backslash; "x:" is completed in place to "X:\".
bool IsDriveRoot(const CodePage& cp, std::string& path, const FolderProbe& is_folder);
// "\\server\share" for a UNC path; otherwise the text up to its first backslash, upper case.
std::string RootOf(const CodePage& cp, std::string_view path);
std::string ServerOf(const CodePage& cp, std::string_view path);
void TrimTrailingBackslashes(const CodePage& cp, std::string& path);

}  // namespace qm
