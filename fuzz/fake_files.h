#pragma once
// A file system whose answers follow from the path and a seed byte of the input, so that every
// kind of answer (missing, file, folder, archive, shortcut) is met without touching a disk.
#include <cstdint>
#include <string>

#include "core/portable/folder_arguments.h"

namespace qmfuzz {

class FakeFiles : public qm::PathQueries {
 public:
  explicit FakeFiles(uint8_t seed) : seed_(seed) {}
  bool Exists(const std::string& path) const override { return Bit(path, 1); }
  bool IsFolder(const std::string& path) const override { return Bit(path, 2); }
  bool IsArchive(const std::string& path) const override { return Bit(path, 4); }
  std::string ShortcutTarget(const std::string& path) const override {
    return Bit(path, 8) ? path.substr(0, path.size() / 2) : std::string();
  }

 private:
  bool Bit(const std::string& path, unsigned bit) const {
    return ((path.size() + seed_) & bit) != 0;
  }
  uint8_t seed_;
};

}  // namespace qmfuzz
