/*
 * Works out names, paths and settings for new items without touching the disk; whether a path is
 * taken is asked through a function the caller passes in. One group of functions splits, joins and
 * checks the typed name, with Parts cutting it at its backslashes. PlanNewItems turns the name
 * into numbered paths, and FoldersOnTheWay lists the folders such a path runs through.
 * ApplyNewItemChoices stores the dialog's choices and reports which settings really changed.
 */
#include "fileops/portable/new_item_rules.h"

#include <set>

#include "fileops/portable/numbered_name.h"

#include "folderview/portable/file_name.h"
#include "folderview/portable/path_parts.h"

namespace qm {
namespace {

// The parts of a text between single-byte backslashes (a trail byte 0x5C is no separator).
std::vector<std::string_view> Parts(const CodePage& cp, std::string_view text) {
  // The result has at least one part, and a leading, doubled or trailing backslash yields an empty
  // one, which NewItemNameAllowed refuses. The parts are views, so the text must outlive them.
  std::vector<std::string_view> parts;
  size_t begin = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n = CharLength(cp, text.data(), text.size(), i);
    if (n == 1 && text[i] == '\\') {
      parts.push_back(text.substr(begin, i - begin));
      begin = i + 1;
    }
    i += n;
  }
  parts.push_back(text.substr(begin));
  return parts;
}

bool EndsInLoneLeadByte(const CodePage& cp, std::string_view part) {
  // Walks from the start because a trail byte may have the value of a lead byte; only a last
  // character of length 1 can be a lone one. For an empty part `last` stays 0 and back() isn't
  // reached.
  size_t i = 0, last = 0;
  while (i < part.size()) {
    last = CharLength(cp, part.data(), part.size(), i);
    i += last;
  }
  return last == 1 && cp.is_lead_byte(static_cast<unsigned char>(part.back()));
}

}  // namespace

NewItemFields SplitProposedName(const CodePage& cp, std::string_view proposed) {
  NewItemFields f;
  // ".txt" thus gives an empty name and the extension "txt", while "a.tar.gz" splits below into
  // "a.tar" and "gz".
  if (!proposed.empty() && proposed[0] == '.' && ExtensionDot(cp, proposed) == std::string::npos) {
    f.extension = std::string(proposed.substr(1));
    return f;
  }
  const size_t dot = ExtensionDot(cp, proposed);
  if (dot == std::string::npos) {
    f.name = std::string(proposed);
  } else {
    f.name = std::string(proposed.substr(0, dot));
    f.extension = std::string(proposed.substr(dot + 1));
  }
  return f;
}

std::string JoinNewItemName(std::string_view name, std::string_view extension) {
  std::string joined(name);
  if (!extension.empty()) joined.append(".").append(extension);
  return joined;
}

bool NewItemNameAllowed(const CodePage& cp, std::string_view name) {
  if (name.empty()) return true;
  for (std::string_view part : Parts(cp, name)) {
    // The test for an empty part must come first, since back() further down needs at least one
    // byte.
    if (part.empty() || part == "." || part == "..") return false;
    if (!ValidFileName(cp, part)) return false;
    if (part.back() == '.' || part.back() == ' ') return false;
    if (EndsInLoneLeadByte(cp, part)) return false;
  }
  return true;
}

std::vector<std::string> FoldersOnTheWay(const CodePage& cp, const std::string& folder,
                                         const std::string& path) {
  std::vector<std::string> out;
  const std::string base = JoinPath(folder, "");
  // Compared byte for byte: a path not below the folder, or spelled differently, gives an empty
  // list.
  if (path.size() <= base.size() || path.compare(0, base.size(), base) != 0) return out;
  const std::vector<std::string_view> parts = Parts(cp, std::string_view(path).substr(base.size()));
  std::string at = folder;
  // Stops before the last part, which is the item itself. For a\b\c.txt below the folder the
  // result holds a and then a\b.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    at = JoinPath(at, parts[i]);
    out.push_back(at);
  }
  return out;
}

NewItemPlan PlanNewItems(const CodePage& cp, const NewItemRequest& r,
                         const std::function<bool(const std::string&)>& exists) {
  NewItemPlan plan;
  const bool force = r.series || r.name.empty();
  // A count of 0 still makes one item, and without a series the count is ignored.
  const uint32_t count = r.series ? (r.count < 1 ? 1 : r.count) : 1;
  std::set<std::string> planned;
  // Planned items aren't on the disk yet, so `exists` alone could let two of them get the same
  // path. An empty `exists` leaves only the planned ones to avoid.
  const PathExists taken = [&](const std::string& p) {
    return planned.count(p) != 0 || (exists && exists(p));
  };
  uint32_t n = r.start;
  for (uint32_t i = 0; i < count; ++i) {
    // Each round starts from the unnumbered name, so numbers don't pile up, while `n` carries on
    // from the previous item.
    std::string path = JoinPath(r.folder, r.name);
    n = MakeNumberedName(cp, path, n, r.width, r.number_first, force, taken);
    // The copy for the set has to be made before the path is moved into the plan.
    planned.insert(path);
    plan.paths.push_back(std::move(path));
  }
  plan.next = n;
  return plan;
}

NewItemSettingsChange ApplyNewItemChoices(SettingsValues& v, const NewItemChoices& c,
                                          const std::string& default_folder,
                                          const std::string& default_file) {
  NewItemSettingsChange changed;
  const uint32_t old_flag3 = v.flag3;
  if (c.number_first) v.flag3 |= kFlag3NumberFirst;
  else v.flag3 &= ~kFlag3NumberFirst;
  // Assigns only a differing value, so new_items stays false when the dialog merely confirms what
  // is stored.
  auto take = [&](auto& field, const auto& value) {
    if (field == value) return;
    field = value;
    changed.new_items = true;
  };
  if (c.kind != NewItemKind::kTemplate) {
    if (c.keep_name) v.flag3 |= kFlag3KeepNewNames;
    else v.flag3 &= ~kFlag3KeepNewNames;
    // Keeping stores the name for the chosen kind alone; not keeping resets both names to their
    // defaults.
    std::string& kept = c.kind == NewItemKind::kFolder ? v.new_folder : v.new_file;
    if (c.keep_name) {
      take(kept, c.name);
    } else {
      take(v.new_folder, default_folder);
      take(v.new_file, default_file);
    }
  }
  // The numbers are stored for templates too, and a count below 1 is kept as 1.
  take(v.make_new_start, c.start);
  take(v.make_new_length, c.width);
  take(v.make_new_num, c.count < 1 ? int32_t{1} : c.count);
  // Compares the finished word with the one at entry, so setting a bit that was already set
  // reports no change.
  changed.flag3 = v.flag3 != old_flag3;
  return changed;
}

}  // namespace qm
