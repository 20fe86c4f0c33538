#include "folderview/whole_characters.h"

#include <commctrl.h>

#include "folderview/portable/typed_character.h"
#include "folderview/system_code_page.h"

namespace qm {

namespace {

// Distinct from the ids of the fields' own subclasses, which share the edit window.
constexpr UINT_PTR kWholeCharactersId = 0x5143;

// A UTF-16 field gets whole characters; they go in the same way, as a replacement of the
// selection, so that both kinds of field behave alike.
bool TakeWide(HWND edit, WPARAM wp) {
  if (wp < 0x80 || wp > 0xFFFF) return false;
  const wchar_t wide[2] = {static_cast<wchar_t>(wp), L'\0'};
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide));
  return true;
}

// The pending lead byte is the subclass's reference data: one byte per field, no allocation.
bool TakeAnsi(HWND edit, UINT msg, WPARAM wp, DWORD_PTR pending);

LRESULT CALLBACK WholeCharactersProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                     DWORD_PTR pending) {
  if (msg == WM_CHAR || msg == WM_IME_CHAR) {
    if (IsWindowUnicode(w) ? TakeWide(w, wp) : TakeAnsi(w, msg, wp, pending)) return 0;
  }
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(w, WholeCharactersProc, kWholeCharactersId);
  return DefSubclassProc(w, msg, wp, lp);
}

bool TakeAnsi(HWND edit, UINT msg, WPARAM wp, DWORD_PTR pending) {
  unsigned char lead = static_cast<unsigned char>(pending);
  const TypedCharacter t =
      JoinTypedCharacter(SystemCodePage(), static_cast<uint32_t>(wp), msg == WM_IME_CHAR, lead);
  if (lead != pending) SetWindowSubclass(edit, WholeCharactersProc, kWholeCharactersId, lead);
  if (t.action == TypedCharacter::kInsert)
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(t.bytes));
  return t.action != TypedCharacter::kPass;
}

}  // namespace

void TakeWholeCharacters(HWND edit) {
  if (edit) SetWindowSubclass(edit, WholeCharactersProc, kWholeCharactersId, 0);
}

}  // namespace qm
