#pragma once
// A text copy held in a zero-filled block of exactly its length + 1; setting it again frees the
// previous copy.
#include <cstddef>
#include <memory>
#include <string_view>

namespace qm {

class OwnedText {
 public:
  OwnedText() = default;
  OwnedText(const OwnedText&) = delete;
  OwnedText& operator=(const OwnedText&) = delete;

  void Set(std::string_view text);
  // A UTF-16 text converted with the OEM code page.
  void SetWide(std::wstring_view text);
  void Clear() { block_.reset(), length_ = 0; }

  const char* c_str() const { return block_ ? block_.get() : ""; }
  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }

 private:
  std::unique_ptr<char[]> block_;
  size_t length_ = 0;
};

}  // namespace qm
