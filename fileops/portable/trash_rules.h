#pragma once
// The trash of drives without a system recycle bin, as text: the names of a deletion's stamp
// folder and script, the restore script, and reading the script back.
#include <string>
#include <string_view>

#include "folderview/portable/code_page.h"

namespace qm {

struct LocalStamp {
  int year, month, day, hour, minute, second;
};

// "YYYYMMDDhhmmss"; a second deletion within the same second takes `extra` 1, 2, ... and gets
// "_01", "_02" ... behind it, which sorts after the plain stamp and before the next second's, so
// the greatest name stays the latest deletion. Empty for extra outside 0..99.
std::string StampName(const LocalStamp& t, int extra);

// "<base>\Trash\<drive>" (`drive` is the drive letter or the network name of the window).
std::string TrashDriveFolder(std::string_view base, std::string_view drive);

// The folder the first deleted item lies in, with a trailing backslash at a drive root.
std::string SourceFolderOf(const CodePage& cp, std::string_view first_item);

// The restore script, CR LF line ends, in the code page of the paths: a label naming the source
// folder (read back by the program's own restore), then a copy back, the removal of the stamp
// folder and of the script itself for a user who runs it by hand.
std::string RestoreScript(std::string_view source_folder, std::string_view stamp_folder,
                          std::string_view script_path);

// The source folder a script names: its first line without the leading ':'; empty when the
// script does not begin with a label.
std::string ScriptSourceFolder(std::string_view script);

// The stamp folder of a script: its path without ".bat" (any letter case); empty otherwise.
std::string StampFolderOfScript(const CodePage& cp, std::string_view script_path);

}  // namespace qm
