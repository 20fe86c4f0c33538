#pragma once
// An in-memory private profile file with the platform's rules: names compare without regard to
// case, the first matching key wins, writes keep the key's place.
#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "settings/portable/ini_access.h"

namespace qmtest {

class MemoryIni : public qm::IniAccess {
 public:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
  };

  std::optional<std::string> Read(const std::string& section, const std::string& key) override {
    const Section* s = Find(section);
    if (!s) return std::nullopt;
    for (const auto& kv : s->keys)
      if (Same(kv.first, key)) return kv.second;
    return std::nullopt;
  }
  bool Write(const std::string& section, const std::string& key,
             const std::string& value) override {
    Section* s = Find(section);
    if (!s) {
      sections.push_back({section, {}});
      s = &sections.back();
    }
    for (auto& kv : s->keys)
      if (Same(kv.first, key)) {
        kv.second = value;
        return true;
      }
    s->keys.emplace_back(key, value);
    return true;
  }
  bool Remove(const std::string& section, const std::string& key) override {
    if (Section* s = Find(section))
      s->keys.erase(std::remove_if(s->keys.begin(), s->keys.end(),
                                   [&](const auto& kv) { return Same(kv.first, key); }),
                    s->keys.end());
    return true;
  }
  bool RemoveSection(const std::string& section) override {
    sections.erase(std::remove_if(sections.begin(), sections.end(),
                                  [&](const Section& s) { return Same(s.name, section); }),
                   sections.end());
    return true;
  }
  // Like the platform's store the keys of a section can be listed, unless a test turns that off
  // to see the fallback.
  std::optional<std::vector<std::string>> KeyNames(const std::string& section) override {
    if (!can_list) return std::nullopt;
    std::vector<std::string> names;
    if (const Section* s = Find(section))
      for (const auto& kv : s->keys) names.push_back(kv.first);
    return names;
  }
  bool Has(const std::string& section, const std::string& key) {
    return Read(section, key).has_value();
  }
  size_t KeyCount(const std::string& section) {
    const Section* s = Find(section);
    return s ? s->keys.size() : 0;
  }

  std::vector<Section> sections;
  bool can_list = true;

 private:
  static bool Same(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  }
  Section* Find(const std::string& name) {
    for (auto& s : sections)
      if (Same(s.name, name)) return &s;
    return nullptr;
  }
};

// The same store counting the calls that cost a parse or a rewrite of the file on the platform.
class CountingIni : public MemoryIni {
 public:
  std::optional<std::string> Read(const std::string& section, const std::string& key) override {
    ++reads;
    return MemoryIni::Read(section, key);
  }
  bool Remove(const std::string& section, const std::string& key) override {
    ++removals;
    return MemoryIni::Remove(section, key);
  }
  int reads = 0, removals = 0;
};

}  // namespace qmtest
