#pragma once
// The rules of dropping and pasting files that need no window: the default effect of a drop, the
// paste kind a clipboard's preferred effect asks for, the targets of a drop or paste (with the
// copy name of a copy into its own folder), the file list block of CF_HDROP and the clipboard
// texts of names and paths.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileops/portable/numbered_name.h"
#include "folderview/portable/code_page.h"

namespace qm {

// Effects as OLE counts them (DROPEFFECT_*).
inline constexpr uint32_t kEffectNone = 0, kEffectCopy = 1, kEffectMove = 2, kEffectLink = 4;

// Key state bits of a drag (MK_*).
inline constexpr uint32_t kKeyShift = 0x4, kKeyControl = 0x8;

// Flag4: the "ドラッグ" choice.
inline constexpr uint32_t kFlag4DragCopy = 0x100000;  // "コピー"
inline constexpr uint32_t kFlag4DragMove = 0x200000;  // "移動"

// Paste kinds of a drop or paste.
inline constexpr int kPasteDecide = 0, kPasteMove = 1, kPasteCopy = 2, kPasteShortcut = 120,
                     kPasteAsCopy = 5120, kPasteAsMove = 5121;

struct DropEffectInput {
  uint32_t flag4 = 0;
  uint32_t keys = 0;            // kKeyShift, kKeyControl
  bool target_archive = false;  // the target is a compressed folder
  bool list_known = false;      // the dropped items are known (own drag, or a foreign list read)
  bool own_drag = false;        // the drag started in this program
  bool foreign_list = false;    // the items were read from another program's drag
  std::vector<std::string> items;
  std::string target_root;  // "C:" or "\\server\share"
  std::string work_folder;  // where compressed folders are unpacked
  std::string temp_folder;  // the system's temporary folder
  PathExists exists;        // unset: every item exists
};

// kEffectCopy or kEffectMove.
uint32_t DefaultDropEffect(const CodePage& cp, const DropEffectInput& in);

// The effect handed back to OLE: the wanted one masked with the offered ones; when both copy and
// move remain, copy goes.
uint32_t OfferedEffect(uint32_t wanted, uint32_t offered);

// The paste kind of a clipboard's "Preferred DropEffect": 2 (cut) moves, 5 (copied) copies,
// anything else leaves the choice to the drives (kPasteDecide).
int PasteKindOfPreferredEffect(uint32_t effect);
// The paste kind of a drop whose effect is decided: copy 5120, move 5121, else 0.
int PasteKindOfEffect(uint32_t effect);

struct DropRequest {
  std::vector<std::string> items;  // full paths in order
  std::string folder;              // the target folder F
  std::string copy_name;           // put in front of a copy's name inside its own folder
  int kind = kPasteDecide;
  PathExists exists;  // unset: nothing exists
  // The former full path of an item taken from the system recycle bin, or empty when the item
  // is not one (the first item decides for all). Unset: no item comes from the bin.
  std::function<std::string(const std::string& item)> former_path;
};

struct DropPlan {
  bool transfer = false;  // every item got a target and the kind transfers
  std::vector<std::string> sources, targets;
};

// The targets of a drop or paste into F. A folder item that is F itself, or a target equal to
// its item, ends the list and nothing is transferred; shortcuts (kind 120) transfer nothing.
DropPlan PlanDrop(const CodePage& cp, const DropRequest& request);

// The target of a copy of `name` into its own folder: the copy name in front of the name, then
// numbered after the name while that exists too (コピーa.txt, コピーa1.txt, ...).
std::string CopyTargetIn(const CodePage& cp, const std::string& folder, std::string_view name,
                         std::string_view copy_name, const PathExists& exists);

// A CF_HDROP block: a DROPFILES header of 20 bytes (list offset 20, point 0, 0, not client
// coordinates, ANSI names), the names each NUL-terminated and one more NUL.
std::string BuildDropFiles(const std::vector<std::string>& paths);

// The names of a CF_HDROP block in order. UTF-16 names go through `from_wide` (none: such a block
// gives nothing); names `keep` refuses are left out. A block whose list does not end inside it,
// or whose header does not fit, gives nothing.
std::vector<std::string> ReadDropFiles(
    const void* block, size_t size,
    const std::function<std::string(std::u16string_view)>& from_wide,
    const std::function<bool(const std::string&)>& keep);

// Scrolling a list while files are dragged over it. `extent` is the client height (the width in
// the list view mode), `pointer` the pointer's y (x) in client coordinates, `position` and
// `maximum` the scroll position and the largest it can take. The pixels to scroll: near the top
// (left) fifth back by ScrollSize, by half as much again in the first tenth; the same forward
// near the bottom (right); nothing in the middle or past either end.
int AutoScrollDelta(int extent, int pointer, int scroll_size, int position, int maximum);

// Whether this drag event makes a scroll step, and the countdown for the next events: a step at
// every second event, at every event while Shift or Up is held (`fast`), and at every third while
// Ctrl or Down is held (`slow`).
struct AutoScrollTurn {
  bool step = false;
  int countdown = 0;
};
AutoScrollTurn NextAutoScrollTurn(int countdown, bool fast, bool slow);

// A clipboard text of lines: CR LF between lines, none after the last.
std::string ClipboardLines(const std::vector<std::string>& lines);

}  // namespace qm
