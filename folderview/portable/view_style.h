#pragma once
// A tab's view: the list control's mode, sort column and direction, the folder lock, column widths
// and order, and the text code that stores it in the settings and in the folder style files.
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

// The list control's window styles of the four modes. The value itself is what is stored and
// compared: a tab is in details view exactly when its style equals kStyleDetails.
constexpr uint32_t kStyleLargeIcons = 0x50800348;
constexpr uint32_t kStyleSmallIcons = 0x5080034A;
constexpr uint32_t kStyleList = 0x5080034B;
constexpr uint32_t kStyleDetails = 0x50800349;

// Tab flag bits the view code carries besides the direction (the low two bits).
constexpr uint32_t kViewTabLock = 0x80;
constexpr uint32_t kViewFolderLock = 0x100;

constexpr int kColumnCount = 5;
constexpr int32_t kMaxColumnWidth = 9999;
constexpr int32_t kDefaultWidths[kColumnCount] = {120, 80, 120, 120, 80};

struct ViewStyle {
  uint32_t style = kStyleDetails;
  int sort_column = 0;
  uint32_t flags = 0;  // direction in the low two bits, kViewFolderLock, kViewTabLock
  int32_t widths[kColumnCount] = {120, 80, 120, 120, 80};
  int32_t order[kColumnCount] = {0, 1, 2, 3, 4};
};

// True for the four mode styles.
bool IsViewModeStyle(uint32_t style);
// The style of a view command (32772 large icons .. 32775 details), 0 for other commands; and the
// command of a style, 0 for other values.
uint32_t ViewStyleOfCommand(int command);
int ViewCommandOfStyle(uint32_t style);

// Column 0 takes 1 to 9999 pixels, the others 0 to 9999 (0 hides the column).
bool ValidColumnWidth(int column, int32_t width);
bool ValidColumnOrderEntry(int32_t entry);
// Replaces every invalid width and order entry by the default's (the default width of column 0 by
// 120 when it is itself invalid, other invalid default widths by the built-in ones). An order
// that does not name each column once cannot be given to the control and becomes 0 1 2 3 4.
void SanitiseColumns(int32_t widths[kColumnCount], int32_t order[kColumnCount],
                     const ViewStyle& defaults);

// "[order]keyword column direction width0(4) width1..4(3)", e.g. LV_REPORT010120080120120080. The
// order digits are left out when they are 01234; invalid widths and order entries are written as
// the built-in defaults, a sort column outside 0..4 as 0, a direction other than 1 or 2 as 0, and
// widths of columns 1 to 4 above 999 as 999. The text thus always reads back.
std::string EncodeViewStyle(const ViewStyle& view);

enum class ViewDecode {
  kRejected,  // no keyword: view.style became details, nothing else changed
  kModeOnly,  // keyword read; sort column and direction 0, widths left as they were
  kFull,      // keyword and the 17- or 18-character tail read
};
// Reads a code into `view`, which holds the current values (the defaults) on entry. Order digits
// and widths replace the old ones only where they are valid; a locked keyword also sets the
// folder lock and the tab lock. A sort column outside 0..4 reads as 0 and a direction other than
// 1 or 2 as 0.
ViewDecode DecodeViewStyle(std::string_view code, ViewStyle& view);

// The column layout text sent to the other instances when widths are applied to every folder:
// five order digits always, width 0 in four digits, widths 1 to 4 in three ("%d%d%d%d%d%04d%03d..").
std::string EncodeColumnLayout(const int32_t widths[kColumnCount],
                               const int32_t order[kColumnCount]);
// False (nothing changed) unless the text is exactly 21 characters; otherwise each valid field
// replaces the old value and invalid ones keep it, as in DecodeViewStyle.
bool DecodeColumnLayout(std::string_view text, int32_t widths[kColumnCount],
                        int32_t order[kColumnCount]);

// Extended styles of a list (the control's LVS_EX values).
constexpr uint32_t kExGridLines = 0x1;
constexpr uint32_t kExCheckBoxes = 0x4;
constexpr uint32_t kExHeaderDragDrop = 0x10;
constexpr uint32_t kExFullRowSelect = 0x20;
constexpr uint32_t kExInfoTip = 0x400;

// Option bits that shape the list.
constexpr uint32_t kFlagStylesPerFolder = 0x80000;     // Flag
constexpr uint32_t kFlag3GridLines = 0x800000;         // Flag3
constexpr uint32_t kFlag3FullRowSelect = 0x1000000;    // Flag3
constexpr uint32_t kFlag3SortColumnColour = 0x2000000; // Flag3
constexpr uint32_t kFlag4CheckBoxes = 0x10000000;      // Flag4
constexpr uint32_t kFlag4AttributeColours = 0x80000000;// Flag4
constexpr uint32_t kFlag4AutoColumnWidth = 0x80000;    // Flag4
constexpr uint32_t kFlag6NoTooltips = 0x400000;        // Flag6
constexpr uint32_t kFlag6AlternatingRows = 0x1;        // Flag6: backgrounds alternate by groups

// The extended styles for a list in `style`: header drag-and-drop always; grid lines and
// full-row selection only in details view; item tips unless turned off. Check boxes follow
// their option (the caller applies them only when a list is made or its options change).
uint32_t ListExtendedStyle(uint32_t style, uint32_t flag3, uint32_t flag4, uint32_t flag6);

}  // namespace qm
