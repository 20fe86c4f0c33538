#include "fileops/copy_engine.h"

#include "folderview/portable/path_parts.h"

namespace qm {
namespace {

// Interim: files and folders one by one, without conflict handling.
void Expand(EngineJob& job, const std::string& source, const std::string& target) {
  job.source_items.push_back(source);
  job.target_items.push_back(target);
  const DWORD attributes = GetFileAttributesA(source.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(JoinPath(source, "*.*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    Expand(job, JoinPath(source, name), JoinPath(target, name));
  } while (FindNextFileA(find, &found));
  FindClose(find);
}

}  // namespace

void RunCopyEngine(AppContext&, EngineJob& job, EngineProgress& progress) {
  for (size_t i = 0; i < job.sources.size(); ++i) Expand(job, job.sources[i], job.targets[i]);
  progress.SetRange(static_cast<uint32_t>(job.source_items.size()));
  const bool move = (job.word & kJobMove) != 0;
  for (size_t i = 0; i < job.source_items.size() && !(job.word & kJobCancel); ++i) {
    const std::string& s = job.source_items[i];
    const std::string& t = job.target_items[i];
    const DWORD attributes = GetFileAttributesA(s.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      CreateDirectoryA(t.c_str(), nullptr);
    else if (move)
      MoveFileA(s.c_str(), t.c_str());
    else
      CopyFileA(s.c_str(), t.c_str(), TRUE);
    progress.Step();
  }
  if (move)
    for (size_t i = job.source_items.size(); i-- > 0;) RemoveDirectoryA(job.source_items[i].c_str());
}

}  // namespace qm
