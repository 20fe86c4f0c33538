#pragma once
// Reading a fuzz input as the values a target needs: single bytes for options and small numbers,
// then texts, one per line. Every read is defined on any input; past the end a read gives 0 or
// an empty text, so a target never has to check what is left.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "folderview/portable/code_page.h"

namespace qmfuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size)
      : text_(reinterpret_cast<const char*>(data), size) {}

  bool empty() const { return text_.empty(); }
  uint8_t Byte() {
    if (text_.empty()) return 0;
    const uint8_t b = static_cast<uint8_t>(text_.front());
    text_.remove_prefix(1);
    return b;
  }
  uint32_t Word() {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = (w << 8) | Byte();
    return w;
  }
  uint64_t Wide() { return (uint64_t{Word()} << 32) | Word(); }
  // The text up to the next line feed (which is dropped), or everything that is left.
  std::string_view Line() {
    const size_t end = text_.find('\n');
    const std::string_view line = text_.substr(0, end);
    text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
    return line;
  }
  std::string_view Rest() {
    const std::string_view rest = text_;
    text_ = {};
    return rest;
  }
  // Code page 932 or a single-byte page, by one bit of a byte read.
  const qm::CodePage& CodePage() { return (Byte() & 1) ? qm::kSingleByte : qm::kCp932; }

 private:
  std::string_view text_;
};

// A failed property: abort, which libFuzzer reports as a crash with its input.
[[noreturn]] void Fail(const char* what);
#define QM_FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::qmfuzz::Fail(#condition " at " __FILE__ ":" QM_FUZZ_LINE(__LINE__)))
#define QM_FUZZ_LINE(n) QM_FUZZ_LINE2(n)
#define QM_FUZZ_LINE2(n) #n

}  // namespace qmfuzz
