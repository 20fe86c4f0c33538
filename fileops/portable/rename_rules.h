#pragma once
// The rules of renaming that need no file system: how a typed name is tidied, whether it may be
// used, how the rename dialog splits a name into its two fields and moves dot parts between them,
// how a label becomes a name again, and where tabs inside a renamed folder go.
//
// Names come in the system code page (double-byte aware through the CodePage) or, in Unicode
// mode, as UTF-16. Every rule only looks at ASCII characters (dots, blanks, the forbidden
// characters, the device names), so a UTF-16 name is judged through its ASCII shadow: the same
// number of units, every unit outside ASCII standing in as a plain letter.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "folderview/portable/code_page.h"

namespace qm {

// Longest text each field of the rename dialog and the label edit hand over, in characters.
constexpr size_t kRenameFieldMax = 260;

// The ASCII shadow of a UTF-16 text (see above), judged with kSingleByte.
std::string AsciiShadow(std::u16string_view text);

// Length of the name once tidied: when the name has no extension, trailing dots go one at a
// time, stopping as soon as what is left has one ("b." -> "b", "c.tar." -> "c.tar"); then the
// trailing blanks go.
size_t TidiedNameLength(const CodePage& cp, std::string_view name);
std::string TidyNewName(const CodePage& cp, std::string_view name);
std::u16string TidyNewName(std::u16string_view name);

// Why a new name cannot be used, before the file system is asked.
enum class NameProblem {
  kNone,
  kEmpty,          // nothing left after tidying
  kForbidden,      // a forbidden character or a device name (the message of string 513)
  kLoneLeadByte,   // the last byte starts a double-byte character that is not there
};
NameProblem CheckNewName(const CodePage& cp, std::string_view name);
NameProblem CheckNewName(std::u16string_view name);

// The two fields of the rename dialog for an item's name: the extension field gets the text
// after the last dot (not a leading one); a folder's whole name stays in the name field when
// folder extensions are ignored. The trailing "/" of a folder entry inside an archive is dropped.
struct DialogFields {
  std::string name;
  std::string extension;
};
DialogFields SplitForDialog(const CodePage& cp, std::string_view item_name, bool folder,
                            bool ignore_folder_extension);
// "<<&L" is offered when the extension field has text; "&R>>" when the name field has a dot part
// (after a dot that is not its first character).
bool CanMoveLeft(std::string_view extension);
bool CanMoveRight(const CodePage& cp, std::string_view name);
// "<<&L": the extension's part before its last dot (the whole extension without a dot) goes to
// the end of the name, joined by a dot. "&R>>": the name's part after its last dot goes to the
// front of the extension, joined by a dot (no dot is left dangling when the extension is empty).
void MoveLeft(const CodePage& cp, DialogFields& fields);
void MoveRight(const CodePage& cp, DialogFields& fields);
// name + "." + extension, or the name alone when the extension field is empty.
std::string JoinDialogFields(const DialogFields& fields);

// The name a label edit asks for: when the list showed the name without its extension, the
// extension comes back. Empty for an empty label (nothing is renamed).
std::string NameFromLabel(const CodePage& cp, std::string_view label, std::string_view item_name,
                          std::string_view shown_name);
std::u16string NameFromLabel(std::u16string_view label, std::u16string_view item_name,
                             std::u16string_view shown_name);

// A tab at `path` after the folder `old_folder` became `new_folder`: its new path when it lies at
// or below the folder (compared ignoring case), otherwise nothing.
std::optional<std::string> RepointedPath(const CodePage& cp, std::string_view path,
                                         std::string_view old_folder, std::string_view new_folder);

// Width of a dialog field that must show `text_width` pixels of text: the start width, widened
// in steps of `step` pixels until the text fits inside the field's margins.
int GrownFieldWidth(int start_width, int text_width, int margins, int step = 8);

}  // namespace qm
