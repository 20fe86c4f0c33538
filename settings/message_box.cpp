/*
 * Turns a text, or a string resource formatted with an argument, into a BoxRequest and shows it as
 * a modal dialog. The box functions end in Show, which calls ShowMessageDialog; the dialog
 * procedure then fills, sizes and centres the window and ends it with the result. The flag
 * message_box_open in the settings is shared by all requests and lets one through at a time.
 */
#include "settings/message_box.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/app_context.h"
#include "resources/resource_ids.h"

namespace qm {
namespace {

// Lives on the stack of ShowMessageDialog and is reached through a raw pointer, which works
// because the modal call does not return before the dialog has ended.
struct DialogData {
  AppContext* app;
  const BoxRequest* request;
  bool yes_no;
};

HINSTANCE ResourceModule() { return GetModuleHandleA(nullptr); }

// The rectangle the dialog is centred in, per axis: the main window's, or the work area when the
// main window is hidden, minimised, or smaller than the dialog in that axis.
void CentreDialog(HWND dialog, HWND main) {
  RECT d, screen;
  GetWindowRect(dialog, &d);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen, 0);
  RECT ref = screen;
  // A minimised window reports a position far off the screen, so its rectangle cannot serve as the
  // reference.
  if (main && IsWindowVisible(main) && !IsIconic(main)) GetWindowRect(main, &ref);
  const int w = d.right - d.left, h = d.bottom - d.top;
  // Each axis chooses its own reference. A dialog 400 wide over a main window 1000 wide at left
  // 200 gets x = 200 + (1000 - 400) / 2 = 500, while its height may still be measured against the
  // work area.
  const RECT& rx = (w > ref.right - ref.left) ? screen : ref;
  const RECT& ry = (h > ref.bottom - ref.top) ? screen : ref;
  const int x = rx.left + ((rx.right - rx.left) - w) / 2;
  const int y = ry.top + ((ry.bottom - ry.top) - h) / 2;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sizes the text to its lines, puts the kind's buttons centred below it and hides the others.
void LayOut(HWND dialog, const DialogData& data) {
  HWND text = GetDlgItem(dialog, IDC_MB_TEXT);
  SetWindowTextA(text, data.request->text.c_str());
  RECT text_rect;
  GetWindowRect(text, &text_rect);
  // MoveWindow takes a child's position in the parent's client coordinates, so both corners are
  // converted from screen coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&text_rect), 2);

  HDC dc = GetDC(text);
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(text, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font);
  // The 600 is the wrapping width in pixels. DT_CALCRECT draws nothing but sets the bottom to the
  // wrapped height and the right edge to the width needed, which can exceed 600 for one long
  // unbroken word. The control's own font must be selected first or the measurement would not fit
  // the shown text.
  RECT need = {0, 0, 600, 0};
  DrawTextA(dc, data.request->text.c_str(), -1, &need,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(text, dc);

  const int text_w = std::max<int>(static_cast<int>(need.right), 120);
  const int text_h = std::max<int>(static_cast<int>(need.bottom), 32);
  MoveWindow(text, text_rect.left, text_rect.top, text_w, text_h, FALSE);

  const int shown[2] = {data.yes_no ? IDYES : IDOK, data.yes_no ? IDNO : IDCANCEL};
  const bool two = data.yes_no || data.request->kind == BoxKind::kConfirmation;
  for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);

  RECT button;
  GetWindowRect(GetDlgItem(dialog, IDOK), &button);
  const int bw = button.right - button.left, bh = button.bottom - button.top, gap = 8;
  // Wide enough for the text and for two buttons with three gaps. With text left 50, text width
  // 120 and buttons 80 wide this is max(186, 184) = 186; two buttons take 168, so they start at 9
  // and 97.
  const int client_w = std::max(static_cast<int>(text_rect.left) + text_w + 16, 2 * bw + 3 * gap);
  const int buttons_w = two ? 2 * bw + gap : bw;
  const int by = text_rect.top + text_h + 14;
  int bx = (client_w - buttons_w) / 2;
  for (int i = 0; i < (two ? 2 : 1); ++i) {
    HWND b = GetDlgItem(dialog, shown[i]);
    MoveWindow(b, bx, by, bw, bh, FALSE);
    ShowWindow(b, SW_SHOW);
    bx += bw + gap;
  }
  // Makes Enter press the first shown button, since the template's default button may be among the
  // hidden ones.
  SendMessageA(dialog, DM_SETDEFID, shown[0], 0);

  // The size so far is that of the client area. AdjustWindowRectEx moves the edges outwards for
  // border and caption, leaving left and top negative, so the window size is the difference of the
  // edges.
  RECT frame = {0, 0, client_w, by + bh + 10};
  AdjustWindowRectEx(&frame, GetWindowLongA(dialog, GWL_STYLE), FALSE,
                     GetWindowLongA(dialog, GWL_EXSTYLE));
  SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetFocus(GetDlgItem(dialog, shown[0]));
}

HICON KindIcon(BoxKind kind) {
  switch (kind) {
    case BoxKind::kInformation: return LoadIconA(nullptr, IDI_ASTERISK);
    case BoxKind::kConfirmation:
    case BoxKind::kQuestion: return LoadIconA(nullptr, IDI_QUESTION);
    case BoxKind::kError: return LoadIconA(nullptr, IDI_HAND);
    case BoxKind::kProgramQuestion:
      return LoadIconA(ResourceModule(), MAKEINTRESOURCEA(IDI_PROGRAM));
  }
  return nullptr;
}

// MessageBeep takes the MB_ICON values, not the icon identifiers of KindIcon. The default branch
// serves all three asking kinds.
UINT KindSound(BoxKind kind) {
  switch (kind) {
    case BoxKind::kInformation: return MB_ICONASTERISK;
    case BoxKind::kError: return MB_ICONHAND;
    default: return MB_ICONQUESTION;
  }
}

std::string KindTitle(const BoxRequest& r) {
  switch (r.kind) {
    case BoxKind::kInformation: return LoadText(IDS_TITLE_INFO);
    case BoxKind::kConfirmation:
    case BoxKind::kQuestion: return LoadText(IDS_TITLE_CONFIRM);
    default: return r.title;
  }
}

// The order matters: LayOut gives the dialog its final size, which CentreDialog then measures.
// WS_EX_LAYERED must be set before the alpha value can be applied; at 255 the window stays an
// ordinary opaque one.
BOOL OnInitDialog(HWND dialog, DialogData* data) {
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(data));
  SetWindowTextA(dialog, KindTitle(*data->request).c_str());
  SendDlgItemMessageA(dialog, IDC_MB_ICON, STM_SETICON,
                      reinterpret_cast<WPARAM>(KindIcon(data->request->kind)), 0);
  LayOut(dialog, *data);
  CentreDialog(dialog, data->app->main_window);
  const uint32_t alpha = data->app->settings.alpha;
  if (alpha < 255) {
    SetWindowLongA(dialog, GWL_EXSTYLE, GetWindowLongA(dialog, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(dialog, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
  }
  MessageBeep(KindSound(data->request->kind));
  return FALSE;  // the focus was set on the first button
}

INT_PTR CALLBACK MessageDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG has stored the pointer, because some messages arrive before it; hence
  // the checks of data below.
  auto* data = reinterpret_cast<DialogData*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<DialogData*>(lp));
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        // These button identifiers have the same numbers as kBoxOk, kBoxYes and kBoxNo, so they
        // are returned unchanged.
        case IDOK:
        case IDYES:
        case IDNO: EndDialog(dialog, LOWORD(wp)); return TRUE;
        case IDCANCEL:  // Escape and the close box
          EndDialog(dialog, data && data->yes_no ? kBoxNo : kBoxCancel);
          return TRUE;
      }
      break;
    case WM_CLOSE: EndDialog(dialog, data && data->yes_no ? kBoxNo : kBoxCancel); return TRUE;
  }
  return FALSE;
}

