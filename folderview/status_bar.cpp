/*
 * Runs a status bar whose drive and free space parts are painted here, while the control paints
 * its plain parts and a filter combo box lies over the last one. SetPartText keeps each text in
 * texts_, from which DrawItem paints and the subclass procedure answers text requests. Clicks on
 * the bar come through the parent to OnNotify, but the combo box reports to the bar itself, its
 * own parent, and from there to the filter handler. Create has to succeed before SetParts can lay
 * anything out. Both subclass procedures hold a plain pointer to the object, which the destructor
 * takes back.
 */
#include "folderview/status_bar.h"

#include <shellapi.h>

#include <cstring>

#include "folderview/portable/status_texts.h"
#include "folderview/whole_characters.h"
#include "settings/message_box.h"

namespace qm {

namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr int kFilterListHeight = 200;  // the box with its list dropped down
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
  // An offset switches to top alignment, since DT_VCENTER would centre the text in the shortened
  // rectangle and halve the shift. DT_NOPREFIX shows an ampersand in the text as it is.
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc,
            DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS |
                (top_offset ? DT_TOP : DT_VCENTER));
  SetBkMode(dc, old_mode);
}

}  // namespace

// Neither window is destroyed here; the subclasses go because they point to this object. After
// WM_NCDESTROY the handles are null and there is nothing left to remove.
StatusBar::~StatusBar() {
  if (filter_edit_) RemoveWindowSubclass(filter_edit_, FilterEditProc, kSubclassId);
  if (hwnd_) RemoveWindowSubclass(hwnd_, SubclassProc, kSubclassId);
}

bool StatusBar::Create(HWND parent, int control_id) {
  hwnd_ = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0,
                          0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id)),
                          reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)),
                          nullptr);
  if (!hwnd_) return false;
  // Installed before the combo box exists, because that box sends its WM_COMMAND to the bar, where
  // SubclassProc picks it up.
  SetWindowSubclass(hwnd_, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  CreateFilterBox();
  return true;
}

