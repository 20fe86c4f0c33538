// The rename dialog "名前の変更": name and extension in two fields that grow with their text,
// the buttons that move a dot part from one field to the other, OK and 適用.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "core/app_context.h"
#include "fileops/portable/rename_rules.h"
#include "fileops/rename.h"
#include "folderview/list_text.h"
#include "folderview/tab_list.h"
#include "resources/resource_ids.h"
#include "shell/help.h"

namespace qm {
namespace {

constexpr unsigned kHelpTopicRename = 97;
constexpr uint32_t kFlag5FolderWholeName = 0x20000;  // a folder's name is never split
constexpr int kGrowStep = 8;

struct DialogData {
  AppContext* app = nullptr;
  TabView* view = nullptr;
  int row = -1;
  std::wstring folder;  // the item's folder with its backslash
  std::wstring item;    // the item's name as the disk has it
  bool is_folder = false;
  // Layout at the start, in client pixels: the fields never get narrower than this.
  RECT start[IDC_RN_APPLY - IDD_RENAME + 1] = {};
  RECT ok = {}, cancel = {};
  int start_client_width = 0;
  bool filling = false;
};

std::u16string_view U16(const std::wstring& text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

std::wstring FieldText(HWND dialog, int id) {
  wchar_t text[kRenameFieldMax + 1] = {};
  GetDlgItemTextW(dialog, id, text, kRenameFieldMax + 1);
  return text;
}

// The rules work on the ASCII shadow of the text, which has the same length; only the position of
// the dot between the fields ever changes, so the joined text stays the same.
struct WideFields {
  std::wstring name, extension;
};
WideFields FieldsAt(const std::wstring& joined, size_t name_length) {
  WideFields f;
  f.name = joined.substr(0, name_length);
  if (name_length < joined.size()) f.extension = joined.substr(name_length + 1);
  return f;
}
std::wstring Joined(const WideFields& f) {
  return f.extension.empty() ? f.name : f.name + L'.' + f.extension;
}

RECT ChildRect(HWND dialog, int id) {
  RECT r = {};
  HWND child = GetDlgItem(dialog, id);
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void MoveChild(HWND dialog, int id, int x, int y, int width, int height) {
  SetWindowPos(GetDlgItem(dialog, id), nullptr, x, y, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// A field that scrolled sideways while it was too narrow shows its text from the start again
// once it is wide enough, with the selection as it was.
void ScrollToStart(HWND edit) {
  DWORD from = 0, to = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  SendMessageW(edit, EM_SETSEL, 0, 0);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  SendMessageW(edit, EM_SETSEL, from, to);
}

RECT& Start(DialogData& d, int id) { return d.start[id - IDD_RENAME]; }

// Pixels the text of a field needs on one line.
int TextWidth(HWND edit, const std::wstring& text) {
  HDC dc = GetDC(edit);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
  SIZE size = {};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(edit, dc);
  return size.cx;
}

// Frame, inner margins and room for the caret.
int FieldMargins(HWND edit) {
  RECT window = {}, client = {};
  GetWindowRect(edit, &window);
  GetClientRect(edit, &client);
  const DWORD margins = static_cast<DWORD>(SendMessageW(edit, EM_GETMARGINS, 0, 0));
  return (window.right - window.left) - client.right + LOWORD(margins) + HIWORD(margins) + 4;
}

// Each field widened in steps until its text fits; what stands right of a field moves along.
void Grow(HWND dialog, DialogData& d) {
  HWND name = GetDlgItem(dialog, IDC_RN_NAME);
  HWND ext = GetDlgItem(dialog, IDC_RN_EXT);
  const RECT n0 = Start(d, IDC_RN_NAME), e0 = Start(d, IDC_RN_EXT);
  const int name_start = n0.right - n0.left, ext_start = e0.right - e0.left;
  int name_width = GrownFieldWidth(name_start, TextWidth(name, FieldText(dialog, IDC_RN_NAME)),
                                   FieldMargins(name), kGrowStep);
  int ext_width = GrownFieldWidth(ext_start, TextWidth(ext, FieldText(dialog, IDC_RN_EXT)),
                                  FieldMargins(ext), kGrowStep);
  // The window never grows past the screen's work area; the fields scroll beyond that.
  RECT work = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame = {}, client = {};
  GetWindowRect(dialog, &frame);
  GetClientRect(dialog, &client);
  const int chrome = (frame.right - frame.left) - client.right;
  const int room = (work.right - work.left) - chrome - d.start_client_width;
  int growth = (name_width - name_start) + (ext_width - ext_start);
  if (growth > room) {
    const int cut = growth - room;
    const int from_name = std::min(cut, name_width - name_start);
    name_width -= from_name;
    ext_width -= cut - from_name;
    growth = room;
  }
  const int name_shift = name_width - name_start;
  MoveChild(dialog, IDC_RN_NAME, n0.left, n0.top, name_width, n0.bottom - n0.top);
  for (int id : {IDC_RN_LEFT, IDC_RN_RIGHT, IDC_RN_EXT_LABEL}) {
    const RECT r = Start(d, id);
    MoveChild(dialog, id, r.left + name_shift, r.top, r.right - r.left, r.bottom - r.top);
  }
  MoveChild(dialog, IDC_RN_EXT, e0.left + name_shift, e0.top, ext_width, e0.bottom - e0.top);
  ScrollToStart(name);
  ScrollToStart(ext);
  for (int id : {IDOK, IDCANCEL, IDC_RN_APPLY}) {
    const RECT r = id == IDOK ? d.ok : id == IDCANCEL ? d.cancel : Start(d, IDC_RN_APPLY);
    MoveChild(dialog, id, r.left + growth, r.top, r.right - r.left, r.bottom - r.top);
  }
  SetWindowPos(dialog, nullptr, 0, 0, d.start_client_width + growth + chrome,
               frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Kept inside the work area after growing.
  GetWindowRect(dialog, &frame);
  const int x = std::max(work.left, std::min(frame.left, work.right - (frame.right - frame.left)));
  const int y = std::max(work.top, std::min(frame.top, work.bottom - (frame.bottom - frame.top)));
  if (x != frame.left || y != frame.top)
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(dialog, nullptr, TRUE);
}

void ShowButtons(HWND dialog) {
  const std::wstring name = FieldText(dialog, IDC_RN_NAME);
  const std::wstring ext = FieldText(dialog, IDC_RN_EXT);
  ShowWindow(GetDlgItem(dialog, IDC_RN_LEFT), CanMoveLeft(AsciiShadow(U16(ext))) ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(dialog, IDC_RN_RIGHT),
             CanMoveRight(kSingleByte, AsciiShadow(U16(name))) ? SW_SHOW : SW_HIDE);
}

void SetFields(HWND dialog, DialogData& d, const WideFields& f) {
  d.filling = true;
  SetDlgItemTextW(dialog, IDC_RN_NAME, f.name.c_str());
  SetDlgItemTextW(dialog, IDC_RN_EXT, f.extension.c_str());
  d.filling = false;
  ShowButtons(dialog);
  Grow(dialog, d);
}

// The fields from the item as the disk has it (again after a failed rename).
bool Fill(HWND dialog, DialogData& d) {
  TabView& view = *d.view;
  if (d.row < 0 || static_cast<size_t>(d.row) >= view.items.count()) return false;
  const FileItem& item = view.items.ItemAt(static_cast<size_t>(d.row));
  const std::u16string_view wide = view.items.WideName(item);
  d.item = wide.empty() ? OemToWide(view.items.Name(item))
                        : std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), wide.size());
  d.is_folder = (item.attributes & kAttrDirectory) != 0;
  const DialogFields split =
      SplitForDialog(kSingleByte, AsciiShadow(U16(d.item)), d.is_folder,
                     (d.app->settings.flag5 & kFlag5FolderWholeName) != 0);
  std::wstring joined = d.item;
  if (!joined.empty() && joined.back() == L'/') joined.pop_back();
  SetFields(dialog, d, FieldsAt(joined, split.name.size()));
  return true;
}

void MoveDot(HWND dialog, DialogData& d, bool left) {
  WideFields now{FieldText(dialog, IDC_RN_NAME), FieldText(dialog, IDC_RN_EXT)};
  DialogFields shadow{AsciiShadow(U16(now.name)), AsciiShadow(U16(now.extension))};
  if (left) MoveLeft(kSingleByte, shadow);
  else MoveRight(kSingleByte, shadow);
  SetFields(dialog, d, FieldsAt(Joined(now), shadow.name.size()));
}

// OK and 適用: true when the item was renamed (or kept its name).
bool Apply(HWND dialog, DialogData& d) {
  const WideFields f{FieldText(dialog, IDC_RN_NAME), FieldText(dialog, IDC_RN_EXT)};
  const std::wstring old_path = d.folder + d.item;
  const std::wstring new_path = d.folder + Joined(f);
  int done = 0;
  if (d.view->unicode)
    done = RenameItem(*d.app, *d.view, d.row, old_path, new_path);
  else
    done = RenameItem(*d.app, *d.view, d.row, WideToOem(old_path), WideToOem(new_path));
  if (!done) {
    // A failed rename, or the item left the list under the filter.
    if (!Fill(dialog, d)) EndDialog(dialog, IDCANCEL);
    return false;
  }
  Fill(dialog, d);
  return true;
}

// Over the item's label in the list, so the name field covers what it renames.
void PlaceOverItem(HWND dialog, DialogData& d) {
  RECT label = {};
  label.left = LVIR_LABEL;
  if (!SendMessageW(d.view->list, LVM_GETITEMRECT, d.row, reinterpret_cast<LPARAM>(&label)))
    return;
  POINT at = {label.left, label.top};
  ClientToScreen(d.view->list, &at);
  RECT frame = {};
  GetWindowRect(dialog, &frame);
  const RECT name = Start(d, IDC_RN_NAME);
  POINT field = {name.left, name.top};
  ClientToScreen(dialog, &field);
  SetWindowPos(dialog, nullptr, frame.left + (at.x - field.x), frame.top + (at.y - field.y), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK RenameDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* d = reinterpret_cast<DialogData*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      d = reinterpret_cast<DialogData*>(lparam);
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      for (int id = IDC_RN_NAME_LABEL; id <= IDC_RN_APPLY; ++id) Start(*d, id) = ChildRect(dialog, id);
      d->ok = ChildRect(dialog, IDOK);
      d->cancel = ChildRect(dialog, IDCANCEL);
      RECT client = {};
      GetClientRect(dialog, &client);
      d->start_client_width = client.right;
      SendDlgItemMessageW(dialog, IDC_RN_NAME, EM_LIMITTEXT, kRenameFieldMax, 0);
      SendDlgItemMessageW(dialog, IDC_RN_EXT, EM_LIMITTEXT, kRenameFieldMax, 0);
      PlaceOverItem(dialog, *d);
      if (!Fill(dialog, *d)) EndDialog(dialog, IDCANCEL);
      SendDlgItemMessageW(dialog, IDC_RN_NAME, EM_SETSEL, 0, -1);
      SetFocus(GetDlgItem(dialog, IDC_RN_NAME));
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (!d) return FALSE;
      switch (LOWORD(wparam)) {
        case IDC_RN_NAME:
        case IDC_RN_EXT:
          if (HIWORD(wparam) == EN_CHANGE && !d->filling) {
            ShowButtons(dialog);
            Grow(dialog, *d);
          }
          return TRUE;
        case IDC_RN_LEFT: MoveDot(dialog, *d, true); return TRUE;
        case IDC_RN_RIGHT: MoveDot(dialog, *d, false); return TRUE;
        case IDC_RN_APPLY: Apply(dialog, *d); return TRUE;
        case IDOK:
          if (Apply(dialog, *d)) EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
      }
      return FALSE;
    case WM_HELP:
      if (d) ShowHelp(*d->app, kHelpTopicRename);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

void RunRenameDialog(AppContext& app, TabView& view, int row) {
  if (row < 0 || static_cast<size_t>(row) >= view.items.count()) return;
  DialogData data;
  data.app = &app;
  data.view = &view;
  data.row = row;
  data.folder = OemToWide(view.items.folder());
  if (!data.folder.empty() && data.folder.back() != L'\\') data.folder += L'\\';
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_RENAME), app.main_window,
                  RenameDialogProc, reinterpret_cast<LPARAM>(&data));
}

}  // namespace qm
