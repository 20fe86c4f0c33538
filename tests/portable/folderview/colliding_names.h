#pragma once
// Folder entry names crafted to share one slot of a name index that hashes with 32-bit FNV-1a and
// takes the slot from the hash's low 16 bits (a table of up to 65,536 slots). The low 16 bits of
// FNV-1a depend only on the low 16 bits of its state, so three-letter blocks that lead from one
// state to the same next state can be chained: n such pairs give 2^n names with one slot. Used by
// the item store's tests and by the benchmark, which compares them with ordinary names.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace qmtest {

// `count` different names (at most 32,768) of lower-case letters and digits, ending in ".txt".
inline std::vector<std::string> CollidingNames(size_t count) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  auto step = [](uint32_t state, char c) {
    return ((state ^ static_cast<unsigned char>(c)) * 16777619u) & 0xFFFF;
  };
  uint32_t state = 2166136261u & 0xFFFF;
  std::vector<std::pair<std::string, std::string>> pairs;  // per position, two blocks
  while (pairs.size() < 15) {
    std::unordered_map<uint32_t, std::string> reached;
    bool paired = false;
    for (const char* a = kLetters; *a && !paired; ++a) {
      for (const char* b = kLetters; *b && !paired; ++b) {
        for (const char* c = kLetters; *c && !paired; ++c) {
          const uint32_t next = step(step(step(state, *a), *b), *c);
          const std::string block{*a, *b, *c};
          auto [it, fresh] = reached.emplace(next, block);
          if (!fresh) {
            pairs.emplace_back(it->second, block);
            state = next;
            paired = true;
          }
        }
      }
    }
    if (!paired) break;  // not seen: 46,656 blocks into 65,536 states collide early
  }
  std::vector<std::string> names;
  for (uint32_t bits = 0; names.size() < count && bits < (1u << pairs.size()); ++bits) {
    std::string name;
    for (size_t k = 0; k < pairs.size(); ++k)
      name += (bits >> k) & 1 ? pairs[k].second : pairs[k].first;
    names.push_back(name + ".txt");
  }
  return names;
}

}  // namespace qmtest
