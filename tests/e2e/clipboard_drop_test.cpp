// Files through the clipboard and by drag-and-drop as a user moves them: pasting files another
// program copied or cut, pasting into their own folder, files dropped by another program, and a
// drag between the two panes with the mouse. Only the files on disk are looked at, so that the
// checks hold whichever way the transfer job does its work.
#include <shlobj.h>

#include <algorithm>

#include "commands/command_ids.h"
#include "core/messages.h"
#include "drop_support.h"

namespace {

using namespace qmt;

// Goes in front of the whole file name, so the first copy of a.txt is this text plus "a.txt".
// Spelled as bytes so that it does not depend on the encoding the source is compiled with.
const std::string kCopyName = "\x83\x52\x83\x73\x81\x5B";  // コピー

// Puts the files on the clipboard as the shell's cut (2) or copy (5) does.
bool PutFiles(const std::vector<std::string>& paths, DWORD effect) {
  // CF_HDROP wants one block of names, each closed by a null, with one more null to end the list:
  // two paths p and q become p, null, q, null, null.
  std::string names;
  for (const std::string& p : paths) names.append(p).push_back('\0');
  names.push_back('\0');
  // The zeroed header leaves fWide at 0, which marks the names behind it as ANSI text. The block
  // has to be moveable for SetClipboardData to take it.
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
  auto* header = static_cast<DROPFILES*>(GlobalLock(drop));
  // Offset from the start of the block to the names, which are copied in right behind the header.
  header->pFiles = sizeof(DROPFILES);
  memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size());
  GlobalUnlock(drop);
  HGLOBAL word = GlobalAlloc(GMEM_MOVEABLE, sizeof(DWORD));
  *static_cast<DWORD*>(GlobalLock(word)) = effect;
  GlobalUnlock(word);
  bool opened = false;
  // Another process may have the clipboard open for a moment, so opening is tried up to 20 times,
  // 50 ms apart: about a second before giving up.
  for (int i = 0; i < 20 && !(opened = OpenClipboard(nullptr)); ++i) Sleep(50);
  if (!opened) return false;
  // Has to come before the new data is set: it drops the formats left from earlier, which would
  // otherwise stay beside the new file list.
  EmptyClipboard();
  // Once a call succeeds the system owns that block, so it is not freed here. The effect word is
  // only set when the file list went in.
  const bool ok = SetClipboardData(CF_HDROP, drop) &&
                  SetClipboardData(RegisterClipboardFormatA("Preferred DropEffect"), word);
  CloseClipboard();
  return ok;
}

// Asks for the format without opening the clipboard, so it can be polled by WaitUntil without
// getting in the way of the program under test.
bool ClipboardHasFiles() {
  return IsClipboardFormatAvailable(CF_HDROP) != 0;
}

