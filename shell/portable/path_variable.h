#pragma once
// Path variables: a setting that names a folder may begin with "%TEMP%", "%DESKTOP%" and the
// like, which stand for the real folders of this system.
#include <functional>
#include <string>

namespace qm {

// The folders the variables stand for, as the platform reports them.
struct PathVariableFolders {
  std::string windows;        // "%SystemRoot%", "%WinDir%"
  std::string system;         // "%SYSTEM%"
  std::string temp;           // "%TEMP%", already without its trailing backslash
  std::string program_files;  // "%PROGRAM FILES%" and its spellings
  std::string documents;      // "%MY DOCUMENTS%" and its spellings
  std::string desktop;        // "%DESKTOP%"
};

enum class PathVariable { kNone, kWindows, kSystem, kTemp, kProgramFiles, kDocuments, kDesktop };

// The variable at the very start of the path, ignoring the case of single-byte letters, and its
// length in bytes.
PathVariable FindPathVariable(const std::string& path, bool (*is_lead)(unsigned char),
                              size_t* length);

// Replaces a leading variable by its folder and keeps the rest of the text as it is; a path
// without one (or with one further in) is left unchanged. The folders are asked for only when a
// variable is there. True when something was replaced.
bool ExpandPathVariable(std::string& path, bool (*is_lead)(unsigned char),
                        const std::function<PathVariableFolders()>& folders);

// The temporary folder without its trailing backslashes, except the one of a drive root.
std::string WithoutTrailingBackslash(std::string folder, bool (*is_lead)(unsigned char));

}  // namespace qm
