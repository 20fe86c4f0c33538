#pragma once
// The rules behind opening items that need no window and no file system: the program's own
// associations ([ExApplication] entries and which of them a file name reaches), the parameters
// built from an association's option, the execution protection's judgement over paths already
// in their canonical form, and the starts made for files dropped on a program.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/code_page.h"

namespace qm {

// ---- Own associations --------------------------------------------------------------------

// One [ExApplication] value, "menu name/application/option".
struct ExApplication {
  std::string menu_name;
  std::string application;
  std::string option;
};

// Splits at the first "/" and the next one after it (double-byte aware), so that only the
// option may hold further slashes. Nothing for a value without an application: such an entry
// leaves the file to the standard association.
std::optional<ExApplication> SplitExApplication(const CodePage& cp, std::string_view value);

// The extensions a file name is looked up under, in order: the text after the name's first
// dot, then after each further dot ("a.tar.gz" gives "tar.gz", then "gz"). A "doc" candidate
// of a file that is not a compound document is looked up as "txt" (plain text named .doc).
std::vector<std::string> AssociationCandidates(const CodePage& cp, std::string_view name,
                                               bool compound_document);

// The first candidate with an entry (`lookup` gives the raw value of an extension key).
struct FoundAssociation {
  std::string extension;
  ExApplication entry;
};
std::optional<FoundAssociation> FindOwnAssociation(
    const CodePage& cp, std::string_view name, bool compound_document,
    const std::function<std::optional<std::string>(const std::string&)>& lookup);

// The compound document signature's first three bytes.
bool LooksLikeCompoundDocument(const unsigned char* head, size_t length);

// The parameters of an association: the file's path, always in double quotes, in place of the
// first "$f" (either case); without one, the option, a blank and the path; with an empty
// option the path alone. The rest of the option is taken literally. Nothing for a path that
// holds a double quote, which no file name can, since it could end the quoting early.
std::optional<std::string> AssociationParameters(const CodePage& cp, std::string_view option,
                                                 std::string_view path);

// A path in double quotes, or nothing when it holds one itself.
std::optional<std::string> QuotedPath(std::string_view path);

// ---- Execution protection ----------------------------------------------------------------

enum class ProtectMode { kOff, kForbidInside, kAllowOnlyInside };
constexpr uint32_t kFlag6ForbidInside = 0x8000;
constexpr uint32_t kFlag6AllowOnlyInside = 0x10000;
ProtectMode ProtectModeOf(uint32_t flag6);

// The text after the last dot of the path's name ("a.txt.exe" gives "exe", ".exe" gives
// "exe"); empty without a dot.
std::string_view LastExtension(const CodePage& cp, std::string_view path);

// True when the extension is one of the "|"-separated mask entries, ignoring case. Empty
// pieces are skipped, so "EXE||COM" still protects COM.
bool ExtensionInMask(const CodePage& cp, std::string_view mask, std::string_view extension);

// A path lies inside a folder when it equals the folder or continues it with a backslash. Both
// in one canonical form; trailing backslashes of the folder do not count.
bool FolderHolds(const CodePage& cp, std::string_view folder, std::string_view path);

struct ProtectInput {
  ProtectMode mode = ProtectMode::kOff;
  std::string_view mask;
  std::string_view path;             // canonical
  std::string_view extension;        // the extension the start goes by
  std::string_view program_folder;   // canonical
  std::vector<std::string> folders;  // canonical target folders, in their order
};

struct ProtectVerdict {
  bool allowed = true;
  int error = 0;          // 519: inside a forbidden folder, 527: outside the allowed ones
  int folder_index = -1;  // the forbidding folder, for 519
};

ProtectVerdict JudgeExecution(const CodePage& cp, const ProtectInput& in);

// The text forms Windows takes for the same file, turned into one: the "\\?\" and "\\.\"
// prefixes dropped ("\\?\UNC\server\share" becomes "\\server\share"), the administrative share
// of a drive on this computer ("\\localhost\c$\x", "\\127.0.0.1\c$\x", "\\<computer>\c$\x")
// becomes the drive path, forward slashes become backslashes, and a trailing "::$DATA" (the
// main stream of the file) is dropped.
std::string WithoutAliasPrefixes(const CodePage& cp, std::string_view path,
                                 std::string_view computer_name);

// Trailing dots and blanks of each name in the path are dropped, as the file system does when it
// opens the path ("a.exe." and "a.exe " open a.exe). The names "." and ".." stay.
std::string WithoutTrailingDotsAndBlanks(const CodePage& cp, std::string_view path);

// A real path inside the work folder turned into the path the user sees: walking up from the
// path to the nearest folder `mapped` knows (an extraction folder gives its archive, an
// extracted copy its virtual path), the rest appended, again while the result is still inside
// the work folder. Nothing when no folder on the way is known.
std::optional<std::string> MapOutOfWorkFolder(
    const CodePage& cp, std::string_view path, std::string_view work_folder,
    const std::function<std::optional<std::string>(const std::string&)>& mapped);

// ---- Dropped files -----------------------------------------------------------------------

// The pass mode of a drop with the left button: 32902 for one file, 32904 for several.
uint32_t DefaultPassMode(size_t files);

// One program start.
struct ProgramStart {
  std::string program;
  std::string parameters;
};

// The starts for files dropped on a program in pass mode `mode` (32902 to 32913). `short_form`
// gives the short (8.3) form of an existing path. `nine_x`: the one-call length limit of
// Windows 9x applies. An unknown mode, or a name that cannot be passed safely, gives none.
std::vector<ProgramStart> PlanDroppedFileStarts(
    const CodePage& cp, uint32_t mode, std::string_view program,
    const std::vector<std::string>& files,
    const std::function<std::string(const std::string&)>& short_form, bool nine_x);

}  // namespace qm
