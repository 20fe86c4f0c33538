#include "settings/portable/ini_access.h"

#include <algorithm>

namespace qm {
namespace {

bool SameLetter(char a, char b) {
  if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
  if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
  return a == b;
}

// The number of a key named `stem` + decimal digits, or -1. Names compare without regard to
// case; "Path07" is not a key the program writes, and numbers beyond nine digits are none.
int KeyNumber(std::string_view name, std::string_view stem) {
  if (name.size() <= stem.size() || name.size() > stem.size() + 9) return -1;
  for (size_t i = 0; i < stem.size(); ++i)
    if (!SameLetter(name[i], stem[i])) return -1;
  const std::string_view digits = name.substr(stem.size());
  if (digits.size() > 1 && digits[0] == '0') return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::vector<int> StoredKeyNumbers(IniAccess& ini, const std::string& section,
                                  std::string_view stem, int first, int end) {
  std::vector<int> out;
  const auto names = ini.KeyNames(section);
  if (!names) {
    for (int i = first; i < end; ++i) out.push_back(i);
    return out;
  }
  for (const std::string& name : *names) {
    const int n = KeyNumber(name, stem);
    if (n >= first && n < end) out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace qm
