/*
 * Works out new names and paths as pure text operations. A typed name is tidied and then checked,
 * while the dialog path splits an item's name into two fields, shifts dot parts between them and
 * joins them again. The UTF-16 overloads for tidying and checking run the byte versions on an
 * ASCII shadow, which works because the shadow has one byte per unit and lengths carry over. Label
 * edits and folder renames instead graft the unchanged tail of the old text onto the new one.
 */
#include "fileops/portable/rename_rules.h"

#include "core/portable/settings_broadcast.h"
#include "folderview/portable/file_name.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {

// Units outside ASCII become 'x', which is neither a dot, a blank nor a forbidden character, so
// they cannot trigger a rule by themselves.
std::string AsciiShadow(std::u16string_view text) {
  std::string shadow(text.size(), 'x');
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] < 0x80) shadow[i] = static_cast<char>(text[i]);
  return shadow;
}

size_t TidiedNameLength(const CodePage& cp, std::string_view name) {
  // ExtensionPart finds nothing after a final dot, so "has an extension" is a non-empty part.
  while (!name.empty() && name.back() == '.' && ExtensionPart(cp, name).empty()) {
    // The dot is a character of its own only when it is not the trail byte of a double-byte one
    // (no Shift_JIS trail byte is 0x2E, but a single-byte page is no reason to assume less).
    const size_t last = FindLastChar(cp, name, '.');
    if (last != name.size() - 1) break;
    name.remove_suffix(1);
  }
  while (!name.empty() && name.back() == ' ') {
    // The same guard as for dots: a blank byte is cut only if the character search also finds it
    // at the very end.
    const size_t last = FindLastChar(cp, name, ' ');
    if (last != name.size() - 1) break;
    name.remove_suffix(1);
  }
  return name.size();
}

std::string TidyNewName(const CodePage& cp, std::string_view name) {
  return std::string(name.substr(0, TidiedNameLength(cp, name)));
}

std::u16string TidyNewName(std::u16string_view name) {
  return std::u16string(name.substr(0, TidiedNameLength(kSingleByte, AsciiShadow(name))));
}

namespace {

// Walks from the front, because the last byte alone cannot tell whether it starts a character or
// completes one. A final step of one byte that lands on a lead byte means its partner is absent.
bool EndsInLoneLeadByte(const CodePage& cp, std::string_view text) {
  size_t i = 0;
  size_t last = 0;
  while (i < text.size()) {
    last = CharLength(cp, text.data(), text.size(), i);
    i += last;
  }
  return !text.empty() && last == 1 && cp.is_lead_byte(static_cast<unsigned char>(text.back()));
}

}  // namespace

NameProblem CheckNewName(const CodePage& cp, std::string_view name) {
  if (name.empty()) return NameProblem::kEmpty;
  // Comes before the general check so that a cut-off character is reported as its own problem, not
  // as a forbidden name.
  if (EndsInLoneLeadByte(cp, name)) return NameProblem::kLoneLeadByte;
  return ValidFileName(cp, name) ? NameProblem::kNone : NameProblem::kForbidden;
}

NameProblem CheckNewName(std::u16string_view name) {
  return CheckNewName(kSingleByte, AsciiShadow(name));
}

DialogFields SplitForDialog(const CodePage& cp, std::string_view item_name, bool folder,
                            bool ignore_folder_extension) {
  if (folder && !item_name.empty() && item_name.back() == '/') item_name.remove_suffix(1);
  DialogFields fields;
  // With folder extensions ignored, a folder "v1.2" stays whole in the name field; otherwise it
  // splits into "v1" and "2".
  const size_t dot = (folder && ignore_folder_extension) ? std::string_view::npos
                                                           : ExtensionDot(cp, item_name);
  if (dot == std::string_view::npos) {
    fields.name = std::string(item_name);
  } else {
    fields.name = std::string(item_name.substr(0, dot));
    fields.extension = std::string(item_name.substr(dot + 1));
  }
  return fields;
}

bool CanMoveLeft(std::string_view extension) { return !extension.empty(); }

bool CanMoveRight(const CodePage& cp, std::string_view name) {
  return ExtensionDot(cp, name) != std::string_view::npos;
}

// Name "a" with extension "tar.gz" becomes "a.tar" and "gz"; a second call gives "a.tar.gz" and an
// empty extension.
void MoveLeft(const CodePage& cp, DialogFields& f) {
  if (f.extension.empty()) return;
  const size_t dot = FindLastChar(cp, f.extension, '.');
  const size_t cut = dot == std::string_view::npos ? f.extension.size() : dot;
  f.name += '.';
  f.name.append(f.extension, 0, cut);
  // Also removes the dot after the moved part, which would otherwise be left leading the
  // extension.
  f.extension.erase(0, cut == f.extension.size() ? cut : cut + 1);
}

// Undoes MoveLeft: "a.tar" and "gz" become "a" and "tar.gz". The part is copied out before the
// name is shortened.
void MoveRight(const CodePage& cp, DialogFields& f) {
  const size_t dot = ExtensionDot(cp, f.name);
  if (dot == std::string_view::npos) return;
  std::string moved = f.name.substr(dot + 1);
  if (!f.extension.empty()) moved += '.' + f.extension;
  f.extension = std::move(moved);
  f.name.resize(dot);
}

std::string JoinDialogFields(const DialogFields& fields) {
  return fields.extension.empty() ? fields.name : fields.name + '.' + fields.extension;
}

namespace {

// With item "a.txt.lnk" shown as "a.txt", the label "b.txt" gives "b.txt.lnk". When the whole name
// was shown, the size test fails and the label is taken as it stands. That test also keeps the
// index after the shown part in range.
template <class C>
std::basic_string<C> LabelToName(std::basic_string_view<C> label, std::basic_string_view<C> item,
                                 std::basic_string_view<C> shown) {
  if (label.empty()) return {};
  std::basic_string<C> name(label);
  // The list cut the extension off (shortcut extensions hidden): the rest of the real name
  // after the shown part is its "." and extension.
  if (shown.size() < item.size() && item.substr(0, shown.size()) == shown &&
      item[shown.size()] == C('.'))
    name.append(item.substr(shown.size()));
  return name;
}

}  // namespace

std::string NameFromLabel(const CodePage&, std::string_view label, std::string_view item_name,
                          std::string_view shown_name) {
  return LabelToName(label, item_name, shown_name);
}

std::u16string NameFromLabel(std::u16string_view label, std::u16string_view item_name,
                             std::u16string_view shown_name) {
  return LabelToName(label, item_name, shown_name);
}

std::optional<std::string> RepointedPath(const CodePage& cp, std::string_view path,
                                         std::string_view old_folder,
                                         std::string_view new_folder) {
  if (!IsAtOrUnder(cp, path, old_folder)) return std::nullopt;
  std::string base(old_folder);
  TrimTrailingBackslashes(cp, base);
  std::string moved(new_folder);
  TrimTrailingBackslashes(cp, moved);
  // The trimmed old folder serves only for its length, so the rest keeps its own letter case and
  // begins with its backslash: "C:\a\b" moved from "C:\a\" to "D:\x" gives "D:\x\b". The folder
  // itself leaves an empty rest.
  moved.append(path.substr(base.size()));
  return moved;
}

int GrownFieldWidth(int start_width, int text_width, int margins, int step) {
  // A step of zero or less would never let the loop below end.
  if (step <= 0) return start_width;
  // Start 100, text 120, margins 10 and step 8 need at least 130, so the width grows to 132.
  int width = start_width;
  while (width - margins < text_width) width += step;
  return width;
}

}  // namespace qm