// The buffer holds the format, the inserted text and 64 spare bytes for a number's digits and the
// terminator. A 14-character format with a 5-character text gets 83 bytes. The format must contain
// the conversion that matches is_text.
std::string FormatOne(const std::string& format, const char* s, long n, bool is_text) {
  std::vector<char> out(format.size() + (is_text ? strlen(s) : 0) + 64);
  if (is_text)
    snprintf(out.data(), out.size(), format.c_str(), s);
  else
    snprintf(out.data(), out.size(), format.c_str(), n);
  return out.data();
}

int Show(AppContext& app, BoxKind kind, const std::string& text, const std::string& title = {}) {
  BoxRequest r;
  r.kind = kind;
  r.text = text;
  r.title = title;
  return ShowMessageDialog(app, r);
}

}  // namespace

int ShowMessageDialog(AppContext& app, const BoxRequest& request) {
  // The modal loop keeps dispatching messages to other windows, so their handlers can ask for
  // another box while this one is open.
  if (app.settings.message_box_open) return kBoxCancel;
  app.settings.message_box_open = true;
  DialogData data{&app, &request,
                  request.kind == BoxKind::kQuestion || request.kind == BoxKind::kProgramQuestion};
  HWND owner = request.owner ? request.owner : GetForegroundWindow();
  if (!owner) owner = app.main_window;
  const INT_PTR result = DialogBoxParamA(ResourceModule(), MAKEINTRESOURCEA(IDD_MESSAGE_BOX),
                                         owner, MessageDialogProc,
                                         reinterpret_cast<LPARAM>(&data));
  app.settings.message_box_open = false;
  // DialogBoxParamA returns 0 or -1 on failure; both become kBoxCancel.
  return result > 0 ? static_cast<int>(result) : kBoxCancel;
}

