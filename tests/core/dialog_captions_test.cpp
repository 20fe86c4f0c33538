// Every dialog template of the program, created as the program creates it (Japanese font), must
// show each caption of its statics, buttons, check boxes and radio buttons whole.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/resource_ids.h"

namespace {

INT_PTR CALLBACK PlainDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

BOOL CALLBACK CollectDialog(HMODULE, LPCSTR, LPSTR name, LONG_PTR out) {
  if (IS_INTRESOURCE(name))
    reinterpret_cast<std::vector<WORD>*>(out)->push_back(static_cast<WORD>(
        reinterpret_cast<ULONG_PTR>(name)));
  return TRUE;
}

std::vector<WORD> DialogTemplates() {
  std::vector<WORD> ids;
  EnumResourceNamesA(GetModuleHandleA(nullptr), RT_DIALOG, CollectDialog,
                     reinterpret_cast<LONG_PTR>(&ids));
  return ids;
}

std::string ClassOf(HWND w) {
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

// Where a control draws its caption, and how: the client rectangle less what the control keeps
// for itself (the button's edges, the check box square and its gap), with the DrawText flags
// that give the control's line breaking. False for controls without a caption of that kind.
bool CaptionBox(HWND w, RECT* box, UINT* flags) {
  const std::string cls = ClassOf(w);
  const LONG style = GetWindowLongA(w, GWL_STYLE);
  GetClientRect(w, box);
  if (lstrcmpiA(cls.c_str(), "Static") == 0) {
    const LONG type = style & SS_TYPEMASK;
    *flags = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) *flags |= DT_WORDBREAK;
    else if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) *flags |= DT_SINGLELINE;
    else return false;  // icons, bitmaps, frames
    return true;
  }
  if (lstrcmpiA(cls.c_str(), "Button") != 0) return false;
  *flags = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      InflateRect(box, -(GetSystemMetrics(SM_CXEDGE) + 1), -(GetSystemMetrics(SM_CYEDGE) + 1));
      return true;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      box->right -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
      return true;
    case BS_GROUPBOX:
      InflateRect(box, -8, 0);  // the frame line runs on both sides of the title
      return true;
    default:
      return false;  // owner-drawn
  }
}

struct Misfit {
  WORD dialog;
  std::string caption, need, have;
};

void CheckControls(HWND dialog, WORD id, std::vector<Misfit>* misfits, int* checked) {
  for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char text[512] = {};
    GetWindowTextA(w, text, sizeof text);
    RECT box;
    UINT flags = 0;
    if (!text[0] || !CaptionBox(w, &box, &flags)) continue;
    HDC dc = GetDC(w);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
    const int width = box.right - box.left, height = box.bottom - box.top;
    RECT need = {0, 0, width, 0};
    DrawTextA(dc, text, -1, &need, DT_CALCRECT | flags);
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    ++*checked;
    // A word wider than the box widens the calculated rectangle; lines beyond the box's height
    // lengthen it.
    if (need.right > width || need.bottom > height)
      misfits->push_back({id, text,
                          std::to_string(need.right) + "x" + std::to_string(need.bottom),
                          std::to_string(width) + "x" + std::to_string(height)});
  }
}

TEST(DialogTemplates, EveryCaptionFitsItsControlInTheProgramsFont) {
  const std::vector<WORD> ids = DialogTemplates();
  // The enumeration itself is checked: the first-start dialog is among the templates.
  ASSERT_NE(std::find(ids.begin(), ids.end(), IDD_SETTINGS_PLACE), ids.end());
  std::vector<Misfit> misfits;
  int checked = 0;
  for (WORD id : ids) {
    HWND d = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), nullptr,
                                PlainDialog, 0);
    EXPECT_NE(d, nullptr) << "dialog " << id << " cannot be created";
    if (!d) continue;
    CheckControls(d, id, &misfits, &checked);
    DestroyWindow(d);
  }
  EXPECT_GT(checked, 10) << "captions measured";
  std::string report;
  for (const Misfit& m : misfits)
    report += "\n  dialog " + std::to_string(m.dialog) + " \"" + m.caption + "\" needs " +
              m.need + ", has " + m.have;
  EXPECT_TRUE(misfits.empty()) << report;
}

}  // namespace
