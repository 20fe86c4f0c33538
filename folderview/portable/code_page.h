#pragma once
// The double-byte rule and the lower-casing of the code page in use, handed to every text helper
// so that code page 932 and single-byte pages can both be exercised without a global switch.
#include <cstddef>

namespace qm {

struct CodePage {
  // True when the byte starts a two-byte character.
  bool (*is_lead_byte)(unsigned char byte);
  // Lower-cases `length` bytes in place without touching double-byte characters.
  void (*lower)(char* text, size_t length);
};

bool IsCp932LeadByte(unsigned char byte);
bool NoLeadByte(unsigned char byte);

// Shift_JIS: ASCII letters lowered, both bytes of a double-byte character kept as they are (its
// trail byte may be an ASCII capital, as in 0x83 0x41).
extern const CodePage kCp932;
// A single-byte page: every byte is a character; ASCII letters lowered.
extern const CodePage kSingleByte;

// Length of the character starting at `i` in [text, text + length): 2 for a complete double-byte
// character, 1 otherwise (a lead byte at the very end stands alone).
inline size_t CharLength(const CodePage& cp, const char* text, size_t length, size_t i) {
  return (cp.is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < length) ? 2 : 1;
}

}  // namespace qm
