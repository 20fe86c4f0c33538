/*
 * Recognises a variable at the start of a path by comparing it with a fixed table of spellings,
 * then puts the matching folder in its place. Expansion first finds the variable and its byte
 * length, and asks the callback for the folders only after a match. The double-byte rule comes in
 * as a function, so nothing here depends on the running system. Folders should arrive without a
 * trailing backslash, because the text after the variable brings its own.
 */
#include "shell/portable/path_variable.h"

namespace qm {

namespace {

// The closing "%" belongs to the name, so no spelling is the beginning of another and the order of
// the table does not affect the result.
struct Spelling {
  const char* name;
  PathVariable variable;
};

// Shift_JIS spellings are written as bytes: the source is UTF-8, the texts are code page 932.
constexpr Spelling kSpellings[] = {
    {"%SystemRoot%", PathVariable::kWindows},
    {"%WinDir%", PathVariable::kWindows},
    {"%SYSTEM%", PathVariable::kSystem},
    {"%TEMP%", PathVariable::kTemp},
    {"%PROGRAM FILES%", PathVariable::kProgramFiles},
    {"%PROGRAM_FILES%", PathVariable::kProgramFiles},
    {"%PROGRAMFILES%", PathVariable::kProgramFiles},
    {"%MY DOCUMENTS%", PathVariable::kDocuments},
    {"%MY_DOCUMENTS%", PathVariable::kDocuments},
    {"%MYDOCUMENTS%", PathVariable::kDocuments},
    // "%マイ ドキュメント%"
    {"%\x83\x7D\x83\x43 \x83\x68\x83\x4C\x83\x85\x83\x81\x83\x93\x83\x67%",
     PathVariable::kDocuments},
    {"%DESKTOP%", PathVariable::kDesktop},
    // "%デスクトップ%"
    {"%\x83\x66\x83\x58\x83\x4E\x83\x67\x83\x62\x83\x76%", PathVariable::kDesktop},
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares character by character: a double-byte character must match exactly (its trail byte
// may look like an ASCII letter), single-byte letters ignoring case.
bool StartsWithName(const std::string& path, const char* name, bool (*is_lead)(unsigned char)) {
  size_t i = 0;
  for (; name[i]; ++i) {
    if (i >= path.size()) return false;
    if (is_lead(static_cast<unsigned char>(name[i]))) {
      // Both bytes must be there and equal: 0x83 0x67 and 0x83 0x47 are different characters
      // although their second bytes are "g" and "G".
      if (!name[i + 1] || i + 1 >= path.size()) return false;
      if (path[i] != name[i] || path[i + 1] != name[i + 1]) return false;
      ++i;
      continue;
    }
    if (is_lead(static_cast<unsigned char>(path[i]))) return false;
    if (Lower(path[i]) != Lower(name[i])) return false;
  }
  return true;
}

}  // namespace

PathVariable FindPathVariable(const std::string& path, bool (*is_lead)(unsigned char),
                              size_t* length) {
  if (path.empty() || path[0] != '%') return PathVariable::kNone;
  for (const auto& s : kSpellings) {
    if (!StartsWithName(path, s.name, is_lead)) continue;
    // A match is byte for byte as long as its spelling, so this is also the length to cut from the
    // path. It is left untouched when nothing matches.
    if (length) *length = std::char_traits<char>::length(s.name);
    return s.variable;
  }
  return PathVariable::kNone;
}

bool ExpandPathVariable(std::string& path, bool (*is_lead)(unsigned char),
                        const std::function<PathVariableFolders()>& folders) {
  size_t length = 0;
  const PathVariable v = FindPathVariable(path, is_lead, &length);
  if (v == PathVariable::kNone) return false;
  const PathVariableFolders f = folders();
  const std::string* folder = nullptr;
  switch (v) {
    case PathVariable::kWindows: folder = &f.windows; break;
    case PathVariable::kSystem: folder = &f.system; break;
    case PathVariable::kTemp: folder = &f.temp; break;
    case PathVariable::kProgramFiles: folder = &f.program_files; break;
    case PathVariable::kDocuments: folder = &f.documents; break;
    case PathVariable::kDesktop: folder = &f.desktop; break;
    case PathVariable::kNone: return false;
  }
  // "%TEMP%\x" with the folder "C:\Temp" replaces 6 bytes and gives "C:\Temp\x". An empty folder
  // leaves "\x" and still counts as replaced.
  path.replace(0, length, *folder);
  return true;
}

std::string WithoutTrailingBackslash(std::string folder, bool (*is_lead)(unsigned char)) {
  for (;;) {
    if (folder.empty() || folder.back() != '\\') return folder;
    // "C:" without its backslash would mean the drive's current folder, so "C:\\" stops shrinking
    // at "C:\".
    if (folder.size() == 3 && folder[1] == ':') return folder;
    // The last backslash may be the trail byte of a double-byte character.
    size_t i = 0, last_start = 0;
    while (i < folder.size()) {
      last_start = i;
      i += (is_lead(static_cast<unsigned char>(folder[i])) && i + 1 < folder.size()) ? 2 : 1;
    }
    // In a path ending in 0x95 0x5C the last character starts one byte earlier, so the backslash
    // byte is part of it and stays.
    if (last_start != folder.size() - 1) return folder;
    folder.pop_back();
  }
}

}  // namespace qm
