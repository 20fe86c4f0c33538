#pragma once
// Texts between the program's code page and the UTF-16 of lists that run in Unicode mode. The
// lists convert with the OEM code page, the one file names are read back into.
#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

std::wstring OemToWide(std::string_view text);
// Characters without an equivalent become the code page's default character.
std::string WideToOem(std::wstring_view text);
// The text in UTF-16 into out[0..capacity) with its terminating zero, cut when it does not fit.
// Nothing is written when capacity is 0.
void CopyWideText(std::string_view text, wchar_t* out, size_t capacity);

}  // namespace qm
