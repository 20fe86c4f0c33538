#pragma once
// Access to one private profile file, so that the key tables run against the platform's profile
// calls in the program and against an in-memory file in native tests. Section and key names
// compare without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class IniAccess {
 public:
  virtual ~IniAccess() = default;
  // The value of a key, or nothing when the key is missing.
  virtual std::optional<std::string> Read(const std::string& section, const std::string& key) = 0;
  virtual bool Write(const std::string& section, const std::string& key,
                     const std::string& value) = 0;
  virtual bool Remove(const std::string& section, const std::string& key) = 0;
  virtual bool RemoveSection(const std::string& section) = 0;
  // The key names of a section in one call, where the store can list them; nothing where it
  // cannot. Lists of numbered keys use it so that a damaged count costs nothing.
  virtual std::optional<std::vector<std::string>> KeyNames(const std::string& section) {
    (void)section;
    return std::nullopt;
  }
};

// The numbers n of the keys `stem` + n (decimal, no leading zero) in [first, end) that a list of
// numbered keys may hold, ascending. Where the store lists its keys only those that are there, so
// that a damaged count costs the keys that exist rather than a read or a removal per number;
// otherwise every number of the range.
std::vector<int> StoredKeyNumbers(IniAccess& ini, const std::string& section,
                                  std::string_view stem, int first, int end);

}  // namespace qm
