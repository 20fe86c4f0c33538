#pragma once
// The main window title built from the "TitFormat" setting. The format is parsed once when the
// settings are read; every title update then only fills in the token values.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/code_page.h"

namespace qm {

enum class TitleToken { kProduct, kDrive, kFullPath, kFullPathFilter, kFolder, kFolderFilter,
                        kStatus };
inline constexpr size_t kTitleTokenCount = 7;
inline constexpr size_t kTitleFormatMax = 127;  // characters kept of the setting
inline constexpr size_t kTitleTokensUsed = 5;   // distinct tokens honoured, by first position

struct TitleFormat {
  struct Piece {
    std::string literal;  // text shown as it is (a '%' in it stays a '%')
    int token = -1;       // a TitleToken after the literal, or -1
  };
  std::vector<Piece> pieces;
};

// Finds "$tt", "$dv", "$fp", "$ff", "$cp", "$cf" and "$st" ignoring case. The first five
// distinct tokens (by where they first appear) are replaced at each of their occurrences; any
// further token stays as literal text.
TitleFormat ParseTitleFormat(std::string_view format, const CodePage& cp);

using TitleValues = std::array<std::string, kTitleTokenCount>;
std::string ExpandTitle(const TitleFormat& format, const TitleValues& values);

// "$ff"/"$cf": the path and the filter mask joined with a backslash, none after a local root;
// without a mask the path alone.
std::string WithFilter(std::string_view path, std::string_view mask);

// True when, under the Flag4 bits 3 to 6 rule, a new tab becomes active with the given key
// states (Caps Lock, Num Lock toggled on).
bool NewTabActivates(uint32_t flag4, bool caps_on, bool num_on);

// "$st": "[" + "V" (viewer open) + "A" (a key rule for new tabs is set and lets them become
// active now) + "S" (the key-dependent mode of Flag4 bits 1 and 2 is on) + "]", or empty.
std::string StatusMarks(bool viewer_open, uint32_t flag4, bool caps_on, bool num_on);

}  // namespace qm
