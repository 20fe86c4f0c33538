#pragma once
// What a text typed into the address bar leads to when it is not an existing folder: a folder to
// open, a file to run, or nothing. Typed texts are hostile input (relative fragments, Shift_JIS
// names whose trail byte is a backslash, quotes, texts at the length limit), so every search here
// steps over double-byte characters and every walk shortens the text at each step.
#include <functional>
#include <string>
#include <string_view>

#include "core/portable/folder_arguments.h"
#include "folderview/portable/code_page.h"

namespace qm {

// The last component may name a file or folder (or is empty, as after a trailing backslash); a
// bare drive such as "D:" passes too.
bool TypedNameAcceptable(const CodePage& cp, std::string_view text);

// Every component is a valid file name, after an optional drive ("X:" or "X:\") or the two
// backslashes of a network path.
bool ValidPath(const CodePage& cp, std::string_view path);

// True for "X:..." and "\\..." texts, which do not depend on the current folder.
bool NamesItsDriveOrServer(std::string_view path);

// The text made absolute against the current folder: "\x" below the folder's root, anything
// else not naming its drive or server below the folder itself.
std::string AgainstFolder(const CodePage& cp, std::string_view text, std::string_view folder);

// The longest part of `path` that `exists` accepts, found by cutting one component at a time
// from the end; a drive root is the last part tried. Empty when no part exists.
std::string DeepestExistingPart(const CodePage& cp, std::string path,
                                const std::function<bool(const std::string&)>& exists);

struct TypedTarget {
  enum Kind { kNothing, kOpen, kRun } kind = kNothing;
  std::string path;
};

// A typed text that is not an existing folder: an invalid path leads nowhere; an existing item
// (as typed when it names its drive, else below the current folder) or else the deepest existing
// part of it is opened when it is a folder, an archive or a shortcut (opening resolves
// shortcuts), and run otherwise.
TypedTarget ResolveTypedPath(const CodePage& cp, std::string_view text,
                             std::string_view current_folder, const PathQueries& fs);

}  // namespace qm