// Strings longer than 1023 bytes are cut to fit the buffer.
std::string LoadText(UINT id) {
  char buffer[1024];
  const int n = LoadStringA(ResourceModule(), id, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, n) : std::string();
}

// Resource formats carry exactly one conversion; the argument is the caller's text.
std::string FormatText(UINT id, const std::string& arg) {
  return FormatOne(LoadText(id), arg.c_str(), 0, true);
}
std::string FormatText(UINT id, int number) { return FormatOne(LoadText(id), "", number, false); }

int InfoBox(AppContext& app, const std::string& text) { return Show(app, BoxKind::kInformation, text); }
int InfoBox(AppContext& app, UINT id) { return InfoBox(app, LoadText(id)); }
int InfoBox(AppContext& app, UINT id, const std::string& arg) { return InfoBox(app, FormatText(id, arg)); }
int InfoBox(AppContext& app, UINT id, int n) { return InfoBox(app, FormatText(id, n)); }

// Callers should test for kBoxOk: kBoxCancel also comes back when the box could not be shown.
int ConfirmBox(AppContext& app, const std::string& text) { return Show(app, BoxKind::kConfirmation, text); }
int ConfirmBox(AppContext& app, UINT id) { return ConfirmBox(app, LoadText(id)); }
int ConfirmBox(AppContext& app, UINT id, const std::string& arg) { return ConfirmBox(app, FormatText(id, arg)); }
int ConfirmBox(AppContext& app, UINT id, int n) { return ConfirmBox(app, FormatText(id, n)); }

// The result can be kBoxCancel besides kBoxYes and kBoxNo, when another box is open or the dialog
// fails, so compare with kBoxYes before acting.
int QuestionBox(AppContext& app, const std::string& text) { return Show(app, BoxKind::kQuestion, text); }
int QuestionBox(AppContext& app, UINT id) { return QuestionBox(app, LoadText(id)); }
int QuestionBox(AppContext& app, UINT id, const std::string& arg) { return QuestionBox(app, FormatText(id, arg)); }
int QuestionBox(AppContext& app, UINT id, int n) { return QuestionBox(app, FormatText(id, n)); }

int ProgramQuestionBox(AppContext& app, UINT title_id, const std::string& text) {
  return Show(app, BoxKind::kProgramQuestion, text, LoadText(title_id));
}
int ProgramQuestionBox(AppContext& app, UINT title_id, UINT text_id) {
  return ProgramQuestionBox(app, title_id, LoadText(text_id));
}

// The title resource must take two "%d" conversions, error number first and location second; error
// 5 at location 1203 shows 5, then 1203. Titles over 127 bytes are cut.
std::string ErrorTitle(DWORD number, int location) {
  char title[128];
  snprintf(title, sizeof title, LoadText(IDS_TITLE_ERROR).c_str(), static_cast<int>(number),
           location);
  return title;
}

std::string ErrorText(const std::string& message, DWORD error) {
  char system_text[1024] = {};
  // No arguments are passed, so inserts such as "%1" in system messages must be left as they are.
  // An unknown error number gives length 0 and thus an empty detail below the message.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           error, 0, system_text, sizeof system_text, nullptr);
  std::string detail(system_text, n);
  while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r')) detail.pop_back();
  return message + "\n\n" + detail;
}

// The error number is a parameter because the calls made on the way to the dialog could overwrite
// the thread's last error.
int ErrorBox(AppContext& app, const std::string& message, int location, DWORD error) {
  return Show(app, BoxKind::kError, ErrorText(message, error), ErrorTitle(error, location));
}
int ErrorBox(AppContext& app, UINT message_id, int location, DWORD error) {
  return ErrorBox(app, LoadText(message_id), location, error);
}
int ErrorBox(AppContext& app, UINT message_id, const std::string& arg, int location, DWORD error) {
  return ErrorBox(app, FormatText(message_id, arg), location, error);
}

int ErrorBoxDetail(AppContext& app, const std::string& message, int location, UINT detail_id,
                   long detail_number) {
  // The sentinel is the lowest 32-bit value, so 0 and ordinary negative numbers can still be
  // shown. The title carries detail_id where ErrorBox has the system error: detail string 461 puts
  // 461 there.
  const std::string detail = detail_number == kNoDetailNumber
                                 ? LoadText(detail_id)
                                 : FormatText(detail_id, static_cast<int>(detail_number));
  return Show(app, BoxKind::kError, message + "\n\n" + detail, ErrorTitle(detail_id, location));
}

}  // namespace qm
