#include "settings/profile_save.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"

namespace qm {
namespace {

// Copies are named after the file, the process and a number of the process's own, so that two
// processes (or two saves of one process) never share a copy. They end in ".tmp": nothing that
// looks for settings files by their names takes one for a settings file.
constexpr char kCopyMark = '~';
constexpr char kCopyEnd[] = ".tmp";

std::string CopyNameFor(const std::string& path) {
  static LONG sequence = 0;
  char suffix[40];
  snprintf(suffix, sizeof suffix, "%c%lx-%lx%s", kCopyMark, GetCurrentProcessId(),
           static_cast<unsigned long>(InterlockedIncrement(&sequence)), kCopyEnd);
  return path + suffix;
}

bool ProcessRunning(DWORD pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

// Section and key names compare without regard to case.
std::string Folded(const std::string& name) {
  std::string out = name;
  if (!out.empty()) CharLowerBuffA(out.data(), static_cast<DWORD>(out.size()));
  return out;
}

// Makes the profile calls write out what they hold of `file` and forget it, so that the next
// read comes from the disk. (The call reports failure under some platforms even when it did its
// work, so its result says nothing.)
void FlushProfile(const std::string& file) {
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
}

// Whether a file is empty or ends with a line feed: the profile calls end every line they write
// with one, so a file that they wrote and that does not was cut short.
bool EndsWithLine(const std::string& file) {
  HANDLE h = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ends = false;
  const DWORD size = GetFileSize(h, nullptr);
  if (size == 0) {
    ends = true;
  } else if (size != INVALID_FILE_SIZE &&
             SetFilePointer(h, -1, nullptr, FILE_END) != INVALID_SET_FILE_POINTER) {
    char last = 0;
    DWORD done = 0;
    ends = ReadFile(h, &last, 1, &done, nullptr) && done == 1 && last == '\n';
  }
  CloseHandle(h);
  return ends;
}

// No whole cluster left on the drive of `file`: a write that just ended there may have been cut.
bool DriveFull(const std::string& file) {
  const size_t cut = FindLastChar(SystemCodePage(), file, '\\');
  if (cut == std::string::npos) return false;
  const std::string folder = file.substr(0, cut + 1);
  ULARGE_INTEGER free_to_caller{}, total{}, free_total{};
  if (!GetDiskFreeSpaceExA(folder.c_str(), &free_to_caller, &total, &free_total)) return false;
  DWORD sectors = 0, bytes = 0, free_clusters = 0, clusters = 0;
  ULONGLONG cluster = 4096;
  if (GetDiskFreeSpaceA(folder.c_str(), &sectors, &bytes, &free_clusters, &clusters) &&
      sectors && bytes)
    cluster = static_cast<ULONGLONG>(sectors) * bytes;
  return free_to_caller.QuadPart < cluster;
}

// Another instance reading the file at this moment (a start, a settings broadcast) holds it
// open without sharing deletion, and the replace is refused for that moment only: it is tried
// again for up to two seconds before the save counts as failed.
bool ReplaceWithCopy(const std::string& copy, const std::string& path) {
  constexpr int kTries = 200;
  for (int i = 0;; ++i) {
    if (MoveFileExA(copy.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || i + 1 >= kTries)
      return false;
    Sleep(10);
  }
}

}  // namespace

ProfileSave::ProfileSave(std::string path)
    : path_(std::move(path)), copy_(CopyNameFor(path_)), copy_ini_(copy_) {}

// The copy is made at the first change, so that a save that only reads (most loads) neither
// copies nor replaces the file.
void ProfileSave::MakeCopy() {
  if (copied_) return;
  copied_ = true;
  RemoveLeftoverCopies(path_);
  // Writes that the profile calls still hold for the file go into it before it is copied.
  FlushProfile(path_);
  if (GetFileAttributesA(path_.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // No file yet: the save makes it from nothing.
    if (error == ERROR_FILE_NOT_FOUND) {
      usable_ = true;
    } else {
      error_ = error;
    }
  } else if (CopyFileA(path_.c_str(), copy_.c_str(), FALSE)) {
    usable_ = true;
    // A file written by hand may end without a line end; it is not held against the copy.
    must_end_line_ = EndsWithLine(copy_);
  } else {
    error_ = GetLastError();
    DeleteFileA(copy_.c_str());
  }
}

ProfileSave::~ProfileSave() {
  if (copied_ && !committed_) Discard();
}

void ProfileSave::Discard() {
  // Forget the copy before deleting it, so that nothing held for it is written back later.
  FlushProfile(copy_);
  DeleteFileA(copy_.c_str());
}

bool ProfileSave::Fail(DWORD error) {
  error_ = error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
  Discard();
  return false;
}

void ProfileSave::RemoveLeftoverCopies(const std::string& path) {
  const size_t cut = FindLastChar(SystemCodePage(), path, '\\');
  const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  const std::string name = path.substr(folder.size());
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((path + kCopyMark + "*" + kCopyEnd).c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string leftover = found.cFileName;
    // Only the exact form of a copy of this file, whose process is gone, is taken away.
    if (leftover.size() <= name.size() + 1 ||
        lstrcmpiA(leftover.substr(0, name.size()).c_str(), name.c_str()) != 0 ||
        leftover[name.size()] != kCopyMark)
      continue;
    char* end = nullptr;
    const unsigned long pid = strtoul(leftover.c_str() + name.size() + 1, &end, 16);
    if (!end || *end != '-') continue;
    if (pid == GetCurrentProcessId() || ProcessRunning(pid)) continue;
    DeleteFileA((folder + leftover).c_str());
  } while (FindNextFileA(find, &found));
  FindClose(find);
}

std::set<ProfileSave::Name> ProfileSave::NamesOnDisk(const std::string& file) const {
  std::set<Name> names;
  std::vector<char> buffer(4096);
  DWORD n = 0;
  for (;;) {
    n = GetPrivateProfileSectionNamesA(buffer.data(), static_cast<DWORD>(buffer.size()),
                                       file.c_str());
    if (n + 2 < buffer.size() || buffer.size() >= (1u << 24)) break;
    buffer.resize(buffer.size() * 4);
  }
  ProfileIni ini(file);
  for (size_t i = 0; i < n && buffer[i];) {
    const std::string section(buffer.data() + i);
    i += section.size() + 1;
    names.insert({Folded(section), std::string()});
    if (auto keys = ini.KeyNames(section))
      for (const std::string& key : *keys) names.insert({Folded(section), Folded(key)});
  }
  return names;
}

// The copy as the disk holds it has every section and key that the save wrote, except those it
// removed, its last line is whole, and the drive did not run full while it was written. A drive
// that runs full cuts the end of the file while the profile write still reports success; the
// keys the file had before are not counted one by one, because the profile calls do not read
// every damaged file back with the same names they wrote it with.
bool ProfileSave::CopyComplete() {
  const std::set<Name> on_disk = NamesOnDisk(copy_);
  for (const Name& name : expected_)
    if (!on_disk.count(name)) return false;
  if (must_end_line_ && !EndsWithLine(copy_)) return false;
  return !DriveFull(copy_);
}

bool ProfileSave::Commit() {
  if (committed_) return true;
  if (!copied_) {
    committed_ = true;
    return true;
  }
  FlushProfile(copy_);
  if (!written_ && !write_failed_) {
    // Nothing to save, which needs no copy either.
    Discard();
    committed_ = true;
    return true;
  }
  if (!usable_ || write_failed_) return Fail(error_);
  if (GetFileAttributesA(copy_.c_str()) == INVALID_FILE_ATTRIBUTES) {
    // Only removals from a file that did not exist: there is still no file, as there should be.
    if (expected_.empty() && GetFileAttributesA(path_.c_str()) == INVALID_FILE_ATTRIBUTES) {
      committed_ = true;
      return true;
    }
    return Fail(ERROR_WRITE_FAULT);
  }
  if (!CopyComplete()) return Fail(ERROR_WRITE_FAULT);
  if (!ReplaceWithCopy(copy_, path_)) {
    DWORD error = GetLastError();
    // Systems without the call (the 9x family) replace in two steps; a kill between them leaves
    // the complete copy beside a missing file rather than a half file.
    if (error != ERROR_CALL_NOT_IMPLEMENTED) return Fail(error);
    if (!DeleteFileA(path_.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
      return Fail(GetLastError());
    if (!MoveFileA(copy_.c_str(), path_.c_str())) return Fail(GetLastError());
  }
  committed_ = true;
  // What the profile calls may still hold of the file is of the file before the save.
  FlushProfile(path_);
  return true;
}

std::optional<std::string> ProfileSave::Access::Read(const std::string& section,
                                                     const std::string& key) {
  if (!owner_.copied_ || !owner_.usable_) return ProfileIni(owner_.path_).Read(section, key);
  return owner_.copy_ini_.Read(section, key);
}

bool ProfileSave::Access::Write(const std::string& section, const std::string& key,
                                const std::string& value) {
  owner_.MakeCopy();
  if (!owner_.usable_ || !owner_.copy_ini_.Write(section, key, value)) {
    if (owner_.usable_ && !owner_.write_failed_) owner_.error_ = GetLastError();
    owner_.write_failed_ = true;
    return false;
  }
  owner_.written_ = true;
  owner_.expected_.insert({Folded(section), std::string()});
  owner_.expected_.insert({Folded(section), Folded(key)});
  return true;
}

bool ProfileSave::Access::Remove(const std::string& section, const std::string& key) {
  // Taking away a key that is not there changes nothing: no copy, no replaced file.
  if (!Read(section, key)) return true;
  owner_.MakeCopy();
  if (!owner_.usable_ || !owner_.copy_ini_.Remove(section, key)) {
    if (owner_.usable_ && !owner_.write_failed_) owner_.error_ = GetLastError();
    owner_.write_failed_ = true;
    return false;
  }
  owner_.written_ = true;
  // A damaged file may hold the key twice; the second one staying does no harm to the check.
  owner_.expected_.erase({Folded(section), Folded(key)});
  return true;
}

bool ProfileSave::Access::RemoveSection(const std::string& section) {
  owner_.MakeCopy();
  if (!owner_.usable_ || !owner_.copy_ini_.RemoveSection(section)) {
    if (owner_.usable_ && !owner_.write_failed_) owner_.error_ = GetLastError();
    owner_.write_failed_ = true;
    return false;
  }
  owner_.written_ = true;
  const std::string folded = Folded(section);
  for (auto it = owner_.expected_.begin(); it != owner_.expected_.end();)
    it = it->first == folded ? owner_.expected_.erase(it) : std::next(it);
  return true;
}

std::optional<std::vector<std::string>> ProfileSave::Access::KeyNames(const std::string& section) {
  if (!owner_.copied_ || !owner_.usable_) return ProfileIni(owner_.path_).KeyNames(section);
  return owner_.copy_ini_.KeyNames(section);
}

}  // namespace qm