// Makes the tab whose list shows `name` the current one (tabs in ring order).
bool ShowTabHolding(HWND main, const std::string& name) {
  // Fetches the shown list anew on each poll, because a tab change can bring a different list
  // window to the front.
  const auto holds = [&] {
    HWND list = ShownList(main);
    if (!list) return false;
    const Names names = NamesOf(list);
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // Looks before it switches: a tab that is already current is found without sending a command.
  // Each round gives the list 1.5 seconds to fill before moving on to the next tab, so a slow
  // listing is not skipped too early.
  for (int i = 0; i < 4; ++i) {
    if (WaitUntil(holds, 1500)) return true;
    PostCommand(main, CMD_TAB_NEXT);
  }
  // The fourth switch has had no check of its own yet; it gets the longer limit.
  return WaitUntil(holds, kStepLimit);
}

// Folders src and dst below the sandbox with files (name, contents) in them.
struct Folders {
  // Paths without a trailing backslash; the tests add it themselves. The order matters, since
  // tests unpack the struct as [src, dst].
  std::string src, dst;
};
using Files = std::vector<std::pair<std::string, std::string>>;
// Writes empty extra settings and the files before any window is started, so the first listing
// already holds them. A test that needs settings of its own calls PrepareDriveWindow itself
// instead of using this.
Folders MakeFolders(Sandbox& box, const Files& in_src, const Files& in_dst) {
  PrepareDriveWindow(box, "");
  Folders f{box.MakeDir("src"), box.MakeDir("dst")};
  for (const auto& [name, text] : in_src) box.WriteFile(f.src + "\\" + name, text);
  for (const auto& [name, text] : in_dst) box.WriteFile(f.dst + "\\" + name, text);
  return f;
}

// Three pastes run in one window with the dst tab current, since a paste goes to the folder of the
// shown list. keep.txt is in dst only to tell its tab from the src tab.
TEST(ClipboardPaste, CopiedFilesArriveCopiedAndCutFilesArriveMoved) {
  Sandbox box("clip_paste");
  const auto [src, dst] = MakeFolders(
      box, {{"a.txt", "alpha"}, {"b.txt", "beta"}, {"c.txt", "gamma"}}, {{"keep.txt", "k"}});
  // Made before the window starts so that its row is listed when the last part selects it.
  box.MakeDir("dst\\sub");
  Running r = StartWith(box, Quoted(src) + " " + Quoted(dst), 2);
  QM_STEP(box, r.row != nullptr, "two tabs");
  QM_STEP(box, ShowTabHolding(r.main, "keep.txt"),
          "the target tab is current:" << DescribeRows(r.main));

  // Copied in another program (effect 5): a copy, even on the same drive.
  QM_STEP(box, PutFiles({src + "\\a.txt", src + "\\b.txt"}, 5), "files on the clipboard");
  // The transfer may still be running after the command is sent, so the results are polled for
  // rather than checked at once.
  PostCommand(r.main, CMD_PASTE);
  QM_STEP(box, ExistsSoon(dst + "\\a.txt") && ExistsSoon(dst + "\\b.txt"), "copies arrive");
  EXPECT_EQ(FileText(box, dst + "\\a.txt"), "alpha");
  EXPECT_EQ(FileText(box, dst + "\\b.txt"), "beta");
  EXPECT_TRUE(Exists(src + "\\a.txt") && Exists(src + "\\b.txt")) << "copied sources stay";
  EXPECT_TRUE(ClipboardHasFiles()) << "a paste of copied files leaves them on the clipboard";

  // Cut (effect 2): moved, and the clipboard no longer offers them.
  QM_STEP(box, PutFiles({src + "\\c.txt"}, 2), "cut file on the clipboard");
  PostCommand(r.main, CMD_PASTE);
  QM_STEP(box, ExistsSoon(dst + "\\c.txt"), "the cut file arrives");
  // Arrival alone would also be true of a copy; only the source going away shows that the file was
  // moved.
  QM_STEP(box, GoneSoon(src + "\\c.txt"), "the cut file leaves its folder");
  EXPECT_EQ(FileText(box, dst + "\\c.txt"), "gamma");
  EXPECT_FALSE(ClipboardHasFiles()) << "a paste of cut files empties the clipboard";

  // With a selected folder row focused, the paste goes into that folder.
  HWND list = ShownList(r.main);
  POINT p{};
  QM_STEP(box, SelectRow(list, "sub", &p), "sub selected");
  QM_STEP(box, PutFiles({src + "\\b.txt"}, 5), "copied file on the clipboard");
  // dst already holds a b.txt from the first paste, so only the path below sub tells where this
  // copy went.
  PostCommand(r.main, CMD_PASTE);
  QM_STEP(box, ExistsSoon(dst + "\\sub\\b.txt"), "the copy arrives in the focused folder");
  EXPECT_EQ(FileText(box, dst + "\\sub\\b.txt"), "beta");
  CloseDriveWindow(box, r.main);
}

// The number goes between the base name and the extension: the first paste of a.txt gives the
// prefix plus a.txt, the second the prefix plus a1.txt.
TEST(ClipboardPaste, PasteIntoTheSameFolderMakesNumberedCopyNames) {
  Sandbox box("clip_same");
  PrepareDriveWindow(box, "");
  const std::string src = box.MakeDir("src");
  box.WriteFile(src + "\\a.txt", "alpha");
  Running r = StartWith(box, Quoted(src), 1);
  QM_STEP(box, r.row != nullptr, "one tab");
  QM_STEP(box, NamesBecome(r.main, {"a.txt"}), "listed:" << DescribeRows(r.main));
  const std::string first = src + "\\" + kCopyName + "a.txt";
  const std::string second = src + "\\" + kCopyName + "a1.txt";
  QM_STEP(box, PutFiles({src + "\\a.txt"}, 5), "copied file on the clipboard");
  PostCommand(r.main, CMD_PASTE);
  QM_STEP(box, ExistsSoon(first), "first paste gives the copy name");
  EXPECT_EQ(FileText(box, first), "alpha");
  // The clipboard is not filled again: this paste relies on copied files staying there after the
  // first one.
  PostCommand(r.main, CMD_PASTE);
  QM_STEP(box, ExistsSoon(second), "second paste gives the numbered copy name");
  EXPECT_EQ(FileText(box, second), "alpha");
  EXPECT_EQ(FileText(box, src + "\\a.txt"), "alpha");
  // A cut file pasted into its own folder stays where it is, as it is.
  QM_STEP(box, PutFiles({src + "\\a.txt"}, 2), "cut file on the clipboard");
  PostCommand(r.main, CMD_PASTE);
  // Nothing is expected to change, so there is no event to wait for; the pause gives an unwanted
  // transfer time to show up.
  Sleep(1500);
  EXPECT_EQ(FileText(box, src + "\\a.txt"), "alpha");
  // The name that would come next if the cut file were treated as one more copy.
  EXPECT_FALSE(Exists(src + "\\" + kCopyName + "a2.txt"));
  CloseDriveWindow(box, r.main);
}

}  // namespace

