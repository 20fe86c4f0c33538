/*
 * Builds a clean folder tree for one test, copies the program into it and starts that copy with
 * the program folder passed along. The constructor wipes the old tree before making the new one,
 * so leftovers of an earlier run do not mix in. Destruction ends the processes but leaves the
 * files on disk until the same folder is set up again.
 */
#include "driver/sandbox.h"

#include <cstdlib>

#include "folderview/portable/text_search.h"
#include "folderview/system_code_page.h"

namespace qmt {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA((path + "\\*").c_str(), &fd);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = fd.cFileName;
      if (name == "." || name == "..") continue;
      const std::string full = path + "\\" + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full);
      } else {
        // DeleteFileA refuses read-only files, so the attributes are reset first.
        SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(full.c_str());
      }
    } while (FindNextFileA(find, &fd));
    // An open search handle would keep the folder in use, so it is closed before RemoveDirectoryA.
    FindClose(find);
  }
  // A path that never existed counts as success too.
  return RemoveDirectoryA(path.c_str()) || !Exists(path);
}

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Every folder along the path, parent first. Only real backslashes separate names: in code page
// 932 the trail byte of many characters (表, ソ) is 0x5C as well.
void MakeDirs(const std::string& path) {
  qm::ForEachSingleByte(qm::SystemCodePage(), path, [&](size_t i) {
    // Index 3 and up skips the backslash of a drive root: "C:\a\b" makes "C:\a" at i = 4, and the
    // call after the loop makes the full path. Folders that already exist just make the call fail,
    // which is harmless.
    if (i >= 3 && path[i] == '\\') CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    return true;
  });
  CreateDirectoryA(path.c_str(), nullptr);
}

}  // namespace

Sandbox::Sandbox(const std::string& name, const std::string& under) {
  std::string base = WinPath(under.empty() ? Env("QM_TEST_ROOT") : under);
  if (base.empty()) {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    // GetTempPathA ends its result with a backslash, so none is added.
    base = std::string(tmp) + "qm-e2e";
  }
  root_ = base + "\\" + name;
  RemoveTree(root_);
  program_ = root_ + "\\prog";
  MakeDirs(program_);
  const std::string built = WinPath(Env("QM_EXE"));
  CopyFileA(built.c_str(), exe().c_str(), FALSE);
}

Sandbox::~Sandbox() {
  for (auto& p : processes_) p.Kill();
}

std::string Sandbox::MakeDir(const std::string& relative) const {
  std::string path = root_ + "\\" + relative;
  MakeDirs(path);
  return path;
}

bool Sandbox::WriteFile(const std::string& path, const std::string& bytes) const {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  // The :: is needed because the member of the same name hides the Win32 function. A short write
  // counts as failure.
  bool ok = ::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
            done == bytes.size();
  CloseHandle(f);
  return ok;
}

bool Sandbox::ReadFile(const std::string& path, std::string* bytes) const {
  // Sharing for writing lets a test read a file that the program still holds open.
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  bytes->clear();
  char buf[4096];
  DWORD got = 0;
  while (::ReadFile(f, buf, sizeof buf, &got, nullptr) && got) bytes->append(buf, got);
  CloseHandle(f);
  return true;
}

Process& Sandbox::Start(const std::string& args) {
  // The entry is added first so that StartProcess fills it in place.
  processes_.emplace_back();
  StartProcess(exe(), args, program_, &processes_.back());
  return processes_.back();
}

std::string Sandbox::KeepScreenshot(const std::string& label) const {
  // Lies beside the sandbox root, so setting up this sandbox again does not wipe it.
  const std::string dir = root_ + "\\..\\failures";
  CreateDirectoryA(dir.c_str(), nullptr);
  std::string path = dir + "\\" + label + ".png";
  Screenshot(path);
  return path;
}

}  // namespace qmt
