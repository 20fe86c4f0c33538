#pragma once
// Files on the clipboard and dropped files: reading the file lists, the clipboard commands of the
// edit menu (cut, copy, paste, the transfers to a folder or the other pane, the name and path
// texts) and the drop or paste that turns a file list into a transfer.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

struct AppContext;

// 1 when the clipboard holds CF_HDROP, 2 when it holds "FileGroupDescriptor" and CF_TEXT, else 0.
int ClipboardState();

// The paths of a CF_HDROP handle in order; on NT systems names that do not exist as given (the
// ones an ANSI list cannot carry) are left out. A damaged list gives nothing.
std::vector<std::string> ReadDropHandle(HGLOBAL drop, bool nt);
// The clipboard's CF_HDROP list and its "Preferred DropEffect" (0 when there is none). False when
// the clipboard holds no file list.
bool ReadClipboardFiles(HWND owner, bool nt, std::vector<std::string>* files, uint32_t* effect);

// Replaces the clipboard contents by the text (CF_TEXT).
bool SetClipboardText(HWND owner, const std::string& text);

// The lines of the name and path texts 32861 to 32866 for the current tab; false for another
// command.
bool ClipboardTextLines(AppContext& app, uint32_t command, std::vector<std::string>* lines);

// The full paths of the current tab's selected rows, in row order.
std::vector<std::string> SelectedPaths(AppContext& app);

// A drop or paste into `folder` (see the drop rules): `files` the dropped list, or none to take
// the clipboard's (a paste as move then empties the clipboard). Ends in a transfer job.
void DropOrPaste(AppContext& app, HWND owner, const std::vector<std::string>* files,
                 const std::string& folder, int kind);

// The edit commands of this file: 32776 cut, 32777 copy, 32778 paste, 32779/32780 to a folder,
// 32800 (greyed until shortcuts can be made), 32861-32866 texts, 32914/32915 to the other pane.
// False for other commands.
bool ClipboardCommand(AppContext& app, uint32_t command);

// Greys the menu entries whose commands are not available in this build (32800).
void GreyUnavailableEntries(HMENU menu);

// Runs one verb of the shell's context menu on the named items of a folder, or on the folder's
// own background when `names` is empty ("cut", "copy", "paste").
// After the shell's cut or copy: some shells put the file list on the clipboard without saying
// which it was, and the paste would then not know; the effect is added when it is missing.
void AddMissingPreferredEffect(HWND owner, DWORD effect);

bool InvokeShellVerb(HWND owner, const std::string& folder, const std::vector<std::string>& names,
                     const char* verb);

}  // namespace qm
