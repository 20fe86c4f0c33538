#pragma once
// Opening items: the open commands on the selection, files run with the program's own
// association or the shell's, the execution protection that every start through the shell
// passes, and programs started with files dropped on them.
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

struct AppContext;

// The open commands on the current tab's selection: 32821, 32880, 40222, 40265 (folders in a
// tab, files as the run preference says), 32822 and 32823 (the shell verbs), 32824, 32799 and
// 32896 (properties). False when the command did nothing.
bool OpenSelection(AppContext& app, uint32_t command);

// Opens one file as the run preference (Flag 0x10, 0x20) and the modifier keys say; with the
// ask preference and an own association, the association menu chooses (it sets
// kRtAssociationMenuOpen while it is up).
void OpenFile(AppContext& app, const std::string& path, uint32_t command);

// The own association when `own_first` and one of the file's extensions has one, else the
// shell's standard association.
void RunWithAssociation(AppContext& app, const std::string& path, bool own_first);

// The one gate to the shell for running things: the execution protection first (a refusal
// returns 5 and starts nothing), then ShellExecuteExA. `verb` may be null. Returns the shell's
// result, above 32 on success; a failure is reported when `report` is set.
uintptr_t ShellRun(AppContext& app, const char* verb, const std::string& file,
                   const std::string& parameters, const std::string& folder, int show, bool wait,
                   bool report);

// Starts a program (or opens a document) in its own folder, through ShellRun.
uintptr_t RunProgram(AppContext& app, const std::string& program, const std::string& parameters,
                     bool wait);

// The execution protection's judgement of a path about to be run; shows its refusal itself.
bool CheckExecution(AppContext& app, const std::string& path);

// Files dropped on a program row: `right_drag` when they came with the right button (the way
// they are passed is then chosen from a menu).
void RunWithDroppedFiles(AppContext& app, const std::string& program,
                         const std::vector<std::string>& files, bool right_drag);

// The shell's search in a folder, or in the nearest parent that accepts it; false when none did.
bool FindInFolder(AppContext& app, const std::string& folder);

// The pass mode of a right-button drop from the menu "右ドロップ1" or "右ドロップx" at the
// pointer (32902 to 32913), 0 when nothing was chosen.
uint32_t ChoosePassMode(AppContext& app, size_t files);

}  // namespace qm
