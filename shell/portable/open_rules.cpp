/*
 * Works purely on text: every file or system fact comes in through an argument or a callback.
 * Searches step by whole characters of the given code page, because a double-byte character's
 * second byte can equal a backslash or a bar. An own association goes from name to candidate
 * extensions, to the looked-up entry, to quoted parameters. The execution judgement compares paths
 * as plain text, so its callers must bring path and folders into one form first; the alias,
 * trailing-dot and work-folder functions produce such forms. Dropped files run through a table
 * that splits a pass mode into name form and number of starts.
 */
#include "shell/portable/open_rules.h"

#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {

namespace {

// Index of the first single-byte c at or after `from`, or npos.
size_t FindFrom(const CodePage& cp, std::string_view text, char c, size_t from) {
  // `from` must be the start of a character. Starting on a trail byte would put the scan out of
  // step and could report half a character as a match.
  for (size_t i = from; i < text.size();) {
    const size_t n = CharLength(cp, text.data(), text.size(), i);
    if (n == 1 && text[i] == c) return i;
    i += n;
  }
  return std::string_view::npos;
}

// A plain byte search is enough here: the quote, 0x22, lies below the range of Shift_JIS trail
// bytes.
bool ContainsQuote(std::string_view text) {
  return text.find('"') != std::string_view::npos;
}

// Splits a path into its names (empty names where backslashes repeat).
std::vector<std::string_view> Names(const CodePage& cp, std::string_view path) {
  // There is at least one name even for an empty path, and joining the names with backslashes
  // gives the input back exactly.
  std::vector<std::string_view> names;
  size_t start = 0;
  for (;;) {
    const size_t slash = FindFrom(cp, path, '\\', start);
    if (slash == std::string_view::npos) {
      names.push_back(path.substr(start));
      return names;
    }
    names.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
}

// Where the drive or share part ends: after "X:" or after "\\server\share".
size_t RootLength(const CodePage& cp, std::string_view path) {
  // The backslash after the root is left to the rest: "\\srv\share\x" gives 11, so the rest is
  // "\x". A share without anything below it is all root, and a relative path has root length 0.
  if (path.size() >= 2 && path[1] == ':') return 2;
  if (path.substr(0, 2) != "\\\\") return 0;
  const size_t server_end = FindFrom(cp, path, '\\', 2);
  if (server_end == std::string_view::npos) return path.size();
  const size_t share_end = FindFrom(cp, path, '\\', server_end + 1);
  return share_end == std::string_view::npos ? path.size() : share_end;
}

}  // namespace

std::optional<ExApplication> SplitExApplication(const CodePage& cp, std::string_view value) {
  const size_t first = FindFrom(cp, value, '/', 0);
  if (first == std::string_view::npos) return std::nullopt;
  // "Edit/notepad.exe/-a /b" gives "Edit", "notepad.exe" and "-a /b". With "Edit//-a" the second
  // slash follows directly, the application is empty and the entry is refused below.
  const size_t second = FindFrom(cp, value, '/', first + 1);
  ExApplication e;
  e.menu_name = std::string(value.substr(0, first));
  if (second == std::string_view::npos) {
    e.application = std::string(value.substr(first + 1));
  } else {
    e.application = std::string(value.substr(first + 1, second - first - 1));
    e.option = std::string(value.substr(second + 1));
  }
  if (e.application.empty()) return std::nullopt;
  return e;
}

std::vector<std::string> AssociationCandidates(const CodePage& cp, std::string_view name,
                                               bool compound_document) {
  std::vector<std::string> out;
  size_t dot = FindFrom(cp, name, '.', 0);
  while (dot != std::string_view::npos) {
    std::string candidate(name.substr(dot + 1));
    // The whole candidate is compared, so "a.doc.gz" keeps "doc.gz" and only a final "doc" turns
    // into "txt". A name ending in a dot yields an empty candidate, which is skipped.
    if (!compound_document && SameText(cp, candidate, "doc") == 0) candidate = "txt";
    if (!candidate.empty()) out.push_back(std::move(candidate));
    dot = FindFrom(cp, name, '.', dot + 1);
  }
  return out;
}

std::optional<FoundAssociation> FindOwnAssociation(
    const CodePage& cp, std::string_view name, bool compound_document,
    const std::function<std::optional<std::string>(const std::string&)>& lookup) {
  for (const std::string& candidate : AssociationCandidates(cp, name, compound_document)) {
    const std::optional<std::string> value = lookup(candidate);
    if (!value) continue;
    // An entry without an application is as good as none: the next candidate may still match.
    std::optional<ExApplication> entry = SplitExApplication(cp, *value);
    // The extension returned is the key that matched, so a plain text "a.doc" reports "txt".
    if (entry) return FoundAssociation{candidate, std::move(*entry)};
  }
  return std::nullopt;
}

bool LooksLikeCompoundDocument(const unsigned char* head, size_t length) {
  // The length is tested first, so `head` is not read when fewer than three bytes are there.
  return length >= 3 && head[0] == 0xD0 && head[1] == 0xCF && head[2] == 0x11;
}

std::optional<std::string> QuotedPath(std::string_view path) {
  if (ContainsQuote(path)) return std::nullopt;
  std::string out;
  out.reserve(path.size() + 2);
  out += '"';
  out += path;
  out += '"';
  return out;
}

std::optional<std::string> AssociationParameters(const CodePage& cp, std::string_view option,
                                                 std::string_view path) {
  const std::optional<std::string> quoted = QuotedPath(path);
  if (!quoted) return std::nullopt;
  for (size_t at = FindFrom(cp, option, '$', 0); at != std::string_view::npos;
       at = FindFrom(cp, option, '$', at + 1)) {
    // A "$" before any other character stays as text and the search goes on. "-o $f -q" with C:\a
    // b.txt gives -o "C:\a b.txt" -q. Returning at once leaves a later "$f" literal, and also
    // keeps a "$f" inside the path itself from being replaced.
    if (at + 1 < option.size() && (option[at + 1] == 'f' || option[at + 1] == 'F')) {
      std::string out(option.substr(0, at));
      out += *quoted;
      out += option.substr(at + 2);
      return out;
    }
  }
  if (option.empty()) return *quoted;
  return std::string(option) + " " + *quoted;
}

ProtectMode ProtectModeOf(uint32_t flag6) {
  // With both bits set, the stricter allow-only mode wins.
  if (flag6 & kFlag6AllowOnlyInside) return ProtectMode::kAllowOnlyInside;
  if (flag6 & kFlag6ForbidInside) return ProtectMode::kForbidInside;
  return ProtectMode::kOff;
}

std::string_view LastExtension(const CodePage& cp, std::string_view path) {
  // The name is cut off first so that a dot in a folder does not count: "C:\a.b\c" has no
  // extension.
  const std::string_view name = NamePart(cp, path);
  const size_t dot = FindLastChar(cp, name, '.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool ExtensionInMask(const CodePage& cp, std::string_view mask, std::string_view extension) {
  if (extension.empty()) return false;
  size_t start = 0;
  for (;;) {
    const size_t bar = FindFrom(cp, mask, '|', start);
    const std::string_view piece =
        mask.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    // Whole pieces are compared: with the mask "EXE|COM", "CO" does not match.
    if (!piece.empty() && SameText(cp, piece, extension) == 0) return true;
    if (bar == std::string_view::npos) return false;
    start = bar + 1;
  }
}

bool FolderHolds(const CodePage& cp, std::string_view folder, std::string_view path) {
  std::string f(folder);
  TrimTrailingBackslashes(cp, f);
  // A drive root keeps its backslash above; the comparison wants it without.
  if (f.size() == 3 && f[1] == ':' && f[2] == '\\') f.resize(2);
  if (f.empty()) return false;
  if (SameText(cp, f, path) == 0) return true;
  // The separator keeps siblings apart: "C:\ab" is not inside "C:\a", since the byte at index 4 is
  // "b".
  if (path.size() <= f.size() || path[f.size()] != '\\') return false;
  // The backslash must start a character of the path, not end one (表 is 0x95 0x5C).
  size_t i = 0;
  while (i < f.size()) i += CharLength(cp, path.data(), path.size(), i);
  // If the backslash is a trail byte, the last step jumps over f.size(), so the two differ.
  if (i != f.size()) return false;
  return SameText(cp, f, path.substr(0, f.size())) == 0;
}

ProtectVerdict JudgeExecution(const CodePage& cp, const ProtectInput& in) {
  ProtectVerdict v;
  if (in.mode == ProtectMode::kOff) return v;
  // The program's own folder is exempt before mask and folder list are looked at, in both modes.
  // An extension outside the mask is allowed as well.
  if (!in.program_folder.empty() && FolderHolds(cp, in.program_folder, in.path)) return v;
  if (!ExtensionInMask(cp, in.mask, in.extension)) return v;
  for (size_t i = 0; i < in.folders.size(); ++i) {
    if (!FolderHolds(cp, in.folders[i], in.path)) continue;
    if (in.mode == ProtectMode::kForbidInside) {
      v.allowed = false;
      v.error = 519;
      v.folder_index = static_cast<int>(i);
    }
    // The first folder that holds the path settles it: refused with its index in forbid mode,
    // allowed in allow-only mode. With an empty list, forbid mode allows the start and allow-only
    // mode refuses it.
    return v;
  }
  if (in.mode == ProtectMode::kAllowOnlyInside) {
    v.allowed = false;
    v.error = 527;
  }
  return v;
}

std::string WithoutAliasPrefixes(const CodePage& cp, std::string_view path,
                                 std::string_view computer_name) {
  std::string p(path);
  ReplaceChar(cp, p, '/', '\\');
  // "a.exe::$DATA" is the file's main stream, that is a.exe itself.
  constexpr std::string_view kMainStream = "::$DATA";
  // Repeated suffixes go one by one. The strict comparison keeps a path that is nothing but the
  // suffix from becoming empty.
  while (p.size() > kMainStream.size() &&
         SameText(cp, std::string_view(p).substr(p.size() - kMainStream.size()), kMainStream) == 0)
    p.resize(p.size() - kMainStream.size());
  if (p.rfind("\\\\?\\", 0) == 0 || p.rfind("\\\\.\\", 0) == 0) {
    std::string rest = p.substr(4);
    if (StartsWith(cp, rest, "UNC\\"))
      p = "\\\\" + rest.substr(4);
    else
      p = rest;
  }
  // This runs after the prefix step so that both combine: "\\?\UNC\localhost\c$\x" becomes
  // "\\localhost\c$\x" above and "c:\x" below.
  if (p.rfind("\\\\", 0) != 0) return p;
  const size_t server_end = FindFrom(cp, p, '\\', 2);
  if (server_end == std::string::npos) return p;
  const std::string_view server = std::string_view(p).substr(2, server_end - 2);
  // An empty computer name must not take part, or it would equal the empty server name in "\\\x".
  const bool this_computer = SameText(cp, server, "localhost") == 0 || server == "127.0.0.1" ||
                             server == "." ||
                             (!computer_name.empty() && SameText(cp, server, computer_name) == 0);
  if (!this_computer) return p;
  // "\\localhost\c$" and below: the share is the drive itself.
  const std::string_view share = std::string_view(p).substr(server_end + 1);
  const bool letter = share.size() >= 2 && ((share[0] >= 'a' && share[0] <= 'z') ||
                                            (share[0] >= 'A' && share[0] <= 'Z'));
  // Only a letter, "$" and then the end or a backslash is a drive share; "c$x" stays a share name.
  // A bare "c$" becomes "c:\", the root, since "c:" alone would mean the drive's current folder.
  if (!letter || share[1] != '$' || (share.size() > 2 && share[2] != '\\')) return p;
  std::string drive;
  drive += share[0];
  drive += ':';
  drive += share.size() > 2 ? std::string(share.substr(2)) : std::string("\\");
  return drive;
}

std::string WithoutTrailingDotsAndBlanks(const CodePage& cp, std::string_view path) {
  const size_t root = RootLength(cp, path);
  std::string out(path.substr(0, root));
  const std::string_view rest = path.substr(root);
  const std::vector<std::string_view> names = Names(cp, rest);
  for (size_t i = 0; i < names.size(); ++i) {
    std::string_view name = names[i];
    if (name != "." && name != "..") {
      size_t end = name.size();
      // Characters can only be told apart from the start, so each round scans forward to find the
      // last one and drops it if it is a single-byte dot or blank: "a. ." shrinks to "a".
      while (end > 0) {
        size_t last = 0;  // start of the last character before `end`
        for (size_t j = 0; j < end; j += CharLength(cp, name.data(), end, j)) last = j;
        if (end - last != 1 || (name[last] != '.' && name[last] != ' ')) break;
        end = last;
      }
      // A name made up of dots and blanks alone, such as "...", is kept whole, so no level of the
      // path vanishes.
      if (end > 0) name = name.substr(0, end);
    }
    if (i > 0) out += '\\';
    out += name;
  }
  return out;
}

std::optional<std::string> MapOutOfWorkFolder(
    const CodePage& cp, std::string_view path, std::string_view work_folder,
    const std::function<std::optional<std::string>(const std::string&)>& mapped) {
  std::string current(path);
  bool changed = false;
  // Each step leaves one level of nesting; a damaged index must not loop for ever.
  for (int round = 0; round < 64 && FolderHolds(cp, work_folder, current); ++round) {
    std::string folder = current;
    std::string rest;
    std::optional<std::string> found;
    // The work folder itself is not looked up. If W\1 maps to D:\x.zip, then W\1\a\b.txt fails
    // twice, `rest` grows to "\b.txt" and "\a\b.txt", and the result is D:\x.zip\a\b.txt.
    while (FolderHolds(cp, work_folder, folder) && SameText(cp, folder, work_folder) != 0) {
      found = mapped(folder);
      if (found) break;
      const size_t slash = FindLastChar(cp, folder, '\\');
      if (slash == std::string::npos) break;
      rest = folder.substr(slash) + rest;
      folder.resize(slash);
    }
    // An empty mapping counts as unknown. If an earlier round succeeded, its result is returned
    // although it still lies in the work folder.
    if (!found || found->empty())
      return changed ? std::optional<std::string>(current) : std::nullopt;
    current = *found + rest;
    changed = true;
  }
  // A path that was outside the work folder from the start skips the loop and comes back
  // unchanged, not as nothing.
  return current;
}

uint32_t DefaultPassMode(size_t files) {
  // Both modes pass quoted names: 32902 the first file only, 32904 all files in one start.
  return files > 1 ? 32904 : 32902;
}

namespace {

enum class PassForm { kQuoted, kAsIs, kNoBlanks, kShort };
// kSingle passes the first file and ignores the rest, kEach makes one start per file, kJoined puts
// all names into one start, separated by blanks.
enum class PassCount { kSingle, kEach, kJoined };

// The outputs are written only on a match, so the caller must not read them after false.
bool ClassifyMode(uint32_t mode, PassForm* form, PassCount* count) {
  struct Row {
    uint32_t mode;
    PassForm form;
    PassCount count;
  };
  static constexpr Row kRows[] = {
      {32902, PassForm::kQuoted, PassCount::kSingle},
      {32905, PassForm::kQuoted, PassCount::kEach},
      {32904, PassForm::kQuoted, PassCount::kJoined},
      {32903, PassForm::kAsIs, PassCount::kSingle},
      {32907, PassForm::kAsIs, PassCount::kEach},
      {32909, PassForm::kAsIs, PassCount::kJoined},
      {32906, PassForm::kNoBlanks, PassCount::kSingle},
      {32908, PassForm::kNoBlanks, PassCount::kEach},
      {32910, PassForm::kNoBlanks, PassCount::kJoined},
      {32911, PassForm::kShort, PassCount::kSingle},
      {32912, PassForm::kShort, PassCount::kEach},
      {32913, PassForm::kShort, PassCount::kJoined},
  };
  for (const Row& r : kRows) {
    if (r.mode == mode) {
      *form = r.form;
      *count = r.count;
      return true;
    }
  }
  return false;
}

std::optional<std::string> PassedName(
    const CodePage& cp, PassForm form, const std::string& file,
    const std::function<std::string(const std::string&)>& shorten) {
  switch (form) {
    case PassForm::kQuoted: return QuotedPath(file);
    case PassForm::kAsIs: return file;
    case PassForm::kShort: return shorten(file);
    case PassForm::kNoBlanks: {
      const std::string_view name = NamePart(cp, file);
      // A blank in the name itself needs the short form of the whole path. Otherwise only the
      // folder is shortened and the file keeps its long name.
      if (name.find(' ') != std::string_view::npos) return shorten(file);
      std::string folder = file.substr(0, file.size() - name.size());
      TrimTrailingBackslashes(cp, folder);
      if (folder.empty()) return std::string(name);
      return JoinPath(shorten(folder), name);
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<ProgramStart> PlanDroppedFileStarts(
    const CodePage& cp, uint32_t mode, std::string_view program,
    const std::vector<std::string>& files,
    const std::function<std::string(const std::string&)>& short_form, bool nine_x) {
  PassForm form;
  PassCount count;
  if (files.empty() || !ClassifyMode(mode, &form, &count)) return {};
  if (nine_x && count == PassCount::kJoined) {
    size_t length = program.size() + 1;
    // The 3 allows for two quotes and a blank per file. A program of 20 bytes and ten files of 50
    // give 21 + 530 = 551, over 512, so short names are used.
    for (const std::string& f : files) length += f.size() + 3;
    if (length > 512) {
      // The mode changes along with the form because the program path is shortened only for 32913,
      // not for the other short modes.
      mode = 32913;
      form = PassForm::kShort;
    }
  }
  auto shorten = [&short_form](const std::string& p) {
    std::string s = short_form(p);
    // Without a short form the path is passed as it is, so a name is not lost.
    return s.empty() ? p : s;
  };
  const std::string prog = mode == 32913 ? shorten(std::string(program)) : std::string(program);
  std::vector<ProgramStart> starts;
  if (count == PassCount::kSingle) {
    const std::optional<std::string> name = PassedName(cp, form, files.front(), shorten);
    if (!name) return {};
    starts.push_back({prog, *name});
    return starts;
  }
  std::string joined;
  for (const std::string& f : files) {
    const std::optional<std::string> name = PassedName(cp, form, f, shorten);
    // One name that cannot be quoted cancels the whole plan, including the starts already
    // collected.
    if (!name) return {};
    if (count == PassCount::kEach) {
      starts.push_back({prog, *name});
    } else {
      if (!joined.empty()) joined += ' ';
      joined += *name;
    }
  }
  if (count == PassCount::kJoined) starts.push_back({prog, joined});
  return starts;
}

}  // namespace qm
