#pragma once
// One save of a private profile file that either replaces the file whole or leaves it as it was.
//
// A profile write rewrites the whole file in place (truncated first), so a process killed in the
// middle of a save, or a drive that runs full, leaves the file empty or cut short, and the
// platform still reports success. A ProfileSave therefore copies the file to a sibling name of
// its own, lets every write of the save go to the copy, checks that the copy on disk holds all it
// should, and only then moves it over the file in one rename. Other processes reading the file
// meanwhile see the old file or the new one. Until Commit succeeds the file is not touched, and
// an abandoned copy is deleted.
#include <windows.h>

#include <set>
#include <string>
#include <utility>

#include "settings/portable/ini_access.h"
#include "settings/profile_ini.h"

namespace qm {

class ProfileSave {
 public:
  explicit ProfileSave(std::string path);
  ~ProfileSave();
  ProfileSave(const ProfileSave&) = delete;
  ProfileSave& operator=(const ProfileSave&) = delete;

  // What the key tables write through: reads and writes of the copy.
  IniAccess& ini() { return access_; }
  const std::string& path() const { return path_; }
  const std::string& copy_path() const { return copy_; }

  // Flushes the copy, checks it and moves it over the file (a save that wrote nothing leaves the
  // file alone). False: the file is as it was before the save, the copy is gone and error()
  // says why.
  bool Commit();
  DWORD error() const { return error_; }

  // Deletes copies that saves of `path` by processes that no longer run have left behind.
  static void RemoveLeftoverCopies(const std::string& path);

 private:
  using Name = std::pair<std::string, std::string>;  // section and key, folded to lower case

  class Access : public IniAccess {
   public:
    explicit Access(ProfileSave& owner) : owner_(owner) {}
    std::optional<std::string> Read(const std::string& section, const std::string& key) override;
    bool Write(const std::string& section, const std::string& key,
               const std::string& value) override;
    bool Remove(const std::string& section, const std::string& key) override;
    bool RemoveSection(const std::string& section) override;
    std::optional<std::vector<std::string>> KeyNames(const std::string& section) override;

   private:
    ProfileSave& owner_;
  };

  void MakeCopy();
  bool Fail(DWORD error);
  void Discard();
  // Every section and key name of the file as the profile calls read it from disk.
  std::set<Name> NamesOnDisk(const std::string& file) const;
  bool CopyComplete();

  std::string path_, copy_;
  ProfileIni copy_ini_;
  Access access_{*this};
  bool copied_ = false;     // the first change asked for the copy
  bool usable_ = false;     // the copy was made (or there was no file to copy)
  bool committed_ = false;
  bool written_ = false;    // a write or removal went to the copy
  bool write_failed_ = false;
  bool must_end_line_ = true;  // the file had no last line without its line end
  DWORD error_ = ERROR_SUCCESS;
  std::set<Name> expected_;  // the names the copy must hold once the save is flushed
};

}  // namespace qm
