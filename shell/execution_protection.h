#pragma once
// The execution protection over the real file system: a path about to be run is brought into
// one canonical form (full path, alias prefixes and trailing dots gone, the file's final path,
// short names, lower case) together with the program folder and the target folders, and judged.
// CheckExecution (shell/open_items.h) shows the refusal; the judgement itself is here.
#include <string>

namespace qm {

struct AppContext;

// The form a path is handed to the shell in: the alias prefixes gone, a bare program name
// found along the search path, the full path with ".." resolved and trailing dots and blanks
// dropped. Web addresses and other texts that are no paths stay as they are.
std::string PathAsRun(const std::string& path);

// The comparable form of a path: PathAsRun, then the final path of an existing file (links
// and drive aliases resolved where the system can), short names, lower case.
std::string CanonicalPathForm(const std::string& path);

struct ExecutionJudgement {
  bool allowed = true;
  int error = 0;            // 519 or 527 when refused
  std::string extension;    // as written in the path
  std::string folder;       // the forbidding folder as entered (519)
  std::string judged_path;  // the path the folders were compared with
};

// Judges a path by the settings' mode, mask and folders. A shortcut is judged by its own
// extension and then by its target; a member of the work folder as the path of its archive.
ExecutionJudgement JudgeExecutionOf(AppContext& app, const std::string& path);

}  // namespace qm
