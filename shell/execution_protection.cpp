#include "shell/execution_protection.h"

#include <windows.h>

#include "core/app_context.h"
#include "fileops/shortcut_link.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"
#include "settings/profile_ini.h"
#include "shell/path_variable_win.h"
#include "shell/portable/open_rules.h"

namespace qm {

namespace {

// A shortcut to a shortcut is followed this far.
constexpr int kMaxShortcutHops = 4;

std::string ComputerName() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD n = sizeof name;
  return GetComputerNameA(name, &n) ? std::string(name, n) : std::string();
}

// "http://...", "mailto:...": a scheme of two letters or more before the colon. "C:" is a drive.
bool IsAddress(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    const char c = text[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
          c == '-' || c == '.'))
      return false;
  }
  return true;
}

std::string FullPath(const std::string& path) {
  char buffer[MAX_PATH * 2] = {};
  char* name = nullptr;
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, &name);
  return (n > 0 && n < sizeof buffer) ? std::string(buffer, n) : path;
}

std::string Searched(const std::string& name) {
  char buffer[MAX_PATH * 2] = {};
  char* file = nullptr;
  const DWORD n = SearchPathA(nullptr, name.c_str(), ".exe", sizeof buffer, buffer, &file);
  return (n > 0 && n < sizeof buffer) ? std::string(buffer, n) : std::string();
}

// The path the system reaches through the file's handle, which sees through links and drive
// aliases; empty where the system has no such call (before Vista) or the file cannot be opened.
std::string FinalPath(const std::string& path) {
  using Call = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
  static const Call call = reinterpret_cast<Call>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA")));
  if (!call) return {};
  HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  char buffer[MAX_PATH * 2] = {};
  const DWORD n = call(file, buffer, sizeof buffer, 0 /* normalised, DOS volume name */);
  CloseHandle(file);
  if (n == 0 || n >= sizeof buffer) return {};
  return WithoutAliasPrefixes(SystemCodePage(), std::string(buffer, n), "");
}

// The short form of the longest existing part of the path, the rest appended as it is.
std::string ShortForm(const std::string& path) {
  const CodePage& cp = SystemCodePage();
  std::string head = path;
  std::string rest;
  for (int guard = 0; guard < 256; ++guard) {
    char buffer[MAX_PATH * 2] = {};
    const DWORD n = GetShortPathNameA(head.c_str(), buffer, sizeof buffer);
    if (n > 0 && n < sizeof buffer) return std::string(buffer, n) + rest;
    const size_t slash = FindLastChar(cp, head, '\\');
    if (slash == std::string::npos || slash + 1 >= head.size()) break;
    rest = head.substr(slash) + rest;
    head.resize(slash);
    if (head.size() == 2 && head[1] == ':') head += '\\', rest.erase(0, 1);
  }
  return path;
}

std::optional<std::string> WorkFolderIndex(const std::string& work_folder,
                                           const std::string& folder) {
  // An extraction folder names its archive in arc.ini; an extracted copy of a nested archive
  // names its virtual path in nest.ini.
  ProfileIni arc(JoinPath(work_folder, "arc.ini"));
  if (auto v = arc.Read("VPath", folder); v && !v->empty()) return v;
  ProfileIni nest(JoinPath(work_folder, "nest.ini"));
  if (auto v = nest.Read("Path", folder); v && !v->empty()) return v;
  return std::nullopt;
}

ExecutionJudgement JudgeOnce(AppContext& app, const std::string& path, int hops) {
  const CodePage& cp = SystemCodePage();
  ExecutionJudgement j;
  const ProtectMode mode = ProtectModeOf(app.settings.flag6);
  if (mode == ProtectMode::kOff) return j;

  const std::string as_run = PathAsRun(path);
  const std::string final_path = IsAddress(as_run) ? std::string() : FinalPath(as_run);
  // The shell goes by the extension in the text; the file's own name may hide another behind
  // a short name ("x.exelong" is X~1.EXE), so either one makes the file a target.
  j.extension = std::string(LastExtension(cp, as_run));
  if (!ExtensionInMask(cp, app.settings.ep_mask, j.extension) && !final_path.empty() &&
      ExtensionInMask(cp, app.settings.ep_mask, LastExtension(cp, final_path)))
    j.extension = std::string(LastExtension(cp, final_path));

  std::string judged = CanonicalPathForm(as_run);
  if (!app.work_folder.empty()) {
    const std::string work = CanonicalPathForm(app.work_folder);
    if (FolderHolds(cp, work, judged)) {
      const std::string long_path = final_path.empty() ? as_run : final_path;
      const std::string long_work = PathAsRun(app.work_folder);
      auto mapped = MapOutOfWorkFolder(cp, long_path, long_work, [&](const std::string& f) {
        return WorkFolderIndex(long_work, f);
      });
      if (mapped) judged = CanonicalPathForm(*mapped);
    }
  }
  j.judged_path = judged;

  ProtectInput in;
  in.mode = mode;
  in.mask = app.settings.ep_mask;
  in.path = judged;
  in.extension = j.extension;
  const std::string program_folder = CanonicalPathForm(app.program_folder);
  in.program_folder = program_folder;
  for (const std::string& entered : app.settings.ep_paths) {
    std::string folder = entered;
    ExpandPathVariable(folder);
    in.folders.push_back(folder.empty() ? std::string() : CanonicalPathForm(folder));
  }
  const ProtectVerdict v = JudgeExecution(cp, in);
  j.allowed = v.allowed;
  j.error = v.error;
  if (v.folder_index >= 0) j.folder = app.settings.ep_paths[static_cast<size_t>(v.folder_index)];
  if (!j.allowed) return j;

  // A shortcut runs what it points to: that is judged too.
  if (hops < kMaxShortcutHops && SameText(cp, LastExtension(cp, as_run), "lnk") == 0) {
    const std::string target = ReadShortcutTarget(as_run);
    if (!target.empty()) {
      ExecutionJudgement t = JudgeOnce(app, target, hops + 1);
      if (!t.allowed) return t;
    }
  }
  return j;
}

}  // namespace

std::string PathAsRun(const std::string& path) {
  const CodePage& cp = SystemCodePage();
  if (path.empty() || IsAddress(path)) return path;
  std::string p = WithoutAliasPrefixes(cp, path, ComputerName());
  if (FindLastChar(cp, p, '\\') == std::string::npos && p.find(':') == std::string::npos) {
    const std::string found = Searched(p);
    if (!found.empty()) p = found;
  }
  return WithoutTrailingDotsAndBlanks(cp, FullPath(p));
}

std::string CanonicalPathForm(const std::string& path) {
  const CodePage& cp = SystemCodePage();
  std::string p = PathAsRun(path);
  if (IsAddress(p)) return Lowered(cp, p);
  const std::string final_path = FinalPath(p);
  if (!final_path.empty()) p = final_path;
  p = ShortForm(p);
  TrimTrailingBackslashes(cp, p);
  return Lowered(cp, p);
}

ExecutionJudgement JudgeExecutionOf(AppContext& app, const std::string& path) {
  return JudgeOnce(app, path, 0);
}

}  // namespace qm