namespace {

using namespace qmt;

// Here the program fills the clipboard itself, so the test covers the way from the selection
// through the clipboard to the paste. The copy part takes b.txt and leaves a.txt in src for the
// cut part.
TEST(ClipboardPaste, TheProgramsCopyAndCutCommandsThenPasteInAnotherTab) {
  Sandbox box("clip_own_copy");
  const auto [src, dst] =
      MakeFolders(box, {{"a.txt", "alpha"}, {"b.txt", "beta"}}, {{"keep.txt", "k"}});
  Running r = StartWith(box, Quoted(src) + " " + Quoted(dst), 2);
  QM_STEP(box, r.row != nullptr, "two tabs");
  QM_STEP(box, ShowTabHolding(r.main, "a.txt"), "source tab current:" << DescribeRows(r.main));
  HWND list = ShownList(r.main);
  POINT p{};
  QM_STEP(box, SelectRow(list, "b.txt", &p), "b.txt selected");
  PostCommand(r.main, CMD_COPY);
  // Waiting here keeps the tab change below from overtaking the copy command, which works on the
  // selection in the source tab.
  QM_STEP(box, WaitUntil(ClipboardHasFiles, kStepLimit),
          "the copy command puts a file list on the clipboard");
  QM_STEP(box, ShowTabHolding(r.main, "keep.txt"), "target tab current");
  PostCommand(r.main, CMD_PASTE);
  QM_STEP(box, ExistsSoon(dst + "\\b.txt"), "the copied file arrives");
  EXPECT_EQ(FileText(box, dst + "\\b.txt"), "beta");
  EXPECT_TRUE(Exists(src + "\\b.txt"));
  EXPECT_FALSE(Exists(dst + "\\a.txt")) << "only the selection is copied";

  // The program's cut, then paste: moved.
  QM_STEP(box, ShowTabHolding(r.main, "a.txt"), "source tab current again");
  list = ShownList(r.main);
  QM_STEP(box, SelectRow(list, "a.txt", &p), "a.txt selected");
  PostCommand(r.main, CMD_CUT);
  // Polling for a file list would prove nothing here, since the one from the copy command may
  // still be on the clipboard; a fixed pause is used instead.
  Sleep(500);
  QM_STEP(box, ShowTabHolding(r.main, "keep.txt"), "target tab current again");
  PostCommand(r.main, CMD_PASTE);
  QM_STEP(box, ExistsSoon(dst + "\\a.txt"), "the cut file arrives");
  QM_STEP(box, GoneSoon(src + "\\a.txt"), "the cut file leaves");
  EXPECT_EQ(FileText(box, dst + "\\a.txt"), "alpha");
  CloseDriveWindow(box, r.main);
}

}  // namespace

