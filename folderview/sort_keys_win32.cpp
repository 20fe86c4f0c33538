#include "folderview/sort_keys_win32.h"

#include <windows.h>

#include <climits>

namespace qm {

namespace {

// Both the comparison and the keys must use these, or the two orders part.
constexpr LCID kLocale = LOCALE_USER_DEFAULT;
constexpr DWORD kCompareFlags = 0;

int Clamp(size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

int CompareSystem(std::string_view a, std::string_view b) {
  const int r = CompareStringA(kLocale, kCompareFlags, a.data(), Clamp(a.size()), b.data(),
                               Clamp(b.size()));
  return r == 0 ? a.compare(b) : r - CSTR_EQUAL;
}

int CompareSystemWide(std::u16string_view a, std::u16string_view b) {
  const int r = CompareStringW(kLocale, kCompareFlags, reinterpret_cast<const wchar_t*>(a.data()),
                               Clamp(a.size()), reinterpret_cast<const wchar_t*>(b.data()),
                               Clamp(b.size()));
  return r == 0 ? a.compare(b) : r - CSTR_EQUAL;
}

// The key's closing zero is dropped: a shorter key already sorts first.
void TrimClosingZero(std::string& out, size_t start) {
  if (out.size() > start && out.back() == '\0') out.pop_back();
}

// Keys of file names fit this buffer; one call then does the work, longer texts ask for the size.
constexpr int kKeyBuffer = 2048;

void AppendSystemKey(std::string_view text, std::string& out) {
  if (text.empty()) return;
  const int length = Clamp(text.size());
  char buffer[kKeyBuffer];
  int n = LCMapStringA(kLocale, LCMAP_SORTKEY | kCompareFlags, text.data(), length, buffer,
                       kKeyBuffer);
  if (n > 0) {
    out.append(buffer, n);
    TrimClosingZero(out, out.size() - n);
    return;
  }
  n = LCMapStringA(kLocale, LCMAP_SORTKEY | kCompareFlags, text.data(), length, nullptr, 0);
  const size_t start = out.size();
  if (n > 0) {
    out.resize(start + n);
    if (LCMapStringA(kLocale, LCMAP_SORTKEY | kCompareFlags, text.data(), length, &out[start],
                     n) == n) {
      TrimClosingZero(out, start);
      return;
    }
    out.resize(start);
  }
  out.append(text);  // no key from the system: the plain bytes still give a fixed order
}

void AppendSystemKeyWide(std::u16string_view text, std::string& out) {
  if (text.empty()) return;
  const auto* w = reinterpret_cast<const wchar_t*>(text.data());
  const int length = Clamp(text.size());
  // With LCMAP_SORTKEY the destination is a byte buffer and the counts are bytes.
  char buffer[kKeyBuffer];
  int n = LCMapStringW(kLocale, LCMAP_SORTKEY | kCompareFlags, w, length,
                       reinterpret_cast<wchar_t*>(buffer), kKeyBuffer);
  if (n > 0) {
    out.append(buffer, n);
    TrimClosingZero(out, out.size() - n);
    return;
  }
  n = LCMapStringW(kLocale, LCMAP_SORTKEY | kCompareFlags, w, length, nullptr, 0);
  const size_t start = out.size();
  if (n > 0) {
    out.resize(start + n);
    if (LCMapStringW(kLocale, LCMAP_SORTKEY | kCompareFlags, w, length,
                     reinterpret_cast<wchar_t*>(&out[start]), n) == n) {
      TrimClosingZero(out, start);
      return;
    }
    out.resize(start);
  }
  for (char16_t u : text) {
    out.push_back(static_cast<char>(u >> 8));
    out.push_back(static_cast<char>(u & 0xFF));
  }
}

const Collation kSystemCollation{CompareSystem, AppendSystemKey, CompareSystemWide,
                                 AppendSystemKeyWide};

}  // namespace

const Collation& SystemCollation() { return kSystemCollation; }

}  // namespace qm
