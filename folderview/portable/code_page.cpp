/*
 * One shared walk lower-cases ASCII letters, steered by a lead byte test; each exported CodePage
 * pairs that test with its walk, so both agree where a character starts.
 */
#include "folderview/portable/code_page.h"

namespace qm {

bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool NoLeadByte(unsigned char) {
  return false;
}

namespace {

void LowerWith(bool (*is_lead)(unsigned char), char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (is_lead(c)) {
      // A lead byte in the last position moves i past length, which the loop test still ends.
      ++i;  // the trail byte belongs to the character
    } else if (c >= 'A' && c <= 'Z') {
      text[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
}

void LowerCp932(char* text, size_t length) {
  LowerWith(IsCp932LeadByte, text, length);
}
void LowerSingleByte(char* text, size_t length) {
  LowerWith(NoLeadByte, text, length);
}

}  // namespace

const CodePage kCp932{IsCp932LeadByte, LowerCp932};
const CodePage kSingleByte{NoLeadByte, LowerSingleByte};

}  // namespace qm
