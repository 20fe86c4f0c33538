#pragma once
// The program's texts are in the system code page; test expectations are written in UTF-8.
#include <windows.h>

#include <string>

namespace qmtest {

inline std::string AnsiToUtf8(const std::string& ansi) {
  std::wstring wide(ansi.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), wide.data(),
                                  int(wide.size())));
  std::string utf8(wide.size() * 3, '\0');
  utf8.resize(WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(),
                                  int(utf8.size()), nullptr, nullptr));
  return utf8;
}

}  // namespace qmtest
