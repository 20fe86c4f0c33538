/*
 * Both conversions run in two passes: a first call without an output buffer measures, the string
 * is sized to that count, and a second call fills it.
 */
#include "folderview/list_text.h"

#include <algorithm>

namespace qm {

std::wstring OemToWide(std::string_view text) {
  if (text.empty()) return {};
  // The explicit length keeps a terminating zero out of the count and carries embedded zeros
  // through.
  const int length = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_OEMCP, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_OEMCP, 0, text.data(), length, wide.data(), n);
  return wide;
}

std::string WideToOem(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(CP_OEMCP, 0, text.data(), length, nullptr, 0, nullptr,
                                    nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_OEMCP, 0, text.data(), length, out.data(), n, nullptr, nullptr);
  return out;
}

void CopyWideText(std::string_view text, wchar_t* out, size_t capacity) {
  if (!out || capacity == 0) return;
  const std::wstring wide = OemToWide(text);
  // One unit is held back for the terminator: "abcdef" with capacity 4 gives n = 3 and the zero at
  // out[3].
  size_t n = std::min(wide.size(), capacity - 1);
  // A surrogate pair is never split.
  if (n > 0 && n < wide.size() && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;
  wide.copy(out, n);
  out[n] = L'\0';
}

}  // namespace qm
