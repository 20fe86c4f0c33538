/*
 * Builds a file list and a drop-effect value as two global memory blocks and places both on the
 * clipboard in one open-and-close session.
 */
#include "driver/file_clipboard.h"

#include <shlobj.h>

#include <cstring>

namespace qmt {
namespace {

HGLOBAL GlobalCopy(const void* bytes, size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return nullptr;
  std::memcpy(GlobalLock(memory), bytes, size);
  GlobalUnlock(memory);
  return memory;
}

}  // namespace

bool PutFilesOnClipboard(const std::vector<std::string>& paths, DWORD effect) {
  std::string block(sizeof(DROPFILES), '\0');
  DROPFILES header{};
  header.pFiles = sizeof(DROPFILES);
  std::memcpy(block.data(), &header, sizeof header);
  // Each name ends in a null and one more ends the list: "a" and "b" follow the header as
  // a\0b\0\0. The zeroed header leaves `fWide` at 0, so the names are read as ANSI.
  for (const std::string& p : paths) block.append(p).push_back('\0');
  block.push_back('\0');
  // The clipboard may be held for a moment by the program reading it.
  bool open = false;
  // Up to 100 tries, 20 ms apart: about two seconds.
  for (int i = 0; i < 100 && !(open = OpenClipboard(nullptr)); ++i) Sleep(20);
  if (!open) return false;
  EmptyClipboard();
  HGLOBAL files = GlobalCopy(block.data(), block.size());
  HGLOBAL drop_effect = GlobalCopy(&effect, sizeof effect);
  // Blocks the clipboard accepts belong to the system, so they are not freed here.
  const bool put = files && drop_effect && SetClipboardData(CF_HDROP, files) &&
                   SetClipboardData(RegisterClipboardFormatA(CFSTR_PREFERREDDROPEFFECT),
                                    drop_effect);
  CloseClipboard();
  return put;
}

}  // namespace qmt
