// The panes and the main window's own placement as a user sees them: the window shade, the
// colours of the two panes, what is painted after the split changes and the first window size.
#include <algorithm>
#include <functional>

#include "commands/command_ids.h"
#include "tab_window_support.h"

namespace {

using namespace qmt;

// ListHas compares these values exactly, so the two sets share no colour. A COLORREF holds blue in
// its high byte: RGB(0, 0, 128) is the number 8388608, RGB(128, 0, 0) is just 128.
constexpr COLORREF kText1 = RGB(0, 0, 128), kBack1 = RGB(255, 255, 224);
constexpr COLORREF kText2 = RGB(128, 0, 0), kBack2 = RGB(208, 240, 208);

// The colours go into the settings as decimal numbers, so the line for the second text colour
// reads TextColor2=128.
std::string PaneColours() {
  return "[Colors]\r\nTextColor1=" + std::to_string(kText1) + "\r\nBGColor1=" +
         std::to_string(kBack1) + "\r\nTextColor2=" + std::to_string(kText2) +
         "\r\nBGColor2=" + std::to_string(kBack2) + "\r\n";
}

// Screen coordinates, frame included. If the window is gone the call fails and the rectangle stays
// all zeros, with height 0.
RECT WindowRectOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

int HeightOf(const RECT& r) { return r.bottom - r.top; }

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

// The window's rectangle once it has stayed the same for a while: right after a roll-up the
// system may still be settling the window's frame.
RECT SettledRect(HWND w) {
  // Polls every 50 ms and wants five equal readings in a row, about a quarter of a second of rest;
  // a changed reading starts the count again. After 100 rounds, about five seconds, it gives up
  // and returns the last reading, settled or not.
  RECT last = WindowRectOf(w);
  int same = 0;
  for (int i = 0; i < 100 && same < 5; ++i) {
    Sleep(50);
    const RECT now = WindowRectOf(w);
    same = SameRect(now, last) ? same + 1 : 0;
    last = now;
  }
  return last;
}

// For failure messages, in the form (480,250)-(1440,790).
std::string Text(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// The shown tab lists, the left or upper one first.
std::vector<HWND> ShownLists(HWND main) {
  std::vector<HWND> shown;
  for (HWND w : TabLists(main))
    if (IsWindowVisible(w)) shown.push_back(w);
  // One order serves both splits: side by side the left edges differ and decide; one above the
  // other they are equal, so the top edges decide. Callers rely on this when they take element 0
  // as the left or upper pane.
  std::sort(shown.begin(), shown.end(), [](HWND a, HWND b) {
    const RECT ra = WindowRectOf(a), rb = WindowRectOf(b);
    return ra.left != rb.left ? ra.left < rb.left : ra.top < rb.top;
  });
  return shown;
}

// A missing child and a hidden one both give null, so callers can test for "not on show" with a
// single comparison. GetDlgItem looks at direct children of the main window.
HWND ChildById(HWND main, int id) {
  HWND w = GetDlgItem(main, id);
  return w && IsWindowVisible(w) ? w : nullptr;
}

// The list's client area below its column header, in screen coordinates.
RECT BelowHeader(HWND list) {
  RECT r{};
  GetClientRect(list, &r);
  // MapWindowPoints treats the rectangle as two points, hence the count of 2; a null target window
  // means the screen, which is what ScreenPixels is given.
  MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
  HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  // A hidden header takes no room, so the top edge moves down only for a visible one.
  if (header && IsWindowVisible(header)) r.top = WindowRectOf(header).bottom;
  return r;
}

// Share of the pixels in the rectangle that have the colour.
double ShareOf(const RECT& r, COLORREF colour) {
  // These pixels come from the screen, so a window lying over the rectangle counts against the
  // share. The match is exact: a shade one step off does not count.
  const std::vector<COLORREF> px = ScreenPixels(r);
  // No pixels give a share of 0, which avoids dividing by zero and keeps the "painted" checks from
  // passing on an empty rectangle.
  if (px.empty()) return 0;
  return static_cast<double>(std::count(px.begin(), px.end(), colour)) / px.size();
}

TEST(PanesWindow, ShadeRollsTheWindowUpAndTheNextShadeGivesItsHeightBack) {
  Sandbox box("panes_shade");
  PrepareDriveWindow(box, "");
  HWND main = StartShowing(box, Quoted(box.MakeDir("a")));
  QM_STEP(box, main != nullptr, "window");
  // The reference for the whole test: every unrolling below must come back to exactly this
  // rectangle.
  const RECT normal = WindowRectOf(main);
  const std::function<void()> ways[] = {
      [&] { PostCommand(main, CMD_KEY_WINDOW_SHADE); },
      [&] { PostMessageA(main, WM_NCLBUTTONDBLCLK, HTCAPTION, 0); },  // title bar double click
  };
  // Twice each way: the first shade measures the rolled-up height, the later ones reuse it.
  for (int round = 0; round < 2; ++round) {
    // Each pass rolls up and unrolls by the same way, so the next way starts again from the normal
    // window.
    for (const auto& shade : ways) {
      SCOPED_TRACE("round " + std::to_string(round));
      shade();
      // The rolled-up height is not known beforehand, so the wait asks just for less than the
      // normal one.
      QM_STEP(box, WaitUntil([&] { return HeightOf(WindowRectOf(main)) < HeightOf(normal); },
                             kStepLimit), "rolled up: " << Text(WindowRectOf(main)));
      const RECT shaded = WindowRectOf(main);
      // A vanished window would read as height 0 and would also have ended the wait above; this
      // tells the two apart.
      EXPECT_GT(HeightOf(shaded), 0);
      EXPECT_EQ(shaded.left, normal.left);
      EXPECT_EQ(shaded.top, normal.top);
      EXPECT_EQ(shaded.right, normal.right);
      shade();
      QM_STEP(box, WaitUntil([&] { return SameRect(WindowRectOf(main), normal); }, kStepLimit),
              "unshaded back to " << Text(normal) << ", is " << Text(WindowRectOf(main)));
    }
  }
  // A rolled-up window pulled a little taller by hand still rolls up, and unrolls to the
  // height it had before it was first rolled up, not to the one it was pulled to.
  PostCommand(main, CMD_KEY_WINDOW_SHADE);
  QM_STEP(box, WaitUntil([&] { return HeightOf(WindowRectOf(main)) < HeightOf(normal); },
                         kStepLimit), "rolled up");
  // Needs the settled rectangle: its height is the base for the 40 pixels added next, and the
  // window must later return to exactly this rectangle.
  const RECT shaded = SettledRect(main);
  // SWP_NOMOVE makes the two zeros for the position count for nothing; only the height changes, as
  // the width is passed back as it was.
  SetWindowPos(main, nullptr, 0, 0, shaded.right - shaded.left, HeightOf(shaded) + 40,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  QM_STEP(box, WaitUntil([&] { return HeightOf(WindowRectOf(main)) == HeightOf(shaded) + 40; },
                         kStepLimit), "pulled taller");
  PostCommand(main, CMD_KEY_WINDOW_SHADE);
  QM_STEP(box, WaitUntil([&] { return SameRect(WindowRectOf(main), shaded); }, kStepLimit),
          "rolled up again to " << Text(shaded) << ": " << Text(WindowRectOf(main)));
  PostCommand(main, CMD_KEY_WINDOW_SHADE);
  QM_STEP(box, WaitUntil([&] { return SameRect(WindowRectOf(main), normal); }, kStepLimit),
          "unrolled to " << Text(normal) << ", is " << Text(WindowRectOf(main)));
  CloseDriveWindow(box, main);
}

TEST(PanesWindow, AWindowRolledUpAtExitReopensRolledUpAndUnrollsToItsHeight) {
  Sandbox box("panes_shade_exit");
  const std::string data = PrepareDriveWindow(box, "");
  const std::string folder = Quoted(box.MakeDir("a"));
  HWND main = StartShowing(box, folder);
  QM_STEP(box, main != nullptr, "window");
  const RECT normal = WindowRectOf(main);
  PostCommand(main, CMD_KEY_WINDOW_SHADE);
  QM_STEP(box, WaitUntil([&] { return HeightOf(WindowRectOf(main)) < HeightOf(normal); },
                         kStepLimit), "rolled up");
  // Taken before closing, since the reopened window has to match it and the old handle is of no
  // use by then.
  const RECT shaded = WindowRectOf(main);
  CloseDriveWindow(box, main);
  // The value saved for a window closed while rolled up; the next test expects 1 for one that was
  // pulled down first.
  EXPECT_EQ(IniValue(data + "\\qmZ.ini", "Config", "WinMode"), "12");
  main = StartShowing(box, folder);
  QM_STEP(box, main != nullptr, "window again");
  QM_STEP(box, WaitUntil([&] { return SameRect(WindowRectOf(main), shaded); }, kStepLimit),
          "reopens rolled up: " << Text(WindowRectOf(main)));
  // This window has never been seen at its normal height, so that height has to come from what the
  // earlier run saved.
  PostCommand(main, CMD_KEY_WINDOW_SHADE);
  QM_STEP(box, WaitUntil([&] { return SameRect(WindowRectOf(main), normal); }, kStepLimit),
          "unrolled to " << Text(normal) << ", is " << Text(WindowRectOf(main)));
  CloseDriveWindow(box, main);
}

// A rolled-up window that the user pulls back down by hand is a normal window: it is saved and
// reopened with the height it was given, not rolled up.
TEST(PanesWindow, ARolledUpWindowPulledDownByHandIsSavedAndReopenedAtItsNewHeight) {
  // An extra of -1 is a marker for the full normal height; other values are added to the rolled-up
  // height, so a window rolled up to 30 pixels is pulled to 230. The 40 pixels of the first shade
  // test still count as rolled up, 200 no longer do.
  const struct { const char* what; int extra; } cases[] = {
      {"to its full height", -1}, {"200 pixels taller than rolled up", 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box("panes_shade_pulled");
    const std::string data = PrepareDriveWindow(box, "");
    const std::string folder = Quoted(box.MakeDir("a"));
    HWND main = StartShowing(box, folder);
    QM_STEP(box, main != nullptr, "window");
    const RECT normal = WindowRectOf(main);
    PostCommand(main, CMD_KEY_WINDOW_SHADE);
    QM_STEP(box, WaitUntil([&] { return HeightOf(WindowRectOf(main)) < HeightOf(normal); },
                           kStepLimit), "rolled up");
    const RECT shaded = WindowRectOf(main);
    const int height = c.extra < 0 ? HeightOf(normal) : HeightOf(shaded) + c.extra;
    SetWindowPos(main, nullptr, 0, 0, shaded.right - shaded.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    QM_STEP(box, WaitUntil([&] { return HeightOf(WindowRectOf(main)) == height; }, kStepLimit),
            "pulled down: " << Text(WindowRectOf(main)));
    // Holds position and width as well as height, so the reopened window is compared on all four
    // edges.
    const RECT pulled = WindowRectOf(main);
    CloseDriveWindow(box, main);
    const std::string ini = data + "\\qmZ.ini";
    EXPECT_EQ(IniValue(ini, "Config", "WinMode"), "1");
    EXPECT_EQ(IniValue(ini, "Config", "Height"), std::to_string(height));
    main = StartShowing(box, folder);
    QM_STEP(box, main != nullptr, "window again");
    QM_STEP(box, WaitUntil([&] { return SameRect(WindowRectOf(main), pulled); }, kStepLimit),
            "reopens at " << Text(pulled) << ", is " << Text(WindowRectOf(main)));
    CloseDriveWindow(box, main);
  }
}

// Which colour set each shown list has, as the list itself reports it and as it paints.
struct Colours {
  COLORREF text, back;
};

// Checks both what the list reports and what is on the screen, because a list can hold the new
// colours before it has repainted. Half the area is enough: file names and icons cover part of the
// background. The pixels are read last, once the reported colours match.
bool ListHas(HWND list, const Colours& c) {
  return static_cast<COLORREF>(SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0)) == c.text &&
         static_cast<COLORREF>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0)) == c.back &&
         ShareOf(BelowHeader(list), c.back) > 0.5;
}

std::string DescribeColours(HWND main) {
  std::string out;
  for (HWND list : ShownLists(main)) {
    char t[64];
    // The hex digits run blue, green, red: kBack1 shows as e0ffff. An entry takes about 40
    // characters, well within the buffer.
    snprintf(t, sizeof t, " [text %06lx back %06lx painted %.2f]",
             static_cast<unsigned long>(SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0)),
             static_cast<unsigned long>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0)),
             ShareOf(BelowHeader(list), static_cast<COLORREF>(
                                            SendMessageA(list, LVM_GETBKCOLOR, 0, 0))));
    out += t;
  }
  return out;
}

