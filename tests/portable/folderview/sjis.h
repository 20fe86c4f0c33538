/*
 * Turns UTF-8 into code page 932 bytes, through UTF-16 and Win32 calls on Windows and through
 * iconv elsewhere, and renders such bytes as printable ASCII.
 */
#pragma once
// Test texts are written in UTF-8 and turned into the Shift_JIS bytes that the program handles.
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace qmtest {

inline std::string Sj(std::string_view utf8) {
  // MultiByteToWideChar fails when given a length of 0, so empty text returns early.
  if (utf8.empty()) return std::string();
#ifdef _WIN32
  const int wn =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(wn), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), wn);
  const int n = WideCharToMultiByte(932, 0, wide.data(), wn, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(932, 0, wide.data(), wn, out.data(), n, nullptr, nullptr);
  return out;
#else
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string in(utf8);
  // No character takes more bytes in code page 932 than in UTF-8, so this buffer is ample; the
  // resize below cuts it to the bytes written.
  std::string out(in.size() * 2 + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  size_t src_left = in.size(), dst_left = out.size();
  iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  out.resize(out.size() - dst_left);
  return out;
#endif
}

// Readable form of Shift_JIS bytes in failure messages.
inline std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // The unsigned type keeps c >> 4 within 0 to 15; a signed 0x95 would index before the table.
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

}  // namespace qmtest
