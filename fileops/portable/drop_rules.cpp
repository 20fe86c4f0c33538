/*
 * Decides whether a drop or paste copies or moves, works out its targets, and builds and reads the
 * file list block it travels in. DefaultDropEffect gives the effect, PasteKindOfEffect turns an
 * effect into a paste kind, and PlanDrop pairs sources with targets for that kind. Questions about
 * the disk go through callbacks, some of which may be unset. A refused plan or an unreadable block
 * comes back empty, not in part.
 */
#include "fileops/portable/drop_rules.h"

#include <cstring>

#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {
namespace {

std::string Trimmed(const CodePage& cp, std::string_view path) {
  std::string out(path);
  TrimTrailingBackslashes(cp, out);
  return out;
}

bool SamePath(const CodePage& cp, std::string_view a, std::string_view b) {
  return SameText(cp, Trimmed(cp, a), Trimmed(cp, b)) == 0;
}

// The path is the folder or lies below it (ignoring case).
bool InsideFolder(const CodePage& cp, std::string_view path, std::string_view folder) {
  std::string base = Trimmed(cp, folder);
  // An empty folder contains nothing; the test also keeps back() below from being called on an
  // empty string.
  if (base.empty()) return false;
  if (SamePath(cp, path, base)) return true;
  // The closing backslash keeps C:\work from matching C:\workshop\a.txt.
  if (base.back() != '\\') base += '\\';
  return StartsWith(cp, path, base);
}

std::string ParentOf(const CodePage& cp, std::string path) {
  ParentInPlace(cp, path);
  return path;
}

uint32_t Either(bool flip, uint32_t usual, uint32_t flipped) {
  return flip ? flipped : usual;
}

// Five words of four bytes; also the offset at which BuildDropFiles starts the names.
constexpr size_t kDropFilesHeader = 20;

// Puts the value together byte by byte, lowest first, so the block need not be aligned.
uint32_t ReadWord(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void PutWord(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

// The first rule that applies decides: the Flag4 choice, an archive target or unknown list, items
// from the work folder, foreign items that look temporary, and last the roots. Shift turns a usual
// copy into a move and Ctrl a usual move into a copy; the work folder and temporary cases copy
// whatever the keys.
uint32_t DefaultDropEffect(const CodePage& cp, const DropEffectInput& in) {
  const bool shift = (in.keys & kKeyShift) != 0, ctrl = (in.keys & kKeyControl) != 0;
  if (in.flag4 & kFlag4DragCopy) return Either(shift, kEffectCopy, kEffectMove);
  if (in.flag4 & kFlag4DragMove) return Either(ctrl, kEffectMove, kEffectCopy);
  if (in.target_archive || !in.list_known) {
    if (in.own_drag && !in.list_known) return Either(ctrl, kEffectMove, kEffectCopy);
    return Either(shift, kEffectCopy, kEffectMove);
  }
  for (const std::string& item : in.items)
    if (InsideFolder(cp, item, in.work_folder)) return kEffectCopy;
  if (in.foreign_list && !in.items.empty()) {
    // The first item stands for the whole foreign list.
    const std::string& first = in.items.front();
    if (InsideFolder(cp, first, in.temp_folder) || (in.exists && !in.exists(first)))
      return kEffectCopy;
  }
  // One item from another root settles it for all: C:\a and D:\b dropped on C: are copied, or
  // moved with Shift.
  for (const std::string& item : in.items)
    if (!StartsWith(cp, item, in.target_root)) return Either(shift, kEffectCopy, kEffectMove);
  return Either(ctrl, kEffectMove, kEffectCopy);
}

uint32_t OfferedEffect(uint32_t wanted, uint32_t offered) {
  uint32_t effect = wanted & offered;
  // Wanted 3 with offered 3 gives 2; wanted 1 with offered 2 gives 0, no effect.
  if ((effect & kEffectCopy) && (effect & kEffectMove)) effect &= ~kEffectCopy;
  return effect;
}

int PasteKindOfPreferredEffect(uint32_t effect) {
  if (effect == 2) return kPasteAsMove;
  // 5 is copy plus link. The match is exact, so a plain copy effect of 1 gives kPasteDecide.
  if (effect == 5) return kPasteAsCopy;
  return kPasteDecide;
}

int PasteKindOfEffect(uint32_t effect) {
  if (effect == kEffectCopy) return kPasteAsCopy;
  if (effect == kEffectMove) return kPasteAsMove;
  return kPasteDecide;
}

std::string CopyTargetIn(const CodePage& cp, const std::string& folder, std::string_view name,
                         std::string_view copy_name, const PathExists& exists) {
  std::string target = JoinPath(folder, std::string(copy_name) + std::string(name));
  if (exists && exists(target)) MakeNumberedName(cp, target, 1, 0, false, false, exists);
  return target;
}

DropPlan PlanDrop(const CodePage& cp, const DropRequest& r) {
  DropPlan plan;
  if (r.kind == kPasteShortcut || r.items.empty()) return plan;
  const bool copy = r.kind == kPasteCopy || r.kind == kPasteAsCopy;
  const bool from_bin = r.former_path && !r.former_path(r.items.front()).empty();
  const std::string folder = Trimmed(cp, r.folder);
  for (const std::string& item : r.items) {
    // Returns a fresh plan, so pairs gathered from earlier items are dropped as well.
    if (SamePath(cp, item, folder)) return DropPlan{};
    std::string named = item;
    if (from_bin) {
      const std::string former = r.former_path(item);
      if (!former.empty()) named = former;
    }
    // A view into named, which therefore has to live until the target is built.
    const std::string_view name = NamePart(cp, named);
    std::string target = JoinPath(folder, name);
    // Only the copy kinds get a new name here. A move of C:\d\a.txt into C:\d keeps its target
    // equal to the item and ends the plan below.
    if (copy && SamePath(cp, ParentOf(cp, item), folder))
      target = CopyTargetIn(cp, folder, name, r.copy_name, r.exists);
    // Only the very same path ends it: a path in another letter case goes on to the engine,
    // whose move rule refuses it with its message.
    if (target == item) return DropPlan{};
    plan.sources.push_back(item);
    plan.targets.push_back(std::move(target));
  }
  plan.transfer = true;
  return plan;
}

std::string BuildDropFiles(const std::vector<std::string>& paths) {
  std::string block;
  PutWord(block, kDropFilesHeader);  // pFiles
  PutWord(block, 0);                 // pt.x
  PutWord(block, 0);                 // pt.y
  PutWord(block, 0);                 // fNC
  PutWord(block, 0);                 // fWide
  // The single path C:\a gives 20 + 5 + 1 = 26 bytes; an empty list ends in two NULs and gives 22.
  for (const std::string& p : paths) block.append(p).push_back('\0');
  block.push_back('\0');
  if (paths.empty()) block.push_back('\0');
  return block;
}

std::vector<std::string> ReadDropFiles(
    const void* data, size_t size, const std::function<std::string(std::u16string_view)>& from_wide,
    const std::function<bool(const std::string&)>& keep) {
  std::vector<std::string> names;
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (!bytes || size < kDropFilesHeader) return names;
  const size_t offset = ReadWord(bytes);
  const bool wide = ReadWord(bytes + 16) != 0;
  // The list must start after the header and within the block, or the reads below would leave it.
  if (offset < kDropFilesHeader || offset > size) return names;
  if (wide && !from_wide) return names;
  size_t i = offset;
  while (true) {
    std::string name;
    bool ended = false;
    if (wide) {
      std::u16string wname;
      // Needs two whole bytes, so an odd byte at the end is not read.
      while (i + 2 <= size) {
        const char16_t c = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        i += 2;
        if (!c) {
          ended = true;
          break;
        }
        wname.push_back(c);
      }
      if (ended && !wname.empty()) name = from_wide(wname);
      if (ended && wname.empty()) break;
    } else {
      // The search is bounded by the block; without a NUL, or at its very end, ended stays false
      // and the result is empty.
      const void* end = i < size ? std::memchr(bytes + i, 0, size - i) : nullptr;
      if (end) {
        const size_t n = static_cast<size_t>(static_cast<const unsigned char*>(end) - (bytes + i));
        ended = true;
        if (n == 0) break;
        name.assign(reinterpret_cast<const char*>(bytes + i), n);
        i += n + 1;
      }
    }
    if (!ended) return {};  // the list does not end inside the block
    if (!keep || keep(name)) names.push_back(std::move(name));
  }
  return names;
}

// With extent 500 and scroll_size 20, a tenth is 50: pointer 40 gives -30, 80 gives -20, 250 gives
// 0 and 460 gives 30. The step is not shortened near an end, so position 5 still gives -30.
int AutoScrollDelta(int extent, int pointer, int scroll_size, int position, int maximum) {
  const int e = extent / 10;
  const int faster = scroll_size * 3 / 2;
  if (pointer < 2 * e) {
    if (position <= 0) return 0;
    return pointer < e ? -faster : -scroll_size;
  }
  if (pointer > 8 * e) {
    if (position >= maximum) return 0;
    return pointer > 9 * e ? faster : scroll_size;
  }
  return 0;
}

AutoScrollTurn NextAutoScrollTurn(int countdown, bool fast, bool slow) {
  // From countdown 0 the usual run is step, wait, step; with slow the countdown goes 2, 1, 0,
  // which makes two waits between steps.
  if (countdown <= 0 || fast) return {true, slow ? 2 : 1};
  return {false, countdown - 1};
}

std::string ClipboardLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Written ahead of each line but the first, so a single line gets no break and an empty list
    // gives an empty text.
    if (i) text += "\r\n";
    text += lines[i];
  }
  return text;
}

}  // namespace qm
