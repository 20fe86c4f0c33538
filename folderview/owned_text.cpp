/*
 * Builds the new block completely before the old one is released, so the text passed in may even
 * point into the current copy.
 */
#include "folderview/owned_text.h"

#include <windows.h>

#include <cstring>

#include "folderview/list_text.h"

namespace qm {

void OwnedText::Set(std::string_view text) {
  auto block = std::make_unique<char[]>(text.size() + 1);  // value-initialised: zero-filled
  if (!text.empty()) std::memcpy(block.get(), text.data(), text.size());
  block_ = std::move(block);
  length_ = text.size();
}

void OwnedText::SetWide(std::wstring_view text) { Set(WideToOem(text)); }

}  // namespace qm
