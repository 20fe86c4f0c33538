#pragma once
// New folders, files and copies of templates in the active folder (one or a numbered series,
// through the dialog "新規作成"), shortcuts of the selection, the dialog "ショートカットの作成",
// and shortcuts made from the clipboard or from a right-button drop.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

struct AppContext;

// 32794 new folder, 32889 new file, 32795 the shortcut dialog, 32796 shortcuts of the selection,
// 32800 shortcuts from the clipboard. False for other commands.
bool OnNewItemsCommand(AppContext& app, uint32_t command);

// The new-item dialog for a template of the Templates folder (a plain file is copied under the
// name chosen); a group template puts its contents into the active folder at once.
bool NewFromTemplate(AppContext& app, const std::string& template_path);
// Whether the template can be made in this build: archive group templates (x.grp.lzh and
// shortcuts to one) come with the archive support.
bool TemplateCanBeMade(const std::string& template_path);

// A shortcut to each item in `folder`, in order; a folder item that is the folder itself or a
// shortcut that cannot be made ends the list. Returns the number made.
size_t MakeShortcutsIn(AppContext& app, const std::vector<std::string>& items,
                       const std::string& folder);

// The main loop's share of the modeless shortcut dialog's keys (Tab, Enter, Esc).
bool NewItemsTakesMessage(AppContext& app, MSG* msg);

}  // namespace qm
