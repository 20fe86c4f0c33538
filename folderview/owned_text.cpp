#include "folderview/owned_text.h"

#include <windows.h>

#include <cstring>

namespace qm {

void OwnedText::Set(std::string_view text) {
  auto block = std::make_unique<char[]>(text.size() + 1);  // value-initialised: zero-filled
  if (!text.empty()) std::memcpy(block.get(), text.data(), text.size());
  block_ = std::move(block);
  length_ = text.size();
}

void OwnedText::SetWide(std::wstring_view text) {
  if (text.empty()) return Set(std::string_view());
  const int wn = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(CP_OEMCP, 0, text.data(), wn, nullptr, 0, nullptr, nullptr);
  auto block = std::make_unique<char[]>(static_cast<size_t>(n > 0 ? n : 0) + 1);
  if (n > 0) WideCharToMultiByte(CP_OEMCP, 0, text.data(), wn, block.get(), n, nullptr, nullptr);
  block_ = std::move(block);
  length_ = n > 0 ? static_cast<size_t>(n) : 0;
}

}  // namespace qm