TEST(PanesWindow, TheActivePaneHasTheFirstColoursAndTheOtherPaneTheSecond) {
  Sandbox box("panes_colours");
  PrepareDriveWindow(box, PaneColours());
  const std::string a = box.MakeDir("a"), b = box.MakeDir("b");
  MakeEmptyFile(a + "\\one.txt");
  MakeEmptyFile(b + "\\two.txt");
  Running r = StartWith(box, Quoted(a) + " " + Quoted(b), 2);
  QM_STEP(box, r.row != nullptr, "two tabs");
  const Colours first{kText1, kBack1}, second{kText2, kBack2};
  // Looks the caption up when called, not here, because it is not shown until the window is split.
  // The point 20 pixels from the left end keeps clear of the close button at the right end.
  auto click_sub_caption = [&] {
    HWND caption = ChildById(r.main, 1003);
    RECT c = caption ? WindowRectOf(caption) : RECT{};
    MouseClick({c.left + 20, (c.top + c.bottom) / 2}, false);
  };
  // With one list expected, left_or_only is compared and right is ignored, so those steps leave it
  // empty.
  struct Step {
    const char* what;
    std::function<void()> act;
    size_t lists;
    Colours left_or_only, right;
  };
  // The steps build on each other and must stay in this order: each starts from the panes and the
  // active pane the one before left behind. The left/right command is a toggle, splitting in the
  // second step and joining in the last.
  const Step steps[] = {
      {"one pane", [] {}, 1, first, {}},
      {"split: the main pane is active", [&] { PostCommand(r.main, CMD_SPLIT_LEFT_RIGHT); }, 2,
       first, second},
      {"a click on the sub pane's caption activates it", click_sub_caption, 2, second, first},
      {"switching back", [&] { PostCommand(r.main, CMD_SWITCH_PANE); }, 2, first, second},
      {"swapping keeps the active pane's colours on the left",
       [&] { PostCommand(r.main, CMD_SWAP_PANES); }, 2, first, second},
      {"joined", [&] { PostCommand(r.main, CMD_SPLIT_LEFT_RIGHT); }, 1, first, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    // The lists are fetched anew in each try, since a command is posted and takes effect later.
    // The count comes first in the condition, so lists[0] and lists[1] are not read unless they
    // exist.
    const bool ok = WaitUntil([&] {
      const std::vector<HWND> lists = ShownLists(r.main);
      return lists.size() == s.lists && ListHas(lists[0], s.left_or_only) &&
             (s.lists == 1 || ListHas(lists[1], s.right));
    }, kStepLimit);
    QM_STEP(box, ok, s.what << ":" << DescribeColours(r.main));
  }
  CloseDriveWindow(box, r.main);
}

// After each change of the split both panes show their caption with its close button at its
// right end, the lists fill the rest, and the sub pane's empty list is painted in its own
// background only: no rows of the other list left over, no unpainted area.
TEST(PanesWindow, ChangingTheSplitOrientationRepaintsBothPanesWithTheirCaptions) {
  Sandbox box("panes_orientation");
  PrepareDriveWindow(box, PaneColours());
  const std::string many = box.MakeDir("many"), empty = box.MakeDir("empty");
  // Sixty rows give the first list plenty of text that could be left behind where the empty list
  // is later painted.
  for (int i = 0; i < 60; ++i) MakeEmptyFile(many + "\\file number " + std::to_string(i) + ".txt");
  Running r = StartWith(box, Quoted(many) + " " + Quoted(empty), 2);
  QM_STEP(box, r.row != nullptr, "two tabs");
  // Splitting before the listing is complete would test a half-filled list, so all 60 rows must be
  // in first.
  QM_STEP(box, WaitUntil([&] {
    HWND list = ShownList(r.main);
    return list && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 60;
  }, kStepLimit), "the first tab is listed");
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  struct Step {
    unsigned command;
    bool split, top_bottom;
  };
  // Goes from left/right to top/bottom and back, so both changes of direction are covered without
  // joining in between. The last step repeats the command of the current split, which joins the
  // panes.
  const Step steps[] = {{CMD_SPLIT_LEFT_RIGHT, true, false}, {CMD_SPLIT_TOP_BOTTOM, true, true},
                        {CMD_SPLIT_LEFT_RIGHT, true, false}, {CMD_SPLIT_TOP_BOTTOM, true, true},
                        {CMD_SPLIT_TOP_BOTTOM, false, false}};
  for (const Step& s : steps) {
    const bool split = s.split;
    SCOPED_TRACE(std::string(s.top_bottom ? "top/bottom" : "left/right") +
                 (split ? "" : " joined"));
    PostCommand(r.main, s.command);
    if (!split) {
      // The layout hides the other list before it hides the captions: wait for both.
      QM_STEP(box, WaitUntil([&] {
        return ShownLists(r.main).size() == 1 && !ChildById(r.main, 1002) &&
               !ChildById(r.main, 1003) && !ChildById(r.main, CMD_PANE_CLOSE_MAIN) &&
               !ChildById(r.main, CMD_PANE_CLOSE_SUB);
      }, kStepLimit), "one list");
      EXPECT_EQ(ChildById(r.main, 1002), nullptr);
      EXPECT_EQ(ChildById(r.main, 1003), nullptr);
      EXPECT_EQ(ChildById(r.main, CMD_PANE_CLOSE_MAIN), nullptr);
      EXPECT_EQ(ChildById(r.main, CMD_PANE_CLOSE_SUB), nullptr);
      continue;
    }
    // Also tells the new split from the old one, which still shows two lists until the command is
    // carried out: side by side the left edges differ, one above the other the top edges do.
    auto arranged = [&] {
      const std::vector<HWND> lists = ShownLists(r.main);
      if (lists.size() != 2) return false;
      const RECT a = WindowRectOf(lists[0]), b = WindowRectOf(lists[1]);
      return s.top_bottom ? a.left == b.left && a.bottom < b.top
                          : a.top == b.top && a.right < b.left;
    };
    QM_STEP(box, WaitUntil(arranged, kStepLimit), "two lists in the new arrangement");
    const std::vector<HWND> lists = ShownLists(r.main);
    const int caption_ids[2] = {1002, 1003};
    const int close_ids[2] = {CMD_PANE_CLOSE_MAIN, CMD_PANE_CLOSE_SUB};
    RECT pane[2];
    // Index 0 is the main pane in all three arrays. For the lists this holds because the main pane
    // is the left or upper one here; no step swaps the panes.
    for (int p = 0; p < 2; ++p) {
      SCOPED_TRACE(p == 0 ? "main pane" : "sub pane");
      HWND caption = ChildById(r.main, caption_ids[p]);
      HWND close = ChildById(r.main, close_ids[p]);
      QM_STEP(box, caption && close, "caption and close button are shown");
      const RECT c = WindowRectOf(caption), x = WindowRectOf(close), l = WindowRectOf(lists[p]);
      // The height expected of the caption and of both sides of the close button: with an edge of
      // 2 and a system caption of 23 it is 25, and the button 25 by 25.
      const int bar = GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYCAPTION);
      EXPECT_EQ(HeightOf(c), bar) << Text(c);
      EXPECT_EQ(x.right, c.right) << Text(x) << " on " << Text(c);
      EXPECT_EQ(x.top, c.top);
      EXPECT_EQ(x.right - x.left, HeightOf(x)) << "a square button";
      EXPECT_EQ(HeightOf(x), bar);
      EXPECT_EQ(l.top, c.bottom) << "the list starts below its caption";
      EXPECT_EQ(l.left, c.left);
      EXPECT_EQ(l.right, c.right);
      // Caption and list together, from the caption's top to the list's bottom, kept for measuring
      // the gap between the panes after the loop.
      pane[p] = {c.left, c.top, l.right, l.bottom};
      // Painted as themselves, not covered by the background or another list.
      RECT face_of_caption = c;
      // Leaves the close button out, so that it cannot make up for an unpainted caption; the
      // button is measured on its own below.
      face_of_caption.right = x.left;
      EXPECT_TRUE(WaitUntil([&] { return ShareOf(face_of_caption, face) > 0.5; }, kStepLimit))
          << "caption painted: " << ShareOf(face_of_caption, face);
      EXPECT_TRUE(WaitUntil([&] { return ShareOf(x, face) > 0.5; }, kStepLimit))
          << "close button painted: " << ShareOf(x, face);
    }
    // Right and bottom edges are exclusive: a pane with bottom 300 and the next with top 302 leave
    // rows 300 and 301 between them.
    if (s.top_bottom) EXPECT_EQ(pane[1].top, pane[0].bottom + 2);
    else EXPECT_EQ(pane[1].left, pane[0].right + 2);
    const RECT sub = BelowHeader(lists[1]);
    const COLORREF back = static_cast<COLORREF>(SendMessageA(lists[1], LVM_GETBKCOLOR, 0, 0));
    // Every pixel has to match, as a single leftover row of text would. The comparison with 1.0 is
    // exact because equal counts divide to exactly 1.
    QM_STEP(box, WaitUntil([&] { return ShareOf(sub, back) == 1.0; }, kStepLimit),
            "the empty sub pane shows nothing but its background: " << ShareOf(sub, back));
  }
  CloseDriveWindow(box, r.main);
}

