/*
 * Runs a real status bar control in a hidden host window and checks it from outside: part edges,
 * texts, owner drawing and the actions that mouse notifications turn into. The host's window
 * procedure passes WM_DRAWITEM and WM_SIZE on to the bar and finds it through the pointer kept in
 * the window's user data. Tests that create the window are skipped without a display. The part
 * texts are read back with the control's own messages, as another process would read them.
 */
#include "folderview/status_bar.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "folderview/portable/status_texts.h"
#include "settings/message_box.h"
#include "tests/portable/folderview/sjis.h"

namespace {

using qmtest::Hex;
using qmtest::Sj;

// Distances of the first four part edges from the bar's right end: at width 1000, 560 puts the
// first edge at 440 and 120 puts the fourth at 880.
constexpr uint32_t kDefaults[4] = {560, 440, 240, 120};
constexpr int kBarId = 7001;

// A drive letter the prefix does not map.
std::string UnusedRoot() {
  // Tries Y: down to D:. Z: is left out because other tests use it as an existing drive.
  for (char letter = 'Y'; letter > 'C'; --letter) {
    const std::string root = std::string(1, letter) + ":\\";
    if (GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR) return root;
  }
  return {};
}

// With no buffer the call returns the size needed, terminator included, or 0 when the variable is
// not set.
bool HaveDisplay() { return GetEnvironmentVariableA("DISPLAY", nullptr, 0) > 0; }

// A hidden top-level window standing in for the main window: it hands the bar's drawing to it
// and counts the parts drawn.
struct Host {
  qm::StatusBar bar;
  HWND window = nullptr;
  std::vector<int> drawn;

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Null for messages that arrive while CreateWindowExA is still running; those go to the
    // default procedure.
    auto* host = reinterpret_cast<Host*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (msg == WM_DRAWITEM && host) {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      // Only parts that the bar says it has drawn are counted; other items fall through to the
      // default handling.
      if (host->bar.DrawItem(item)) {
        host->drawn.push_back(static_cast<int>(item.itemID));
        return TRUE;
      }
    }
    if (msg == WM_SIZE && host && host->bar.hwnd()) {
      // The control fits itself to its parent on WM_SIZE. This must come before SetParts, which
      // needs the new width.
      SendMessageA(host->bar.hwnd(), WM_SIZE, wp, lp);
      host->bar.SetParts(kDefaults);
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
  }

  explicit Host(int width) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QmStatusBarTestHost";
    RegisterClassA(&wc);  // a second registration fails harmlessly
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    window = CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP, 0, 0, width, 200,
                             nullptr, nullptr, wc.hInstance, nullptr);
    // Set before the bar is created, so that messages the bar causes in its parent already find
    // the host. The window keeps this address, so a Host must stay where it was built.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (bar.Create(window, kBarId)) {
      // Gives the new bar its parent's width before the parts are laid out.
      SendMessageA(bar.hwnd(), WM_SIZE, 0, 0);
      bar.SetParts(kDefaults);
    }
  }
  // Destroying the window takes the child bar with it. The members are still alive at this point,
  // so messages sent meanwhile find a valid host.
  ~Host() { DestroyWindow(window); }

  std::vector<int> Parts() const {
    int edges[8] = {};
    // The control returns its number of parts and fills in their right edges; -1 means that the
    // part runs to the end of the bar.
    const int n = static_cast<int>(SendMessageA(bar.hwnd(), SB_GETPARTS, 8,
                                                reinterpret_cast<LPARAM>(edges)));
    return std::vector<int>(edges, edges + n);
  }
  // The text of a part as another program reads it. The buffer is generous because Wine's bar
  // counts characters, not bytes, in SB_GETTEXTLENGTHA for its own parts.
  std::string Text(int part) const {
    char text[1024] = {};
    const LRESULT got = SendMessageA(bar.hwnd(), SB_GETTEXTA, part,
                                     reinterpret_cast<LPARAM>(text));
    // The low word of the answer is the text length; the high word holds the drawing type.
    EXPECT_EQ(LOWORD(got), std::strlen(text)) << part;
    if (qm::IsDrawnStatusPart(part)) {
      EXPECT_EQ(LOWORD(SendMessageA(bar.hwnd(), SB_GETTEXTLENGTHA, part, 0)), std::strlen(text));
    }
    return text;
  }
};

