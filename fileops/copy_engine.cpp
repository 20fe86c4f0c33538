#include "fileops/copy_engine.h"

#include <cstdio>
#include <unordered_set>

#include "core/app_context.h"
#include "fileops/engine_requests.h"
#include "fileops/overwrite_question.h"
#include "fileops/portable/conflict_rules.h"
#include "fileops/portable/numbered_name.h"
#include "fileops/time_stamps.h"
#include "folderview/file_info.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"

namespace qm {
namespace {

// Location codes of the engine's reports.
constexpr int kLocationRemoveFolder = 113;
constexpr int kLocationCreateFolder = 114;
constexpr int kLocationFolderOverFile = 115;
constexpr int kLocationFirstCopy = 116;
constexpr int kLocationMoveOverTarget = 117;
constexpr int kLocationCopyOverTarget = 118;
constexpr int kLocationFirstMove = 119;

// The copy loop's block, and the attributes a copy takes over from its source.
constexpr size_t kCopyBuffer = 1 << 20;
constexpr DWORD kCopiedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                    FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// After a move on a local drive the source is checked until it is gone, at most this often.
constexpr int kVanishChecks = 30000;

bool IsFolder(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// "C:\" for a drive path, "\\server\share\" for a network path.
std::string SourceRootOf(const CodePage& cp, const std::string& path) {
  std::string root = RootOf(cp, path);
  if (!root.empty() && root.back() != '\\') root += '\\';
  return root;
}

RootFacts FactsOf(const std::string& root) {
  RootFacts facts;
  facts.exists = IsFolder(root);
  facts.network = IsUncPath(root);
  facts.cdrom = facts.exists && !facts.network && GetDriveTypeA(root.c_str()) == DRIVE_CDROM;
  return facts;
}

class Engine {
 public:
  Engine(AppContext& app, EngineJob& job, EngineProgress& progress)
      : app_(app), job_(job), progress_(progress), cp_(SystemCodePage()) {}

  void Run() {
    const Settings& s = app_.settings;
    if (s.flag & kFlagNoOverwriteQuestion) job_.word.fetch_or(kJobForAll);
    if (!job_.sources.empty()) {
      job_.source_root = SourceRootOf(cp_, job_.sources.front());
      if (s.flag & kFlagClearCdRomReadOnly)
        Update([&](uint32_t w) { return CdRomWordAtStart(w, s.flag, FactsOf(job_.source_root)); });
    }
    const bool move = (job_.word & kJobMove) != 0;
    for (size_t i = 0; i < job_.sources.size() && i < job_.targets.size() && !Cancelled(); ++i)
      Expand(job_.sources[i], job_.targets[i], GetFileAttributesA(job_.sources[i].c_str()));
    progress_.SetTitle(LoadText(move ? IDS_ENGINE_TITLE_MOVE : IDS_ENGINE_TITLE_COPY));
    progress_.SetRange(static_cast<uint32_t>(job_.source_items.size()));
    for (size_t i = 0; i < job_.source_items.size() && !Cancelled(); ++i) {
      const DWORD attributes = i < attributes_.size() ? attributes_[i] : INVALID_FILE_ATTRIBUTES;
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        FolderStep(job_.source_items[i], job_.target_items[i]);
      else
        FileStep(job_.source_items[i], job_.target_items[i], attributes);
      progress_.Step();
    }
    if (job_.word & kJobMove) CompleteMove();
  }

 private:
  bool Cancelled() const { return (job_.word & kJobCancel) != 0; }
  void Cancel() { job_.word = kJobCancel; }

  // Changes the word without losing a cancel stored by the user-interface thread meanwhile.
  template <class F>
  void Update(F change) {
    uint32_t old = job_.word.load();
    while (true) {
      const uint32_t now = (old & kJobCancel) ? old : change(old);
      if (job_.word.compare_exchange_weak(old, now)) return;
    }
  }

  // A transfer that stopped at the user's cancel is not reported as a failure.
  void Report(UINT message_id, const std::string& path, int location, DWORD error) {
    if (error == ERROR_REQUEST_ABORTED && Cancelled()) return;
    BoxRequest r;
    r.kind = BoxKind::kError;
    r.title = ErrorTitle(error, location);
    r.text = ErrorText(FormatText(message_id, path), error);
    r.owner = progress_.Window();
    ShowMessageDialog(app_, r);
  }

  // Pass 1: each folder ahead of its contents, depth first, in the file system's order.
  // The attributes of each item are kept as the listing gives them.
  void Expand(const std::string& source, const std::string& target, DWORD attributes) {
    try {
      attributes_.reserve(job_.source_items.size() + 1);
      job_.source_items.push_back(source);
      try {
        job_.target_items.push_back(target);
      } catch (const std::bad_alloc&) {
        job_.source_items.pop_back();
        return;
      }
      attributes_.push_back(attributes);
    } catch (const std::bad_alloc&) {
      return;
    }
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(JoinPath(source, "*.*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      const size_t before = job_.source_items.size();
      Expand(JoinPath(source, name), JoinPath(target, name), found.dwFileAttributes);
      if (job_.source_items.size() == before) break;  // it could not be stored
    } while (!Cancelled() && FindNextFileA(find, &found));
    FindClose(find);
  }

  void FolderStep(const std::string& source, const std::string& target) {
    const DWORD existing = GetFileAttributesA(target.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES) {
      if (existing & FILE_ATTRIBUTE_DIRECTORY) return;
      Report(IDS_ENGINE_FOLDER_OVER_FILE, target, kLocationFolderOverFile, ERROR_ALREADY_EXISTS);
      Cancel();
      return;
    }
    if (!CreateDirectoryA(target.c_str(), nullptr)) {
      const DWORD error = GetLastError();
      Report(IDS_ENGINE_FOLDER_CREATE_FAILED, target, kLocationCreateFolder, error);
      Cancel();
      return;
    }
    created_.insert(target);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(source.c_str(), GetFileExInfoStandard, &data)) return;
    SetPathTime(app_, progress_.Window(), target, data.ftLastWriteTime, kTimeSwitches);
    uint32_t attributes = data.dwFileAttributes & ~FILE_ATTRIBUTE_DIRECTORY;
    if (job_.word & kJobFromCdRom) attributes = AttributesOffCdRom(attributes);
    SetFileAttributesA(target.c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
  }

  static void RemoveTemporary(const std::string& path) {
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
  }

  // A new file "~qm<number>.tmp" in `folder` with the given attributes, open for writing.
  HANDLE CreateTemporary(const std::string& folder, DWORD attributes, std::string* path,
                         DWORD* error) {
    static std::atomic<uint32_t> counter{GetTickCount() ^ (GetCurrentProcessId() << 12)};
    for (int attempt = 0; attempt < 1000; ++attempt) {
      char name[32];
      snprintf(name, sizeof name, "~qm%05X.tmp", counter.fetch_add(1) & 0xFFFFF);
      *path = JoinPath(folder, name);
      HANDLE h = CreateFileA(path->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             attributes | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
      if (h != INVALID_HANDLE_VALUE) return h;
      *error = GetLastError();
      if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
  }

  // The bytes of `in` into `out`, reporting the progress within the file; a cancel stops it.
  bool CopyBytes(HANDLE in, HANDLE out, uint64_t total, DWORD* error) {
    if (buffer_.empty()) buffer_.resize(kCopyBuffer);
    uint64_t done = 0;
    progress_.SetFileProgress(0, total);
    while (true) {
      DWORD got = 0, put = 0;
      if (!ReadFile(in, buffer_.data(), static_cast<DWORD>(buffer_.size()), &got, nullptr)) {
        *error = GetLastError();
        return false;
      }
      if (got == 0) return true;
      if (!WriteFile(out, buffer_.data(), got, &put, nullptr) || put != got) {
        *error = put != got && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError();
        return false;
      }
      done += got;
      progress_.SetFileProgress(done, total);
      if (Cancelled()) {
        *error = ERROR_REQUEST_ABORTED;
        return false;
      }
    }
  }

  // Copies source to a temporary name in the target's folder and puts it in place only when it
  // is complete, so that neither a truncated file under the target's name nor the loss of the
  // file it replaces can come of a failure or a cancel. The copy keeps the source's last-write
  // time and attributes.
  bool CopyIntoPlace(const std::string& source, const std::string& target, bool replace,
                     DWORD source_attributes, DWORD* error) {
    HANDLE in = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE) {
      *error = GetLastError();
      return false;
    }
    // Size and time by handle: the whole information record costs more than a plain copy.
    LARGE_INTEGER size{};
    FILETIME written{};
    GetFileSizeEx(in, &size);
    GetFileTime(in, nullptr, nullptr, &written);
    if (source_attributes == INVALID_FILE_ATTRIBUTES) source_attributes = GetFileAttributesA(source.c_str());
    DWORD attributes = source_attributes == INVALID_FILE_ATTRIBUTES ? 0 : source_attributes & kCopiedAttributes;
    std::string folder = target, temporary;
    ParentInPlace(cp_, folder);
    HANDLE out = CreateTemporary(folder, attributes ? attributes : FILE_ATTRIBUTE_NORMAL, &temporary, error);
    if (out == INVALID_HANDLE_VALUE) {
      CloseHandle(in);
      return false;
    }
    bool ok = CopyBytes(in, out, static_cast<uint64_t>(size.QuadPart), error);
    CloseHandle(in);
    if (ok && !SetFileTime(out, nullptr, nullptr, &written)) {
      *error = GetLastError();
      ok = false;
    }
    if (!CloseHandle(out) && ok) {
      *error = GetLastError();
      ok = false;
    }
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (ok && !MoveFileExA(temporary.c_str(), target.c_str(), flags)) {
      *error = GetLastError();
      ok = false;
    }
    if (!ok) RemoveTemporary(temporary);
    return ok;
  }

  // The move rule. `replace` stands for the delete-first of a move over an existing target: the
  // target is replaced only by a complete file. A move within one drive is one rename; across
  // drives the source goes only after its copy is complete at the target.
  bool MoveIntoPlace(const std::string& source, const std::string& target, bool replace,
                     DWORD source_attributes, DWORD* error) {
    if (SameText(cp_, source, target) == 0) {
      *error = ERROR_ALREADY_EXISTS;
      return false;
    }
    if (!MoveFileExA(source.c_str(), target.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0)) {
      *error = GetLastError();
      if (*error != ERROR_NOT_SAME_DEVICE) return false;
      if (!CopyIntoPlace(source, target, replace, source_attributes, error)) return false;
      SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (!DeleteFileA(source.c_str())) {
        *error = GetLastError();
        return false;
      }
    }
    if (!IsUncPath(source))
      for (int i = 0; i < kVanishChecks && Exists(source); ++i) Sleep(1);
    return true;
  }

  void AfterTransfer(const std::string& source, const std::string& target) {
    const std::string root = SourceRootOf(cp_, source);
    const uint32_t flag = app_.settings.flag;
    // The drive is looked at only when the root changes (its type is a slow question).
    if (SameText(cp_, root, job_.source_root) != 0) {
      const RootFacts facts = FactsOf(root);
      Update([&](uint32_t w) {
        std::string remembered = job_.source_root;
        const uint32_t now = CdRomWordAfterTransfer(cp_, w, flag, root, facts, &remembered);
        job_.source_root = remembered;
        return now;
      });
    }
    if (!(job_.word & kJobFromCdRom)) return;
    // The copy carries the source's attributes.
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
      SetFileAttributesA(target.c_str(), AttributesOffCdRom(attributes & ~FILE_ATTRIBUTE_DIRECTORY));
  }

  FormatStyle QuestionStyle() const {
    const Settings& s = app_.settings;
    return OverwriteStyle(OptionWords{s.flag2, s.flag3, s.flag4, s.flag5, s.flag6});
  }

  OverwriteAnswer Ask(const std::string& source, const FileInfo& s, const FileInfo& t) {
    const std::string text =
        QuestionText(LoadText(IDS_ENGINE_QUESTION), std::string(NamePart(cp_, source)),
                     t.size_text, t.date_text, s.size_text, s.date_text);
    HWND window = progress_.Window();
    const bool hide = window && !progress_.Hidden() && IsWindowVisible(window);
    if (hide) ShowWindow(window, SW_HIDE);
    const OverwriteAnswer answer = AskOverwrite(app_, window, text);
    if (hide) ShowWindow(window, SW_SHOW);
    return answer;
  }

  void FileStep(const std::string& source, const std::string& target, DWORD attributes) {
    progress_.SetText(ProgressText(cp_, progress_format_, source, target));
    const bool move = (job_.word & kJobMove) != 0;
    // First try: only when the target's name is free. In a folder this job has made, it is
    // (the rename into place would still refuse a name taken meanwhile).
    std::string parent = target;
    ParentInPlace(cp_, parent);
    const bool free = created_.count(parent) || !Exists(target);
    DWORD error = ERROR_FILE_EXISTS;
    bool done = false;
    if (!move && free) done = CopyIntoPlace(source, target, false, attributes, &error);
    if (move ? free : done) {
      if (!move || MoveIntoPlace(source, target, false, attributes, &error)) {
        AfterTransfer(source, target);
        return;
      }
      // A name taken meanwhile makes a conflict after all.
      if ((error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) || !Exists(target)) {
        Report(IDS_ENGINE_MOVE_FAILED, source, kLocationFirstMove, error);
        return;
      }
    }
    if (!move && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      Report(IDS_ENGINE_COPY_FAILED, source, kLocationFirstCopy, error);
      return;
    }
    // A conflict.
    FileInfo s, t;
    const FormatStyle style = QuestionStyle();
    FileInfoTexts(source, style, &s);
    FileInfoTexts(target, style, &t);
    if (!(job_.word & kJobForAll)) {
      const OverwriteAnswer answer = Ask(source, s, t);
      if (answer.cancel)
        Cancel();
      else
        job_.word.fetch_or(answer.bits);
    }
    const Settings& settings = app_.settings;  // the conditions dialog may have changed Flag3
    const int order = CompareFileTime(&s.last_write, &t.last_write);
    ConflictPlan plan;
    uint32_t seen = job_.word.load();
    do {
      plan = PlanConflict(seen, settings.flag, settings.flag3, order);
    } while (!job_.word.compare_exchange_weak(seen, plan.word));
    if (seen & kJobCancel) return;
    std::string destination = target;
    if (plan.rename != ConflictRename::kNone) {
      std::string free_name = target;
      MakeNumberedName(cp_, free_name, 1, 0, false, true, Exists);
      if (plan.rename == ConflictRename::kIncoming) {
        destination = free_name;
      } else if (!MoveFileA(target.c_str(), free_name.c_str())) {
        return;  // the existing target could not be renamed: the item is left
      }
    }
    if (!plan.transfer) return;
    if (move) {
      if (!MoveIntoPlace(source, destination, true, attributes, &error)) {
        Report(IDS_ENGINE_MOVE_FAILED, source, kLocationMoveOverTarget, error);
        return;
      }
    } else if (!CopyIntoPlace(source, destination, true, attributes, &error)) {
      Report(IDS_ENGINE_COPY_FAILED, source, kLocationCopyOverTarget, error);
      return;
    }
    AfterTransfer(source, destination);
  }

  // Pass 3: the emptied source folders go, deepest first; a folder that still holds a skipped
  // file stays without a word.
  void CompleteMove() {
    for (size_t i = job_.source_items.size(); i-- > 0;) {
      const std::string& folder = job_.source_items[i];
      if (!IsFolder(folder)) continue;
      if (RemoveDirectoryA(folder.c_str())) {
        CloseTabsUnderFromWorker(app_, folder);
        continue;
      }
      const DWORD error = GetLastError();
      if (error != ERROR_DIR_NOT_EMPTY)
        Report(IDS_ENGINE_REMOVE_FAILED, folder, kLocationRemoveFolder, error);
    }
  }

  AppContext& app_;
  EngineJob& job_;
  EngineProgress& progress_;
  const CodePage& cp_;
  std::vector<char> buffer_;
  std::vector<DWORD> attributes_;  // parallel to the item lists
  std::unordered_set<std::string> created_;  // target folders this job has made
  const std::string progress_format_ = LoadText(IDS_ENGINE_PROGRESS);
};

}  // namespace

void RunCopyEngine(AppContext& app, EngineJob& job, EngineProgress& progress) {
  Engine(app, job, progress).Run();
}

}  // namespace qm