// Without a saved placement the window takes half the screen, at least 640 by 480, centred in
// the work area; a saved rectangle is moved and shrunk into the work area.
TEST(PanesWindow, TheFirstWindowTakesHalfTheScreenAndASavedOneStaysInTheWorkArea) {
  RECT area;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  // The size comes from the whole screen but the centring from the work area. On a 1920 by 1080
  // screen with a work area 1040 high from the origin, the window is 960 by 540 at left 480, top
  // 250. On a 1024 wide screen half would be 512, so 640 applies.
  const int width = std::max(640, GetSystemMetrics(SM_CXSCREEN) / 2);
  const int height = std::max(480, GetSystemMetrics(SM_CYSCREEN) / 2);
  const int left = area.left + (area.right - area.left - width) / 2;
  const int top = area.top + (area.bottom - area.top - height) / 2;
  struct Case {
    const char* what;
    std::string state;
    RECT expected;
  };
  // In the second case the width is 400 over the work area and shrinks to it. The height of 300
  // fits and stays, but starting 100 above the bottom it would hang out by 200, so the window
  // moves up: with a bottom of 1040, from top 940 to 740.
  const Case cases[] = {
      {"no saved placement", "", {left, top, left + width, top + height}},
      {"a saved rectangle too large and off the screen",
       "Left=-300\r\nTop=" + std::to_string(area.bottom - 100) + "\r\nWidth=" +
           std::to_string(area.right - area.left + 400) + "\r\nHeight=300\r\nWinMode=1\r\n",
       {area.left, area.bottom - 300, area.right, area.bottom}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new sandbox for each case, so the placement saved when one window closes is not what the
    // next one starts from.
    Sandbox box("panes_first_size");
    PrepareDriveWindow(box, "", c.state);
    HWND main = StartShowing(box, Quoted(box.MakeDir("a")));
    QM_STEP(box, main != nullptr, "window");
    EXPECT_TRUE(WaitUntil([&] { return SameRect(WindowRectOf(main), c.expected); }, kStepLimit))
        << "expected " << Text(c.expected) << ", is " << Text(WindowRectOf(main));
    CloseDriveWindow(box, main);
  }
}

}  // namespace