TEST(StatusBar, PartsFollowTheBarsWidth) {
  if (!HaveDisplay()) GTEST_SKIP() << "windows need a display";
  Host host(1000);
  ASSERT_NE(host.bar.hwnd(), nullptr);
  struct Case { int width; std::vector<int> parts; };
  // Narrow bars show the lower limits. At 500 the first edge would be 500 - 560 = -60 and becomes
  // 32, and the second would be 60 and becomes 64. At 150 the fourth would be 30 but stays level
  // with the third at 96.
  const Case cases[] = {
      {1000, {440, 560, 760, 880, -1}},
      {500, {32, 64, 260, 380, -1}},
      {150, {32, 64, 96, 96, -1}},
      {800, {240, 360, 560, 680, -1}},
  };
  for (const auto& c : cases) {
    // The popup has no border, so its client width equals c.width. WM_SIZE is handled before this
    // call returns, so the edges can be read at once. The first case keeps the initial width and
    // so checks the layout made by the constructor.
    SetWindowPos(host.window, nullptr, 0, 0, c.width, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rc;
    GetClientRect(host.bar.hwnd(), &rc);
    ASSERT_EQ(rc.right, c.width) << "the bar follows its parent";
    EXPECT_EQ(host.Parts(), c.parts) << c.width;
    const auto& e = host.bar.edges();
    EXPECT_EQ(std::vector<int>(e.begin(), e.end()), c.parts) << c.width;
  }
}

TEST(StatusBar, TextsOfEveryPartReadBackThroughTheControl) {
  if (!HaveDisplay()) GTEST_SKIP() << "windows need a display";
  Host host(1000);
  ASSERT_NE(host.bar.hwnd(), nullptr);
  // The 3 and the 6 come back below as three selected objects and six bytes.
  const qm::SelectionPartTexts sel =
      qm::SelectionTexts({5, 100, 3, 6}, nullptr, {}, qm::LoadText);
  host.bar.SetPartText(qm::kPartCount, sel.count);
  host.bar.SetPartText(qm::kPartSize, sel.size);
  const qm::DriveName drive = host.bar.UpdateDrivePart("Z:\\", "");
  qm::OptionWords exact;
  exact.flag6 = qm::kFlag6FreeOptions | 0x80;  // exact byte count
  host.bar.UpdateFreeSpacePart("Z:\\", exact);

  EXPECT_EQ(host.Text(0), Sj("3 個のオブジェクトを選択")) << Hex(host.Text(0));
  EXPECT_EQ(host.Text(1), Sj("6 バイト")) << Hex(host.Text(1));
  ASSERT_FALSE(drive.name.empty());
  EXPECT_EQ(host.Text(2), drive.name);
  const std::string free_text = host.Text(3);
  ASSERT_FALSE(free_text.empty());
  // The exact form is bare digits, with no unit or separators, so strtod below reads the whole
  // text. The cast keeps isdigit defined for bytes above 127.
  for (char ch : free_text) ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(ch))) << free_text;
  ULARGE_INTEGER available, total, free;
  ASSERT_TRUE(GetDiskFreeSpaceExA("Z:\\", &available, &total, &free));
  // Other programs write to the same disk meanwhile: allow some drift.
  const double shown = std::strtod(free_text.c_str(), nullptr);
  EXPECT_NEAR(shown, static_cast<double>(available.QuadPart), 256.0 * 1024 * 1024);
}

TEST(StatusBar, ARootThatDoesNotExistShowsItselfAndUnknown) {
  if (!HaveDisplay()) GTEST_SKIP() << "windows need a display";
  const std::string root = UnusedRoot();
  ASSERT_FALSE(root.empty()) << "every drive letter is in use";
  Host host(1000);
  const qm::DriveName drive = host.bar.UpdateDrivePart(root, "");
  host.bar.UpdateFreeSpacePart(root, {});
  EXPECT_TRUE(drive.name.empty());
  EXPECT_EQ(host.Text(2), root);
  EXPECT_EQ(host.Text(3), "Unknown");
}

