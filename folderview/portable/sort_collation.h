#pragma once
// The locale-aware text order the lists sort by, handed to the sorting code so that it can be the
// platform's (lstrcmpA and LCMapStringA sort keys under Win32) or a plain byte order in tests.
//
// A collation gives two things that must agree: a three-way comparison, and a sort key per text
// whose byte-wise order (std::string comparison: the shorter of two texts where one is the
// beginning of the other comes first) is the order of that comparison. Sorting many rows builds
// one key per row instead of calling the comparison per pair, which is what makes a sort of
// 100,000 names fast.
#include <string>
#include <string_view>

namespace qm {

struct Collation {
  int (*compare)(std::string_view a, std::string_view b);
  // Appends the sort key of `text` to `out`.
  void (*append_key)(std::string_view text, std::string& out);
  int (*compare_wide)(std::u16string_view a, std::u16string_view b);
  void (*append_key_wide)(std::u16string_view text, std::string& out);
};

// ASCII letters folded to lower case, equal folded texts ordered by their plain bytes (so that
// only identical texts compare equal). No locale: for tests and for code that needs a fixed order.
extern const Collation kFoldedByteCollation;

}  // namespace qm
