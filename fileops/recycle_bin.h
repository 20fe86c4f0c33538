#pragma once
// The system recycle bin of the hard disks: whether deletions go there, whether it holds
// anything (learned from its own menu), opening and emptying it, its empty sound, and the
// former path of an item dragged out of it.
#include <cstdint>
#include <string>

namespace qm {

struct AppContext;

// Option bits of the deletes.
constexpr uint32_t kFlagDirectDelete = 0x200;         // Flag: never recycle
constexpr uint32_t kFlagNoDeleteQuestion = 0x400;     // Flag
constexpr uint32_t kFlag3NoEmptyQuestion = 0x800;     // Flag3

// The active tab's folder, its drive letter ('\0' for a network path) and whether it lies on a
// hard disk.
std::string ActiveFolder(const AppContext& app);
bool ActiveOnHardDisk(const AppContext& app);

// 0 deletions are permanent, 1 they can be brought back, 2 the bin (or the trash) holds
// something. `system_answer` ignores the direct-delete option.
int RecycleState(AppContext& app, bool system_answer = false);

// The registry's answer for the hard disk of `drive`.
bool SystemRecycles(char drive);
// The system bin holds something: its empty command is enabled. Learned again when the bin's
// icon changes, which the other instances hear of too.
bool SystemBinHasContents(AppContext& app);
bool OpenSystemBin(AppContext& app);
// Empties the system bin of every drive without the system's question and sound; the program
// plays the empty sound itself once the bin is empty.
bool EmptySystemBin(AppContext& app);
bool OldShell();

// Forgets the learned menu commands and reads the empty sound; once at start-up.
void ResetRecycleBin();

// The path an item lying in a recycle bin folder had before it was deleted; other paths come
// back unchanged.
std::string FormerPathOfRecycled(const std::string& path);

}  // namespace qm