void StatusBar::CreateFilterBox() {
  filter_box_ = CreateWindowExA(
      0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0,
      0, 0, kFilterListHeight, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFilterBoxId)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd_, GWLP_HINSTANCE)), nullptr);
  if (!filter_box_) return;  // the bar works without it; the filter dialog still sets masks
  SendMessageA(filter_box_, WM_SETFONT,
               reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  // Enter in the edit field applies its text; the combo box itself would only beep.
  filter_edit_ = FindWindowExA(filter_box_, nullptr, "EDIT", nullptr);
  if (filter_edit_) {
    SetWindowSubclass(filter_edit_, FilterEditProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    TakeWholeCharacters(filter_edit_);
  }
}

void StatusBar::PlaceFilterBox() {
  if (!filter_box_) return;
  const RECT rc = FilterPartRect();
  // The height is that of the dropped list; a drop-down combo box works out its closed height
  // itself.
  MoveWindow(filter_box_, rc.left, rc.top, rc.right - rc.left, kFilterListHeight, TRUE);
}

bool StatusBar::OnFilterBoxCommand(WPARAM wp, LPARAM lp) {
  if (!filter_box_ || reinterpret_cast<HWND>(lp) != filter_box_) return false;
  // Other notifications of the box also give true, so SubclassProc ends them here instead of
  // passing them to the status control.
  if (HIWORD(wp) != CBN_SELENDOK) return true;
  // At this point the edit field still shows the old text: the chosen entry is the list's.
  const LRESULT chosen = SendMessageA(filter_box_, CB_GETCURSEL, 0, 0);
  if (chosen == CB_ERR) return true;
  const LRESULT length = SendMessageA(filter_box_, CB_GETLBTEXTLEN, chosen, 0);
  if (length == CB_ERR) return true;
  // One more for the closing zero that CB_GETLBTEXT writes. The reported length may exceed the
  // real one, so the string is cut at its first zero afterwards.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(filter_box_, CB_GETLBTEXT, chosen, reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  if (on_filter_) on_filter_(text);
  return true;
}

// Reads the typed text, not a list entry, and hands an empty field on as an empty string.
void StatusBar::FilterEntered() {
  if (!filter_box_ || !on_filter_) return;
  const int length = GetWindowTextLengthA(filter_box_);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(filter_box_, text.data(), length + 1);
  text.resize(std::strlen(text.c_str()));
  on_filter_(text);
}

void StatusBar::SetParts(const uint32_t stored_widths[4]) {
  if (!hwnd_) return;
  RECT rc;
  GetClientRect(hwnd_, &rc);
  edges_ = StatusPartEdges(stored_widths, rc.right - rc.left);
  // HitTest works from the same edges the control gets here. The box is placed afterwards, because
  // its rectangle is asked back from the control and is right only once the parts are set.
  SendMessageA(hwnd_, SB_SETPARTS, kStatusParts, reinterpret_cast<LPARAM>(edges_.data()));
  PlaceFilterBox();
}

RECT StatusBar::FilterPartRect() const {
  RECT rc = {};
  if (hwnd_) SendMessageA(hwnd_, SB_GETRECT, kPartFilter, reinterpret_cast<LPARAM>(&rc));
  return rc;
}

void StatusBar::SetPartText(int part, const std::string& text) {
  // Text given while suppressed is dropped, not kept for later, so the caller has to set it again.
  if (!hwnd_ || suppressed_ || part < 0 || part >= kStatusParts) return;
  texts_[part] = text;
  if (IsDrawnStatusPart(part)) {
    // For an owner-drawn part the last argument is only a value handed back when drawing. It stays
    // the same when the text changes, so the part is invalidated explicitly below.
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
  // Only the handles are copied, so their owner must keep the icons alive as long as the bar may
  // paint them.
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
  // The caller learns the drive even while the bar is suppressed; only the display stays as it
  // was.
  if (suppressed_) return drive;
  SHFILEINFOA info = {};
  const UINT flags = SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
  HIMAGELIST list = nullptr;
  if (!drive.name.empty())
    list = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA(root.c_str(), 0, &info, sizeof info, flags));
  if (!list) {
    // SHGFI_USEFILEATTRIBUTES makes the shell go by the attribute alone, so no item called folder
    // has to exist.
    list = reinterpret_cast<HIMAGELIST>(SHGetFileInfoA(
        "folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info, flags | SHGFI_USEFILEATTRIBUTES));
  }
  system_small_ = list;
  drive_icon_ = list ? info.iIcon : -1;
  SetPartText(kPartDrive, drive.name.empty() ? root : drive.name);
  return drive;
}

HICON StatusBar::CopyDriveIcon() const {
  return (system_small_ && drive_icon_ >= 0)
             ? ImageList_GetIcon(system_small_, drive_icon_, ILD_TRANSPARENT)
             : nullptr;
}

void StatusBar::UpdateFreeSpacePart(const std::string& root, const OptionWords& words) {
  ULARGE_INTEGER available, total, free;
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) {
    SetPartText(kPartFree, "Unknown");
    return;
  }
  // The first figure honours the user's disk quota, so it can be smaller than free.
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
    // The slot is taken even when there is no icon to draw, because HitTest goes by shown_ and the
    // edges and does not know which icons exist. With both left icons shown the text starts two
    // slots in.
    x += kDriveIconSlot;
  }
  text.left = x;
  if (shown_.parent) {
    text.right -= kEdgeIconWidth;
    const int px = rc.right - kEdgeIconWidth;
    if (icons_.parent) {
      DrawSmallIcon(dc, icons_.parent, px, rc);
    } else if (icons_.shell_small && icons_.folder_index >= 0) {
      const int y = rc.top + (rc.bottom - rc.top - kIconSize) / 2;
      ImageList_Draw(icons_.shell_small, icons_.folder_index, dc, px, y, ILD_TRANSPARENT);
    }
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
  // The status control sends an NMMOUSE with these three click codes, so the cast holds; other
  // codes have returned above.
  const auto& mouse = reinterpret_cast<const NMMOUSE&>(header);
  return StatusMouseAction(HitTest(mouse.pt.x), click, at_root);
}

bool StatusBar::AnswerTextRequest(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) const {
  const int part = static_cast<int>(LOWORD(wp));
  // For these parts the control holds only the owner-draw value, so it has no text of its own to
  // give.
  if (!IsDrawnStatusPart(part)) return false;
  const std::string& text = texts_[part];
  // The closing zero is copied too, while the length in the answer leaves it out, so a buffer
  // needs one byte more than SB_GETTEXTLENGTHA reports.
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
    case WM_COMMAND:
      if (bar->OnFilterBoxCommand(wp, lp)) return 0;
      break;
    case WM_NCDESTROY:
      // This is the last message the window gets. The handles are cleared so that later calls find
      // no window, and the break still lets the control clean up through DefSubclassProc.
      RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
      bar->hwnd_ = nullptr;
      bar->filter_box_ = nullptr;
      break;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

LRESULT CALLBACK StatusBar::FilterEditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                           DWORD_PTR self) {
  auto* bar = reinterpret_cast<StatusBar*>(self);
  switch (msg) {
    case WM_KEYDOWN:
      // Enter is taken here and its WM_CHAR dropped below, so the text is applied once and the
      // edit field does not beep.
      if (wp == VK_RETURN) {
        bar->FilterEntered();
        return 0;
      }
      break;
    case WM_CHAR:
      if (wp == '\r') return 0;  // already taken at WM_KEYDOWN
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, FilterEditProc, kSubclassId);
      bar->filter_edit_ = nullptr;
      break;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace qm
