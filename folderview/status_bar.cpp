#include "folderview/status_bar.h"

#include <shellapi.h>

#include <cstring>

#include "folderview/portable/status_texts.h"
#include "settings/message_box.h"

namespace qm {

namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr int kIconSize = 16;
constexpr int kDriveTextTop = 2;  // the drive name sits a little below the top

void DrawSmallIcon(HDC dc, HICON icon, int x, const RECT& rc) {
  if (!icon) return;
  const int y = rc.top + (rc.bottom - rc.top - kIconSize) / 2;
  DrawIconEx(dc, x, y, icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
}

void DrawPartText(HDC dc, const std::string& text, RECT rc, int top_offset) {
  rc.top += top_offset;
  const int old_mode = SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc,
            DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS |
                (top_offset ? DT_TOP : DT_VCENTER));
  SetBkMode(dc, old_mode);
}

}  // namespace

StatusBar::~StatusBar() {
  if (hwnd_) RemoveWindowSubclass(hwnd_, SubclassProc, kSubclassId);
}

bool StatusBar::Create(HWND parent, int control_id) {
  hwnd_ = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0,
                          0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id)),
                          reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)),
                          nullptr);
  if (!hwnd_) return false;
  SetWindowSubclass(hwnd_, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  return true;
}

void StatusBar::SetParts(const uint32_t stored_widths[4]) {
  if (!hwnd_) return;
  RECT rc;
  GetClientRect(hwnd_, &rc);
  edges_ = StatusPartEdges(stored_widths, rc.right - rc.left);
  SendMessageA(hwnd_, SB_SETPARTS, kStatusParts, reinterpret_cast<LPARAM>(edges_.data()));
}

RECT StatusBar::FilterPartRect() const {
  RECT rc = {};
  if (hwnd_) SendMessageA(hwnd_, SB_GETRECT, kPartFilter, reinterpret_cast<LPARAM>(&rc));
  return rc;
}

void StatusBar::SetPartText(int part, const std::string& text) {
  if (!hwnd_ || suppressed_ || part < 0 || part >= kStatusParts) return;
  texts_[part] = text;
  if (IsDrawnStatusPart(part)) {
    SendMessageA(hwnd_, SB_SETTEXTA, part | SBT_OWNERDRAW, part);
    RECT rc;
    if (SendMessageA(hwnd_, SB_GETRECT, part, reinterpret_cast<LPARAM>(&rc)))
      InvalidateRect(hwnd_, &rc, TRUE);
  } else {
    SendMessageA(hwnd_, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(texts_[part].c_str()));
  }
}

void StatusBar::SetIcons(const StatusBarIcons& icons) {
  if (suppressed_) return;
  icons_ = icons;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void StatusBar::SetShownIcons(const StatusIcons& shown) {
  if (suppressed_) return;
  shown_ = shown;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

DriveName StatusBar::UpdateDrivePart(const std::string& root, const std::string& network_name) {
  DriveName drive = DriveDisplayName(root, network_name);
  if (suppressed_) return drive;
  SHFILEINFOA info = {};
  const UINT flags = SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
  HIMAGELIST list = nullptr;
  if (!drive.name.empty())
    list = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA(root.c_str(), 0, &info, sizeof info, flags));
  if (!list) {
    list = reinterpret_cast<HIMAGELIST>(SHGetFileInfoA(
        "folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info, flags | SHGFI_USEFILEATTRIBUTES));
  }
  system_small_ = list;
  drive_icon_ = list ? info.iIcon : -1;
  SetPartText(kPartDrive, drive.name.empty() ? root : drive.name);
  return drive;
}

void StatusBar::UpdateFreeSpacePart(const std::string& root, const OptionWords& words) {
  ULARGE_INTEGER available, total, free;
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) {
    SetPartText(kPartFree, "Unknown");
    return;
  }
  SetPartText(kPartFree, StatusSizeText(available.QuadPart, kFlag6FreeOptions, words, LoadText));
}

bool StatusBar::DrawItem(const DRAWITEMSTRUCT& item) const {
  if (!hwnd_ || item.hwndItem != hwnd_) return false;
  const int part = static_cast<int>(item.itemID);
  if (part == kPartDrive)
    DrawDrivePart(item.hDC, item.rcItem);
  else if (part == kPartFree)
    DrawFreePart(item.hDC, item.rcItem);
  else
    return false;
  return true;
}

void StatusBar::DrawDrivePart(HDC dc, const RECT& rc) const {
  RECT text = rc;
  int x = rc.left;
  if (shown_.drive_select) {
    DrawSmallIcon(dc, icons_.drive_select, x, rc);
    x += kDriveIconSlot;
  }
  if (shown_.root) {
    if (system_small_ && drive_icon_ >= 0) {
      const int y = rc.top + (rc.bottom - rc.top - kIconSize) / 2;
      ImageList_Draw(system_small_, drive_icon_, dc, x, y, ILD_TRANSPARENT);
    }
    x += kDriveIconSlot;
  }
  text.left = x;
  if (shown_.parent) {
    text.right -= kEdgeIconWidth;
    DrawSmallIcon(dc, icons_.parent, rc.right - kEdgeIconWidth, rc);
  }
  DrawPartText(dc, texts_[kPartDrive], text, kDriveTextTop);
}

void StatusBar::DrawFreePart(HDC dc, const RECT& rc) const {
  RECT text = rc;
  if (shown_.recycle) {
    text.right -= kEdgeIconWidth;
    DrawSmallIcon(dc, icons_.recycle, rc.right - kEdgeIconWidth, rc);
  }
  DrawPartText(dc, texts_[kPartFree], text, 0);
}

StatusMouse StatusBar::OnNotify(const NMHDR& header, bool at_root) const {
  if (header.hwndFrom != hwnd_) return {};
  StatusClick click;
  switch (header.code) {
    case NM_CLICK: click = StatusClick::kLeft; break;
    case NM_DBLCLK: click = StatusClick::kDouble; break;
    case NM_RCLICK: click = StatusClick::kRight; break;
    default: return {};
  }
  const auto& mouse = reinterpret_cast<const NMMOUSE&>(header);
  return StatusMouseAction(HitTest(mouse.pt.x), click, at_root);
}

bool StatusBar::AnswerTextRequest(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) const {
  const int part = static_cast<int>(LOWORD(wp));
  if (!IsDrawnStatusPart(part)) return false;
  const std::string& text = texts_[part];
  if (msg == SB_GETTEXTA && lp)
    std::memcpy(reinterpret_cast<char*>(lp), text.c_str(), text.size() + 1);
  *result = MAKELRESULT(text.size(), 0);
  return true;
}

LRESULT CALLBACK StatusBar::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                         DWORD_PTR self) {
  auto* bar = reinterpret_cast<StatusBar*>(self);
  LRESULT result = 0;
  switch (msg) {
    case SB_GETTEXTA:
    case SB_GETTEXTLENGTHA:
      if (bar->AnswerTextRequest(msg, wp, lp, &result)) return result;
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
      bar->hwnd_ = nullptr;
      break;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace qm
