#pragma once
// The platform's folder browser, the one way the program lets the user pick a folder.
#include <windows.h>

#include <string>

namespace qm {

struct AppContext;

// Titled by string `title_id`, only file system folders, `start` selected when it opens. With
// `network` the tree's root is `start` itself, or the network neighbourhood when `start` is ":"
// (or empty), with nothing selected. Returns the chosen folder when it exists; an item that is
// no file system folder is reported. The current folder is the program's again afterwards.
std::string BrowseForFolder(AppContext& app, HWND owner, const std::string& start,
                            unsigned title_id, bool network);

}  // namespace qm