TEST(StatusBar, SuppressedUpdatesChangeNothing) {
  if (!HaveDisplay()) GTEST_SKIP() << "windows need a display";
  Host host(1000);
  host.bar.SetPartText(qm::kPartCount, "before");
  host.bar.SetPartText(qm::kPartFree, "1 KB");
  host.bar.set_suppressed(true);
  host.bar.SetPartText(qm::kPartCount, "after");
  // Without suppression this root would turn the part into "Unknown", so an unchanged "1 KB" shows
  // that the update was dropped.
  host.bar.UpdateFreeSpacePart(UnusedRoot(), {});
  EXPECT_EQ(host.Text(0), "before");
  EXPECT_EQ(host.Text(3), "1 KB");
  host.bar.set_suppressed(false);
  host.bar.SetPartText(qm::kPartCount, "after");
  EXPECT_EQ(host.Text(0), "after");
}

TEST(StatusBar, TheDrivenPartsAreDrawnByTheProgram) {
  if (!HaveDisplay()) GTEST_SKIP() << "windows need a display";
  Host host(1000);
  host.bar.UpdateDrivePart("Z:\\", "");
  host.bar.SetPartText(qm::kPartFree, "1 KB");
  // These stock icons are shared by the system and must not be destroyed.
  host.bar.SetIcons({LoadIcon(nullptr, IDI_APPLICATION), LoadIcon(nullptr, IDI_WARNING),
                     LoadIcon(nullptr, IDI_INFORMATION)});
  // A hidden window is not painted, so the host has to be shown before any part is drawn.
  ShowWindow(host.window, SW_SHOWNOACTIVATE);
  // RDW_UPDATENOW paints before the call returns, so the list of drawn parts is filled without a
  // message loop.
  RedrawWindow(host.bar.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  int drive = 0, free_part = 0, others = 0;
  for (int part : host.drawn) {
    if (part == qm::kPartDrive) ++drive;
    else if (part == qm::kPartFree) ++free_part;
    else ++others;
  }
  // Showing the window may already have painted the bar, so the exact number of draws is left
  // open.
  EXPECT_GE(drive, 1);
  EXPECT_GE(free_part, 1);
  EXPECT_EQ(others, 0) << "parts 0, 1 and 4 are the control's own";
}

TEST(StatusBar, ClicksOnTheBarBecomeItsActions) {
  if (!HaveDisplay()) GTEST_SKIP() << "windows need a display";
  Host host(1000);  // part 1 ends at 560, part 2 at 760, part 3 at 880
  using qm::StatusAction;
  struct Case { UINT code; int x; bool at_root; StatusAction action; int command; };
  // Position matters inside a part: a double click at 580, near the left of part 2, goes to the
  // root, while one at 750, ten pixels before its end, goes up. The last row repeats the spot of
  // the first with another code and must do nothing.
  const Case cases[] = {
      {NM_CLICK, 565, false, StatusAction::kCommand, CMD_SELECT_DRIVE},
      {NM_CLICK, 870, false, StatusAction::kCommand, CMD_DELETE},
      {NM_CLICK, 300, false, StatusAction::kNone, 0},
      {NM_DBLCLK, 580, false, StatusAction::kCommand, CMD_GO_ROOT},
      {NM_DBLCLK, 750, false, StatusAction::kCommand, CMD_GO_UP},
      {NM_RCLICK, 750, true, StatusAction::kDriveMenu, 0},
      {NM_RCLICK, 870, false, StatusAction::kRecycleMenu, 0},
      {NM_SETFOCUS, 565, false, StatusAction::kNone, 0},
  };
  for (const auto& c : cases) {
    NMMOUSE mouse = {};
    // The header is the first member of NMMOUSE, and the point lies behind it. OnNotify gets only
    // the header, so it has to be part of a full NMMOUSE.
    mouse.hdr = {host.bar.hwnd(), static_cast<UINT_PTR>(kBarId), c.code};
    mouse.pt = {c.x, 5};
    const qm::StatusMouse m = host.bar.OnNotify(mouse.hdr, c.at_root);
    EXPECT_EQ(m.action, c.action) << c.code << " at " << c.x;
    EXPECT_EQ(m.command, c.command) << c.code << " at " << c.x;
  }
  NMMOUSE other = {};
  // Same code and position as the first case, but sent by another window, so the bar must ignore
  // it.
  other.hdr = {host.window, 1, NM_CLICK};
  other.pt = {565, 5};
  EXPECT_EQ(host.bar.OnNotify(other.hdr, false).action, StatusAction::kNone);
}

TEST(StatusBar, TooltipTextIsInTheStringTable) {
  EXPECT_EQ(qm::LoadText(qm::kTextItemTip), Sj("種類: %s\nサイズ: %s"));
}

}  // namespace
