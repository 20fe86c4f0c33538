/*
 * Ties a directory on disk to an object's scope: the constructor creates it under a name built
 * from the tag, the process id and the tick count, and the destructor deletes the tree
 * recursively.
 */
#pragma once
// A fresh folder under the temporary folder for one test, removed with its contents afterwards.
#include <windows.h>

#include <string>

namespace qmtest {

class TempFolder {
 public:
  explicit TempFolder(const char* tag) {
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    path_ = std::string(base) + "qmtest_" + tag + "_" + std::to_string(GetCurrentProcessId()) +
            "_" + std::to_string(GetTickCount());
    CreateDirectoryA(path_.c_str(), nullptr);
  }
  ~TempFolder() { RemoveTree(path_); }
  // Copying is off because two owners of one path would both delete it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

  static void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA e;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &e);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        const std::string name = e.cFileName;
        if (name == "." || name == "..") continue;
        const std::string full = folder + "\\" + name;
        if (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(full);
        } else {
          // DeleteFileA fails on a read-only file, so the attributes are reset first.
          SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileA(full.c_str());
        }
      } while (FindNextFileA(h, &e));
      FindClose(h);
    }
    // RemoveDirectoryA takes only an empty folder, so this comes after the contents are gone and
    // the search handle is closed.
    RemoveDirectoryA(folder.c_str());
  }

 private:
  std::string path_;
};

}  // namespace qmtest
