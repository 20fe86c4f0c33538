#pragma once
// How a folder maps to the instance that serves it: instance roots, server names, instance keys
// and names, the work folder name and the arguments of re-launched drive windows.
#include <string>
#include <string_view>

#include "folderview/portable/code_page.h"
#include "folderview/portable/path_parts.h"

namespace qm {

constexpr size_t kMaxPath = 520;        // longest path the program keeps
constexpr size_t kMaxServerName = 260;  // longest server name of a network instance

// "C:" or "c:".
bool IsBareDrive(std::string_view text);

// The root that decides the instance: "C:\" (upper case) for a local path, "\\server\share\"
// (everything up to and including the fourth backslash) for a network path. Empty when the path
// has neither form.
std::string InstanceRootOf(const CodePage& cp, std::string_view path);

// The server of a network root, at most kMaxServerName characters. Empty for a local root.
std::string ServerNameOf(const CodePage& cp, std::string_view root);

// How the argument of a start stands as a root.
enum class RootKind {
  kNone,       // not a root: the argument stays as it is
  kRoot,       // "C:\" or "\\server\share": the current folder becomes the argument
  kBareDrive,  // "C:": the argument is completed to "C:\" in place; the caller empties it so
               // the drive's saved tabs come back instead of the root itself
};
RootKind ClassifyRoot(const CodePage& cp, std::string& argument, const FolderProbe& is_folder);

// "C:" -> "C:\" in upper case; other texts unchanged.
std::string NormalizeBareDrive(std::string_view text);

// Instance keys: a drive letter ("C"), or "Net%x" for the n-th network instance.
std::string DriveKey(char drive_letter);
std::string NetworkKey(unsigned n);

// The key of the instance that serves a local root, or empty with Union on or for a network
// root (network instances take the first free number instead).
std::string LocalInstanceKey(std::string_view root, bool union_on);

// The format of the class name ("QMClassWindow%s") filled with the key.
std::string FormatInstanceName(std::string_view format, std::string_view key);

// "_qm%s~" with the key, inside the temporary folder (given with or without its trailing
// backslash).
std::string WorkFolderPath(const CodePage& cp, std::string_view temp_folder, std::string_view key);

// The argument a re-launched drive window gets: a local root in its two-character form ("C:"),
// anything else unchanged.
std::string RelaunchArgument(std::string_view root);

}  // namespace qm