namespace {

using namespace qmt;

// Selects the row and drags it with the left button to the point.
bool DragRow(HWND list, const std::string& name, POINT to, bool right = false) {
  // SelectRow fills in the point on the row, and the drag starts there. Without such a row nothing
  // is dragged.
  POINT p{};
  if (!SelectRow(list, name, &p)) return false;
  Sleep(800);  // past the double-click time, so that the drag's press is a press of its own
  return MouseDrag(p, to, right);
}

// The menu window of the process that shows, or null once `limit` has passed.
HWND ShownMenuOf(HWND main, DWORD limit) {
  // "#32768" is the window class of popup menus. Menus are top-level windows and any process may
  // have one open, so the owner's process is compared as well.
  HWND menu = nullptr;
  WaitUntil([&] {
    HWND w = nullptr;
    // Passing the last window found continues the search behind it; starting from null on each
    // poll lets a menu that opened in the meantime be seen.
    while ((w = FindWindowExA(nullptr, w, "#32768", nullptr)) != nullptr)
      if (IsWindowVisible(w) && ProcessOf(w) == ProcessOf(main)) menu = w;
    return menu != nullptr;
  }, limit);
  return menu;
}

bool MenuHolds(HWND main, HWND menu, unsigned command) {
  // The menu window gives out its menu handle, and the main window is then asked about the command
  // in that menu. This works only while the menu is open.
  const LPARAM shown = static_cast<LPARAM>(SendMessageA(menu, MN_GETHMENU, 0, 0));
  return SendMessageA(main, qm::UM_MENU_ITEM_STATE, command, shown) != 0;
}

// Three drags share one window, and their order matters: a.txt is copied, then b.txt gets a
// shortcut and so stays in src, where the last drag, which is cancelled, picks it up again.
TEST(DragDrop, ARightButtonDropAsksWhatToDo) {
  Sandbox box("drag_right");
  const auto [src, dst] =
      MakeFolders(box, {{"a.txt", "alpha"}, {"b.txt", "beta"}}, {{"keep.txt", "k"}});
  TwoPanes t = SplitWith(box, src, dst, "a.txt", "keep.txt");
  QM_STEP(box, t.from && t.to, "two panes:" << DescribeRows(t.main));
  // The menu offers copy, move and a shortcut (the program's own drag allows all three).
  QM_STEP(box, DragRow(t.from, "a.txt", EmptySpot(t.to), true), "dragged with the right button");
  HWND menu = ShownMenuOf(t.main, kStepLimit);
  QM_STEP(box, menu != nullptr, "the drop menu opens");
  // Asked before the key is sent, because choosing an entry closes the menu.
  EXPECT_TRUE(MenuHolds(t.main, menu, CMD_DROP_COPY_HERE));
  EXPECT_TRUE(MenuHolds(t.main, menu, CMD_DROP_MOVE_HERE));
  EXPECT_TRUE(MenuHolds(t.main, menu, CMD_DROP_SHORTCUT_HERE));
  // Posted straight to the menu window, so the choice by mnemonic does not depend on which window
  // has the keyboard focus.
  PostMessageA(menu, WM_CHAR, 'c', 0);  // "ここにコピー(&C)", although one drive would move
  QM_STEP(box, ExistsSoon(dst + "\\a.txt"), "a.txt is copied into the other pane's folder");
  // In a move the source could vanish a little after the target appears; the pause keeps the next
  // check from passing too early.
  Sleep(500);
  EXPECT_TRUE(Exists(src + "\\a.txt")) << "a copy leaves the source";
  EXPECT_EQ(FileText(box, dst + "\\a.txt"), "alpha");
  // "ここにショートカットを作成(&S)": a link to the item, which stays where it is.
  QM_STEP(box, DragRow(t.from, "b.txt", EmptySpot(t.to), true), "dragged for a shortcut");
  menu = ShownMenuOf(t.main, kStepLimit);
  QM_STEP(box, menu != nullptr, "the drop menu opens a third time");
  PostMessageA(menu, WM_CHAR, 's', 0);
  QM_STEP(box, ExistsSoon(dst + "\\b.txt.lnk"), "b.txt.lnk is made in the other pane's folder");
  Sleep(500);
  EXPECT_TRUE(Exists(src + "\\b.txt")) << "a shortcut leaves the item";
  EXPECT_FALSE(Exists(dst + "\\b.txt"));
  // "キャンセル" (or Escape) drops nothing.
  QM_STEP(box, DragRow(t.from, "b.txt", EmptySpot(t.to), true), "dragged again");
  menu = ShownMenuOf(t.main, kStepLimit);
  QM_STEP(box, menu != nullptr, "the drop menu opens again");
  PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  // The shortcut b.txt.lnk is still in dst from the drag before, so the check below asks for b.txt
  // itself.
  Sleep(1500);
  EXPECT_FALSE(Exists(dst + "\\b.txt")) << "nothing arrives";
  EXPECT_TRUE(Exists(src + "\\b.txt"));
  CloseDriveWindow(box, t.main);
}

TEST(DragDrop, ADragToTheOtherPaneMovesOnTheSameDrive) {
  Sandbox box("drag_panes");
  const auto [src, dst] =
      MakeFolders(box, {{"a.txt", "alpha"}, {"b.txt", "beta"}}, {{"keep.txt", "k"}});
  // Gives the drop a wrong place to land: a drop on the empty area must not end up in this folder.
  box.MakeDir("dst\\sub");
  TwoPanes t = SplitWith(box, src, dst, "a.txt", "keep.txt");
  QM_STEP(box, t.from && t.to, "two panes:" << DescribeRows(t.main));
  // Onto the empty area of the other pane: into its folder; one drive, so moved.
  QM_STEP(box, DragRow(t.from, "a.txt", EmptySpot(t.to)), "dragged");
  QM_STEP(box, ExistsSoon(dst + "\\a.txt"), "a.txt arrives in the other pane's folder");
  QM_STEP(box, GoneSoon(src + "\\a.txt"), "and leaves its own (a move on one drive)");
  EXPECT_EQ(FileText(box, dst + "\\a.txt"), "alpha");
  EXPECT_FALSE(Exists(dst + "\\sub\\a.txt"));
  EXPECT_TRUE(Exists(src + "\\b.txt")) << "only the selection moves";
  CloseDriveWindow(box, t.main);
}

TEST(DragDrop, ADropOnAFolderRowGoesIntoThatFolder) {
  Sandbox box("drag_row");
  const auto [src, dst] = MakeFolders(box, {{"b.txt", "beta"}}, {{"keep.txt", "k"}});
  box.MakeDir("dst\\sub");
  TwoPanes t = SplitWith(box, src, dst, "b.txt", "sub");
  QM_STEP(box, t.from && t.to, "two panes:" << DescribeRows(t.main));
  POINT sub{};
  // A row takes the drop where its selection bounds are.
  QM_STEP(box, RowCentre(t.to, RowOf(t.to, "sub"), &sub, LVIR_SELECTBOUNDS), "row of sub");
  QM_STEP(box, DragRow(t.from, "b.txt", sub), "dragged");
  QM_STEP(box, ExistsSoon(dst + "\\sub\\b.txt"),
          "b.txt arrives in the folder row under the pointer");
  QM_STEP(box, GoneSoon(src + "\\b.txt"), "and leaves its own");
  EXPECT_EQ(FileText(box, dst + "\\sub\\b.txt"), "beta");
  // A file here would mean that the drop was taken by the pane as a whole and not by the row.
  EXPECT_FALSE(Exists(dst + "\\b.txt"));
  CloseDriveWindow(box, t.main);
}

// The copy of a.txt comes first and leaves its source in place, because the part with one pane
// needs a.txt in src again.
TEST(DragDrop, CopyAndMoveToTheOtherPaneByCommand) {
  Sandbox box("sub_pane");
  const auto [src, dst] =
      MakeFolders(box, {{"a.txt", "alpha"}, {"b.txt", "beta"}}, {{"keep.txt", "k"}});
  TwoPanes t = SplitWith(box, src, dst, "a.txt", "keep.txt");
  QM_STEP(box, t.from && t.to, "two panes:" << DescribeRows(t.main));
  struct Step {
    const char* name;
    unsigned command;
    bool source_stays;
  };
  const Step steps[] = {{"a.txt", CMD_COPY_TO_SUB_PANE, true},
                        {"b.txt", CMD_MOVE_TO_SUB_PANE, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    POINT p{};
    QM_STEP(box, SelectRow(t.from, s.name, &p), "selected");
    PostCommand(t.main, s.command);
    QM_STEP(box, ExistsSoon(dst + "\\" + s.name), "arrives in the other pane's folder");
    // A copy is checked after a pause, since its source must still be there later; a move is
    // waited for, since its source may go after the target has arrived.
    if (s.source_stays) {
      Sleep(500);
      EXPECT_TRUE(Exists(src + "\\" + s.name)) << "a copy leaves the source";
    } else {
      QM_STEP(box, GoneSoon(src + "\\" + s.name), "a move takes the source away");
    }
  }
  // With one pane there is no other pane to send to.
  PostCommand(t.main, CMD_SPLIT_LEFT_RIGHT);
  // Sent while two panes are open, the split command takes the split away again.
  QM_STEP(box, WaitUntil([&] { return ShownListsLeftFirst(t.main).size() == 1; }, kStepLimit),
          "one pane");
  QM_STEP(box, ShowTabHolding(t.main, "a.txt"), "source tab");
  HWND list = ShownList(t.main);
  POINT p{};
  QM_STEP(box, SelectRow(list, "a.txt", &p), "selected");
  // The copy made above holds "alpha" just like the source, so a second transfer would not show.
  // With "old" in it, an overwritten target can be told from an untouched one.
  box.WriteFile(dst + "\\a.txt", "old");
  PostCommand(t.main, CMD_MOVE_TO_SUB_PANE);
  Sleep(1500);
  EXPECT_EQ(FileText(box, dst + "\\a.txt"), "old");
  EXPECT_EQ(FileText(box, src + "\\a.txt"), "alpha");
  CloseDriveWindow(box, t.main);
}

// Absolute mouse input runs from 0 to 65535 across the primary screen. On one 1024 pixels wide, x
// = 1023 gives 65535 and x = 512 gives 32799. Button flags travel with the move, so a press or
// release happens at the point itself.
void MouseTo(POINT p, DWORD flags = 0) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>(p.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
  in.mi.dy = static_cast<LONG>(p.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
  in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
  SendInput(1, &in, sizeof in);
  // Lets the program handle this move before the next one arrives.
  Sleep(60);
}

TEST(DragDrop, HoveringOverATabDuringADragShowsItsListToDropOn) {
  Sandbox box("drag_tab");
  // The settings have to be in place before the window starts. MakeFolders would prepare the
  // window without them, so the folders are made by hand here.
  PrepareDriveWindow(box, "Flag=" + std::to_string(kFlagDefault | 0x1000000) + "\r\nTabWait=2\r\n");
  Folders f{box.MakeDir("src"), box.MakeDir("dst")};
  box.WriteFile(f.src + "\\a.txt", "alpha");
  box.WriteFile(f.dst + "\\keep.txt", "k");
  Running r = StartWith(box, Quoted(f.src) + " " + Quoted(f.dst), 2);
  QM_STEP(box, r.row != nullptr, "two tabs");
  QM_STEP(box, ShowTabHolding(r.main, "a.txt"), "source tab current:" << DescribeRows(r.main));
  HWND list = ShownList(r.main);
  // Ends up as the index of the tab that is not selected; with two tabs there is exactly one.
  int target_tab = -1;
  const TabRow tabs = TabItems(r.row);
  for (size_t i = 0; i < tabs.items.size(); ++i)
    if (static_cast<int>(i) != tabs.selected) target_tab = static_cast<int>(i);
  POINT from{}, tab{};
  QM_STEP(box, SelectRow(list, "a.txt", &from), "a.txt selected");
  QM_STEP(box, TabItemCentre(r.row, target_tab, &tab), "the other tab");
  // The same wait as in DragRow. The drag is written out step by step because it has to stop on
  // the tab with the button still down.
  Sleep(800);
  MouseTo(from);
  MouseTo(from, MOUSEEVENTF_LEFTDOWN);
  // Six equal steps: from x = 100 to x = 400 the pointer visits 150, 200 and so on, and the last
  // step lands exactly on the tab.
  for (int i = 1; i <= 6; ++i)
    MouseTo({from.x + (tab.x - from.x) * i / 6, from.y + (tab.y - from.y) * i / 6});
  // Shifts between two neighbouring pixels, so that mouse input keeps coming while the pointer
  // stays on the tab, for about half a second.
  for (int i = 0; i < 8; ++i) MouseTo({tab.x + (i % 2), tab.y});  // resting on the tab
  QM_STEP(box, WaitUntil([&] { return TabItems(r.row).selected == target_tab; }, kStepLimit),
          "the tab under the pointer becomes current");
  HWND shown = nullptr;
  // The selected tab may change before the list does, so the drop point is worked out only once a
  // list other than the source list is shown.
  QM_STEP(box, WaitUntil([&] { return (shown = ShownList(r.main)) && shown != list; }, kStepLimit),
          "its list is shown");
  const POINT drop = EmptySpot(shown);
  for (int i = 1; i <= 4; ++i)
    MouseTo({tab.x + (drop.x - tab.x) * i / 4, tab.y + (drop.y - tab.y) * i / 4});
  MouseTo(drop, MOUSEEVENTF_LEFTUP);
  QM_STEP(box, ExistsSoon(f.dst + "\\a.txt"), "dropped into the hovered tab's folder");
  QM_STEP(box, GoneSoon(f.src + "\\a.txt"), "moved on one drive");
  CloseDriveWindow(box, r.main);
}

// The files start in a third folder that neither pane shows. keep.txt and other.txt tell the two
// panes apart.
TEST(DragDrop, FilesDraggedFromAnotherProgramArriveInThePaneUnderThePointer) {
  Sandbox box("drop_foreign");
  PrepareDriveWindow(box, "");
  const std::string src = box.MakeDir("src"), dst = box.MakeDir("dst"), out = box.MakeDir("out");
  box.WriteFile(src + "\\keep.txt", "k");
  box.WriteFile(dst + "\\other.txt", "o");
  box.WriteFile(out + "\\x.txt", "xray");
  box.WriteFile(out + "\\y.txt", "yankee");
  TwoPanes t = SplitWith(box, src, dst, "keep.txt", "other.txt");
  QM_STEP(box, t.from && t.to, "two panes:" << DescribeRows(t.main));
  // Whichever pane is active, the one under the pointer takes the files; from the same drive
  // they are moved.
  for (HWND target : {t.to, t.from}) {
    // Each round has a file of its own, x.txt for dst and y.txt for src, so the first drop cannot
    // make the second one look successful.
    const bool to_dst = target == t.to;
    const std::string folder = to_dst ? dst : src, name = to_dst ? "x.txt" : "y.txt";
    SCOPED_TRACE(folder);
    const DWORD effect = ForeignDrag(EmptySpot(target), {out + "\\" + name});
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
    QM_STEP(box, ExistsSoon(folder + "\\" + name),
            name << " arrives in the pane under the pointer");
    QM_STEP(box, GoneSoon(out + "\\" + name), name << " is moved");
    EXPECT_EQ(FileText(box, folder + "\\" + name), to_dst ? "xray" : "yankee");
    // The pane that was not under the pointer must not have received the file.
    EXPECT_FALSE(Exists((to_dst ? src : dst) + "\\" + name));
  }
  // A WM_DROPFILES another process posts carries a handle of its own memory: it is ignored
  // without harm.
  HGLOBAL foreign = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
  PostMessageA(t.main, WM_DROPFILES, reinterpret_cast<WPARAM>(foreign), 0);
  // Gives the posted message time to be handled before the window is asked whether it still
  // answers.
  Sleep(500);
  QM_STEP(box, Answers(t.main, kStepLimit), "the window still answers");
  CloseDriveWindow(box, t.main);
}

}  // namespace
