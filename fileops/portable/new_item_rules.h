#pragma once
// The rules of making new items that need no file system: the name and extension fields of the
// new-item dialog, the check of a typed name, the numbered paths of one item or of a series, the
// folders on the way to a name with backslashes, and the settings the dialog stores.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/code_page.h"
#include "settings/portable/settings_values.h"

namespace qm {

inline constexpr uint32_t kFlag3NumberFirst = 0x8000;    // "数字を前に追加(&F)"
inline constexpr uint32_t kFlag3KeepNewNames = 0x10000;  // "ファイル名を保存(&V)"

// The two fields a proposed name fills: the text after the last dot goes to the extension; a
// name that begins with a dot (and has no other) is all extension.
struct NewItemFields {
  std::string name, extension;
};
NewItemFields SplitProposedName(const CodePage& cp, std::string_view proposed);
// name + "." + extension when an extension is given, else the name.
std::string JoinNewItemName(std::string_view name, std::string_view extension);

// Whether a typed name (backslashes allowed between folder names) can be made without turning
// into something else: every part non-empty, no "." or "..", a valid file name (no forbidden
// character, no device name), no trailing dot or blank (the system would drop it) and no lone
// lead byte at its end. The empty name is allowed: it is numbered.
bool NewItemNameAllowed(const CodePage& cp, std::string_view name);

// The folders between `folder` and the item at `path` (below `folder`), outermost first.
std::vector<std::string> FoldersOnTheWay(const CodePage& cp, const std::string& folder,
                                         const std::string& path);

struct NewItemRequest {
  std::string folder;  // the active folder
  std::string name;    // the joined name (may hold backslashes, may be empty)
  uint32_t start = 1;
  int width = 2;
  bool number_first = false;
  uint32_t count = 1;   // items of a series (at least 1)
  bool series = false;  // "連番作成(&K)"
};
struct NewItemPlan {
  std::vector<std::string> paths;  // one per item, in making order
  uint32_t next = 1;               // the number after the last one taken
};
// The numbered paths of the items: force is on for a series and for a single item with an empty
// name, so a single named item keeps its name while it is free. Each item counts as existing
// for the ones after it.
NewItemPlan PlanNewItems(const CodePage& cp, const NewItemRequest& request,
                         const std::function<bool(const std::string&)>& exists);

// What the dialog stores when an item is made.
enum class NewItemKind : uint8_t { kFolder, kFile, kTemplate };
struct NewItemChoices {
  NewItemKind kind = NewItemKind::kFolder;
  std::string name;  // the joined name as typed
  bool keep_name = false;
  int32_t start = 1, width = 2, count = 1;
  bool number_first = false;
};
struct NewItemSettingsChange {
  bool flag3 = false;      // Flag3 changed (announced with UM_SET_FLAG3)
  bool new_items = false;  // a value of the new-item group changed
};
// Applies the choices to the settings: with "ファイル名を保存(&V)" the name becomes NewFolder or
// NewFile; turning it off restores their defaults (templates leave both alone); the numbers and
// number-first are taken over.
NewItemSettingsChange ApplyNewItemChoices(SettingsValues& values, const NewItemChoices& choices,
                                          const std::string& default_folder,
                                          const std::string& default_file);

}  // namespace qm
