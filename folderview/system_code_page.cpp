/*
 * Wraps two Windows ANSI calls as plain functions and hands them out through one static CodePage
 * built on first use.
 */
#include "folderview/system_code_page.h"

#include <windows.h>

namespace qm {

namespace {

bool SystemLeadByte(unsigned char byte) {
  return IsDBCSLeadByte(byte) != FALSE;
}

void SystemLower(char* text, size_t length) {
  CharLowerBuffA(text, static_cast<DWORD>(length));
}

}  // namespace

const CodePage& SystemCodePage() {
  static const CodePage page{SystemLeadByte, SystemLower};
  return page;
}

}  // namespace qm
