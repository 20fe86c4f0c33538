// The status bar of the running program, driven from outside: clicks on its icons (drive
// selection, root, parent folder) and the filter box in its last part.
#include "e2e_windows.h"

#include "core/messages.h"
#include "folderview/portable/status_layout.h"

#include <windows.h>
#include <commctrl.h>

namespace {

using namespace qmt;


// Gives an empty string when no tab is selected or the index does not fit the items read, so
// polling callers see "not yet" instead of reading out of range.
std::string CurrentTabText(HWND main) {
  const TabRow row = TabItems(TabRowOf(main));
  if (row.selected < 0 || row.selected >= static_cast<int>(row.items.size())) return "";
  return row.items[static_cast<size_t>(row.selected)];
}

// Text for failure messages: puts tab, rows and title side by side, so that a timed-out step shows
// what the window had reached.
std::string Describe(HWND main) {
  return " tab [" + Utf8(CurrentTabText(main)) + "] rows" + DescribeRows(main) + " title [" +
         Utf8(WindowTitle(main)) + "]";
}

// Right edges of the parts as the program lays them out with the default widths.
qm::StatusEdges EdgesOf(HWND bar) {
  RECT rc;
  GetClientRect(bar, &rc);
  // Has to match the default widths of the program. With other numbers the computed edges are off,
  // and clicks and position checks miss their parts.
  const uint32_t stored[4] = {560, 440, 240, 120};
  return qm::StatusPartEdges(stored, rc.right - rc.left);
}

// Places on the bar, named by what the default layout draws there.
enum class Spot { kFirstDriveIcon, kSecondDriveIcon, kParentIcon };

// The drive part begins at the right edge of the size part. With that edge at 300, the first place
// is hit at 308 and the second kEdgeIconWidth further right. The parent icon is counted from the
// right end of the drive part instead. A spot names a place, so another icon may be there when one
// is hidden.
int XOf(HWND bar, Spot spot) {
  const qm::StatusEdges e = EdgesOf(bar);
  switch (spot) {
    case Spot::kFirstDriveIcon: return e[qm::kPartSize] + 8;
    case Spot::kSecondDriveIcon: return e[qm::kPartSize] + qm::kEdgeIconWidth + 8;
    case Spot::kParentIcon: return e[qm::kPartDrive] - 8;
  }
  return 0;
}

// The mouse messages of a click as the system posts them to the window under the pointer.
void Click(HWND bar, int x, qm::StatusClick click) {
  struct Mouse {
    UINT msg;
    WPARAM keys;
  };
  // The button-up message has no key flag, because the button is no longer held at that moment.
  const Mouse down{WM_LBUTTONDOWN, MK_LBUTTON}, up{WM_LBUTTONUP, 0};
  std::vector<Mouse> sequence;
  switch (click) {
    case qm::StatusClick::kLeft: sequence = {down, up}; break;
    // Windows reports the second press of a double click as WM_LBUTTONDBLCLK in place of a second
    // button-down. The bar therefore gets two button-ups, which matters for commands that run on a
    // single click.
    case qm::StatusClick::kDouble: sequence = {down, up, {WM_LBUTTONDBLCLK, MK_LBUTTON}, up}; break;
    case qm::StatusClick::kRight: sequence = {{WM_RBUTTONDOWN, MK_RBUTTON}, {WM_RBUTTONUP, 0}}; break;
  }
  RECT rc;
  GetClientRect(bar, &rc);
  // Mouse messages carry client coordinates, the same system that EdgesOf computes in; the height
  // is taken from the middle of the bar.
  const LPARAM at = MAKELPARAM(x, (rc.bottom - rc.top) / 2);
  for (const Mouse& m : sequence) PostMessageA(bar, m.msg, m.keys, at);
}

TEST(StatusBar, IconClicksRunTheirCommands) {
  enum class Effect { kParent, kRoot, kDriveDialog, kNothing };
  struct Case {
    const char* config;
    LPARAM sent_flag4;  // Flag4 another instance sends before the click; -1: none
    Spot spot;
    qm::StatusClick click;
    Effect effect;
    const char* what;
  };
  using C = qm::StatusClick;
  // The Flag4 values are sums of bits: 1024 is 0x400, which hides drive selection alone, and 15360
  // is 0x3C00, that is 0x400 + 0x800 + 0x1000 + 0x2000, one bit for each of the four icons.
  const Case cases[] = {
      {"", -1, Spot::kParentIcon, C::kDouble, Effect::kParent, "double click on the parent icon"},
      {"", -1, Spot::kSecondDriveIcon, C::kDouble, Effect::kRoot, "double click on the root icon"},
      {"", -1, Spot::kFirstDriveIcon, C::kLeft, Effect::kDriveDialog, "click on drive selection"},
      // Its two button-ups are two clicks: still one dialog.
      {"", -1, Spot::kFirstDriveIcon, C::kDouble, Effect::kDriveDialog,
       "double click on drive selection"},
      {"", -1, Spot::kParentIcon, C::kLeft, Effect::kNothing, "a single click on the parent icon"},
      // Drive selection hidden (Flag4 0x400): the root icon moves to the first place.
      {"Flag4=1024\r\n", -1, Spot::kFirstDriveIcon, C::kDouble, Effect::kRoot,
       "the root icon takes the first place"},
      {"Flag4=1024\r\n", -1, Spot::kFirstDriveIcon, C::kLeft, Effect::kNothing,
       "no drive selection while hidden"},
      {"", 0x400, Spot::kFirstDriveIcon, C::kDouble, Effect::kRoot,
       "another instance hides drive selection"},
      {"Flag4=1024\r\n", 0, Spot::kFirstDriveIcon, C::kLeft, Effect::kDriveDialog,
       "another instance shows drive selection again"},
      // All four icons hidden.
      {"Flag4=15360\r\n", -1, Spot::kParentIcon, C::kDouble, Effect::kNothing,
       "parent icon hidden"},
      {"Flag4=15360\r\n", -1, Spot::kSecondDriveIcon, C::kDouble, Effect::kNothing,
       "root hidden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box("status_clicks");
    PrepareDriveWindow(box, c.config);
    // Two levels below the sandbox folder, so that "deep", its parent "top" and the root give
    // three different tab texts and the effects cannot be confused.
    const std::string deep = box.MakeDir("top\\deep");
    HWND main = StartShowing(box, Quoted(deep));
    QM_STEP(box, main != nullptr, "window");
    QM_STEP(box, WaitUntil([&] { return CurrentTabText(main) == "deep"; }, kStepLimit),
            "the tab shows the folder" << Describe(main));
    HWND bar = StatusBarOf(main);
    QM_STEP(box, bar != nullptr, "status bar");
    // Sent and not posted, so the window has handled the new flags before the click arrives. 0 is
    // a real value here, showing the icons again, which is why -1 stands for sending nothing.
    if (c.sent_flag4 >= 0) SendMessageA(main, qm::UM_SET_FLAG4, 0, c.sent_flag4);
    Click(bar, XOf(bar, c.spot), c.click);
    switch (c.effect) {
      case Effect::kParent:
        QM_STEP(box, WaitUntil([&] { return CurrentTabText(main) == "top"; }, kStepLimit),
                "the tab goes to the parent" << Describe(main));
        break;
      case Effect::kRoot:
        QM_STEP(box, WaitUntil([&] { return CurrentTabText(main).rfind("Z:", 0) == 0; },
                               kStepLimit),
                "the tab goes to the root" << Describe(main));
        break;
      case Effect::kDriveDialog: {
        HWND dialog = WaitDriveDialog(kStepLimit);
        QM_STEP(box, dialog != nullptr, "the drive selection opens");
        EXPECT_EQ(WindowTitle(dialog), Ansi("マイ コンピュータ [Quillmark]"));
        Sleep(500);  // a second request would have opened its dialog by now
        // This search covers the windows behind the dialog in z-order. A second dialog lying in
        // front of it is caught by the search after the close, which goes through the top-level
        // windows from the start.
        EXPECT_EQ(FindWindowExA(nullptr, dialog, kDriveDialogClass, nullptr), nullptr)
            << "one dialog only";
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        QM_STEP(box, WaitGone(dialog, kStepLimit), "the drive selection closes");
        Sleep(500);
        EXPECT_EQ(FindWindowA(kDriveDialogClass, nullptr), nullptr) << "none left open";
        EXPECT_EQ(CurrentTabText(main), "deep");
        break;
      }
      case Effect::kNothing:
        // Nothing signals that a click had no effect, so the test gives a wrong reaction a fixed
        // second to appear before it looks.
        Sleep(1000);
        EXPECT_EQ(CurrentTabText(main), "deep") << Describe(main);
        EXPECT_EQ(FindWindowA(kDriveDialogClass, nullptr), nullptr);
        break;
    }
    // The window has to be gone before the next case; a running instance would take over the next
    // start, and the new settings would not be read.
    CloseDriveWindow(box, main);
  }
}

void EnterInFilterBox(HWND combo, const char* text) {
  HWND edit = FirstChild(combo, "Edit");
  // Sent, so the text is in the field before the posted Enter keys are handled.
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageA(edit, WM_CHAR, '\r', 1);
  // The flags of a key release: the two top bits say that the key was down and is now going up,
  // and the low word is a repeat count of 1.
  PostMessageA(edit, WM_KEYUP, VK_RETURN, 0xC0000001);
}

// Chooses an entry of the box's list as the user does: the selection moves, then the box tells
// its parent that the choice was made.
void ChooseInFilterBox(HWND combo, int index) {
  // CB_SETCURSEL makes the box send no notification to its parent, so the WM_COMMAND below has to
  // be sent by hand for the choice to take effect.
  SendMessageA(combo, CB_SETCURSEL, index, 0);
  SendMessageA(GetParent(combo), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
}

// Leaves the last entry selected, but sends no CBN_SELENDOK, so reading the list does not ask the
// program to apply a filter. If the count cannot be read it is negative, the loop is skipped and
// the result is empty.
std::vector<std::string> BoxEntries(HWND combo) {
  std::vector<std::string> out;
  const LRESULT n = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    // The entry's text through the edit field would change it; read by selecting it instead.
    char buf[600] = {};
    SendMessageA(combo, CB_SETCURSEL, i, 0);
    SendMessageA(combo, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
    out.push_back(buf);
  }
  return out;
}

// A plain search for the characters: the * in "*.txt" is no wildcard here.
bool TitleHas(HWND main, const std::string& text) {
  return WindowTitle(main).find(text) != std::string::npos;
}

TEST(StatusBar, TheFilterBoxAppliesWhatIsEnteredOrChosen) {
  Sandbox box("status_filter_box");
  PrepareDriveWindow(box, "", "FilterMask=*.*\r\nMaskCount=1\r\nMask1=*.doc\r\n");
  const std::string dir = box.MakeDir("shown");
  MakeEmptyFile(dir + "\\a.txt");
  MakeEmptyFile(dir + "\\b.doc");
  MakeEmptyFile(dir + "\\c.txt");
  HWND main = StartShowing(box, Quoted(dir));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, NamesBecome(main, {"a.txt", "b.doc", "c.txt"}), "all files" << Describe(main));
  HWND combo = FilterBoxOf(main);
  QM_STEP(box, combo != nullptr && FilterEditOf(main) != nullptr, "the filter box");
  EXPECT_EQ(WindowTitle(FilterEditOf(main)), "*.*");

  // It lies in the last part of the bar, right of the free space part.
  RECT bar_rc, box_rc;
  GetWindowRect(StatusBarOf(main), &bar_rc);
  GetWindowRect(combo, &box_rc);
  const qm::StatusEdges edges = EdgesOf(StatusBarOf(main));
  // Both rectangles are in screen coordinates; subtracting the left side of the bar makes the
  // position comparable with the edges.
  EXPECT_GE(box_rc.left - bar_rc.left, edges[qm::kPartFree]);
  EXPECT_GT(box_rc.right - box_rc.left, 60);

  EnterInFilterBox(combo, "*.txt");
  QM_STEP(box, NamesBecome(main, {"a.txt", "c.txt"}), "Enter applies" << Describe(main));
  EXPECT_TRUE(TitleHas(main, "*.txt")) << Describe(main);

  // The typed "*.txt" has been applied but is not expected in the list, which still holds the two
  // entries from before.
  EXPECT_EQ(BoxEntries(combo), (std::vector<std::string>{"*.*", "*.doc"}));
  // Index 1 is "*.doc". BoxEntries has already left it selected, so it is the notification that
  // changes the filter.
  ChooseInFilterBox(combo, 1);
  QM_STEP(box, NamesBecome(main, {"b.doc"}), "the chosen entry applies" << Describe(main));
  EXPECT_TRUE(TitleHas(main, "*.doc")) << Describe(main);

  // An empty text stands for every file.
  EnterInFilterBox(combo, "");
  QM_STEP(box, NamesBecome(main, {"a.txt", "b.doc", "c.txt"}), "empty is *.*" << Describe(main));

  // Command 40219 puts the keyboard focus into the box.
  PostCommand(main, 40219);
  GUITHREADINFO gui = {sizeof gui};
  // Keyboard focus belongs to a thread, and the window lives in another process, so its GUI thread
  // has to be asked. The focus may be on the box itself or on a child such as its edit field; both
  // are accepted.
  const DWORD thread = GetWindowThreadProcessId(main, nullptr);
  QM_STEP(box, WaitUntil([&] {
            return GetGUIThreadInfo(thread, &gui) &&
                   (gui.hwndFocus == combo || GetParent(gui.hwndFocus) == combo);
          }, kStepLimit),
          "the filter box has the focus");
  CloseDriveWindow(box, main);
}

TEST(StatusBar, WithPerTabFiltersTheBoxShowsTheCurrentTabsMask) {
  Sandbox box("status_filter_tabs");
  PrepareDriveWindow(box, "Flag5=16\r\n");
  const std::string one = box.MakeDir("one");
  const std::string two = box.MakeDir("two");
  for (const std::string& dir : {one, two}) {
    MakeEmptyFile(dir + "\\a.txt");
    MakeEmptyFile(dir + "\\b.doc");
  }
  HWND main = StartShowing(box, Quoted(one) + " " + Quoted(two));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, WaitUntil([&] { return TabItems(TabRowOf(main)).items.size() == 2; }, kStepLimit),
          "two tabs");
  // Taken from the window, so the test does not depend on which of the two folders is opened in
  // front.
  const std::string first = CurrentTabText(main);
  QM_STEP(box, NamesBecome(main, {"a.txt", "b.doc"}), "all files" << Describe(main));
  HWND combo = FilterBoxOf(main);
  QM_STEP(box, combo != nullptr, "the filter box");
  EnterInFilterBox(combo, "*.doc");
  QM_STEP(box, NamesBecome(main, {"b.doc"}), "the current tab is filtered" << Describe(main));

  PostCommand(main, 32786);  // next tab
  QM_STEP(box, WaitUntil([&] { return CurrentTabText(main) != first; }, kStepLimit),
          "the other tab" << Describe(main));
  // Seeing both files again shows that the "*.doc" entered before stayed with the first tab.
  QM_STEP(box, NamesBecome(main, {"a.txt", "b.doc"}), "its own filter" << Describe(main));
  QM_STEP(box, WaitUntil([&] { return WindowTitle(FilterEditOf(main)) == "*.*"; }, kStepLimit),
          "the box shows its mask: " << WindowTitle(FilterEditOf(main)));

  // With two tabs, the same command wraps round to the first one.
  PostCommand(main, 32786);
  QM_STEP(box, WaitUntil([&] { return CurrentTabText(main) == first; }, kStepLimit),
          "back to the first tab");
  // The mask must come back from the first tab itself, as the box showed "*.*" in between. It is
  // polled because the box may be updated after the tab has changed.
  QM_STEP(box, WaitUntil([&] { return WindowTitle(FilterEditOf(main)) == "*.doc"; }, kStepLimit),
          "the box shows the first tab's mask: " << WindowTitle(FilterEditOf(main)));
  CloseDriveWindow(box, main);
}

}  // namespace
