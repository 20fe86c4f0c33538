/*
 * Keeps only a path and no open handle, so an instance can be made for a single call and dropped.
 */
#pragma once
// IniAccess over the platform's private profile calls for one file.
#include <string>

#include "settings/portable/ini_access.h"

namespace qm {

class ProfileIni : public IniAccess {
 public:
  explicit ProfileIni(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  std::optional<std::string> Read(const std::string& section, const std::string& key) override;
  bool Write(const std::string& section, const std::string& key,
             const std::string& value) override;
  bool Remove(const std::string& section, const std::string& key) override;
  bool RemoveSection(const std::string& section) override;
  std::optional<std::vector<std::string>> KeyNames(const std::string& section) override;

 private:
  // The profile calls look for a name without a full path in the Windows directory, not the
  // current one.
  std::string path_;
};

}  // namespace qm
