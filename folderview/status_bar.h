#pragma once
// The main window's status bar: a msctls_statusbar32 child with five parts. Parts 2 and 3 are
// drawn by the program (icons around their texts); their texts are kept here and the control
// is taught to answer SB_GETTEXT for them as for plain parts, so that the bar reads the same to
// automation as it looks.
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "folderview/drive_name.h"
#include "folderview/portable/file_info_texts.h"
#include "folderview/portable/status_layout.h"

namespace qm {

// Icons the icon set owns; the bar only draws them.
struct StatusBarIcons {
  HICON drive_select = nullptr;
  HICON parent = nullptr;   // none: the folder icon of the shell's small list below
  HICON recycle = nullptr;
  HIMAGELIST shell_small = nullptr;
  int folder_index = -1;
};

// Control id of the filter box inside the bar.
constexpr int kFilterBoxId = 1;

class StatusBar {
 public:
  StatusBar() = default;
  ~StatusBar();
  StatusBar(const StatusBar&) = delete;
  StatusBar& operator=(const StatusBar&) = delete;

  // Creates the control as a child of `parent` along its bottom edge. False when the control
  // cannot be created.
  bool Create(HWND parent, int control_id);
  HWND hwnd() const { return hwnd_; }

  // Lays the parts out over the bar's present width from the SbarWidth values; call again
  // whenever the bar is resized.
  void SetParts(const uint32_t stored_widths[4]);
  const StatusEdges& edges() const { return edges_; }
  // Where the filter box goes, in the bar's client coordinates.
  RECT FilterPartRect() const;
  // The filter box: a combo box with an edit field in the last part. The handler receives the
  // text of an entry chosen from its list, or of the edit field when Enter is pressed in it.
  HWND filter_box() const { return filter_box_; }
  void set_filter_handler(std::function<void(const std::string&)> handler) {
    on_filter_ = std::move(handler);
  }

  void SetPartText(int part, const std::string& text);
  const std::string& PartText(int part) const { return texts_[part]; }

  void SetIcons(const StatusBarIcons& icons);
  void SetShownIcons(const StatusIcons& shown);

  // The drive part from a root ("C:\", "\\server\share\"): the drive's display name and small
  // icon, or the root itself and the folder icon for a root the platform does not know.
  // Returns what DriveDisplayName found (the caller notes a remote drive).
  DriveName UpdateDrivePart(const std::string& root, const std::string& network_name);
  // The free space part: bytes available to the user on the root, "Unknown" when they cannot
  // be read.
  void UpdateFreeSpacePart(const std::string& root, const OptionWords& words);

  // A copy of the drive part's icon (the caller destroys it); none before the first drive.
  HICON CopyDriveIcon() const;
  int drive_icon_index() const { return drive_icon_; }

  // While suppressed, no text or icon of the bar changes.
  void set_suppressed(bool on) { suppressed_ = on; }
  bool suppressed() const { return suppressed_; }

  // The parent's WM_DRAWITEM for this bar; false when the item is not one of its parts.
  bool DrawItem(const DRAWITEMSTRUCT& item) const;
  // The parent's WM_NOTIFY from this bar: what a click on it asks for.
  StatusMouse OnNotify(const NMHDR& header, bool at_root) const;
  int HitTest(int x) const { return StatusBarHitTest(x, edges_, shown_); }

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                       DWORD_PTR self);
  static LRESULT CALLBACK FilterEditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                         DWORD_PTR self);
  void CreateFilterBox();
  void PlaceFilterBox();
  // WM_COMMAND of the filter box; false for other senders.
  bool OnFilterBoxCommand(WPARAM wp, LPARAM lp);
  void FilterEntered();
  // SB_GETTEXTA / SB_GETTEXTLENGTHA of a drawn part; false for the control's own parts.
  bool AnswerTextRequest(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) const;
  void DrawDrivePart(HDC dc, const RECT& rc) const;
  void DrawFreePart(HDC dc, const RECT& rc) const;

  HWND hwnd_ = nullptr;
  HWND filter_box_ = nullptr;
  HWND filter_edit_ = nullptr;
  std::function<void(const std::string&)> on_filter_;
  std::array<std::string, kStatusParts> texts_;
  StatusEdges edges_ = {-1, -1, -1, -1, -1};
  StatusBarIcons icons_;
  StatusIcons shown_;
  HIMAGELIST system_small_ = nullptr;  // the shell's, never destroyed
  int drive_icon_ = -1;                // index of the drive's icon in it
  bool suppressed_ = false;
};

// Parts the program draws itself.
inline bool IsDrawnStatusPart(int part) { return part == kPartDrive || part == kPartFree; }

}  // namespace qm
